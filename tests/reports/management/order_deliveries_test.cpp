// Orders against deliveries: the SQL texts of the bounds, the delivered and stock columns, the
// running totals per report and per product, and the demo data from the statistics menu.
#include "stat_fixture.h"
#include "reports/management/order_deliveries.h"

using namespace stat_test;
using shell::Bounds;

namespace {

// Only the product pair starts at a one-digit "0", so a product bound mixed up with a dealer or
// order bound shows in the expected SQL.
const Bounds kExample{"1388/01/01", "1388/06/31", "0000", "9999", "0000", "9999", "0", "9999", "0000", "9999"};

class OrderDeliveries : public StatTest {
protected:
    // Three orders of two dealers: two lie in 1403, inside the range that open() sets, and 0030
    // lies in 1402, outside it. The base set-up runs first, before any row goes into the stores.
    void SetUp() override
    {
        StatTest::SetUp();
        for (auto [code, name] : {std::pair{"1", "ولمار 125"}, std::pair{"15", "ولمار 150"}, std::pair{"3", "ولمار 200"}})
            stores.insert("produce", {{"pro_code", code}, {"Pro_Name", QString::fromUtf8(name)}});
        stores.insert("design", {{"design_code", "10"}, {"Design_Name", QStringLiteral("اسپرت")}});
        stores.insert("color", {{"color_code", "01"}, {"color_name", QStringLiteral("سفيد")}});
        stores.insert("color", {{"color_code", "02"}, {"color_name", QStringLiteral("مشكي")}});
        stores.insert("kandid", {{"kandid_code", "0101"}, {"Kandid_Name", QStringLiteral("نمايندگي تهران")}});
        stores.insert("kandid", {{"kandid_code", "0202"}, {"Kandid_Name", QStringLiteral("نمايندگي كرج")}});
        for (auto [no, date, dealer] : {std::tuple{"0010", "1403/02/01", "0101"}, std::tuple{"0020", "1403/03/01", "0202"},
                                        std::tuple{"0030", "1402/12/01", "0101"}})
            stores.insert("orderr", {{"order_no", no}, {"order_date", date}, {"kandid_code", dealer}});
        // Within 1403 product 1 is ordered 5 + 3 = 8 times, product 15 4 times and product 3
        // twice. The 7 of order 0030 must not appear: if the dates were ignored, product 1 would
        // come to 15.
        for (auto [order, pro, color, amount] :
             {std::tuple{"0010", "1", "01", 5}, std::tuple{"0010", "15", "02", 4}, std::tuple{"0010", "3", "01", 2},
              std::tuple{"0020", "1", "01", 3}, std::tuple{"0030", "1", "01", 7}})
            stores.insert("majore2", {{"order_no", order}, {"design", "10"}, {"pro_code", pro}, {"Color", color}, {"amount", amount}});
        // Two delivered on the first line, four on a line that allows three.
        int doc = 100;
        // A motorcycle counts as delivered on the line whose order, product, design and colour it
        // shares, so these rows repeat all four. The document numbers run on from 101 to 106
        // across both orders, which keeps them distinct.
        for (auto [order, n] : {std::pair{"0010", 2}, std::pair{"0020", 4}})
            for (int i = 0; i < n; ++i)
                stores.insert("daily_make", {{"doc_no", QString::number(++doc)}, {"pro_code", "1"}, {"design", "10"},
                                             {"Color", "01"}, {"order_no", order}, {"Sailled", 1}});
        // Made but not sent: not delivered.
        stores.insert("daily_make", {{"doc_no", "200"}, {"pro_code", "15"}, {"design", "10"}, {"Color", "02"}, {"order_no", "0010"}});
    }

    // Fills the filter with the year 1403, open dealer and order bounds, and products "1" to "2".
    // A report whose SQL takes the dates alone is not narrowed by the product pair, and the
    // expected rows of ActiveReport58 depend on that.
    Report& open(const QString& name, int16_t code)
    {
        return fromFilter(name, code, {"1403/01/01", "1403/12/29", "0000", "9999", "0000", "9999", "1", "2"});
    }
};

} // namespace

// The whole text is compared, so letter case and spacing count too, such as the two spaces before
// "where". ActiveReport58 uses only the dates. ActiveReport59 and ActiveReport60 also bound the
// product, in "having", which works because pro_code is one of the grouped columns.
TEST(OrderDeliverySql, IsTheTextOfTheBounds)
{
    const struct {
        const management::OrderDeliveryReport& report;
        const char* sql;
    } cases[] = {
        {management::ActiveReport57(),
         "select * from amar_order_tahvil_Q where order_date>='1388/01/01' and order_date<='1388/06/31' and pro_code>='0' "
         "and pro_code<='9999' and kandid_code>='0000' and kandid_code<='9999' and order_no>='0000' and order_no<='9999' "
         "order by kandid_code,order_no,pro_code"},
        {management::ActiveReport58(),
         "SELECT pro_code, pro_name, color_code, color_name, SUM(Amount) AS amount, SUM(amount_sned) AS amount_send, "
         "design_name From dbo.Amar_Order_Tahvil_Q  where order_date>='1388/01/01' and order_date<='1388/06/31' GROUP BY "
         "pro_code, pro_name, color_code, color_name, design_name order by pro_code"},
        {management::ActiveReport59(),
         "SELECT pro_code, pro_name,kandid_code,kandid_name, SUM(Amount) AS amount, SUM(amount_sned) AS amount_send From "
         "dbo.Amar_Order_Tahvil_Q  where order_date>='1388/01/01' and order_date<='1388/06/31' GROUP BY pro_code, "
         "pro_name,kandid_code,kandid_name having pro_code>='0' and pro_code<='9999' order by pro_code"},
        {management::ActiveReport60(),
         "SELECT pro_code, pro_name, SUM(Amount) AS amount, SUM(amount_sned) AS amount_send From dbo.Amar_Order_Tahvil_Q  "
         "where order_date>='1388/01/01' and order_date<='1388/06/31' GROUP BY pro_code, pro_name having pro_code>='0' and "
         "pro_code<='9999' order by pro_code"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.report.orderSql(kExample), QString::fromUtf8(c.sql)) << c.report.name().toStdString();
    // A typed quote stays inside its value.
    Bounds quote = kExample;
    quote.date1 = "1388'";
    // The quote in the value is doubled and the closing quote follows it, which gives three in a
    // row: 1388' becomes '1388'''.
    EXPECT_TRUE(management::ActiveReport60().orderSql(quote).contains("order_date>='1388'''"));
}

TEST_F(OrderDeliveries, PermitLinesPerDealerShowDeliveredAndStock)
{
    Report& r = open("ActiveReport57", 341);
    const Page& p = r.pageModel().pages.front();
    EXPECT_EQ(p.text("Label2"), kCompany);
    EXPECT_EQ(p.text("Label1"), QStringLiteral("آمار سفارشات بتفكيك نماينده"));
    EXPECT_EQ(r.title(), QStringLiteral("آمار سفارشات بتفكيك نماينده"));
    EXPECT_EQ(p.text("Field9"), "1403/01/01");
    EXPECT_EQ(p.text("Field1"), "1403/09/20");
    EXPECT_EQ(p.text("Field2"), "1");
    // Product "15" lies between the text bounds "1" and "2", product "3" does not; the order of
    // 1402 is outside the dates. Numbered through the report, across dealers.
    EXPECT_EQ(texts(r, "Field15"), QStringList({"0101", "0202"}));
    // The lists from here on run in parallel, one entry per printed line in the order dealer,
    // order, product: 0101 with products 1 and 15 of order 0010, then 0202 with product 1 of order
    // 0020.
    EXPECT_EQ(texts(r, "Field6"), QStringList({"1", "15", "1"}));
    EXPECT_EQ(texts(r, "Field3"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(texts(r, "Field14"), QStringList({"5", "4", "3"}));
    // The second line prints "0" although a motorcycle of product 15 was made for it, because that
    // row was stored without Sailled.
    EXPECT_EQ(texts(r, "Field17"), QStringList({"2", "0", "4"}));
    // Stock is ordered less delivered: 5 - 2 = 3, 4 - 0 = 4 and 3 - 4 = -1. A line delivered
    // beyond its order goes negative and is not cut off at zero.
    EXPECT_EQ(texts(r, "Field8"), QStringList({"3", "4", "-1"}));
    press(r, "To Excell");
    // One press exports once, with the text held in Export_Sql. The next check looks only at its
    // beginning, to see that the dates came from the Filter row.
    EXPECT_EQ(exported, QStringList{shell::Export_Sql});
    EXPECT_TRUE(shell::Export_Sql.startsWith("select * from amar_order_tahvil_Q where order_date>='1403/01/01'"));
}

TEST_F(OrderDeliveries, SummingReportsTotalTheirRowsAndEachProductApart)
{
    // The keys are product codes in ActiveReport58 and ActiveReport60 but dealer codes in
    // ActiveReport59. The totals are laid flat, three entries to each total line, so two products
    // in ActiveReport59 make six.
    struct Case {
        const char* name;
        int16_t code;
        QStringList keys, ordered, delivered, stock, totals; // totals: Field19, Field18, Field20 per line
    };
    const Case cases[] = {
        // Dates only: every product, dealer and order of the range.
        {"ActiveReport58", 342, {"1", "15", "3"}, {"8", "4", "2"}, {"6", "0", "0"}, {"2", "4", "2"}, {"14", "6", "8"}},
        {"ActiveReport60", 344, {"1", "15"}, {"8", "4"}, {"6", "0"}, {"2", "4"}, {"12", "6", "6"}},
        // One total line per product: the second counts its own deliveries only.
        {"ActiveReport59", 343, {"0101", "0202", "0101"}, {"5", "3", "4"}, {"2", "4", "0"}, {"3", "-1", "4"},
         {"8", "6", "2", "4", "0", "4"}},
    };
    // For ActiveReport59, product 1 sums dealers 0101 and 0202 to 5 + 3 = 8 ordered and 2 + 4 = 6
    // delivered, leaving 2. Product 15 then starts again from zero with 4, 0 and 4. A running sum
    // that was not reset would give 12, 6 and 6 there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report& r = open(c.name, c.code);
        EXPECT_EQ(texts(r, "Field4"), c.keys);
        EXPECT_EQ(texts(r, "Field14"), c.ordered);
        EXPECT_EQ(texts(r, "Field17"), c.delivered);
        EXPECT_EQ(texts(r, "Field8"), c.stock);
        QStringList totals;
        // The three fields stand on the same total line, so the count of Field19 serves as the
        // index for all of them.
        for (int i = 0; i < texts(r, "Field19").size(); ++i)
            totals << texts(r, "Field19")[i] << texts(r, "Field18")[i] << texts(r, "Field20")[i];
        EXPECT_EQ(totals, c.totals);
        // In ActiveReport59 the last row is the only one of product 15 and is still numbered 3, so
        // the numbering does not restart with the product.
        EXPECT_EQ(texts(r, "Field3").last(), QString::number(c.keys.size())) << "numbered through the report";
    }
}

TEST_F(OrderDeliveries, RefusedSqlShowsTheStoresMessage)
{
    // All four reports read this view, so dropping it makes the store refuse the query while the
    // other tables stay as they are.
    stores.changeMake("DROP VIEW amar_order_tahvil_Q");
    ScriptedPrompter prompter;
    // Queued before the report opens, because the message box appears during the opening and needs
    // its answer then.
    prompter.answer(1);
    Report& r = open("ActiveReport60", 344);
    ASSERT_EQ(prompter.boxes().size(), 1);
    // Case is ignored because the query spells the view Amar_Order_Tahvil_Q, unlike the statement
    // that drops it.
    EXPECT_TRUE(prompter.boxes()[0].text.contains("amar_order_tahvil_Q", Qt::CaseInsensitive)) << prompter.boxes()[0].text.toStdString();
    EXPECT_EQ(prompter.boxes()[0].flags, 0);
    // The refusal still leaves a report to look at, just one without rows.
    EXPECT_TRUE(texts(r, "Field4").isEmpty());
}

// The demo data from the statistics menu with open bounds: every sum in the PDF is the store's.
TEST_F(OrderDeliveries, DemoDataPrintTheStoresSums)
{
    seedDemo();
    const int ordered = stores.scalar("SELECT SUM(amount) FROM majore2").toInt();
    // EXISTS counts each sent motorcycle once even if several order lines match it, and leaves out
    // those that match no line.
    const int delivered = stores.scalar("SELECT COUNT(*) FROM daily_make d WHERE Sailled = 1 AND EXISTS (SELECT 1 FROM majore2 m "
                                        "WHERE m.order_no = d.order_no AND m.pro_code = d.pro_code AND m.design = d.design "
                                        "AND m.Color = d.Color)").toInt();
    // With nothing delivered, the stock would equal the ordered sum and the subtraction would go
    // untested.
    ASSERT_GT(delivered, 0);
    for (auto [name, code] : {std::pair{"ActiveReport58", 342}, std::pair{"ActiveReport60", 344}}) {
        SCOPED_TRACE(name);
        // The dates are compared as text, so "00/00/00" sorts before and "99/99/99" after a year
        // such as 1403, and no order falls outside.
        Report& r = fromFilter(name, code, {"00/00/00", "99/99/99"});
        EXPECT_EQ(texts(r, "Field19"), QStringList{QString::number(ordered)});
        EXPECT_EQ(texts(r, "Field18"), QStringList{QString::number(delivered)});
        EXPECT_EQ(texts(r, "Field20"), QStringList{QString::number(ordered - delivered)});
        const QString text = pdfText(r, QStringLiteral("velmar_%1.pdf").arg(name));
        EXPECT_TRUE(hasWords(text, r.title())) << text.toStdString();
        const QStringList lines = text.split('\n');
        // The label and its sums must share one line of the PDF text. The label is normalised
        // before the search, so that Arabic letter forms compare equal.
        bool found = false;
        for (const QString& l : lines)
            if (l.contains(nfkc(QStringLiteral("جمع كل"))))
                found = l.contains(QString::number(ordered)) && l.contains(QString::number(ordered - delivered));
        EXPECT_TRUE(found) << text.toStdString();
    }
    // ActiveReport57 and ActiveReport59 are checked by adding up their rows, since ActiveReport59
    // totals each product apart and gives no single figure to compare with the store.
    for (auto [name, code] : {std::pair{"ActiveReport57", 341}, std::pair{"ActiveReport59", 343}}) {
        Report& r = fromFilter(name, code, {"00/00/00", "99/99/99"});
        int sum = 0;
        for (const QString& s : texts(r, "Field14"))
            sum += s.toInt();
        EXPECT_EQ(sum, ordered) << name;
        pdfText(r, QStringLiteral("velmar_%1.pdf").arg(name));
    }
}
