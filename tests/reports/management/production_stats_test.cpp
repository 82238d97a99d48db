// Production and stock statistics: per product, design and colour over the register, and per
// product and design over a period with the stock computed on each row.
#include "management_fixture.h"
#include "reports/management/production_stats.h"

#include <algorithm>

using namespace management_test;

namespace {

// Checks two statistics reports against one small register of eight motorcycles. SetUp fills the
// product, design and colour tables and the register; the tests of printed figures then open a
// report, read its texts from the page model by field name and press the export button to see
// which statement is handed on. ActiveReport19 counts by colour too and over all dates, while
// ActiveReport56 passes the dates to its procedure. The expected sums are counted from these rows,
// so another motorcycle in SetUp changes them in both.
class ProductionStats : public ManagementTest {
protected:
    void SetUp() override
    {
        ManagementTest::SetUp();
        // Product 10 is entered before 9 and also sorts before it as text, so a list that starts
        // with 9 shows ordering by number.
        stores.insert("produce", {{"pro_code", "10"}, {"Pro_Name", QStringLiteral("ونوس")}});
        stores.insert("produce", {{"pro_code", "9"}, {"Pro_Name", QStringLiteral("آپاچي")}});
        stores.insert("design", {{"design_code", "1"}, {"Design_Name", QStringLiteral("ساده")}});
        stores.insert("design", {{"design_code", "2"}, {"Design_Name", QStringLiteral("اسپرت")}});
        stores.insert("color", {{"color_code", "1"}, {"color_name", QStringLiteral("قرمز")}});
        stores.insert("color", {{"color_code", "2"}, {"color_name", QStringLiteral("مشكي")}});
        struct M { const char* date; const char* pro; const char* design; const char* colour; int sold; };
        // The first and last rows lie outside 1403/01/01 to 1403/03/31, so the register counts
        // eight motorcycles and that period six.
        const M motors[] = {
            {"1402/12/28", "10", "1", "1", 1}, // before the period
            {"1403/01/05", "10", "1", "1", 1}, {"1403/01/06", "10", "1", "1", 0}, {"1403/01/06", "10", "1", "2", 0},
            {"1403/02/01", "10", "2", "1", 1}, {"1403/02/02", "9", "1", "2", 1},  {"1403/02/03", "9", "1", "2", 1},
            {"1403/04/01", "9", "1", "1", 0}, // after it
        };
        int doc = 1000;
        // The number is raised before use, so the rows get documents 1001 to 1008, no two alike.
        for (const M& m : motors)
            addMotor({{"doc_no", QString::number(++doc)}, {"make_date", m.date}, {"pro_code", m.pro},
                      {"design", m.design}, {"Color", m.colour}, {"Sailled", m.sold}});
    }
};

} // namespace

TEST_F(ProductionStats, ColourStatisticsListTheWholeRegisterByProductNumberWithTotals)
{
    // Whatever dates the filter holds: only the printed range follows them.
    setBoxes("Form19", {{"Text1", "1403/01/01"}, {"Text2", "1403/01/31"}});
    Report& r = open("ActiveReport19", 34, "1403/01/01", "1403/01/31");
    const PageModel& m = r.pageModel();
    ASSERT_EQ(m.pageCount(), 1);
    EXPECT_EQ(m.texts("Field4"), QStringList({"9", "9", "10", "10", "10"})) << "9 before 10";
    // Product, colour, made, delivered, left. The text orders by product only: on the files a
    // product's rows come in the view's grouping order, on the server in the server's own.
    QList<QStringList> rows;
    // Field4 sets the number of rows. The other columns are read with value(), which gives an
    // empty text past the end, so a short column fails the comparison instead of indexing out of
    // range.
    for (qsizetype i = 0; i < m.texts("Field4").size(); ++i)
        rows << QStringList{m.texts("Field4")[i], m.texts("Field11").value(i), m.texts("Field12").value(i),
                            m.texts("Field13").value(i), m.texts("Field14").value(i)};
    // Left is made less delivered: product 10 in design 1 and colour 1 has three motorcycles with
    // Sailled 1, 1 and 0, hence 3, 2 and 1. The last row has the same product and colour but
    // design 2, so it stays a group of its own.
    QList<QStringList> want = {{"9", QStringLiteral("قرمز"), "1", "0", "1"},
                               {"9", QStringLiteral("مشكي"), "2", "2", "0"},
                               {"10", QStringLiteral("قرمز"), "3", "2", "1"},
                               {"10", QStringLiteral("مشكي"), "1", "0", "1"},
                               {"10", QStringLiteral("قرمز"), "1", "1", "0"}};
    // Sorting both lists drops the order within a product from the check; the order of the
    // products was already checked on Field4.
    if (stores.onServer()) {
        std::sort(rows.begin(), rows.end());
        std::sort(want.begin(), want.end());
    }
    EXPECT_EQ(rows, want);
    EXPECT_EQ(m.texts("Field3"), QStringList({"1", "2", "3", "4", "5"}));
    // The totals add up the rows above: 1+2+3+1+1 made, 0+2+2+0+1 delivered, 1+0+1+1+0 left. Only
    // three of the eight motorcycles were made in the printed month.
    EXPECT_EQ(m.texts("Field15"), QStringList{"8"});
    EXPECT_EQ(m.texts("Field16"), QStringList{"5"});
    EXPECT_EQ(m.texts("Field17"), QStringList{"3"});
    const Page& p = m.pages[0];
    EXPECT_EQ(p.text("Label2"), kCompany);
    EXPECT_EQ(p.text("Label1"), QStringLiteral("آمار توليد و مانده"));
    EXPECT_EQ(p.text("Field9"), "1403/01/01");
    EXPECT_EQ(p.text("Field2"), "1");
    expectRuledColumns(p,
                       {QStringLiteral("رديف"), QStringLiteral("كد محصول"), QStringLiteral("سيستم"), QStringLiteral("طرح"),
                        QStringLiteral("رنگ"), QStringLiteral("تعداد كل"), QStringLiteral("تحويل نماينده"),
                        QStringLiteral("مانده انبار")},
                       {"Field3", "Field4", "Field5", "Field6", "Field11", "Field12", "Field13", "Field14"});
    press(r, "To Excell");
    EXPECT_EQ(exported, QStringList{"select * from sum_tolid_tahvil_Q order by convert(integer,pro_code)"});
}

TEST_F(ProductionStats, PeriodCallCarriesTheTypedDatesAsText)
{
    struct Case { QString date1, date2, sql; };
    // The dates are not checked as dates: the open bounds go through unchanged, and a typed quote
    // is doubled inside the quoted value, so 1388/' ends in three quotes.
    const Case cases[] = {
        {"1388/01/01", "1388/03/31", "sp_tolid_tahvil @date1='1388/01/01',@date2='1388/03/31'"},
        {"00/00/00", "99/99/99", "sp_tolid_tahvil @date1='00/00/00',@date2='99/99/99'"},
        {"1388/01/0'", "1388/'", "sp_tolid_tahvil @date1='1388/01/0''',@date2='1388/'''"},
    };
    for (const Case& c : cases) {
        management::ReportBounds b;
        b.date1 = c.date1;
        b.date2 = c.date2;
        EXPECT_EQ(management::ActiveReport56::stockSql(b), c.sql);
    }
}

TEST_F(ProductionStats, PeriodStatisticsCountTheProductionOfTheDatesAndPrintTheirTotals)
{
    setBoxes("Form19", {{"Text1", "1403/01/01"}, {"Text2", "1403/03/31"}});
    Report& r = open("ActiveReport56", 340, "1403/01/01", "1403/03/31");
    const PageModel& m = r.pageModel();
    // 9 ساده: 2 made, 2 delivered; 10 ساده: 3 made, 1 delivered; 10 اسپرت: 1 and 1.
    EXPECT_EQ(m.texts("Field4"), QStringList({"9", "10", "10"}));
    // Within product 10 the design with code 2 comes before the one with code 1, so the order
    // follows the design's name and not its code.
    EXPECT_EQ(m.texts("Field6"), QStringList({QStringLiteral("ساده"), QStringLiteral("اسپرت"), QStringLiteral("ساده")}));
    EXPECT_EQ(m.texts("Field12"), QStringList({"2", "1", "3"}));
    EXPECT_EQ(m.texts("Field13"), QStringList({"2", "1", "1"}));
    EXPECT_EQ(m.texts("Field8"), QStringList({"0", "0", "2"}));
    EXPECT_TRUE(m.texts("Field11").isEmpty()) << "no colour column";
    const QString pdf = pdfText(r);
    for (const char* total : {"6", "4", "2"})
        EXPECT_TRUE(pdf.contains(QString::fromLatin1(total))) << total;
    EXPECT_TRUE(pdf.contains(QStringLiteral("آمار توليد و مانده").normalized(QString::NormalizationForm_KC)));
    EXPECT_EQ(m.texts("Field15"), QStringList{"6"});
    EXPECT_EQ(m.texts("Field16"), QStringList{"4"});
    EXPECT_EQ(m.texts("Field17"), QStringList{"2"});
    press(r, "To Excell");
    EXPECT_EQ(exported, QStringList{"sp_tolid_tahvil @date1='1403/01/01',@date2='1403/03/31'"});
}

TEST_F(ProductionStats, AnEmptyCountLeavesTheStockANumber)
{
    // The rows are handed straight to the report and run without a query, which allows counts that
    // are null, empty text or fractions.
    auto& r = reports::get<management::ActiveReport56>();
    r.setRows(std::make_shared<TableRowSource>(
        QStringList{"pro_code", "pro_name", "design_name", "sum_tolid", "sum_tahvil", "remain"},
        QVector<QVector<QVariant>>{{"1", "a", "x", 5, QVariant(), 5},
                                   {"2", "b", "x", QVariant(), 3, QVariant()},
                                   {"3", "c", "x", "", "", 0},
                                   {"4", "d", "x", 7.9, 2.2, 5}}));
    const PageModel& m = r.run();
    // The stock is computed from the two counts and not read from remain, which is null in the
    // second row where 0 - 3 gives -3. For 7.9 and 2.2 the result is 5, so fractions are cut off;
    // rounding would give 6.
    EXPECT_EQ(m.texts("Field8"), QStringList({"5", "-3", "0", "5"}));
}

TEST_F(ProductionStats, AStoreThatRefusesTheQuerySaysSo)
{
    stores.changeMake("drop view sum_tolid_tahvil_Q");
    // The answer is queued before the report opens, because the message box comes up during the
    // opening.
    prompter.answer(1);
    Report& r = open("ActiveReport19", 34);
    // Stops the test here if there is no box, since the next line reads the first one.
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains("sum_tolid_tahvil_Q", Qt::CaseInsensitive)) << prompter.boxes()[0].text.toStdString();
    EXPECT_TRUE(r.pageModel().texts("Field4").isEmpty());
}
