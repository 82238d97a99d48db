#include "production_fixture.h"

#include "platform/data/session.h"
#include "platform/data/server_errors.h"
#include "platform/toolkit/prompter.h"
#include "production/plate_entry.h"
#include "production/production_entry.h"
#include "production/production_texts.h"
#include "shell/module1.h"

#include <QHeaderView>
#include <QProcess>
#include <QTest>

#include "support/server_door.h"
#include "support/server_fixture.h"

#include <atomic>
#include <memory>
#include <thread>

using namespace production_test;
using production::Form3;
using platform::toolkit::vbNo;
using platform::toolkit::vbOK;
using platform::toolkit::vbYes;

namespace {

const QString kIncomplete = QStringLiteral("اطلاعات ناقص است");
const QString kInputCheck = QStringLiteral("كنترل اطلاعات ورودي");
const QString kAskEngine = QStringLiteral("شماره موتور قبلا ثبت شده است. آيا ثبت شود؟ ");
const QString kAskSimilarEngine = QStringLiteral("مشابه اين شماره موتور قبلا ثبت شده است. آيا ثبت شود؟ ");
const QString kFrameRefused = QStringLiteral("شماره بدنه قبلا ثبت شده است. ");
const QString kAskFrame = QStringLiteral("شماره بدنه قبلا ثبت شده است. آيا ثبت شود؟ ");
const QString kAskSimilarFrame = QStringLiteral("مشابه اين شماره بدنه قبلا ثبت شده است. آيا ثبت شود؟ ");
const QString kDocOverwritten = QStringLiteral("شماره سند قبلا ثبت شده است.");
const QString kBadProduct = QStringLiteral("كد محصول غير معتبر ميباشد");
const QString kDeleteRecord = QStringLiteral("حذف ركورد");

class ProductionEntry : public ProductionTest {
protected:
    Form3& w() { return forms::get<Form3>(); }
    const Form3::Controls& c() { return w().controls(); }

    Form3& show() { return open<Form3>(); }

    // Date, model, product and design along the Enter road.
    void startDay(const QString& date = QStringLiteral("14030120"), const QString& product = QStringLiteral("1101"))
    {
        retype(c().Text9, date + QStringLiteral("\r"));
        retype(c().Text11, QStringLiteral("1403\r"));
        pick(c().Text8, product);
        pick(c().Combo2, QStringLiteral("10"));
    }

    // Engine and frame typed, colour chosen, then the document box visited for its proposal.
    void motorcycleNumbers(const QString& engine, const QString& frame)
    {
        retype(c().Text2, engine);
        retype(c().Text3, frame);
        pick(c().Combo1, QStringLiteral("01"));
    }

    // Document 41 stored the day before; the window open on motorcycle 42, which it numbers 42.
    void proposing42()
    {
        motorcycle(QStringLiteral("41"), QStringLiteral("1403/01/19"), QStringLiteral("VM125E7000041"),
                   QStringLiteral("NVM125 1403000041"));
        show();
        startDay();
        motorcycleNumbers(QStringLiteral("7000042"), QStringLiteral("1403000042"));
        ASSERT_EQ(c().Text7->text(), QStringLiteral("42"));
    }

    void clickRow(int row)
    {
        QTableView* grid = c().DataGrid2;
        const QModelIndex index = grid->model()->index(row, 0);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    int gridRows() { return c().DataGrid2->model()->rowCount(); }
    QString gridCell(int row, int column)
    {
        return c().DataGrid2->model()->index(row, column).data().toString();
    }
};

TEST_F(ProductionEntry, RegistersMotorcyclesAlongTheEnterRoad)
{
    motorcycle(QStringLiteral("41"), QStringLiteral("1403/01/19"), QStringLiteral("VM125E7000041"),
               QStringLiteral("NVM125 1403000041"));
    show();
    EXPECT_EQ(focusName(), QStringLiteral("Text9"));

    retype(c().Text9, QStringLiteral("14030120\r"));
    EXPECT_EQ(c().Text9->Text(), QStringLiteral("1403/01/20"));
    EXPECT_EQ(focusName(), QStringLiteral("Text11"));
    EXPECT_EQ(gridRows(), 0); // nothing made on that day yet
    ui::type(c().Text11, QStringLiteral("1403\r"));
    EXPECT_EQ(focusName(), QStringLiteral("Text8"));
    pick(c().Text8, QStringLiteral("1101"));
    EXPECT_EQ(focusName(), QStringLiteral("Combo2"));
    EXPECT_EQ(c().Text5->text(), QStringLiteral("VM125E"));
    EXPECT_EQ(c().Text10->text(), QStringLiteral("NVM125"));
    pick(c().Combo2, QStringLiteral("20"));
    EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    ui::type(c().Text2, QStringLiteral("7000042\r"));
    EXPECT_EQ(focusName(), QStringLiteral("Text3"));
    ui::type(c().Text3, QStringLiteral("1403000042\r"));
    EXPECT_EQ(focusName(), QStringLiteral("Combo1"));
    pick(c().Combo1, QStringLiteral("02"));
    EXPECT_EQ(focusName(), QStringLiteral("Text7"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("42")); // proposed on entering the box
    ui::enter(c().Text7);
    EXPECT_EQ(focusName(), QStringLiteral("Text6")); // the number is free
    ui::type(c().Text6, QStringLiteral("تحويل به انبار\r"));
    EXPECT_EQ(focusName(), QStringLiteral("Command1"));
    ui::enter(c().Command1); // Enter on the button saves

    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(register_(QStringLiteral("doc_no, DocInt, typeof(DocInt), make_date, pro_code, motor_No, Cover_No, Color, "
                                       "design, Model, note, Pelak, Sailled, order_no"),
                        QStringLiteral("doc_no = '42'")),
              (QList<QStringList>{{"42", "42", "integer", "1403/01/20", "1101", "VM125E7000042", "NVM125 1403000042",
                                   "02", "20", "1403", "تحويل به انبار", "<null>", "0", "<null>"}}));
    // The day's grid shows it as its current last row; only the notes are emptied.
    ASSERT_EQ(gridRows(), 1);
    EXPECT_EQ(c().DataGrid2->currentIndex().row(), 0);
    EXPECT_EQ(gridCell(0, 3), QStringLiteral("VM125E7000042"));
    EXPECT_EQ(gridCell(0, 7), QStringLiteral("مشكي"));
    EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    EXPECT_TRUE(c().Text6->text().isEmpty());
    EXPECT_EQ(c().Text7->text(), QStringLiteral("42"));
    EXPECT_EQ(c().Text5->text(), QStringLiteral("VM125E"));

    // The next motorcycle of the same product goes straight into the engine box: its numbers
    // typed take the places of the last ones the boxes keep.
    EXPECT_EQ(c().Text2->text(), QStringLiteral("7000042"));
    ui::type(QStringLiteral("7000043\r"));
    EXPECT_EQ(c().Text3->text(), QStringLiteral("1403000042"));
    ui::type(QStringLiteral("1403000043\r"));
    pick(c().Combo1, QStringLiteral("01"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("43"));
    ui::enter(c().Text7);
    ui::type(c().Text6, QStringLiteral("\r"));
    ui::enter(c().Command1);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(register_(QStringLiteral("doc_no, motor_No, Cover_No, Color, note"), QStringLiteral("make_date = '1403/01/20'")),
              (QList<QStringList>{{"42", "VM125E7000042", "NVM125 1403000042", "02", "تحويل به انبار"},
                                  {"43", "VM125E7000043", "NVM125 1403000043", "01", ""}}));
    EXPECT_EQ(gridRows(), 2);
    EXPECT_EQ(c().DataGrid2->currentIndex().row(), 1);
}

// The engine and frame boxes keep the last motorcycle's numbers after a save. Reached by Enter
// or Tab, holding them or empty, each takes the number typed in their place, and that number is
// checked and saved.
TEST_F(ProductionEntry, TheNextNumberTypedOverTheLastIsTheOneSaved)
{
    int made = 50;
    QString engine, frame;
    auto numbers = [&] {
        ++made;
        engine = QStringLiteral("70000%1").arg(made);
        frame = QStringLiteral("14030000%1").arg(made);
    };
    // From the colour list on, along the Enter road to the save.
    auto saveFromColour = [this] {
        pick(c().Combo1, QStringLiteral("01"));
        ui::enter(c().Text7);
        ui::enter(c().Text6);
        ui::enter(c().Command1);
        EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    };
    auto saved = [this] {
        const auto rows = register_(QStringLiteral("motor_No, Cover_No"));
        return rows.isEmpty() ? QStringList() : rows.last();
    };
    // The motorcycle before, saved along the Enter road.
    auto savedBefore = [&](platform::toolkit::Form&) {
        numbers();
        startDay();
        retype(c().Text2, engine + u'\r');
        retype(c().Text3, frame + u'\r');
        saveFromColour();
        EXPECT_EQ(saved(), (QStringList{"VM125E" + engine, "NVM125 " + frame}));
    };
    const QList<velmar_test::BoxRoad> roads = {
        {"Form3", "Text2", "Combo2", [&](platform::toolkit::Form&) { startDay(); },
         [&](platform::toolkit::Form&, const QString& typed) {
             ui::enter(c().Text2);
             EXPECT_EQ(focusName(), QStringLiteral("Text3")) << "a new engine number moves on";
             retype(c().Text3, frame + u'\r');
             saveFromColour();
             EXPECT_EQ(saved(), (QStringList{"VM125E" + typed, "NVM125 " + frame}));
         },
         [&] {
             numbers();
             return engine;
         },
         savedBefore},
        {"Form3", "Text3", "Text2",
         [&](platform::toolkit::Form&) {
             numbers();
             startDay();
             retype(c().Text2, engine);
         },
         [&](platform::toolkit::Form&, const QString& typed) {
             ui::enter(c().Text3);
             EXPECT_EQ(focusName(), QStringLiteral("Combo1")) << "a new frame number moves on";
             saveFromColour();
             EXPECT_EQ(saved(), (QStringList{"VM125E" + engine, "NVM125 " + typed}));
         },
         [&] { return frame; }, savedBefore},
    };
    typeIntoEachBox(roads);
}

// The colour list opens on the colour it holds, so Enter along the road keeps it for the next
// motorcycle; only a Down the clerk presses moves it. A list holding none opens on its first row.
TEST_F(ProductionEntry, TheColourListKeepsItsRowAlongTheEnterRoad)
{
    struct Road {
        const char* number;
        QList<int> keys; // pressed in the open list before Enter
        const char* colour;
    };
    const QList<Road> roads = {
        {"01", {}, "01"}, {"02", {}, "01"}, {"03", {Qt::Key_Down}, "02"}, {"04", {}, "02"}};
    show();
    startDay();
    for (const Road& r : roads) {
        SCOPED_TRACE(r.number);
        retype(c().Text2, QStringLiteral("70000") + r.number + u'\r');
        retype(c().Text3, QStringLiteral("14030000") + r.number + u'\r');
        ASSERT_EQ(focusName(), QStringLiteral("Combo1"));
        ASSERT_TRUE(c().Combo1->view()->isVisible());
        for (int key : r.keys)
            ui::key(c().Combo1->view(), key);
        ui::key(c().Combo1->view(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(focusName(), QStringLiteral("Text7"));
        ui::enter(c().Text7);
        ui::enter(c().Text6);
        ui::enter(c().Command1);
        EXPECT_EQ(register_(QStringLiteral("Color"), QStringLiteral("motor_No = 'VM125E70000%1'").arg(r.number)),
                  (QList<QStringList>{{r.colour}}));
        EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    }
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
}

TEST_F(ProductionEntry, ChangesAMotorcycleTakenFromTheGrid)
{
    motorcycle(QStringLiteral("7"), QStringLiteral("1403/02/01"), QStringLiteral("VM125E7000007"),
               QStringLiteral("NVM125 1403000007"), {{"note", "اول"}});
    motorcycle(QStringLiteral("8"), QStringLiteral("1403/02/01"), QStringLiteral("VM150E7000008"),
               QStringLiteral("NVM150 1403000008"), {{"pro_code", "1102"}, {"design", "20"}, {"Color", "02"}});
    show();
    startDay(QStringLiteral("14030201"));
    ASSERT_EQ(gridRows(), 2);
    EXPECT_EQ(c().DataGrid2->currentIndex().row(), 1); // the grid stands on its last row

    c().Text6->setText(QStringLiteral("typed before"));
    clickRow(1);
    EXPECT_EQ(c().Text8->currentText(), QStringLiteral("1102    ولمار 150 اسپرت"));
    EXPECT_EQ(c().Text2->text(), QStringLiteral("VM150E7000008"));
    EXPECT_EQ(c().Text3->text(), QStringLiteral("NVM150 1403000008"));
    EXPECT_EQ(c().Combo1->currentText(), QStringLiteral("02    مشكي"));
    EXPECT_EQ(c().Combo2->currentText(), QStringLiteral("20    اسپرت"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("8"));
    EXPECT_EQ(c().Text9->Text(), QStringLiteral("1403/02/01"));
    EXPECT_EQ(c().Text6->text(), QStringLiteral("typed before")); // its note is NULL
    // The stored numbers carry their prefixes: the prefix boxes must not add them again.
    EXPECT_TRUE(c().Text5->text().isEmpty());
    EXPECT_TRUE(c().Text10->text().isEmpty());

    clickRow(0);
    EXPECT_EQ(c().Text6->text(), QStringLiteral("اول"));
    retype(c().Text6, QStringLiteral("بازبيني شد"));
    prompter.answer(vbOK);
    ui::click(c().Command1);

    // Its own numbers are no duplicates of themselves: only the overwrite is announced.
    EXPECT_EQ(prompter.texts(), QStringList{kDocOverwritten});
    EXPECT_EQ(register_(QStringLiteral("doc_no, motor_No, Cover_No, Color, note")),
              (QList<QStringList>{{"7", "VM125E7000007", "NVM125 1403000007", "01", "بازبيني شد"},
                                  {"8", "VM150E7000008", "NVM150 1403000008", "02", "<null>"}}));
}

struct SaveCase {
    const char* what;
    QList<QStringList> stored; // doc, engine, frame, product
    QString product, engine, frame;
    QList<int> answers;
    QStringList boxes;
    QString savedEngine, savedFrame; // empty: nothing written
};

TEST_F(ProductionEntry, SaveAsksItsQuestionsInOrderAndNoStopWrites)
{
    const QString p1101 = QStringLiteral("1101");
    const QList<SaveCase> cases = {
        {"a new motorcycle", {{"1", "VM125E7000001", "NVM125 1403000001", "1101"}}, p1101, "7000002", "1403000002", {}, {},
         "VM125E7000002", "NVM125 1403000002"},
        {"the same engine, not saved", {{"1", "VM125E7000001", "NVM125 1403000001", "1101"}}, p1101, "7000001",
         "1403000009", {vbNo}, {kAskEngine + "1101"}, {}, {}},
        {"the same engine, saved after both questions", {{"1", "VM125E7000001", "NVM125 1403000001", "1102"}}, p1101,
         "7000001", "1403000009", {vbYes, vbYes}, {kAskEngine + "1102", kAskSimilarEngine + "1102"}, "VM125E7000001",
         "NVM125 1403000009"},
        {"an engine held in a stored one", {{"1", "VM125E70000015", "NVM125 1403000001", "1101"}}, p1101, "7000001",
         "1403000009", {vbNo}, {kAskSimilarEngine + "1101"}, {}, {}},
        {"the same frame is never saved", {{"1", "VM125E7000001", "NVM125 1403000001", "1101"}}, p1101, "7000002",
         "1403000001", {vbOK}, {kFrameRefused}, {}, {}},
        {"a frame held in a stored one", {{"1", "VM125E7000001", "NVM125 14030000011", "1101"}}, p1101, "7000002",
         "1403000001", {vbYes}, {kAskSimilarFrame + "1101"}, "VM125E7000002", "NVM125 1403000001"},
        {"typed wildcards match only themselves", {{"1", "VM125E7000001", "NVM125 1403000001", "1101"}}, p1101, "70%1",
         "14_3", {}, {}, "VM125E70%1", "NVM125 14_3"},
        {"without a prefix one number is asked about three times", {{"1", "7000001", "1403000001", "2001"}},
         QStringLiteral("2001"), "7000001", "1403000002", {vbYes, vbYes, vbNo},
         {kAskEngine + "2001", kAskEngine + "2001", kAskSimilarEngine + "2001"}, {}, {}},
        {"a quote is typed text", {{"1", "VM125E7000001", "NVM125 1403000001", "1101"}}, p1101, "70'02", "14'03", {}, {},
         "VM125E70'02", "NVM125 14'03"},
        {"an older frame stored after a blank, saved on Yes", {{"1", "7000001", " 1403000002", "2001"}},
         QStringLiteral("2001"), "7000002", "1403000002", {vbYes, vbYes},
         {kAskSimilarFrame + "2001", kAskFrame + "2001"}, "7000002", "1403000002"},
        {"an older frame stored after a blank, not saved on No", {{"1", "7000001", " 1403000002", "2001"}},
         QStringLiteral("2001"), "7000002", "1403000002", {vbYes, vbNo},
         {kAskSimilarFrame + "2001", kAskFrame + "2001"}, {}, {}},
    };
    show();
    for (const SaveCase& k : cases) {
        SCOPED_TRACE(k.what);
        stores.sql().execute(QStringLiteral("DELETE FROM daily_make"));
        for (const QStringList& s : k.stored)
            motorcycle(s[0], QStringLiteral("1403/01/10"), s[1], s[2], {{"pro_code", s[3]}});
        startDay(QStringLiteral("14030120"), k.product);
        motorcycleNumbers(k.engine, k.frame);
        ASSERT_EQ(c().Text7->text(), QStringLiteral("2"));
        for (int a : k.answers)
            prompter.answer(a);
        ui::click(c().Command1);

        EXPECT_EQ(prompter.texts(), k.boxes);
        for (const auto& box : prompter.boxes())
            if (box.text != kFrameRefused) {
                EXPECT_EQ(box.flags, 260);
                EXPECT_EQ(box.title, kInputCheck);
            } else {
                EXPECT_EQ(box.flags, 0);
                EXPECT_EQ(box.title, kInputCheck);
            }
        const auto saved = register_(QStringLiteral("motor_No, Cover_No"), QStringLiteral("doc_no = '2'"));
        if (k.savedEngine.isEmpty())
            EXPECT_TRUE(saved.isEmpty());
        else
            EXPECT_EQ(saved, (QList<QStringList>{{k.savedEngine, k.savedFrame}}));
        prompter.clear();
    }
}

// Another office saves while a question of this save is open: the checks the user answered are
// made again under the write lock, and a change found there stops the save with the boxes kept.
TEST_F(ProductionEntry, ASaveMadeElsewhereWhileAQuestionIsOpenIsNotDuplicated)
{
    struct Case {
        const char* what;
        QString otherEngine, otherFrame; // what the other office saves meanwhile
    };
    const QList<Case> cases = {
        {"the same engine", "VM125E7000002", "NVM125 1403000077"},
        {"an engine holding the new one", "VM125E70000021", "NVM125 1403000077"},
    };
    show();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        stores.sql().execute(QStringLiteral("DELETE FROM daily_make"));
        motorcycle(QStringLiteral("1"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E7000001"),
                   QStringLiteral("NVM125 14030000021")); // holds the new frame: one question is asked
        startDay(QStringLiteral("14030120"), QStringLiteral("1101"));
        motorcycleNumbers(QStringLiteral("7000002"), QStringLiteral("1403000002"));
        prompter.answer(vbYes, [&] {
            platform::data::Connection other;
            other.Open(velmar_test::texts::SqlConnStr);
            other.execute(QStringLiteral("INSERT INTO daily_make (doc_no, DocInt, make_date, pro_code, motor_No, Cover_No) "
                                         "VALUES ('9', 9, '1403/01/20', '1101', '%1', '%2')")
                              .arg(k.otherEngine, k.otherFrame));
        });
        prompter.answer(vbOK);
        ui::click(c().Command1);

        ASSERT_EQ(prompter.texts().size(), 2);
        EXPECT_EQ(prompter.texts()[0], kAskSimilarFrame + "1101");
        EXPECT_EQ(prompter.boxes()[1].flags, 0);
        EXPECT_EQ(register_(QStringLiteral("doc_no"), QStringLiteral("doc_no <> '1'")), (QList<QStringList>{{"9"}}));
        EXPECT_EQ(c().Text2->text(), QStringLiteral("7000002"));
        EXPECT_EQ(c().Text3->text(), QStringLiteral("1403000002"));
        EXPECT_EQ(c().Text7->text(), QStringLiteral("2"));
        prompter.clear();
    }
}

// The proposal counts only rows dated after 1387; a row under the proposed number that it does
// not count is never replaced: the save takes the next free number.
TEST_F(ProductionEntry, AProposedNumberNeverReplacesAStoredRow)
{
    show();
    for (const char* date : {"1386/05/01", "", "0403/01/10"}) {
        SCOPED_TRACE(date);
        stores.sql().execute(QStringLiteral("DELETE FROM daily_make"));
        motorcycle(QStringLiteral("1"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E7000001"),
                   QStringLiteral("NVM125 1403000001"));
        motorcycle(QStringLiteral("2"), QString::fromLatin1(date), QStringLiteral("VM125E6000002"),
                   QStringLiteral("NVM125 1386000002"));
        motorcycle(QStringLiteral("3"), QString::fromLatin1(date), QStringLiteral("VM125E6000003"),
                   QStringLiteral("NVM125 1386000003"));
        startDay(QStringLiteral("14030120"), QStringLiteral("1101"));
        motorcycleNumbers(QStringLiteral("7000004"), QStringLiteral("1403000004"));
        ASSERT_EQ(c().Text7->text(), QStringLiteral("2"));
        ui::click(c().Command1);

        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(register_(QStringLiteral("doc_no, motor_No")),
                  (QList<QStringList>{{"1", "VM125E7000001"}, {"2", "VM125E6000002"}, {"3", "VM125E6000003"},
                                      {"4", "VM125E7000004"}}));
        EXPECT_EQ(c().Text7->text(), QStringLiteral("4"));
        prompter.clear();
    }
}

TEST_F(ProductionEntry, SaveRefusesMissingNumbersAndUnknownProducts)
{
    motorcycle(QStringLiteral("1"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E7000001"),
               QStringLiteral("NVM125 1403000001"));
    show();
    startDay();
    struct Case {
        const char* what;
        QString engine, frame;
        bool visitDocument;
        QString box;
    };
    const QList<Case> cases = {
        {"no engine number", "  ", "1403000002", true, kIncomplete},
        {"no frame number", "7000002", "", true, kIncomplete},
        {"no document number", "7000002", "1403000002", false, kIncomplete},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c().Text7->clear(); // as a freshly opened window has it
        retype(c().Text2, k.engine);
        retype(c().Text3, k.frame);
        if (k.visitDocument)
            pick(c().Combo1, QStringLiteral("01"));
        prompter.answer(vbOK);
        ui::click(c().Command1);
        EXPECT_EQ(prompter.texts(), QStringList{k.box});
        prompter.clear();
    }
    // A product code the products table lacks, typed without Enter.
    retype(c().Text2, QStringLiteral("7000002"));
    retype(c().Text3, QStringLiteral("1403000002"));
    pick(c().Combo1, QStringLiteral("01"));
    c().Text8->setEditText(QStringLiteral("9999      ناشناخته"));
    prompter.answer(vbOK);
    ui::click(c().Command1);
    EXPECT_EQ(prompter.texts(), QStringList{kBadProduct});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM daily_make")), (QList<QStringList>{{"1"}}));
}

TEST_F(ProductionEntry, EnterChecksLookNumbersUpAsTheSaveStoresThem)
{
    motorcycle(QStringLiteral("1"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E7000001"),
               QStringLiteral("NVM125 1403000001"));
    motorcycle(QStringLiteral("2"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E70000025"),
               QStringLiteral("NVM125 14030000025"));
    const QString engineTaken = QStringLiteral("اين شماره موتور قبلا ثبت شده است");
    const QString engineRepeated = QStringLiteral("شماره موتور تکراري");
    const QString frameTaken = QStringLiteral("اين شماره بدنه قبلا ثبت شده است");
    struct Case {
        const char* what;
        QLineEdit* Form3::Controls::*box;
        QString typed, notice, focusAfter;
    };
    const QList<Case> cases = {
        {"engine stored with its prefix", &Form3::Controls::Text2, "7000001", engineTaken, "Text2"},
        {"engine held in a stored one", &Form3::Controls::Text2, "7000002", engineRepeated, "Text2"},
        {"new engine", &Form3::Controls::Text2, " 7000003 ", {}, "Text3"},
        {"engine with a typed wildcard", &Form3::Controls::Text2, "%", {}, "Text3"},
        {"frame stored with prefix and blank", &Form3::Controls::Text3, "1403000001", frameTaken, "Text3"},
        {"frame held in a stored one", &Form3::Controls::Text3, "1403000002", frameTaken, "Text3"},
        {"new frame", &Form3::Controls::Text3, "1403000003", {}, "Combo1"},
        {"frame with a typed wildcard", &Form3::Controls::Text3, "_", {}, "Combo1"},
        // An empty box is looked up as its prefix alone, which every stored number holds.
        {"empty engine number", &Form3::Controls::Text2, "", engineRepeated, "Text2"},
        {"empty frame number", &Form3::Controls::Text3, "", frameTaken, "Text3"},
    };
    show();
    startDay();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (!k.notice.isEmpty())
            prompter.answer(vbOK);
        retype(c().*k.box, k.typed + QStringLiteral("\r"));
        EXPECT_EQ(prompter.texts(), k.notice.isEmpty() ? QStringList{} : QStringList{k.notice});
        EXPECT_EQ(focusName(), k.focusAfter);
        prompter.clear();
    }
}

TEST_F(ProductionEntry, ProposesTheNextWholeDocumentNumber)
{
    struct Case {
        const char* what;
        QList<QStringList> stored; // doc, date
        QString proposal;
    };
    const QList<Case> cases = {
        {"an empty register", {}, "1"},
        {"only rows of 1387 and before", {{"900", "1387/12/29"}, {"901", "1380/01/01"}}, "1"},
        {"the largest after 1387", {{"900", "1387/12/29"}, {"41", "1388/01/01"}, {"12", "1403/05/01"}}, "42"},
        {"a number that is no whole number", {{"41", "1403/01/01"}, {"A-77", "1403/01/02"}}, "42"},
    };
    show();
    startDay();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        stores.sql().execute(QStringLiteral("DELETE FROM daily_make"));
        for (const QStringList& s : k.stored)
            motorcycle(s[0], s[1], QStringLiteral("E") + s[0], QStringLiteral("F ") + s[0]);
        if (!stores.onServer()) // only the files' whole-number column can hold a text
            stores.sql().execute(QStringLiteral("UPDATE daily_make SET DocInt = ?1 WHERE doc_no = 'A-77'"), {QStringLiteral("A-77")});
        pick(c().Combo1, QStringLiteral("01"));
        EXPECT_EQ(c().Text7->text(), k.proposal);
    }
    // A design the table lacks proposes nothing and sends the user back.
    c().Combo2->setEditText(QStringLiteral("99     ناشناخته"));
    prompter.answer(vbOK);
    pick(c().Combo1, QStringLiteral("01"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("كد سيستم غير معتبر ميباشد")});
    EXPECT_EQ(focusName(), QStringLiteral("Text5"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("42"));
}

TEST_F(ProductionEntry, TheProposedNumberIsTakenAgainWhenTheRowIsWritten)
{
    // Another office saves number 42 while this window still shows it: this motorcycle takes
    // 43, and the other office's row is checked against like any other.
    struct Case {
        const char* what;
        QString othersEngine;
        QStringList boxes;
    };
    const QList<Case> cases = {
        {"with another engine number", "VM150E7000100", {}},
        {"with the engine number typed here", "VM125E7000042", {kAskEngine + "1102", kAskSimilarEngine + "1102"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        stores.sql().execute(QStringLiteral("DELETE FROM daily_make"));
        ASSERT_NO_FATAL_FAILURE(proposing42());
        motorcycle(QStringLiteral("42"), QStringLiteral("1403/01/20"), k.othersEngine, QStringLiteral("NVM150 1403000100"),
                   {{"pro_code", "1102"}});
        for (int i = 0; i < k.boxes.size(); ++i)
            prompter.answer(vbYes);
        ui::click(c().Command1);

        EXPECT_EQ(prompter.texts(), k.boxes);
        EXPECT_EQ(register_(QStringLiteral("doc_no, DocInt, motor_No")),
                  (QList<QStringList>{{"41", "41", "VM125E7000041"}, {"42", "42", k.othersEngine}, {"43", "43", "VM125E7000042"}}));
        EXPECT_EQ(c().Text7->text(), QStringLiteral("43"));
        prompter.clear();
        w().Unload();
    }
}

// Another program on the same folder saves the proposed number between the proposal and the
// Enter that accepts it: the proposal moves on to the next free number and nothing is said.
TEST_F(ProductionEntry, AProposalAnotherProgramTookMovesOnWithoutAWord)
{
    ASSERT_NO_FATAL_FAILURE(proposing42());

    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMAR_SERVER"), platform::data::serverConnection());
    other.setProcessEnvironment(env);
    other.start(QStringLiteral(VELMAR_STORE_WRITER),
                {stores.folder(), QStringLiteral("SQL"),
                 QStringLiteral("INSERT INTO daily_make (doc_no, DocInt, make_date, pro_code, motor_No, Cover_No) "
                                "VALUES ('42', 42, '1403/01/20', '1102', 'VM150E7000100', 'NVM150 1403000100')")});
    ASSERT_TRUE(other.waitForFinished(20000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();

    ui::enter(c().Text7);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(c().Text7->text(), QStringLiteral("43"));
    EXPECT_EQ(focusName(), QStringLiteral("Text6"));
    ui::type(c().Text6, QStringLiteral("\r"));
    ui::enter(c().Command1);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(register_(QStringLiteral("doc_no, motor_No")),
              (QList<QStringList>{{"41", "VM125E7000041"}, {"42", "VM150E7000100"}, {"43", "VM125E7000042"}}));
}

TEST_F(ProductionEntry, EachStepCutsTheCodesItsOwnWay)
{
    stores.insert(QStringLiteral("produce"), {{"pro_code", "12345"}, {"Pro_Name", "پنج رقمي"}, {"F_motor", "P5M"}, {"F_shasi", "P5S"}});
    stores.insert(QStringLiteral("produce"), {{"pro_code", "1234567"}, {"Pro_Name", "هفت رقمي"}, {"F_motor", "P7M"}, {"F_shasi", "P7S"}});
    stores.insert(QStringLiteral("design"), {{"design_code", "12"}, {"Design_Name", "دو رقمي"}});
    stores.insert(QStringLiteral("design"), {{"design_code", "123"}, {"Design_Name", "سه رقمي"}});
    show();
    retype(c().Text9, QStringLiteral("14030120\r"));
    ui::type(c().Text11, QStringLiteral("\r")); // no model year
    // Enter looks the product up by its first five characters: the prefixes are those of 12345.
    pick(c().Text8, QStringLiteral("1234567"));
    EXPECT_EQ(c().Text5->text(), QStringLiteral("P5M"));
    EXPECT_EQ(c().Text10->text(), QStringLiteral("P5S"));
    // The proposal checks the design by its first two characters.
    pick(c().Combo2, QStringLiteral("123"));
    ui::type(c().Text2, QStringLiteral("900\r"));
    ui::type(c().Text3, QStringLiteral("901\r"));
    pick(c().Combo1, QStringLiteral("01"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("1"));
    ui::enter(c().Text7);
    ui::type(c().Text6, QStringLiteral("\r"));
    ui::enter(c().Command1);

    // The date box emptied afterwards is stored as the empty mask.
    retype(c().Text9, QString());
    retype(c().Text2, QStringLiteral("902"));
    retype(c().Text3, QStringLiteral("903"));
    pick(c().Combo1, QStringLiteral("01"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("2"));
    ui::click(c().Command1);

    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    // The save stores the whole codes it cuts at seven and three characters.
    EXPECT_EQ(register_(QStringLiteral("doc_no, pro_code, design, motor_No, Cover_No, Model, make_date")),
              (QList<QStringList>{{"1", "1234567", "123", "P5M900", "P5S 901", "    ", "1403/01/20"},
                                  {"2", "1234567", "123", "P5M902", "P5S 903", "    ", "    /  /  "}}));
}

// The store away while the next motorcycle is typed: the document box cannot propose, and the
// number of the motorcycle just saved must not stay there as if typed, or the save made once the
// store is back would write over that motorcycle.
TEST_F(ProductionEntry, ANumberThatCouldNotBeProposedLeavesTheLastSavedMotorcycleAlone)
{
    show();
    startDay();
    motorcycleNumbers(QStringLiteral("7000001"), QStringLiteral("1403000001"));
    ui::click(c().Command1);
    ASSERT_EQ(c().Text7->text(), QStringLiteral("1"));
    retype(c().Text2, QStringLiteral("7000002"));
    retype(c().Text3, QStringLiteral("1403000002"));
    shell::Sql_Conn().Close();
    prompter.answer(vbOK); // the design that could not be looked up is told as such
    pick(c().Combo1, QStringLiteral("01"));
    shell::Sql_Conn().Open();
    prompter.answer(vbOK);
    ui::click(c().Command1);

    ASSERT_EQ(prompter.texts().size(), 2);
    EXPECT_NE(prompter.texts()[0], production::texts::kBadDesign);
    EXPECT_EQ(prompter.texts()[1], kIncomplete);
    EXPECT_EQ(register_(QStringLiteral("doc_no, motor_No")), (QList<QStringList>{{"1", "VM125E7000001"}}));
}

// With the store away, Enter in the product, engine or frame box tells that the look-up failed:
// no "already registered", and no product taken with its prefixes left empty.
TEST_F(ProductionEntry, ALookUpThatCannotRunIsToldAndGoesNoFurther)
{
    show();
    startDay();
    struct Case {
        const char* box;
        std::function<void()> enter;
    };
    const Case cases[] = {
        {"Text8", [&] { pick(c().Text8, QStringLiteral("1101")); }},
        {"Text2", [&] { retype(c().Text2, QStringLiteral("7000001\r")); }},
        {"Text3", [&] { retype(c().Text3, QStringLiteral("1403000001\r")); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.box);
        prompter.clear();
        shell::Sql_Conn().Close();
        prompter.answer(vbOK);
        k.enter();
        shell::Sql_Conn().Open();
        ASSERT_EQ(prompter.boxes().size(), 1);
        for (const QString& told : {production::texts::kEngineTaken, production::texts::kEngineRepeated, production::texts::kFrameTaken})
            EXPECT_NE(prompter.texts().first(), told);
        EXPECT_EQ(focusName(), QString::fromLatin1(k.box));
    }
    EXPECT_TRUE(c().Text8->currentText().isEmpty()); // the product is chosen again, prefixes and all
    EXPECT_EQ(register_(QStringLiteral("doc_no")), QList<QStringList>{});
}

// The window is opened while the server restarts: the clerk is told so at once, in the server's
// words, once for its three lists; each action while the server is still away reads them again
// and is told once more. Once the server is back, the next action reads the lists and a
// motorcycle is saved with its product, design and colour: no code is taken for unknown.
TEST_F(ProductionEntry, AWindowOpenedWhileTheServerRestartsSavesOnceItIsBack)
{
    if (!stores.onServer())
        GTEST_SKIP() << "a test of the server";
    velmar_test::ServerRestarting restart(*stores.server());
    const auto toldOnce = [&] {
        ASSERT_EQ(prompter.boxes().size(), 1) << prompter.texts().join(u'|').toStdString();
        EXPECT_TRUE(prompter.texts()[0].startsWith(platform::data::kServerStoppingText + u'\n'))
            << prompter.texts()[0].toStdString();
        prompter.clear();
    };
    prompter.answer(vbOK);
    show();
    toldOnce();
    EXPECT_TRUE(items(c().Text8).isEmpty());
    prompter.answer(vbOK);
    retype(c().Text9, QStringLiteral("14030120\r"));
    toldOnce();
    EXPECT_EQ(focusName(), QStringLiteral("Text11"));

    restart.back();
    startDay();
    EXPECT_EQ(items(c().Combo1).size(), 2);
    motorcycleNumbers(QStringLiteral("7000042"), QStringLiteral("1403000042"));
    ui::enter(c().Text7);
    ui::type(c().Text6, QStringLiteral("\r"));
    ui::enter(c().Command1);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(register_(QStringLiteral("make_date, pro_code, motor_No, Cover_No, Color, design")),
              (QList<QStringList>{{"1403/01/20", "1101", "VM125E7000042", "NVM125 1403000042", "01", "10"}}));
}

TEST_F(ProductionEntry, AFailedWriteSaysWhyAndKeepsTheBoxes)
{
    show();
    startDay();
    motorcycleNumbers(QStringLiteral("7000001"), QStringLiteral("1403000001"));
    retype(c().Text6, QStringLiteral("يادداشت"));
    refuseWrites(QStringLiteral("daily_make"));
    prompter.answer(vbOK);
    ui::click(c().Command1);

    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains(QStringLiteral("disk is write-protected")));
    EXPECT_EQ(prompter.boxes()[0].flags, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM daily_make")), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(c().Text6->text(), QStringLiteral("يادداشت"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("1"));
    EXPECT_EQ(c().Text2->text(), QStringLiteral("7000001"));
}

// The link to the server ends around a save's COMMIT. COMMIT answered is a save, whatever the
// link does after it: no word, and the day's list read again on a new connection. An answer that
// did not come is asked of the server on a new connection, and the clerk told what it says in
// one notice (the boxes kept when nothing was stored); a server that cannot be asked at once is
// asked by the next action that reaches it, which tells the answer.
TEST_F(ProductionEntry, ASaveWhoseLinkEndsAtItsCommitIsToldWhatTheServerDid)
{
    if (!stores.onServer())
        GTEST_SKIP() << "a test of the server";
    using velmar_test::ServerDoor;
    namespace data = platform::data;
    ServerDoor door(velmar_test::testServer());
    const QString server = data::serverConnection();
    data::setServerConnection(door.through(server));
    shell::Sql_Conn().Close();
    shell::Sql_Conn().Open();
    data::ServerSession& program = *data::detail::serverSessionOf(shell::Sql_Conn().session().get());
    data::ServerSession& admin = *stores.server();

    enum class Link { EndsAfterTheAnswer, EndsBeforeTheAnswer, EndedBeforeCommitCame, SilentUntilLater };
    const struct {
        const char* what;
        Link link;
        QStringList told;      // at the save
        QStringList toldLater; // at the next action, the server answering again
        bool stored;
    } cases[] = {
        {"the link ends just after COMMIT was answered", Link::EndsAfterTheAnswer, {}, {}, true},
        {"the link ends as the server answers COMMIT", Link::EndsBeforeTheAnswer, {data::kSaveDoneLinkLostText}, {},
         true},
        {"the server process is ended before COMMIT reaches it", Link::EndedBeforeCommitCame,
         {data::kSaveUndoneLinkLostText}, {}, false},
        {"the link falls silent with COMMIT in it, which reaches the server later", Link::SilentUntilLater,
         {data::kSaveUnknownText}, {data::kEarlierSaveDoneText}, true},
    };
    show();
    startDay();
    int made = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const QString engine = QString::number(7000001 + made), frame = QString::number(1403000001 + made);
        ++made;
        motorcycleNumbers(engine, frame);
        retype(c().Text6, QStringLiteral("يادداشت"));
        const QString doc = c().Text7->text();
        const QVariant pid = program.scalar(QStringLiteral("SELECT pg_backend_pid()"));
        std::unique_ptr<velmar_test::ShortSilence> silence;
        std::atomic<bool> clicked = false;
        std::thread ending;
        switch (k.link) {
        case Link::EndsAfterTheAnswer:
        case Link::EndsBeforeTheAnswer:
            door.endAt(ServerDoor::commandComplete("COMMIT"), k.link == Link::EndsAfterTheAnswer);
            break;
        case Link::EndedBeforeCommitCame:
            door.holdAt("COMMIT");
            ending = std::thread([&] {
                while (!door.holding() && !clicked)
                    std::this_thread::yield();
                if (door.holding())
                    velmar_test::endBackend(admin, pid);
                door.release();
            });
            break;
        case Link::SilentUntilLater:
            silence = std::make_unique<velmar_test::ShortSilence>();
            door.holdAt("COMMIT");
            break;
        }
        prompter.clear();
        for (qsizetype i = 0; i < k.told.size(); ++i)
            prompter.answer(vbOK);
        ui::click(c().Command1);
        clicked = true;
        if (ending.joinable())
            ending.join();
        EXPECT_EQ(prompter.texts(), k.told);
        // Done steps for a save told done; the boxes as they were otherwise.
        const bool done = k.stored && k.toldLater.isEmpty();
        EXPECT_EQ(c().Text6->text(), done ? QString() : QStringLiteral("يادداشت"));
        EXPECT_EQ(c().Text2->text(), engine);

        // The next action, once the old connection is gone from the server.
        door.release();
        while (admin.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1"), {pid}).toLongLong() > 0)
            std::this_thread::yield();
        silence.reset();
        prompter.clear();
        for (qsizetype i = 0; i < k.toldLater.size(); ++i)
            prompter.answer(vbOK);
        retype(c().Text9, QStringLiteral("14030120\r"));
        EXPECT_EQ(prompter.texts(), k.toldLater);
        const QString stored = QStringLiteral("VM125E") + engine;
        EXPECT_EQ(register_(QStringLiteral("doc_no"), QStringLiteral("motor_No = '%1'").arg(stored)),
                  k.stored ? QList<QStringList>{{doc}} : QList<QStringList>{});
        EXPECT_EQ(gridRows() > 0 && gridCell(gridRows() - 1, 3) == stored, k.stored);
        startDay();
    }
    EXPECT_EQ(prompter.pending(), 0);
    data::setServerConnection(server);
}

TEST_F(ProductionEntry, DeletesEveryRowOfTheDocumentNumberAfterTwoQuestions)
{
    struct Case {
        const char* what;
        QList<int> answers;
        QString count;   // the number the second question names, empty when not asked
        int rowsLeft;
    };
    const QList<Case> cases = {
        {"first question answered No", {vbNo}, {}, 3},
        {"second question answered No", {vbYes, vbNo}, "2", 3},
        {"both answered Yes", {vbYes, vbYes}, "2", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        stores.sql().execute(QStringLiteral("DELETE FROM daily_make"));
        motorcycle(QStringLiteral("500"), QStringLiteral("1403/03/01"), QStringLiteral("E1"), QStringLiteral("F 1"));
        motorcycle(QStringLiteral("501"), QStringLiteral("1403/03/01"), QStringLiteral("E2"), QStringLiteral("F 2"));
        motorcycle(QStringLiteral("500"), QStringLiteral("1403/03/01"), QStringLiteral("E3"), QStringLiteral("F 3"));
        show();
        startDay(QStringLiteral("14030301"));
        clickRow(0);
        ASSERT_EQ(c().Text7->text(), QStringLiteral("500"));
        c().Text5->setText(QStringLiteral("VM125E"));
        for (int a : k.answers)
            prompter.answer(a);
        ui::click(c().Command2);

        QStringList expected{QStringLiteral("آيا ركورد حذف شود؟")};
        if (!k.count.isEmpty())
            expected << QStringLiteral("از اين شماره سند تعداد ") + k.count + QStringLiteral(" وجود دارد. آيا همه پاک شوند؟");
        EXPECT_EQ(prompter.texts(), expected);
        for (const auto& box : prompter.boxes()) {
            EXPECT_EQ(box.flags, 260);
            EXPECT_EQ(box.title, kDeleteRecord);
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM daily_make")).value(0).value(0), QString::number(k.rowsLeft));
        if (k.rowsLeft == 1) {
            EXPECT_EQ(gridRows(), 1);
            EXPECT_EQ(focusName(), QStringLiteral("Text2"));
            EXPECT_TRUE(c().Text5->text().isEmpty());
        }
        prompter.clear();
        w().Unload();
    }
    // A number no row has: the count question names 0 and nothing goes.
    show();
    c().Text7->setText(QStringLiteral("999"));
    prompter.answer(vbYes).answer(vbYes);
    ui::click(c().Command2);
    EXPECT_EQ(prompter.texts().value(1), QStringLiteral("از اين شماره سند تعداد 0 وجود دارد. آيا همه پاک شوند؟"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM daily_make")), (QList<QStringList>{{"1"}}));
}

TEST_F(ProductionEntry, DayGridAndNumberSearches)
{
    motorcycle(QStringLiteral("1"), QStringLiteral("1403/04/01"), QStringLiteral("VM125E7012301"),
               QStringLiteral("NVM125 1403000001"), {{"note", "بدون رنگ"}});
    motorcycle(QStringLiteral("2"), QStringLiteral("1403/04/01"), QStringLiteral("VM125E7000002"),
               QStringLiteral("NVM125 1403012302"));
    motorcycle(QStringLiteral("3"), QStringLiteral("1403/04/02"), QStringLiteral("VM125E7012303"),
               QStringLiteral("NVM125 1403000003"));
    show();
    retype(c().Text9, QStringLiteral("14030401\r"));
    ASSERT_EQ(gridRows(), 2);
    EXPECT_EQ(c().DataGrid2->currentIndex().row(), 1);
    QAbstractItemModel* m = c().DataGrid2->model();
    const QStringList captions = {"تاريخ توليد", "كد سيستم", "نام سيستم", "شماره موتور", "شماره بدنه", "كد رنگ", "",
                                  "رنگ", "كد سيستم", "سيستم", "مدل", "كد رهوار", "", "نام رهوار", "توضيحات"};
    for (int col = 0; col < captions.size(); ++col)
        if (!captions[col].isEmpty())
            EXPECT_EQ(m->headerData(col, Qt::Horizontal).toString(), captions[col]) << col;
    QStringList shown;
    for (int col = 0; col < m->columnCount(); ++col)
        if (!c().DataGrid2->isColumnHidden(col))
            shown << QString::number(col);
    EXPECT_EQ(shown.join(u','), QStringLiteral("0,1,2,3,4,5,7,8,9,10,14"));
    EXPECT_EQ(gridCell(0, 0), QStringLiteral("1403/04/01"));
    EXPECT_EQ(gridCell(0, 2), QStringLiteral("ولمار 125 ساده"));
    EXPECT_EQ(gridCell(0, 9), QStringLiteral("ساده"));
    EXPECT_EQ(gridCell(0, 14), QStringLiteral("بدون رنگ"));

    struct Search {
        QLineEdit* Form3::Controls::*box;
        QString typed;
        QStringList engines;
    };
    const QList<Search> searches = {
        {&Form3::Controls::Text1, "123", {"VM125E7012301", "VM125E7012303"}},
        {&Form3::Controls::Text4, "123", {"VM125E7000002"}},
        {&Form3::Controls::Text1, "", {"VM125E7012301", "VM125E7000002", "VM125E7012303"}},
        {&Form3::Controls::Text1, "70_23", {"VM125E7012301", "VM125E7012303"}}, // a search keeps its wildcards
        {&Form3::Controls::Text4, "'", {}},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(s.typed.toStdString());
        retype(c().*s.box, s.typed + QStringLiteral("\r"));
        QStringList engines;
        for (int r = 0; r < gridRows(); ++r)
            engines << gridCell(r, 3);
        EXPECT_EQ(engines, s.engines);
        if (!s.engines.isEmpty())
            EXPECT_EQ(c().DataGrid2->currentIndex().row(), s.engines.size() - 1);
        EXPECT_TRUE(c().DataGrid2->isColumnHidden(6));
        EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("شماره موتور"));
    }
    // A save brings the day's list back.
    startDay(QStringLiteral("14030401"));
    motorcycleNumbers(QStringLiteral("7000004"), QStringLiteral("1403000004"));
    ui::click(c().Command1);
    EXPECT_EQ(gridRows(), 3);
}

TEST_F(ProductionEntry, TheProductWantsADateAndAKnownCode)
{
    show();
    prompter.answer(vbOK);
    closePopups();
    c().Text8->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("تاريخ توليد را وارد كنيد.")});
    EXPECT_EQ(focusName(), QStringLiteral("Text9"));
    prompter.clear();

    startDay();
    retype(c().Text2, QStringLiteral("7000001"));
    retype(c().Text3, QStringLiteral("1403000001"));
    retype(c().Text1, QStringLiteral("70"));
    retype(c().Text4, QStringLiteral("14"));
    retype(c().Text6, QStringLiteral("note"));
    pick(c().Combo1, QStringLiteral("02"));
    ASSERT_FALSE(c().Text7->text().isEmpty());
    prompter.answer(vbOK);
    pick(c().Text8, QStringLiteral("9999"));

    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("چنين محصولي تعريف نشده است")});
    EXPECT_EQ(focusName(), QStringLiteral("Text8"));
    for (QLineEdit* box : {c().Text2, c().Text3, c().Text4, c().Text5, c().Text6, c().Text7, c().Text10})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(c().Text8->currentText().isEmpty());
    EXPECT_EQ(c().Text1->text(), QStringLiteral("70"));
    EXPECT_EQ(c().Text9->Text(), QStringLiteral("1403/01/20"));
    EXPECT_EQ(c().Text11->Text(), QStringLiteral("1403"));
    EXPECT_EQ(c().Combo1->currentText(), QStringLiteral("02    مشكي"));
    EXPECT_EQ(c().Combo2->currentText(), QStringLiteral("10     ساده"));
}

TEST_F(ProductionEntry, TheMenuOpensBothWindowsByTheirNames)
{
    auto& entry = forms::get(QStringLiteral("Form3"));
    entry.Show();
    EXPECT_TRUE(dynamic_cast<Form3*>(&entry));
    EXPECT_EQ(entry.Caption(), QStringLiteral("ثبت اطلاعات توليد روزانه"));
    auto& plates = forms::get(QStringLiteral("Form4"));
    plates.Show();
    EXPECT_TRUE(dynamic_cast<production::Form4*>(&plates));
    EXPECT_EQ(plates.Caption(), QStringLiteral("ثبت شماره شهرباني"));
}

TEST_F(ProductionEntry, EscClosesTheWindowFromAnyBox)
{
    for (const char* name : {"Text9", "Text6", "DataGrid2"}) {
        SCOPED_TRACE(name);
        show();
        QWidget* box = w().findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(box);
        box->setFocus(Qt::OtherFocusReason);
        ui::esc(box);
        EXPECT_FALSE(forms::peek<Form3>()->isLoaded());
    }
}

} // namespace
