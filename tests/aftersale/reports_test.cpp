/*
 * Tests the reports beneath the windows, first the sums, number checks and SQL text as plain
 * functions, then whole runs whose page model is read field by field. The plain tests use no
 * stores; the fixture adds guarantee and insurance rows to the common data and catches exports
 * through a hook. Report objects are shared, so each test sets the report code, the queued answer
 * or the record source before it calls run().
 */
#include "platform/core/typed_number.h"
#include "aftersale_fixture.h"

#include "aftersale/aftersale_kit.h"
#include "aftersale/aftersale_reports.h"
#include "platform/report/render.h"
#include "platform/toolkit/prompter.h"

#include <QProcess>

using namespace aftersale_test;
using namespace aftersale;
namespace reports = platform::report::reports;

namespace {

// Net sum -> tax, levy, total; halves go to the even neighbour, the total adds the rounded parts.
TEST(InvoiceSums, TwoPercentTaxAndOnePercentLevy)
{
    // For 49 the tax 0.98 becomes 1 and the levy 0.49 becomes 0, total 50. In the last case the
    // levy is 12,500,000,000,000.5: even at that size the half must be seen as a half and go down
    // to the even neighbour.
    const struct {
        qint64 net, tax, levy, total;
    } cases[] = {
        {500, 10, 5, 515},
        {125, 2, 1, 128},   // 2.5 -> 2, 1.25 -> 1
        {175, 4, 2, 181},   // 3.5 -> 4, 1.75 -> 2
        {250, 5, 2, 257},   // 2.5 -> 2
        {350, 7, 4, 361},   // 3.5 -> 4
        {0, 0, 0, 0},
        {49, 1, 0, 50},
        {1'250'000'000'000'050, 25'000'000'000'001, 12'500'000'000'000, 1'287'500'000'000'051},
    };
    for (const auto& k : cases) {
        const InvoiceSums s = invoiceSums(k.net);
        EXPECT_EQ(s.tax, k.tax) << k.net;
        EXPECT_EQ(s.levy, k.levy) << k.net;
        EXPECT_EQ(s.total, k.total) << k.net;
    }
}

TEST(InvoiceSums, TheDescriptionCellKeepsTheColourOrTheDescriptionAlone)
{
    // Stands for a NULL column. With one part missing no stray blank may remain, and with both
    // missing the cell is empty.
    const QVariant null;
    const struct {
        QVariant colour, desc;
        QString cell;
    } cases[] = {
        {"سفيد", "ولمار 125", "سفيد ولمار 125"},
        {null, "ولمار 125", "ولمار 125"},
        {"سفيد", null, "سفيد"},
        {null, null, ""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(ActiveReport28::description(k.colour, k.desc), k.cell);
}

TEST(DatesAndNumbers, WhatCountsAsATypedDateAndAWholeNumber)
{
    // A blank mask is Empty whether it is filled with spaces or underscores, while a half-typed
    // date is Invalid. Days follow the Persian calendar, where month 6 has 31 days and month 7 has
    // 30, so 1403/06/31 passes and 1403/07/31 does not. Digits without slashes are refused too.
    const struct {
        QString text;
        DateState state;
    } dates[] = {
        {"    /  /  ", DateState::Empty},       {"____/__/__", DateState::Empty},     {"1403/09/20", DateState::Complete},
        {"1403/06/31", DateState::Complete},    {"1403/07/31", DateState::Invalid},  {"1403/13/01", DateState::Invalid},
        {"1403/00/10", DateState::Invalid},     {"1403/0 /  ", DateState::Invalid},  {"14030920", DateState::Invalid},
    };
    for (const auto& d : dates)
        EXPECT_EQ(dateState(d.text), d.state) << d.text.toStdString();
    // A price or invoice number: typed in any of the digit sets, never below 0.
    for (const QString ok : {"0", "11", " 42 ", "١٢", "۱۲"})
        EXPECT_TRUE(platform::wholeNumber(ok)) << ok.toStdString();
    // One wrong character refuses the whole text; 12a is not read as 12.
    for (const QString bad : {"", "12a", "1.5", "-3", "1' --"})
        EXPECT_FALSE(platform::wholeNumber(bad)) << bad.toStdString();
}

TEST(InsuranceReportSql, TheDealerAnsweredFiltersAndStaysOneValue)
{
    // No answer means no filter. The sort ends in the row id, so several policies of one document
    // keep a fixed order.
    const QString select = ActiveReport48::insuranceSql({});
    EXPECT_TRUE(select.endsWith(" ON daily_make.doc_no = buy_daily_Q.doc_no ORDER BY buy_daily_Q.kandid_code,daily_make.doc_no,bime.row,bime.rowid"));
    EXPECT_FALSE(select.contains("Where"));
    // The answer is not trimmed: " K01" stays a code of its own. A quote is doubled, so K'1
    // remains a single SQL literal. The ORDER BY in each expected text shows that the filter lands
    // before the sort.
    const struct {
        QString answer, where;
    } cases[] = {
        {"K01", " Where buy_daily_Q.kandid_code='K01' ORDER BY"},
        {" K01", " Where buy_daily_Q.kandid_code=' K01' ORDER BY"},
        {"K'1", " Where buy_daily_Q.kandid_code='K''1' ORDER BY"},
    };
    for (const auto& k : cases)
        EXPECT_TRUE(ActiveReport48::insuranceSql(k.answer).contains(k.where)) << k.answer.toStdString();
}

class AftersaleReports : public AftersaleTest {
protected:
    void SetUp() override
    {
        AftersaleTest::SetUp();
        platform::report::setExportHook([this](const QString& sql) { exported << sql; });
        // Guarantee unused but card received, so the same row gives different ticks in the two
        // lists. Its plate differs from the 11-111 of motorcycle 101, which shows that the list
        // prints the plate kept in garanty.
        stores.insert("garanty", {{"motor_no", "VM125E1001"}, {"cover_no", "NVM125 1001"}, {"doc_no", "101"},
                                  {"Pelak", "10-000"}, {"Garanty", 0}, {"Date", aftersale_test::kEmptyDate}, {"sharp_card", 1},
                                  {"sharp_Date", "1403/07/07"}});
        // Inserted out of order so that the sorting shows. Document 101 holds "no policy" and an
        // empty date, and is still listed.
        stores.insert("bime", {{"doc_no", "104"}, {"bime", 1}, {"bime_date", "1403/08/08"}});
        stores.insert("bime", {{"doc_no", "101"}, {"bime", 0}, {"bime_date", ""}});
        stores.insert("bime", {{"doc_no", "103"}, {"bime", 1}, {"bime_date", "1403/06/06"}});
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be gone before the object is; a later export
        // would otherwise write into a destroyed list.
        platform::report::setExportHook({});
        AftersaleTest::TearDown();
    }
    QStringList exported;
};

TEST_F(AftersaleReports, GuaranteeAndSmartCardListsSwitchByReportCode)
{
    // Code 33 shows Garanty and its date, 35 shows sharp_card and sharp_Date. For the row added in
    // SetUp that is unticked with an empty date, then ticked with 1403/07/07.
    const struct {
        int16_t code;
        QString title, tickHeading, dateHeading;
        QList<bool> ticks;
        QStringList dates;
    } cases[] = {
        {33, "گزارش گارانتي", "استفاده گارانتي", "تاريخ استفاده", {false, true}, {aftersale_test::kEmptyDate, "1403/05/01"}},
        {35, "گزارش کارت هوشمند", "دريافت کارت هوشمند", "تاريخ دريافت", {true, true}, {"1403/07/07", "1403/05/10"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        shell::Report_Code = k.code;
        // The same object serves both codes, so the second run must replace the title and headings
        // of the first.
        auto& r = reports::get<ActiveReport11>();
        const auto& model = r.run();
        ASSERT_EQ(model.pageCount(), 1);
        const auto& page = model.pages[0];
        EXPECT_EQ(page.text("Label1"), QStringLiteral("شركت نمونه موتور"));
        EXPECT_EQ(page.text("Label2"), k.title);
        EXPECT_EQ(page.text("Label10"), k.tickHeading);
        EXPECT_EQ(page.text("Label9"), k.dateHeading);
        EXPECT_EQ(page.text("Field8"), QStringLiteral("1"));
        // Every row, sorted by plate, numbered from 1 in each run.
        EXPECT_EQ(page.texts("Field14"), (QStringList{"1", "2"}));
        EXPECT_EQ(page.texts("Field9"), (QStringList{"10-000", "11-111"}));
        EXPECT_EQ(page.texts("Field10"), (QStringList{"VM125E1001", "VM125E1002"}));
        EXPECT_EQ(page.texts("Field12"), (QStringList{"نمايندگي تهران", "نمايندگي تهران"}));
        QList<bool> ticks;
        for (const auto* item : page.find("CheckBox1"))
            ticks << item->checked;
        EXPECT_EQ(ticks, k.ticks);
        EXPECT_EQ(page.texts("Field13"), k.dates);
    }
    reports::get<ActiveReport11>().toolbarClick("To Excell");
    // The export passes on the SQL, not the printed rows. A single entry also shows that neither
    // run exported anything by itself.
    EXPECT_EQ(exported, QStringList{ActiveReport11::kSql});
}

TEST_F(AftersaleReports, InsuranceListForAllDealersOrOne)
{
    // The last code matches no dealer: the quote is taken as data and the run ends with no rows.
    const struct {
        QString answer;
        QStringList docs, buyers, dates;
        QString dealerCode, dealerName;
    } cases[] = {
        // No buyer, no dealer code: first.
        {"", {"103", "101", "104"}, {"", "علي رضايي", "حسن احمدي"}, {"1403/06/06", "", "1403/08/08"}, "", ""},
        {"K02", {"104"}, {"حسن احمدي"}, {"1403/08/08"}, "K02", "نمايندگي كرج"},
        {"K'02", {}, {}, {}, "", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.answer.toStdString());
        prompter.clear();
        // Queued before run(), which asks the question; the boxes were cleared so that the count
        // below is of this run alone.
        prompter.answerInput(k.answer);
        const auto& model = reports::get<ActiveReport48>().run();
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, QStringLiteral("براي گرفتن اطلاعات يك نماينده كد آن را وارد نمائيد"));
        EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("فيلتر گزارش"));
        EXPECT_EQ(model.texts("Field18"), k.docs);
        EXPECT_EQ(model.texts("Field22"), k.buyers);
        EXPECT_EQ(model.texts("Field23"), k.dates);
        QStringList numbers;
        for (int i = 1; i <= k.docs.size(); ++i)
            numbers << QString::number(i);
        EXPECT_EQ(model.texts("Field9"), numbers);
        // With no rows there is no page to rely on. In the run over all dealers the first page
        // belongs to document 103, which has no dealer, so code and name are empty.
        if (!k.docs.isEmpty()) {
            EXPECT_EQ(model.pages[0].text("Field15"), k.dealerCode);
            EXPECT_EQ(model.pages[0].text("Field21"), k.dealerName);
            EXPECT_EQ(model.pages[0].text("Field7"), QStringLiteral("1403/09/20"));
            EXPECT_EQ(model.pages[0].text("Label2"), QStringLiteral("گزارش اسناد ثبت بيمه نامه"));
        }
    }
}

// Invoices of a whole order: each motorcycle on its own invoice with lines from 1 and its own
// sums; two lines of one motorcycle add up on one invoice.
TEST_F(AftersaleReports, EveryInvoiceCountsItsOwnLinesAndSums)
{
    auto& r = reports::get<ActiveReport28>();
    // UNION ALL keeps the two identical lines of motorcycle 101; a plain UNION would merge them
    // into one.
    r.Data1.setRecordSource("select * from factor_spc_Q where order_no='500' and doc_no='101' union all "
                            "select * from factor_spc_Q where order_no='500' and doc_no='101' union all "
                            "select * from factor_spc_Q where order_no='500' and doc_no='102'");
    r.field("Field17").setText("1403/09/20");
    const auto& model = r.run();
    EXPECT_EQ(model.texts("Field5"), (QStringList{"1", "2", "1"}));
    // The buyer is printed once for each invoice, so two names stand against three line numbers.
    EXPECT_EQ(model.texts("Field1"), (QStringList{"علي رضايي", "مريم كريمي"}));
    // Two lines of 175 make 350, and rounding comes after adding: tax 7, levy 3.5 to 4, total 361.
    // Rounding each line first would give tax 4 + 4 = 8 and a total of 362.
    EXPECT_EQ(model.texts("Field11"), (QStringList{"350", "175"}));
    EXPECT_EQ(model.texts("Field14"), (QStringList{"7", "4"}));
    EXPECT_EQ(model.texts("Field15"), (QStringList{"4", "2"}));
    EXPECT_EQ(model.texts("Field16"), (QStringList{"361", "181"}));
    EXPECT_EQ(model.texts("Field12").first(), QStringLiteral("%ماليات2"));
    EXPECT_EQ(model.texts("Field13").first(), QStringLiteral("%شهرداري1"));
}

} // namespace
