// The date and document filter: bounds into Filter, then the report of the code.
#include "filters_fixture.h"

#include "reports/filters/date_doc_filter.h"

#include <QRadioButton>
#include <QTest>

using namespace filters_test;

// Each row picks a menu item, types one date and one document number, and presses the button.
// Several items share a report, so the caption is what tells them apart.
TEST_F(FilterTest, DateAndDocumentItemsStoreTheirBoundsAndOpenTheirReport)
{
    const struct Case {
        const char* array;
        int index;
        const char* report;
        const char* caption;
    } cases[] = {
        {"allreports2", 8, "ActiveReport10", "گزاش توليد روزانه"},
        {"allreports2", 22, "ActiveReport10", "گزاش تاريخ نصب پلاکها"},
        {"allreports3", 10, "ActiveReport43", "گزاش شماره سندهاي تکراري"},
        {"allreports3", 20, "ActiveReport43", "گزاش شماره موتورهاي تکراري"},
        {"allreports3", 30, "ActiveReport43", "گزاش شماره بدنه هاي تکراري"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.array) + " " + std::to_string(c.index));
        window("Form20").Unload();
        // Filling all twelve columns with x shows which ones the button writes: the eight between
        // the dates and the documents must still hold x afterwards.
        setFilterRow(QStringLiteral("x"));
        opened.clear();
        choose(c.array, c.index);
        EXPECT_EQ(window("Form20").Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(ui::focused(), box("Form20", "Text1"));
        retype("Form20", "Text1", "14030701");
        retype("Form20", "Text4", "3000");
        press("Form20", "Command1");
        // The digits 14030701 are stored as 1403/07/01 and 3000 as typed. Text2 and Text3 were
        // left alone, so their open bounds 99/99/99 and 000000 are stored as they stand.
        EXPECT_EQ(filterRow(), QStringList({"1403/07/01", "99/99/99", "x", "x", "x", "x", "x", "x", "x", "x", "000000", "3000"}));
        EXPECT_EQ(textOf("Form20", "Text2"), QStringLiteral("99/99/99")) << "the open bound stays in the box";
        EXPECT_EQ(textOf("Form20", "Text3"), QStringLiteral("000000"));
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.report)});
    }
}

TEST_F(FilterTest, DateAndDocumentFilterReadsAsTheReportSeesIt)
{
    choose("allreports2", 8);
    // Enter walks the boxes to the button without pressing it.
    for (auto [from, to] : {std::pair{"Text1", "Text2"}, {"Text2", "Text3"}, {"Text3", "Text4"}, {"Text4", "Command1"}}) {
        ui::enter(box("Form20", from));
        EXPECT_EQ(ui::focused(), box("Form20", to));
    }
    EXPECT_TRUE(opened.isEmpty());
    clickMark(box<QRadioButton>("Form20", "Option1"));
    // A typed blank counts as a bound of its own: the reader returns " " for doc1 rather than the
    // open 000000, while the untouched Text4 still gives 999999.
    retype("Form20", "Text3", " ");
    press("Form20", "Command1");
    const filters::DateDocBounds b = filters::DateDocReader().read();
    EXPECT_EQ(QStringList({b.date1, b.date2, b.doc1, b.doc2}), QStringList({"00/00/00", "99/99/99", " ", "999999"}));
    EXPECT_EQ(b.order, 1);

    // A code stored since by another menu: the bounds are stored, nothing opens.
    opened.clear();
    choose("allreports2", 3);
    // The other menu item changes the stored code, so Form20 is brought back directly; choosing
    // its own item would set a matching code again.
    window("Form20").Show();
    ui::activate(&window("Form20"));
    retype("Form20", "Text4", "77");
    press("Form20", "Command1");
    EXPECT_TRUE(opened.isEmpty());
    // Index 11 is doc2, the last column of the row, filled from Text4.
    EXPECT_EQ(filterRow()[11], QStringLiteral("77"));
    ui::esc(box("Form20", "Text2"));
    EXPECT_FALSE(forms::peek(QStringLiteral("Form20"))->isLoaded());
}
