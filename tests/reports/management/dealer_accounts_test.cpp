// Deliveries, payments and balances per dealer and order, over orders, lines, payments and
// delivered motorcycles in the stores, within the bounds the filter window stored.
#include "management_fixture.h"

using namespace management_test;

namespace {

class DealerAccounts : public ManagementTest {
protected:
    void SetUp() override
    {
        ManagementTest::SetUp();
        stores.insert("kandid", {{"kandid_code", "10"}, {"Kandid_Name", QStringLiteral("احمدي")}});
        stores.insert("kandid", {{"kandid_code", "9"}, {"Kandid_Name", QStringLiteral("بهرامي")}});
        stores.insert("produce", {{"pro_code", "1"}, {"Pro_Name", QStringLiteral("ونوس")}});
        // Dealer 10 has two orders and dealer 9 one. The codes sort as text, so 10 is expected
        // before 9 throughout. Each order has a single permit line of amount 1, whose price is
        // therefore the order's value.
        struct Order { const char* no; const char* dealer; const char* date; qint64 value; };
        for (const Order& o : {Order{"100", "10", "1403/01/10", 1000}, Order{"101", "10", "1403/01/12", 2500},
                               Order{"200", "9", "1403/02/01", 4000}}) {
            stores.insert("orderr", {{"order_no", o.no}, {"kandid_code", o.dealer}, {"order_date", o.date}});
            stores.insert("majore2", {{"order_no", o.no}, {"pro_code", "1"}, {"amount", 1}, {"price_unit", o.value},
                                      {"price_sum", o.value}});
        }
        // Covers the three states of a balance: order 100 is paid in full in two parts (600 +
        // 400), 101 is 500 short, and 200 is overpaid by 1,000.
        struct Pay { const char* order; qint64 amount; };
        for (const Pay& p : {Pay{"100", 600}, Pay{"100", 400}, Pay{"101", 2000}, Pay{"200", 5000}})
            stores.insert("payment", {{"order_no", p.order}, {"Price_Payment", p.amount}, {"Pay_Type", QStringLiteral("نقد")}});
        struct Motor { const char* doc; const char* order; QVariant price; int sold; };
        // The motorcycles' own prices differ from the permit line on order 100 and are missing on
        // 101, so that the source of a printed price can be told. The last one is not marked as
        // delivered.
        for (const Motor& m : {Motor{"1", "100", 500, 1}, Motor{"2", "100", 500, 1}, Motor{"3", "101", QVariant(), 1},
                               Motor{"4", "200", 4000, 1}, Motor{"5", "200", 4000, 0}})
            addMotor({{"doc_no", m.doc}, {"motor_No", QStringLiteral("M%1").arg(m.doc)}, {"pro_code", "1"},
                      {"order_no", m.order}, {"Price", m.price}, {"Sailled", m.sold}});
        setFilter({});
    }
};

} // namespace

TEST_F(DealerAccounts, DeliveriesCountAndSumPerOrderDealerAndReport)
{
    Report& r = open("ActiveReport3", 1);
    const PageModel& m = r.pageModel();
    EXPECT_EQ(m.texts("Field6"), QStringList({"M1", "M2", "M3", "M4"})) << "undelivered M5 is not listed";
    EXPECT_EQ(m.texts("Field1"), QStringList({"1", "2", "1", "1"})) << "numbered per order";
    // M1 and M2 carry 500 themselves but print the 1,000 of their order's line; M3 has no price
    // and gets 2,500 from there.
    EXPECT_EQ(m.texts("Field12"), QStringList({"1,000", "1,000", "2,500", "4,000"})) << "the permit line's price first";
    EXPECT_EQ(m.texts("Field21"), QStringList({"2", "1", "1"}));
    // Order 100 sums two motorcycles at 1,000. Dealer 10 then has 2,000 + 2,500 = 4,500, and with
    // the 4,000 of dealer 9 the report ends at 8,500.
    EXPECT_EQ(m.texts("Field16"), QStringList({"2,000", "2,500", "4,000"}));
    EXPECT_EQ(m.texts("Field17"), QStringList({"4,500", "4,000"}));
    EXPECT_EQ(m.texts("Field22"), QStringList{"4"});
    EXPECT_EQ(m.texts("Field18"), QStringList{"8,500"});
    const QString pdf = pdfText(r);
    for (const char* t : {"8,500", "4,500", "M4"})
        EXPECT_TRUE(pdf.contains(QString::fromLatin1(t))) << t;
    press(r, "To Excell");
    EXPECT_EQ(exported, QStringList{"SELECT * FROM order_sailed_Q order by kandid_code,order_no,pro_code"});
}

TEST_F(DealerAccounts, PaymentsAddEachOrderValueOnceAndTakeTheRawValues)
{
    Report& r = open("ActiveReport4", 2);
    const PageModel& m = r.pageModel();
    ASSERT_EQ(m.pageCount(), 2) << "each dealer on its own page";
    EXPECT_EQ(m.texts("Field1"), QStringList({"1", "2", "3", "4"})) << "numbered through the report";
    // Three values for four payments: the two payments of order 100 share one order value. Adding
    // it per payment would make dealer 10's total 4,500 instead of 3,500.
    EXPECT_EQ(m.texts("Field18"), QStringList({"1,000", "2,500", "4,000"}));
    EXPECT_EQ(m.texts("Field16"), QStringList({"1,000", "2,000", "5,000"}));
    EXPECT_EQ(m.texts("Field19"), QStringList({"0", "500", "(1,000)"}));
    // A thousand printed "1,000" still counts a thousand.
    EXPECT_EQ(m.texts("Field23"), QStringList({"3500", "4000"}));
    EXPECT_EQ(m.texts("Field17"), QStringList({"3,000", "5,000"}));
    // Order values less payments: 3,500 - 3,000 = 500 and 4,000 - 5,000 = -1000. The dealer's
    // balance prints as a plain number with a minus sign, while the order's balance above uses
    // separators and brackets.
    EXPECT_EQ(m.texts("Field20"), QStringList({"500", "-1000"}));
    EXPECT_EQ(m.pages[1].text("Field31"), QStringLiteral("بهرامي"));
    EXPECT_TRUE(pdfText(r).contains("-1000"));
}

TEST_F(DealerAccounts, SummaryListsOrdersWithDealerAndReportTotalsWithinTheBounds)
{
    Report& r = open("ActiveReport12", 6);
    const PageModel& m = r.pageModel();
    EXPECT_EQ(m.texts("Field2"), QStringList({"100", "101", "200"}));
    EXPECT_EQ(m.texts("Field1"), QStringList({"1", "2", "3"}));
    // Dealer 10 adds up orders 100 and 101: 3,500 in value, 3,000 paid, 500 open. The report
    // totals take in both dealers, and 7,500 - 8,000 gives the bracketed 500.
    EXPECT_EQ(m.texts("Field14"), QStringList({"3,500", "4,000"}));
    EXPECT_EQ(m.texts("Field15"), QStringList({"3,000", "5,000"}));
    EXPECT_EQ(m.texts("Field16"), QStringList({"500", "(1,000)"}));
    EXPECT_EQ(m.texts("Field17"), QStringList{"7,500"});
    EXPECT_EQ(m.texts("Field18"), QStringList{"8,000"});
    EXPECT_EQ(m.texts("Field19"), QStringList{"(500)"});
    const QString pdf = pdfText(r);
    EXPECT_TRUE(pdf.contains("8,000") && pdf.contains("7,500"));

    // The stored bounds limit the views: one dealer, then one order date.
    setFilter({{"kandid1", "9"}, {"kandid2", "9"}});
    EXPECT_EQ(open("ActiveReport12", 6).pageModel().texts("Field2"), QStringList{"200"});
    setFilter({{"date1", "1403/01/11"}, {"date2", "1403/01/31"}});
    // Order 101 of 1403/01/12 lies within the dates; order 100 is one day too early. Since 101
    // belongs to dealer 10, this also needs the dealer bounds of the filter before to be gone.
    EXPECT_EQ(open("ActiveReport12", 6).pageModel().texts("Field2"), QStringList{"101"});
}
