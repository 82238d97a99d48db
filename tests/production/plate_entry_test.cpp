/*
 * Works the Form4 window with keys, clicks and list picks, then compares both its boxes and the
 * rows it stored in daily_make. The fixture adds five motorcycles before each test, and their odd
 * document numbers and filled or empty columns are what the tests turn on. Answers to message
 * boxes are queued on the prompter before the action that raises the box. Tests with a case table
 * run their cases in one window, so what one case leaves in the boxes or the table is there for
 * the next, and the order of cases can matter.
 */
#include "production_fixture.h"

#include "platform/data/backend.h"
#include "platform/data/dialect.h"
#include "platform/data/session.h"
#include "platform/data/sqlite_calls.h"
#include "platform/toolkit/prompter.h"
#include "production/plate_entry.h"

using namespace production_test;
using production::Form4;
using platform::toolkit::vbNo;
using platform::toolkit::vbOK;
using platform::toolkit::vbYes;

namespace {

// Save and removal show this when the document box names no row; a look-up that finds nothing
// shows kNoSuchDoc instead.
const QString kBadDoc = QStringLiteral("شماره سند غير معتبر ميباشد");
const QString kNoSuchDoc = QStringLiteral("چنين سندي تعريف نشده است");
const QString kPlateTaken = QStringLiteral("اين پلاك قبلا تعريف شده است");
// What a date box without digits reads as: four, two and two blanks around the slashes. A save
// stores it in this form too, not as empty text.
const QString kEmptyDate = QStringLiteral("    /  /  ");
// The typeof columns tell an empty text from a NULL, which matters because only a NULL plate keeps
// a document on the list. Tests pick values by position, so the order counts: 2 is the series, 6
// is Fish.
const QString kPlateColumns =
    QStringLiteral("Pelak, typeof(Pelak), Pelak_serial, typeof(Pelak_serial), Fix_Date, Fish_No, Fish, Fish_Date, Model, rahvar_code");

class PlateEntry : public ProductionTest {
protected:
    void SetUp() override
    {
        ProductionTest::SetUp();
        // Document 12 goes in before 3, so a list that reads 3, 7, 12 can't owe its order to
        // insertion.
        motorcycle(QStringLiteral("12"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E7000012"),
                   QStringLiteral("NVM125 1403000012"));
        // Its colour and design differ from those of document 12, so a look-up that left the
        // earlier names standing would show.
        motorcycle(QStringLiteral("3"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E7000003"),
                   QStringLiteral("NVM125 1403000003"), {{"Color", "02"}, {"design", "20"}});
        // The list shows this one as 7, while the stored text keeps its zeros; looking up "7"
        // therefore finds no row.
        motorcycle(QStringLiteral("0007"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E7000007"),
                   QStringLiteral("NVM125 1403000007"));
        motorcycle(QStringLiteral("A-9"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E7000009"),
                   QStringLiteral("NVM125 1403000009"));
        // The one motorcycle that starts with a plate, so it is off the list from the beginning.
        // Its model of 0 is shown as an empty box.
        motorcycle(QStringLiteral("20"), QStringLiteral("1403/01/11"), QStringLiteral("VM150E7000020"),
                   QStringLiteral("NVM150 1403000020"),
                   {{"pro_code", "1102"}, {"Model", "0"}, {"Pelak", "12345"}, {"Pelak_serial", "ايران 22"},
                    {"Fix_Date", "1403/02/01"}, {"Fish_No", "555"}, {"Fish", "F1"}, {"Fish_Date", "1403/01/30"},
                    {"rahvar_code", "102"}});
    }

    // c() asks for the form at each use instead of keeping a reference, so a test may unload the
    // window and show it again.
    Form4& show() { return open<Form4>(); }
    const Form4::Controls& c() { return forms::get<Form4>().controls(); }

    // Gives one entry for each row with exactly this document text, so two rows of one number both
    // appear. The text goes between quotes unescaped: a number with a quote in it can't be asked
    // for here.
    QList<QStringList> plate(const QString& doc)
    {
        return register_(kPlateColumns, QStringLiteral("doc_no = '%1'").arg(doc));
    }
};

// One full round: give a plate, save, find the motorcycle again, remove the plate, reopen the
// window. The focus checks along the way pin the path Enter takes from the document box to the
// save button.
TEST_F(PlateEntry, GivesAPlateAndTakesItOffAsAUserDoes)
{
    show();
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    // Documents without a plate, as whole numbers in numeric order; one that is no number is left out.
    EXPECT_EQ(items(c().Text1), (QStringList{"3", "7", "12"}));

    pick(c().Text1, QStringLiteral("12"));
    EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    EXPECT_EQ(c().Text6->text(), QStringLiteral("1101"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("VM125E7000012"));
    EXPECT_EQ(c().Text8->text(), QStringLiteral("NVM125 1403000012"));
    EXPECT_EQ(c().Text13->text(), QStringLiteral("سفيد"));
    EXPECT_EQ(c().Text14->text(), QStringLiteral("ساده"));
    EXPECT_EQ(c().Text11->text(), QStringLiteral("1403"));
    EXPECT_TRUE(c().Label13->text().isEmpty());

    ui::type(c().Text2, QStringLiteral("98765\r"));
    EXPECT_EQ(focusName(), QStringLiteral("Combo1"));
    // The code is typed, but the label shows the series name from the table, and that name is what
    // the save stores in Pelak_serial.
    pick(c().Combo1, QStringLiteral("011"));
    EXPECT_EQ(c().Label13->text(), QStringLiteral("ايران 11"));
    EXPECT_EQ(focusName(), QStringLiteral("Text15"));
    pick(c().Text15, QStringLiteral("101"));
    EXPECT_EQ(focusName(), QStringLiteral("Text11"));
    // Enter alone accepts the model that the look-up filled in, so 1403 is saved unchanged.
    ui::type(c().Text11, QStringLiteral("\r"));
    // Only the digits are typed; the mask supplies the slashes, and 14030215 becomes 1403/02/15.
    ui::type(c().Text3, QStringLiteral("14030215\r"));
    ui::type(c().Text4, QStringLiteral("7788\r"));
    ui::type(c().Text5, QStringLiteral("14030210\r"));
    ui::type(c().Text12, QStringLiteral("D-55\r"));
    EXPECT_EQ(focusName(), QStringLiteral("Command1"));
    ui::enter(c().Command1);

    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    // The columns come in the order of kPlateColumns, not in typing order: Text5, typed before
    // Text12, is Fish_Date and stands after Fish.
    EXPECT_EQ(plate(QStringLiteral("12")), (QList<QStringList>{{"98765", "text", "ايران 11", "text", "1403/02/15", "7788",
                                                                "D-55", "1403/02/10", "1403", "101"}}));
    // The save reads the list again, and document 12 has left it because its plate is no longer
    // NULL.
    EXPECT_EQ(items(c().Text1), (QStringList{"3", "7"}));
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    EXPECT_TRUE(c().Text2->text().isEmpty());
    // The dates, the receipt number, the series and the office stay for the next motorcycle.
    EXPECT_EQ(c().Text3->Text(), QStringLiteral("1403/02/15"));
    EXPECT_EQ(c().Text4->text(), QStringLiteral("7788"));
    EXPECT_EQ(c().Label13->text(), QStringLiteral("ايران 11"));

    // The plate comes off again.
    pick(c().Text1, QStringLiteral("12"));
    // Document 12 is off the list now, yet its number still finds the row, so a plated motorcycle
    // can be opened again.
    EXPECT_EQ(c().Text2->text(), QStringLiteral("98765"));
    EXPECT_EQ(c().Combo1->currentText(), QStringLiteral("ايران 11"));
    EXPECT_EQ(c().Text15->currentText(), QStringLiteral("101   راهور تهران"));
    prompter.answer(vbYes);
    ui::click(c().Command2);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("آيا پلاك حذف شود؟")});
    EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("حذف پلاك"));
    EXPECT_EQ(prompter.boxes()[0].flags, 260);
    // Removal empties the plate and the series only; the dates, receipts, model and office stay in
    // the row.
    EXPECT_EQ(plate(QStringLiteral("12")),
              (QList<QStringList>{{"", "text", "", "text", "1403/02/15", "7788", "D-55", "1403/02/10", "1403", "101"}}));
    // Emptied, then the focus drops its list and moves to the first document.
    EXPECT_EQ(c().Text1->currentText(), QStringLiteral("3"));
    EXPECT_EQ(c().Text3->Text(), kEmptyDate);
    EXPECT_EQ(c().Text5->Text(), kEmptyDate);
    EXPECT_TRUE(c().Text7->text().isEmpty());
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));

    // A removed plate is empty text, not "no plate yet": the document stays off the list.
    forms::get<Form4>().Unload();
    show();
    EXPECT_EQ(items(c().Text1), (QStringList{"3", "7"}));
    pick(c().Text1, QStringLiteral("12"));
    EXPECT_EQ(c().Text3->Text(), QStringLiteral("1403/02/15"));
    EXPECT_EQ(c().Text12->text(), QStringLiteral("D-55"));
}

// A save leaves the series and office on show for the next motorcycle. Looking up that next one
// must replace them with its own, or with nothing, before another save can store them.
TEST_F(PlateEntry, TheSeriesAndOfficeOfOneMotorcycleNeverGoOntoTheNext)
{
    show();
    pick(c().Text1, QStringLiteral("12"));
    ui::type(c().Text2, QStringLiteral("111\r"));
    pick(c().Combo1, QStringLiteral("011"));
    pick(c().Text15, QStringLiteral("101"));
    ui::type(c().Text12, QStringLiteral("عوارض 1"));
    ui::click(c().Command1);
    // The cases below mean something only if a series was really stored here, hence the assert.
    // QList::value gives an empty result for a missing row, so that would fail the comparison
    // rather than index out of range.
    ASSERT_EQ(plate(QStringLiteral("12")).value(0).value(2), QStringLiteral("ايران 11"));
    EXPECT_EQ(plate(QStringLiteral("12")).value(0).value(6), QStringLiteral("عوارض 1")); // the duty receipt, not a series code

    struct Case {
        const char* what;
        bool byEngine;
        QString key, plate;
        QString series, office; // stored after a save made without a series check
    };
    // Document 3 has no series or office, so the 011 and 101 chosen for document 12 must be stored
    // as empty text. Document 20 must keep the pair from its own row.
    const QList<Case> cases = {
        {"a motorcycle without series or office, by document", false, "3", "222", "", ""},
        {"a motorcycle with its own series and office, by engine number", true, "VM150E7000020", "333", "ايران 22", "102"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.byEngine)
            retype(c().Text7, k.key + QStringLiteral("\r"));
        else
            pick(c().Text1, k.key);
        EXPECT_EQ(c().Label13->text(), k.series);
        retype(c().Text2, k.plate);
        ui::click(c().Command1);
        EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
        // The row is found by the plate just typed, so the comparison also proves that exactly one
        // row took it.
        const auto saved = register_(QStringLiteral("Pelak, Pelak_serial, rahvar_code"),
                                     QStringLiteral("Pelak = '%1'").arg(k.plate));
        EXPECT_EQ(saved, (QList<QStringList>{{k.plate, k.series, k.office}}));
    }
}

TEST_F(PlateEntry, ThePlateCheckWarnsAboutOtherMotorcyclesOnly)
{
    // An empty text, unlike the NULL of a motorcycle that never had a plate, is a value the plate
    // check can match. The third case needs it.
    stores.sql().execute(QStringLiteral("UPDATE daily_make SET Pelak = '' WHERE doc_no = '0007'"));
    struct Case {
        const char* what;
        QString doc, plate;
        bool warned;
    };
    // The order matters. Document 20 is saved first, while it alone holds 12345; after the second
    // case document 12 holds it too, and the first could no longer pass without a warning.
    const QList<Case> cases = {
        {"its own plate again, to correct the receipts", "20", "12345", false},
        {"another motorcycle's plate: warned, then saved all the same", "12", "12345", true},
        {"an empty plate while a removed one is empty too", "3", "", true},
    };
    show();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        pick(c().Text1, k.doc);
        retype(c().Text2, k.plate);
        if (k.warned)
            prompter.answer(vbOK);
        ui::click(c().Command1);
        EXPECT_EQ(prompter.texts(), k.warned ? QStringList{kPlateTaken} : QStringList{});
        // The warning doesn't stop the save: the typed plate is in the row whether or not a box
        // was shown.
        EXPECT_EQ(register_(QStringLiteral("Pelak"), QStringLiteral("doc_no = '%1'").arg(k.doc)),
                  (QList<QStringList>{{k.plate}}));
        prompter.clear();
    }
}

// The document number is typed without Enter, so no look-up has run and the buttons must check the
// number themselves.
TEST_F(PlateEntry, SaveAndRemovalNeedADocumentThatExists)
{
    show();
    // The whole register is kept, not one row, so a write to any motorcycle in these columns would
    // show.
    const auto before = register_(kPlateColumns);
    struct Case {
        const char* what;
        QString doc;
        // A pointer to member, so that a case can name its button before the window's controls are
        // at hand.
        QPushButton* Form4::Controls::*button;
        QList<int> answers;
        QStringList boxes;
    };
    // Removal asks first and looks for the row afterwards: number 999 takes a Yes and then an OK,
    // while the save cases show a single box.
    const QList<Case> cases = {
        {"save with no document", "", &Form4::Controls::Command1, {vbOK}, {kBadDoc}},
        {"save of a number no row has", "999", &Form4::Controls::Command1, {vbOK}, {kBadDoc}},
        {"save of a number with a quote", "1'2", &Form4::Controls::Command1, {vbOK}, {kBadDoc}},
        {"removal answered No", "12", &Form4::Controls::Command2, {vbNo}, {"آيا پلاك حذف شود؟"}},
        {"removal of a number no row has", "999", &Form4::Controls::Command2, {vbYes, vbOK},
         {"آيا پلاك حذف شود؟", kBadDoc}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        closePopups();
        c().Text1->setEditText(k.doc); // typed, without Enter
        c().Text2->setText(QStringLiteral("5555"));
        for (int a : k.answers)
            prompter.answer(a);
        ui::click(c().*k.button);
        EXPECT_EQ(prompter.texts(), k.boxes);
        EXPECT_EQ(register_(kPlateColumns), before);
        EXPECT_EQ(c().Text1->currentText(), k.doc); // the boxes are kept
        EXPECT_EQ(c().Text2->text(), QStringLiteral("5555"));
        prompter.clear();
    }
}

TEST_F(PlateEntry, LookUpsByDocumentAndEngineNumber)
{
    show();
    // A plated motorcycle found by its engine number: its document, plate data, series and office.
    retype(c().Text7, QStringLiteral("VM150E7000020\r"));
    EXPECT_EQ(c().Text1->currentText(), QStringLiteral("20"));
    EXPECT_EQ(c().Text2->text(), QStringLiteral("12345"));
    EXPECT_EQ(c().Text3->Text(), QStringLiteral("1403/02/01"));
    EXPECT_EQ(c().Text12->text(), QStringLiteral("F1"));
    EXPECT_TRUE(c().Text11->text().isEmpty()); // a stored model of 0
    EXPECT_EQ(c().Combo1->currentText(), QStringLiteral("ايران 22"));
    EXPECT_EQ(c().Text15->currentText(), QStringLiteral("102   راهور البرز"));
    EXPECT_EQ(focusName(), QStringLiteral("Text2"));

    struct Case {
        const char* what;
        bool byEngine;
        QString key;
        QString fixDate, receiptNo; // what the two dates and the receipt number show after it
    };
    // The two look-ups fail differently. An unknown engine number leaves 1403/02/01 and 555 from
    // document 20 standing; an unknown document number clears them. Both clear the plate.
    const QList<Case> cases = {
        {"an engine number no row has keeps the dates and the receipt", true, "XX1", "1403/02/01", "555"},
        {"a document no row has resets the dates", false, "404", kEmptyDate, ""},
        {"a quote is typed text, not a broken query", false, "1'2", kEmptyDate, ""},
        {"a listed number whose row keeps its leading zeros", false, "7", kEmptyDate, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Document 20 is loaded again before each case, so kept values can be told from boxes that
        // were empty anyway.
        retype(c().Text7, QStringLiteral("VM150E7000020\r"));
        prompter.answer(vbOK);
        if (k.byEngine)
            retype(c().Text7, k.key + QStringLiteral("\r"));
        else
            pick(c().Text1, k.key);
        EXPECT_EQ(prompter.texts(), QStringList{kNoSuchDoc});
        EXPECT_EQ(c().Text3->Text(), k.fixDate);
        EXPECT_EQ(c().Text4->text(), k.receiptNo);
        EXPECT_TRUE(c().Text2->text().isEmpty());
        EXPECT_TRUE(c().Text6->text().isEmpty());
        EXPECT_EQ(focusName(), QStringLiteral("Text1"));
        prompter.clear();
    }

    // A column that is NULL keeps what the motorcycle looked up before showed.
    retype(c().Text7, QStringLiteral("VM150E7000020\r"));
    // Document 3 has NULL in both dates and the receipt number, so those still show the values of
    // document 20. The engine number, colour and design are its own.
    pick(c().Text1, QStringLiteral("3"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("VM125E7000003"));
    EXPECT_EQ(c().Text3->Text(), QStringLiteral("1403/02/01"));
    EXPECT_EQ(c().Text4->text(), QStringLiteral("555"));
    EXPECT_EQ(c().Text5->Text(), QStringLiteral("1403/01/30"));
    EXPECT_EQ(c().Text13->text(), QStringLiteral("مشكي"));
    EXPECT_EQ(c().Text14->text(), QStringLiteral("اسپرت"));
}

// What is compared with the table is the first three characters of the box, blanks included, so
// the length of a code decides whether it can pass.
TEST_F(PlateEntry, TheSeriesCheckReadsTheFirstThreeCharacters)
{
    stores.insert(QStringLiteral("serial"), {{"serial_code", "05"}, {"serial_Name", "ايران 5"}});
    // This code is in the table, but cut to three characters it is looked for as "033", which is
    // not.
    stores.insert(QStringLiteral("serial"), {{"serial_code", "0333"}, {"serial_Name", "ايران 333"}});
    struct Case {
        const char* what;
        QString typed, series, focusAfter;
    };
    // The refused codes come first: each leaves the focus in Combo1 and the label empty. Code 05
    // passes although its three characters end in a blank, while " 05" does not, since a leading
    // blank counts.
    const QList<Case> cases = {
        {"a code the table lacks: the user stays to pick one", "099", "", "Combo1"},
        {"a code longer than three characters never passes", "0333", "", "Combo1"},
        {"a blank before a short code is part of it", " 05", "", "Combo1"},
        {"a short code from the list passes with its trailing blanks", "05", "ايران 5", "Text15"},
        {"a code from the list", "022", "ايران 22", "Text15"},
    };
    show();
    pick(c().Text1, QStringLiteral("12"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        closePopups();
        // An empty series marks a case that must be refused, and the same test chooses the
        // expected box below.
        if (k.series.isEmpty())
            prompter.answer(vbOK);
        pick(c().Combo1, k.typed);
        EXPECT_EQ(prompter.texts(), k.series.isEmpty() ? QStringList{QStringLiteral("كد سريال غير معتبر است")} : QStringList{});
        EXPECT_EQ(c().Label13->text(), k.series);
        EXPECT_EQ(focusName(), k.focusAfter);
        prompter.clear();
    }
}

// Two rows share document number 3, and a save must write the plate to the earlier one alone.
TEST_F(PlateEntry, OnlyTheFirstRowOfADocumentNumberTakesThePlate)
{
    motorcycle(QStringLiteral("3"), QStringLiteral("1403/01/12"), QStringLiteral("VM125E7000103"),
               QStringLiteral("NVM125 1403000103"));
    show();
    pick(c().Text1, QStringLiteral("3"));
    // Nothing but the plate is typed, so the 1403 in the saved row is the model the look-up filled
    // in.
    ui::type(c().Text2, QStringLiteral("777"));
    ui::click(c().Command1);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    // Boxes left empty are stored as empty text, the dates as the empty mask.
    EXPECT_EQ(plate(QStringLiteral("3")),
              (QList<QStringList>{{"777", "text", "", "text", kEmptyDate, "", "", kEmptyDate, "1403", ""},
                                  {"<null>", "null", "<null>", "null", "<null>", "<null>", "<null>", "<null>", "1403", "<null>"}}));
    EXPECT_EQ(items(c().Text1), (QStringList{"3", "7", "12"})); // the second row has no plate yet
}

// Documents of one number come in their rows' order, whatever their texts, and the files read
// the list in its order from its index, with no sort of their own. A number past 64 bits is
// stored as it is and listed as the largest 64-bit one, on the server as on the files.
TEST_F(PlateEntry, TheListKeepsTheRowOrderOfOneNumberAndReadsItsIndexInOrder)
{
    // Three documents of the number 7, their texts ("0007", "7", "007") in another order than their rows.
    motorcycle(QStringLiteral("7"), QStringLiteral("1403/01/12"), QStringLiteral("VM125E7000107"),
               QStringLiteral("NVM125 1403000107"));
    motorcycle(QStringLiteral("007"), QStringLiteral("1403/01/12"), QStringLiteral("VM125E7000207"),
               QStringLiteral("NVM125 1403000207"));
    const QString largest = QStringLiteral("9223372036854775807");
    // The middle one is the largest signed 64-bit number and still fits; the last is larger by
    // one, the first longer by a digit.
    const char* const past[] = {"99999999999999999999", "9223372036854775807", "9223372036854775808"};
    // Counts up from 301, so each of the three gets an engine and a frame number of its own.
    int engine = 300;
    for (const char* doc : past) {
        const QString n = QString::number(++engine);
        motorcycle(QLatin1String(doc), QStringLiteral("1403/01/12"), QStringLiteral("VM125E7000") + n,
                   QStringLiteral("NVM125 1403000") + n);
    }
    // DocInt holds the number only where it fits in 64 bits and is NULL for the other two, while
    // doc_no keeps the typed text for all three.
    EXPECT_EQ(register_(QStringLiteral("doc_no, DocInt"), QStringLiteral("doc_no LIKE '92%' OR doc_no LIKE '99%'")),
              (QList<QStringList>{{past[0], "<null>"}, {past[1], largest}, {past[2], "<null>"}}));
    show();
    EXPECT_EQ(items(c().Text1), (QStringList{"3", "7", "7", "7", "12", largest, largest, largest}));

    // The list's rows with the row key beside each number, as the program reads them.
    QString keyed = Form4::kDocumentList;
    // The replacement needs the list's text to begin its select with exactly these words. If they
    // change, replace does nothing, the first column stays the document number, and the key
    // comparison below fails.
    keyed.replace(QStringLiteral("SELECT top 100 percent "), QStringLiteral("SELECT top 100 percent Daily_Make.rowid, "));
    QStringList keys;
    // The expected order: by number, then by row. The three sevens stand as inserted, 0007, 7,
    // 007; sorted as text they would be 0007, 007, 7.
    for (const char* doc : {"3", "0007", "7", "007", "12", past[0], past[1], past[2]})
        keys << register_(QStringLiteral("rowid"), QStringLiteral("doc_no = '%1'").arg(QLatin1String(doc))).value(0).value(0);
    QStringList read;
    for (const QStringList& row : rows(keyed))
        read << row.value(0);
    EXPECT_EQ(read, keys);

    if (stores.onServer())
        return; // the server's plan is its store test's
    namespace data = platform::data;
    // Both texts are checked, since the added row key must not cost the list its index either.
    for (const QString& list : {Form4::kDocumentList, keyed}) {
        // The plan is asked for the adapted statement with its total order added, because that
        // ordering is what could bring in a sort.
        const QString sent =
            data::detail::backendOf(stores.sql().session().get()).withTotalOrder(data::adaptSql(list));
        data::detail::Statement plan(stores.sql().handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + sent);
        QString steps;
        // Column 3 of SQLite's query plan is the readable description of a step.
        while (plan.step())
            steps += plan.value(3).toString() + u'\n';
        EXPECT_TRUE(steps.contains(QStringLiteral("daily_make_without_plate"))) << sent.toStdString() << "\n" << steps.toStdString();
        // SQLite names a temporary B-tree in the plan when it has to sort rows itself, so its
        // absence means the index already gives the order.
        EXPECT_FALSE(steps.contains(QStringLiteral("TEMP B-TREE"))) << sent.toStdString() << "\n" << steps.toStdString();
    }
}

TEST_F(PlateEntry, AFailedSaveSaysWhyAndKeepsTheBoxes)
{
    show();
    pick(c().Text1, QStringLiteral("12"));
    retype(c().Text2, QStringLiteral("4444"));
    const auto before = register_(kPlateColumns);
    // Writes are refused only now, after the motorcycles are stored and the window is filled, so
    // the save is the first write to fail.
    refuseWrites(QStringLiteral("daily_make"));
    prompter.answer(vbOK);
    ui::click(c().Command1);
    // An assert, because the next line reads the first box and there must be one.
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains(QStringLiteral("disk is write-protected")));
    EXPECT_EQ(register_(kPlateColumns), before);
    EXPECT_EQ(c().Text1->currentText(), QStringLiteral("12"));
    EXPECT_EQ(c().Text2->text(), QStringLiteral("4444"));
    // No plate was stored, so document 12 is still waiting for one.
    EXPECT_EQ(items(c().Text1), (QStringList{"3", "7", "12"}));
}

TEST_F(PlateEntry, EscClosesTheWindow)
{
    show();
    ui::esc(c().Text2);
    // Closing unloads the form but leaves the object peek gives, so it can still be asked whether
    // it is loaded.
    EXPECT_FALSE(forms::peek<Form4>()->isLoaded());
}

} // namespace
