// The order worksheet Form15 and the buyer worksheet Form30 with its printout, driven as a user
// does.
#include "worksheet_fixture.h"

#include "worksheets/worksheet_windows.h"

#include <QMdiSubWindow>

namespace worksheets_test {

using worksheets::Form15;
using worksheets::Form30;

namespace {
const QString kBuyers = QStringLiteral("كاربرگ خريدار - تعداد : ");
}

TEST_F(WorksheetTest, Form15ShowsEveryRowAtOnceAndResetsOnlyTheFourBounds)
{
    stores.sql().execute("UPDATE Filter SET date1='1400/01/01', kandid1='0012', doc2='5'");
    Form15& w = show<Form15>("Form15");
    EXPECT_EQ(w.grid()->model()->rowCount(), 5);
    EXPECT_EQ(w.Caption(), "كاربرگ سفارش");
    EXPECT_EQ(focusName(), "Text13");
    EXPECT_EQ(rows("SELECT date1, date2, doc1, doc2, kandid1 FROM Filter"),
              (QList<QStringList>{{"00/00/00", "99/99/99", "00000000", "99999999", "0012"}}));
    for (int col : {0, 6, 12})
        expectOver(w, col, w.sheet().pairs[col].button, w.sheet().pairs[col].box);

    // It opens maximized, and its grid takes the window's width whenever that changes.
    ASSERT_NE(w.frame(), nullptr);
    EXPECT_TRUE(w.frame()->isMaximized());
    EXPECT_EQ(w.grid()->width(), w.width());
    w.frame()->showNormal();
    w.frame()->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.grid()->width(), w.width());
    expectOver(w, 0, "Command1", "Text1");
}

TEST_F(WorksheetTest, Form15FiltersSortsAndRefusesAPriceThatIsNoNumber)
{
    Form15& w = show<Form15>("Form15");
    filter(w, "Text11", "A");
    EXPECT_EQ(column(w, "Doc_No"), (QStringList{"9", "11"}));
    EXPECT_EQ(w.Caption(), "كاربرگ سفارش") << "no count here";

    // The sale-amount condition comes after the frame-number one.
    filter(w, "Text6", "1000");
    EXPECT_EQ(w.query().Sql_Cur.section("WHERE", 1), " Cover_No like '%A%' And Price >=1000");
    EXPECT_EQ(column(w, "Doc_No"), (QStringList{"9"}));

    // A price that is not a number: told, and nothing runs.
    prompter.answer(1);
    filter(w, "Text5", "12abc");
    EXPECT_EQ(prompter.texts(), QStringList{"مبلغ را بصورت عدد وارد كنيد"});
    EXPECT_EQ(column(w, "Doc_No"), (QStringList{"9"}));
    EXPECT_TRUE(w.query().condition(4).isEmpty());

    // Sold flag: a digit box; 2 leaves the condition alone, an emptied box drops it.
    filter(w, "Text6", "");
    filter(w, "Text11", "");
    filter(w, "Text7", "0");
    EXPECT_EQ(column(w, "Doc_No"), (QStringList{"11", "12"}));
    filter(w, "Text7", "2");
    EXPECT_EQ(column(w, "Doc_No"), (QStringList{"11", "12"}));

    // The dealer code orders as a number after Enter: "101" after "0012".
    filter(w, "Text7", "");
    filter(w, "Text3", "1");
    EXPECT_EQ(column(w, "Kandid_code"), (QStringList{"0012", "0012", "101"}));

    // Enter in an emptied product box shows every row and keeps the conditions for the sort.
    filter(w, "Text13", "");
    EXPECT_EQ(w.grid()->model()->rowCount(), 5);
    ui::click(button(w, "Command4")); // first click: descending
    EXPECT_EQ(column(w, "Kandid_code"), (QStringList{"101", "0012", "0012"})) << "the dealer filter again";
}

TEST_F(WorksheetTest, Form30SearchesEveryKindOfBoxAndCountsInTheCaption)
{
    Form30& w = show<Form30>("Form30");
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    EXPECT_EQ(w.grid()->model()->columnCount(), 12);
    EXPECT_EQ(w.Caption(), kBuyers + "0");
    EXPECT_EQ(focusName(), "Text12");
    EXPECT_FALSE(button(w, "Command15")->isVisible()) << "the delete button is never shown";
    for (int col : {0, 5, 11})
        expectOver(w, col, w.sheet().pairs[col].button, w.sheet().pairs[col].box);

    filter(w, "Text12", "رضا");
    EXPECT_EQ(column(w, "buy_name"), (QStringList{"علي رضايي"}));
    EXPECT_EQ(w.Caption(), kBuyers + "1");
    filter(w, "Text12", "ر");
    EXPECT_EQ(column(w, "buy_name"), (QStringList{"علي رضايي", "مريم رضوي"}));

    // Dealer code: exact, joined after the name; the rows ordered by the dealer.
    filter(w, "Text7", "0012");
    EXPECT_EQ(w.Rs1.Source().section("WHERE", 1), " buy_name like N'%ر%' And kandid_code='0012' ORDER BY kandid_code");
    EXPECT_EQ(w.Caption(), kBuyers + "2");

    // Document numbers compare as numbers: 0010 finds document 10.
    filter(w, "Text12", "");
    filter(w, "Text7", "");
    filter(w, "Text4", "0010");
    EXPECT_EQ(column(w, "buy_name"), (QStringList{"مريم رضوي"}));
    // A blank before an order number is part of it.
    filter(w, "Text4", "");
    filter(w, "Text1", " 58");
    EXPECT_EQ(w.Caption(), kBuyers + "0");
    // A typed quote is the buyer's own letter.
    filter(w, "Text1", "");
    filter(w, "Text12", "O'N");
    EXPECT_EQ(column(w, "buy_father"), (QStringList{"Sean"}));

    // Every box empty: the start select again, which names no buyer.
    filter(w, "Text12", "");
    EXPECT_EQ(w.query().Sql_Cur, w.Sql_Start);
    EXPECT_EQ(w.Caption(), kBuyers + "0");
}

TEST_F(WorksheetTest, Form30SortsItsSearchAndPrintsItNumbered)
{
    Form30& w = show<Form30>("Form30");
    filter(w, "Text8", "تهران");
    ASSERT_EQ(w.Caption(), kBuyers + "2");
    ui::click(button(w, "Command4")); // document numbers as text, descending
    EXPECT_EQ(column(w, "doc_no"), (QStringList{"9", "100"}));
    EXPECT_EQ(w.Caption(), kBuyers + "2");

    ui::click(button(w, "Command16"));
    auto* r = reports::get("ActiveReport42");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Data1.RecordSource(), w.Rs1.Source());
    const auto& m = r->pageModel();
    EXPECT_EQ(m.texts("Field18"), (QStringList{"9", "100"}));
    EXPECT_EQ(m.texts("Field9"), (QStringList{"1", "2"}));
    EXPECT_EQ(m.texts("Field10"), (QStringList{"علي رضايي", "O'Neil"}));
    EXPECT_EQ(m.pages[0].text("Label2"), "گزارش كاربرگ خريدار");
    r->toolbarClick("To Excell");
    EXPECT_EQ(exported, QStringList{w.Rs1.Source()});

    // Back from another window the grid is empty again, the boxes keep their texts.
    show<Worksheet>("Form15");
    show<Form30>("Form30");
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    EXPECT_EQ(box(w, "Text8")->text(), "تهران");
    ui::click(button(w, "Command16"));
    EXPECT_TRUE(r->pageModel().texts("Field10").isEmpty());
    EXPECT_EQ(r->pageModel().pages[0].text("Label1"), "شركت نمونه موتور");
}

} // namespace worksheets_test

#include "shell/excel_export.h"
#include "support/xlsx_reader.h"

#include <QFile>

namespace worksheets_test {

TEST_F(WorksheetTest, ExportFromThePrintoutWritesTheGridsRowsInItsOrder)
{
    platform::report::setExportHook({}); // the real export window
    QStringList opened;
    shell::setWorkbookOpener([&](const QString& path) { opened << path; });
    auto& w = show<worksheets::Form30>("Form30");
    filter(w, "Text11", "ي"); // the fathers' names: حسن has none, علي has one
    filter(w, "Text12", "ر");
    ui::click(button(w, "Command12")); // first click: descending by name
    ui::click(button(w, "Command16"));
    reports::get("ActiveReport42")->toolbarClick("To Excell");
    QCoreApplication::processEvents();
    shell::setWorkbookOpener({});
    ASSERT_EQ(opened.size(), 1);
    const auto rows = testsupport::readXlsx(opened[0]).rows;
    QFile::remove(opened[0]);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][11].toString().toLower(), "buy_name");
    EXPECT_EQ(rows[1][11].toString(), "مريم رضوي");
    EXPECT_EQ(rows[1][0].toString(), "58") << "order numbers stay text";
}

} // namespace worksheets_test
