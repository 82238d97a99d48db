// Dealer balances, the dealer status card with its orders and waybills, and the register of
// motorcycles moved away from a dealer.
#include "management_fixture.h"
#include "reports/management/dealer_balances.h"

using namespace management_test;

namespace {

// Checks three dealer reports against one small set of dealers, orders, payments, waybills and
// moves. SetUp runs the base set-up, fills the tables and sets the filter bounds; a test then
// opens its report and compares the texts of the page model with figures worked out by hand from
// those rows, and in places the PDF text, the SQL or the export. The tests share the seeded rows,
// so a row added in SetUp can change what several of them expect.
class DealerBalances : public ManagementTest {
protected:
    void SetUp() override
    {
        ManagementTest::SetUp();
        for (auto [code, name] : {std::pair{"10", "يزدي"}, std::pair{"9", "نادري"}, std::pair{"0012", "ملكي"}})
            stores.insert("kandid", {{"kandid_code", code}, {"Kandid_Name", QString::fromUtf8(name)}});
        struct Order { const char* no; const char* dealer; int amount; qint64 value; };
        // Dealer 9 gets two orders, the higher number first, so a report that kept insertion order
        // instead of sorting would show 100 before 95.
        for (const Order& o : {Order{"100", "9", 2, 2000}, Order{"95", "9", 1, 1500}, Order{"200", "10", 3, 3000}}) {
            stores.insert("orderr", {{"order_no", o.no}, {"kandid_code", o.dealer}, {"order_date", "1403/01/01"}});
            // The values divide evenly by the amounts, so the integer unit price loses nothing:
            // 2000 / 2 = 1000, 3000 / 3 = 1000.
            stores.insert("majore2", {{"order_no", o.no}, {"amount", o.amount}, {"price_unit", o.value / o.amount},
                                      {"price_sum", o.value}});
        }
        stores.insert("payment", {{"order_no", "100"}, {"Price_Payment", 1000}});
        stores.insert("payment", {{"order_no", "200"}, {"Price_Payment", 3500}});
        for (auto [order, bar] : {std::pair{"100", "12"}, std::pair{"100", "3"}, std::pair{"95", "1"}})
            stores.insert("order_bar", {{"order_no", order}, {"bar_no", bar}, {"bar_date", "1403/01/05"}});
        addMotor({{"doc_no", "1"}, {"motor_No", "M1"}, {"order_no", "100"}, {"barname", "3"}, {"Sailled", 1}, {"Pelak", "55"}});
        stores.insert("fidback", {{"kandid_code1", "9"}, {"order_no1", "100"}, {"bar_no1", "3"}, {"motor_no", "M1"},
                                  {"date", "1403/02/01"}, {"order_no2", "1234"}, {"bar_no2", "56"}});
        stores.insert("fidback", {{"kandid_code1", "10"}, {"order_no1", "200"}, {"motor_no", "M9"}, {"order_no2", "7"}});
        // Orders 95, 100 and 200 lie between 0 and 99999 whether compared as numbers or as text.
        setFilter({{"kandid1", "0"}, {"order1", "0"}, {"order2", "99999"}});
    }
};

} // namespace

TEST_F(DealerBalances, BalancesOneLinePerDealerByCodeNumberWithTotals)
{
    Report& r = open("ActiveReport16", 6);
    const PageModel& m = r.pageModel();
    EXPECT_EQ(m.texts("Field2"), QStringList({"9", "10"})) << "9 before 10; a dealer without orders has no line";
    EXPECT_EQ(m.texts("Field4"), QStringList({"2", "1"}));
    EXPECT_EQ(m.texts("Field5"), QStringList({"3", "3"}));
    EXPECT_EQ(m.texts("Field6"), QStringList({"3,500", "3,000"}));
    // Value less payments: dealer 9 has 2000 + 1500 - 1000 = 2,500; dealer 10 has paid 3500 for
    // 3000, and the negative balance stands in brackets.
    EXPECT_EQ(m.texts("Field10"), QStringList({"2,500", "(500)"}));
    EXPECT_EQ(m.texts("Field14") + m.texts("Field15") + m.texts("Field16") + m.texts("Field17") + m.texts("Field18"),
              QStringList({"3", "6", "6,500", "4,500", "2,000"}));
    EXPECT_TRUE(pdfText(r).contains("6,500"));
}

TEST_F(DealerBalances, StatusCardPerDealerWithItsOwnOrdersAndWaybillsByNumber)
{
    Report& r = open("ActiveReport18", 28);
    const PageModel& m = r.pageModel();
    ASSERT_EQ(m.pageCount(), 3);
    EXPECT_EQ(m.pages[0].text("Field3"), "9");
    EXPECT_EQ(m.pages[1].text("Field3"), "10");
    // Dealer 0012 counts as 12 and so follows 10, where text order would put it first. Without
    // orders it still gets a card, though it has no balance line.
    EXPECT_EQ(m.pages[2].text("Field3"), "0012");
    EXPECT_EQ(m.pages[0].texts("Field20"), QStringList({"95", "100"}));
    EXPECT_EQ(m.pages[0].texts("Field22"), QStringList({"1", "3", "12"}));
    EXPECT_EQ(m.pages[0].text("Field2"), "1") << "the pages of this card";
    EXPECT_EQ(m.pages[0].text("Field11"), "2");
    EXPECT_EQ(m.pages[0].text("Field12"), "3");
    EXPECT_EQ(m.pages[0].text("Field17"), "1");
    EXPECT_EQ(m.pages[0].text("Field18"), "1");
    EXPECT_EQ(m.pages[1].texts("Field20"), QStringList{"200"});
    EXPECT_TRUE(m.pages[2].texts("Field20").isEmpty() && m.pages[2].texts("Field22").isEmpty());
    EXPECT_TRUE(pdfText(r).contains(QStringLiteral("ملكي").normalized(QString::NormalizationForm_KC)));
    EXPECT_EQ(management::ActiveReport22::ordersSql("0'1"),
              "select * from orderr where kandid_code='0''1' order by convert(integer,order_no),order_date");
}

TEST_F(DealerBalances, MovesGroupedByTheDealerLeftWithTargetNumbersGrouped)
{
    Report& r = open("ActiveReport17", 0);
    const PageModel& m = r.pageModel();
    ASSERT_EQ(m.pageCount(), 2);
    // Here the codes sort as text, so 10 comes before 9, the reverse of the balances.
    EXPECT_EQ(m.texts("Field30"), QStringList({"10", "9"}));
    EXPECT_EQ(m.texts("Field1"), QStringList({"1", "2"})) << "numbered through the report";
    EXPECT_EQ(m.pages[1].text("Field10"), "1,234");
    EXPECT_EQ(m.pages[1].text("Field11"), "56");
    // The move's own row has no plate; 55 comes from the register entry of M1.
    EXPECT_EQ(m.pages[1].text("Field9"), "55");
    press(r, "To Excell");
    EXPECT_EQ(exported, QStringList{"select * from transmit_Q order by kandid_code1,order_no1"});
}
