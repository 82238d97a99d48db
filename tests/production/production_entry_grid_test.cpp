// The daily production window's day grid: a motorcycle taken from it, its searches and deleting a document's rows.
#include "production_entry_fixture.h"

#include <QHeaderView>

using namespace production_test;

namespace {

// A click on a row loads the stored motorcycle into the boxes, and a save from there updates that
// row instead of adding one. Both halves are checked: first what a click fills in or leaves alone,
// then what the save changes.
TEST_F(ProductionEntry, ChangesAMotorcycleTakenFromTheGrid)
{
    motorcycle(QStringLiteral("7"), QStringLiteral("1403/02/01"), QStringLiteral("VM125E7000007"),
               QStringLiteral("NVM125 1403000007"), {{"note", "اول"}});
    // Product, design and colour all differ from what startDay picks (1101 and 10) and from the
    // first row, so the boxes can only match after the click if they were really filled from this
    // row.
    motorcycle(QStringLiteral("8"), QStringLiteral("1403/02/01"), QStringLiteral("VM150E7000008"),
               QStringLiteral("NVM150 1403000008"), {{"pro_code", "1102"}, {"design", "20"}, {"Color", "02"}});
    show();
    startDay(QStringLiteral("14030201"));
    ASSERT_EQ(gridRows(), 2);
    EXPECT_EQ(c().DataGrid2->currentIndex().row(), 1); // the grid stands on its last row

    // Text already in the note box shows the difference between the two rows: a NULL note leaves
    // the box as it is, while the stored note of the other row replaces it at the next click.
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
    // Document 8 was loaded but not saved, so it must be unchanged. Its note still reads <null>,
    // which proves that "typed before" did not reach the store.
    EXPECT_EQ(register_(QStringLiteral("doc_no, motor_No, Cover_No, Color, note")),
              (QList<QStringList>{{"7", "VM125E7000007", "NVM125 1403000007", "01", "بازبيني شد"},
                                  {"8", "VM150E7000008", "NVM150 1403000008", "02", "<null>"}}));
}

// Deletion goes by document number, not by the row clicked. The first question asks about the
// record, the second names how many rows share the number, and a No to either leaves the register
// as it was.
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
        // Number 500 is stored twice with 501 between them, so one click on the first row and two
        // answers of Yes take two rows away and leave 3 - 2 = 1.
        motorcycle(QStringLiteral("500"), QStringLiteral("1403/03/01"), QStringLiteral("E1"), QStringLiteral("F 1"));
        motorcycle(QStringLiteral("501"), QStringLiteral("1403/03/01"), QStringLiteral("E2"), QStringLiteral("F 2"));
        motorcycle(QStringLiteral("500"), QStringLiteral("1403/03/01"), QStringLiteral("E3"), QStringLiteral("F 3"));
        show();
        startDay(QStringLiteral("14030301"));
        clickRow(0);
        ASSERT_EQ(c().Text7->text(), QStringLiteral("500"));
        // Taking a row from the grid leaves the prefix box empty, so it is filled by hand here;
        // otherwise the check that deleting clears it would pass without proving anything.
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
        // Only a completed deletion is followed by these: the grid is read again without the
        // deleted rows, the focus goes to the engine box and the prefix is cleared for the next
        // motorcycle.
        if (k.rowsLeft == 1) {
            EXPECT_EQ(gridRows(), 1);
            EXPECT_EQ(focusName(), QStringLiteral("Text2"));
            EXPECT_TRUE(c().Text5->text().isEmpty());
        }
        // The recorded boxes and the window are dropped after each case, so the next one compares
        // only its own questions and opens the window on its own rows.
        prompter.clear();
        w().Unload();
    }
    // A number no row has: the count question names 0 and nothing goes.
    show();
    // The number is set directly, with no row clicked. Document 501 is still stored from the last
    // case, and it is the one row counted at the end.
    c().Text7->setText(QStringLiteral("999"));
    prompter.answer(vbYes).answer(vbYes);
    ui::click(c().Command2);
    EXPECT_EQ(prompter.texts().value(1), QStringLiteral("از اين شماره سند تعداد 0 وجود دارد. آيا همه پاک شوند؟"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM daily_make")), (QList<QStringList>{{"1"}}));
}

// The same grid serves the day's list and the two searches, so the test checks that columns,
// headings and the current row stay right as its contents change.
TEST_F(ProductionEntry, DayGridAndNumberSearches)
{
    // "123" occurs in the engine numbers of documents 1 and 3 but only in the frame number of
    // document 2, so a search that looked in the wrong column would find the wrong rows. Document
    // 3 is a day later: the day's list leaves it out, while a search must still find it.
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
    // An empty caption marks a column whose heading is not checked; both such columns, 6 and 12,
    // are hidden.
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
        // A pointer to member lets each case name its search box: Text1 searches engine numbers,
        // Text4 frame numbers.
        QLineEdit* Form3::Controls::*box;
        QString typed;
        QStringList engines;
    };
    // An empty search lists every stored row, of whatever day. In "70_23" the underscore stands
    // for one character, so it matches the 70123 inside VM125E7012301. A lone quote is searched
    // for as text and finds nothing.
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
        // Each search must leave the hidden column and the headings in place. The model pointer
        // was taken before the first search, so this also relies on the grid keeping the same
        // model.
        EXPECT_TRUE(c().DataGrid2->isColumnHidden(6));
        EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("شماره موتور"));
    }
    // A save brings the day's list back.
    startDay(QStringLiteral("14030401"));
    motorcycleNumbers(QStringLiteral("7000004"), QStringLiteral("1403000004"));
    ui::click(c().Command1);
    // Four rows are stored by now, but only three are of 1403/04/01: the two listed at first and
    // the one just saved.
    EXPECT_EQ(gridRows(), 3);
}

} // namespace
