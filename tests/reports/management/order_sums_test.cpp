// Order sums: the procedure calls of the bounds and the answer, the product's total at the head
// and foot of its group over the designs its rows name, and the product answer of the sums per
// design.
#include "stat_fixture.h"
#include "reports/management/order_sums.h"

using namespace stat_test;
using management::ActiveReport62;
using management::ActiveReport63;

TEST(OrderSumCalls, AreTheTextOfTheBoundsAndTheAnswer)
{
    const shell::Bounds b{"1388/01/01", "1388/12/29", "0000", "9999", "0000", "9999", "0", "9999"};
    EXPECT_EQ(ActiveReport62::detailCall(b), "sp_order_detail @Date1='1388/01/01',@Date2='1388/12/29',@order1='0000',"
                                             "@order2='9999',@kandid1='0000',@kandid2='9999'");
    const QString all = "sp_order_sum_sum @flag=2,@Date1='1388/01/01',@Date2='1388/12/29',@order1='0000',@order2='9999',"
                        "@kandid1='0000',@kandid2='9999',@pro1='0',@pro2='999',@design1='0',@design2='999'";
    EXPECT_EQ(ActiveReport63::sumCall(b, ""), all);
    EXPECT_EQ(ActiveReport63::sumCall(b, "0"), all);
    EXPECT_EQ(ActiveReport63::sumCall(b, "14"),
              "sp_order_sum_sum @flag=1,@Date1='1388/01/01',@Date2='1388/12/29',@order1='0000',@order2='9999',"
              "@kandid1='0000',@kandid2='9999',@pro1='14',@pro2='14',@design1='0',@design2='999'");
    EXPECT_TRUE(ActiveReport63::sumCall(b, "1'4").contains("@pro1='1''4'"));
    EXPECT_EQ(ActiveReport62::sumCall(b, "14", "2"),
              "sp_order_sum_sum @flag=1,@Date1='1388/01/01',@Date2='1388/12/29',@order1='0000',@order2='9999',"
              "@kandid1='0000',@kandid2='9999',@pro1='14',@pro2='14',@design1='2',@design2='2'");
}

namespace {

// Every group foot of the page stands under a row of its group on that page.
void expectFootsUnderTheirRows(const PageModel& m)
{
    for (int p = 0; p < m.pageCount(); ++p) {
        double lastRow = -1;
        for (const PageItem& it : m.pages[p].items) {
            if (it.name == u"Field26")
                lastRow = it.rect.bottom();
            else if (it.name == u"Field27")
                EXPECT_NEAR(it.rect.top(), lastRow + 30, 1) << "page " << p + 1 << ": a foot without its last row";
            else if (it.name == u"Field11")
                lastRow = -1;
        }
    }
}

} // namespace

class OrderSums : public StatTest {
protected:
    void SetUp() override
    {
        StatTest::SetUp();
        stores.insert("produce", {{"pro_code", "14"}, {"Pro_Name", QStringLiteral("ولمار 125")}});
        stores.insert("produce", {{"pro_code", "15"}, {"Pro_Name", QStringLiteral("ولمار 150")}});
        stores.insert("design", {{"design_code", "1"}, {"Design_Name", QStringLiteral("ساده")}});
        stores.insert("design", {{"design_code", "2"}, {"Design_Name", QStringLiteral("اسپرت")}});
        stores.insert("kandid", {{"kandid_code", "0101"}, {"Kandid_Name", QStringLiteral("نمايندگي تهران")}});
        stores.insert("kandid", {{"kandid_code", "0202"}, {"Kandid_Name", QStringLiteral("نمايندگي كرج")}});
        for (auto [no, date, dealer] : {std::tuple{"0010", "1403/02/01", "0101"}, std::tuple{"0020", "1403/03/01", "0202"},
                                        std::tuple{"0030", "1402/01/01", "0101"}})
            stores.insert("orderr", {{"order_no", no}, {"order_date", date}, {"kandid_code", dealer}});
        for (auto [order, design, pro, amount] :
             {std::tuple{"0010", "2", "14", 5}, std::tuple{"0010", "1", "14", 2}, std::tuple{"0020", "2", "14", 3},
              std::tuple{"0020", "1", "15", 4}, std::tuple{"0030", "2", "14", 9}})
            stores.insert("majore2", {{"order_no", order}, {"design", design}, {"pro_code", pro}, {"Color", "01"}, {"amount", amount}});
    }
    // The product bounds of the filter window change neither report.
    const QStringList bounds{"1403/01/01", "1403/12/29", "0000", "9999", "0000", "9999", "99", "99"};
};

TEST_F(OrderSums, DealersPerProductEachRowItsDesignTheProductsTotalAtHeadAndFoot)
{
    Report& r = fromFilter("ActiveReport62", 330, bounds);
    EXPECT_EQ(r.title(), QStringLiteral("گزارش سفارشات"));
    // Product 14 was ordered in two designs: one group, each row naming its design, the head
    // giving the product's total over both (no single design to name).
    EXPECT_EQ(texts(r, "Field11"), QStringList({QStringLiteral("ولمار 125"), QStringLiteral("ولمار 150")}));
    EXPECT_EQ(texts(r, "Field12"), QStringList({QStringLiteral("ساده")}));
    EXPECT_EQ(texts(r, "Field13"),
              QStringList({QStringLiteral("ساده"), QStringLiteral("اسپرت"), QStringLiteral("اسپرت"), QStringLiteral("ساده")}));
    EXPECT_EQ(texts(r, "Field23"), QStringList({"0101", "0101", "0202", "0202"}));
    EXPECT_EQ(texts(r, "Field26"), QStringList({"2", "5", "3", "4"}));
    EXPECT_EQ(texts(r, "Field22"), QStringList({"1", "2", "3", "1"})) << "each product's dealers from 1";
    EXPECT_EQ(texts(r, "Field24"), QStringList({"10", "4"}));
    EXPECT_EQ(texts(r, "Field27"), QStringList({"10", "4"}));
    // Each group's rows print between its heading and its foot; the report's footer is empty.
    const Page& p = r.pageModel().pages.at(0);
    QStringList order;
    for (const PageItem& it : p.items)
        if (it.name == u"Field24" || it.name == u"Field26" || it.name == u"Field27" || it.section == u"ReportFooter")
            order << it.name + ":" + it.text;
    EXPECT_EQ(order, QStringList({"Field24:10", "Field26:2", "Field26:5", "Field26:3", "Field27:10", "Field24:4", "Field26:4",
                                  "Field27:4"}));
    EXPECT_EQ(texts(r, "Field9"), QStringList{"1403/01/01"});
    // The head's total comes from the sums procedure over the bounds: an order out of the date
    // range counts at neither end.
    stores.sql().execute("UPDATE orderr SET order_date = '1402/12/29' WHERE order_no = '0020'");
    Report& narrower = fromFilter("ActiveReport62", 330, bounds);
    EXPECT_EQ(texts(narrower, "Field24"), QStringList({"7"}));
    EXPECT_EQ(texts(narrower, "Field27"), QStringList({"7"}));
    const QString text = pdfText(r, "velmar_ActiveReport62.pdf");
    EXPECT_TRUE(hasWords(text, r.title()) && hasWords(text, QStringLiteral("اسپرت"))) << text.toStdString();
}

// A product's total past a million is a whole number of motorcycles, at its head as at its
// foot, however it is made up; and no total of the whole report follows the last product.
TEST_F(OrderSums, AProductsTotalPastAMillionPrintsWholeAtHeadAndFoot)
{
    stores.insert("orderr", {{"order_no", "0040"}, {"order_date", "1403/04/01"}, {"kandid_code", "0101"}});
    const struct {
        QList<qint64> added; // lines of product 15, design 1, beside its 4
        QString total;
    } cases[] = {
        {{1'000'000, 38}, "1000042"},
        {{999'996}, "1000000"},
        {{4'294'967'296}, "4294967300"}, // past 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total.toStdString());
        stores.sql().execute("DELETE FROM majore2 WHERE order_no = '0040'");
        for (qint64 amount : c.added)
            stores.insert("majore2", {{"order_no", "0040"}, {"design", "1"}, {"pro_code", "15"}, {"Color", "01"}, {"amount", amount}});
        Report& r = fromFilter("ActiveReport62", 330, bounds);
        EXPECT_EQ(texts(r, "Field24"), QStringList({"10", c.total}));
        EXPECT_EQ(texts(r, "Field27"), QStringList({"10", c.total}));
        QStringList footer;
        for (const Page& p : r.pageModel().pages)
            for (const PageItem& it : p.items)
                if (it.section == u"ReportFooter")
                    footer << it.name + ":" + it.text;
        EXPECT_TRUE(footer.isEmpty()) << footer.join(", ").toStdString();
        const QString text = pdfText(r, "velmar_ActiveReport62_million.pdf");
        EXPECT_FALSE(hasWords(text, QStringLiteral("جمع کل"))) << text.toStdString();
        EXPECT_EQ(text.count(c.total), 2) << text.toStdString();
        reports::unloadAll();
    }
}

// A product's dealers running to a page's foot, one more each time: rows step by less than the
// foot is high, so some run leaves room for the last row but not for the foot. No foot starts a
// page without its last row.
TEST_F(OrderSums, AProductsFootKeepsWithItsLastRow)
{
    stores.insert("produce", {{"pro_code", "40"}, {"Pro_Name", QStringLiteral("ولمار 200")}});
    for (int n = 1; n <= 32; ++n) {
        const QString dealer = QStringLiteral("05%1").arg(n, 2, 10, QChar('0'));
        stores.insert("kandid", {{"kandid_code", dealer}, {"Kandid_Name", QStringLiteral("نمايندگي %1").arg(n)}});
        stores.insert("orderr", {{"order_no", "5" + dealer.mid(2)}, {"order_date", "1403/05/01"}, {"kandid_code", dealer}});
        stores.insert("majore2", {{"order_no", "5" + dealer.mid(2)}, {"design", "1"}, {"pro_code", "40"}, {"Color", "01"}, {"amount", 1}});
        if (n < 16)
            continue;
        SCOPED_TRACE(n);
        Report& r = fromFilter("ActiveReport62", 330, bounds);
        expectFootsUnderTheirRows(r.pageModel());
        EXPECT_EQ(texts(r, "Field27"), QStringList({"10", "4", QString::number(n)}));
        EXPECT_EQ(texts(r, "Field26").size(), 4 + n) << "every row printed once";
        reports::unloadAll();
    }
}

TEST_F(OrderSums, SumsPerDesignForEveryProductOrTheOneTyped)
{
    const struct {
        QString answer;
        QStringList products, sums, total;
    } cases[] = {
        {"", {"14", "14", "15"}, {"2", "8", "4"}, {"14"}},
        {"0", {"14", "14", "15"}, {"2", "8", "4"}, {"14"}},
        {"14", {"14", "14"}, {"2", "8"}, {"10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        ScriptedPrompter prompter;
        prompter.answerInput(c.answer);
        Report& r = fromFilter("ActiveReport63", 327, bounds);
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("انتخاب کد سيستم"));
        EXPECT_EQ(texts(r, "Field11"), c.products);
        EXPECT_EQ(texts(r, "Field14"), c.sums);
        EXPECT_EQ(texts(r, "Field15"), c.total);
        press(r, "To Excell");
        EXPECT_EQ(exported.last(), ActiveReport63::sumCall({"1403/01/01", "1403/12/29", "0000", "9999", "0000", "9999"}, c.answer));
        reports::unloadAll();
    }
}

TEST_F(OrderSums, DemoDataTotalsAreTheStoresFromTheMenu)
{
    seedDemo();
    const int ordered = stores.scalar("SELECT SUM(amount) FROM majore2 m WHERE EXISTS (SELECT 1 FROM orderr o WHERE "
                                      "o.order_no = m.order_no AND o.kandid_code BETWEEN '0000' AND '9999')").toInt();
    ASSERT_GT(ordered, 0);
    ScriptedPrompter prompter;
    prompter.answerInput("");
    Report& all = fromFilter("ActiveReport63", 327, {"00/00/00", "99/99/99"});
    EXPECT_EQ(texts(all, "Field15"), QStringList{QString::number(ordered)});
    const QString text = pdfText(all, "velmar_ActiveReport63.pdf");
    EXPECT_TRUE(text.contains(QString::number(ordered)) && hasWords(text, all.title())) << text.toStdString();
    Report& perDealer = fromFilter("ActiveReport62", 330, {"00/00/00", "99/99/99"});
    int sum = 0;
    for (const QString& s : texts(perDealer, "Field27"))
        sum += s.toInt();
    EXPECT_EQ(sum, ordered);
    EXPECT_EQ(texts(perDealer, "Field24"), texts(perDealer, "Field27"));
    // A product ordered in several designs totals them all, at its head as at its foot.
    const QString several = stores.scalar("SELECT pro_code FROM majore2 GROUP BY pro_code HAVING COUNT(DISTINCT design) > 1 "
                                          "ORDER BY pro_code").toString();
    ASSERT_FALSE(several.isEmpty());
    const int pos = texts(perDealer, "Field11").indexOf(stores.scalar("SELECT Pro_Name FROM produce WHERE pro_code = '" + several + "'").toString());
    ASSERT_GE(pos, 0);
    EXPECT_EQ(texts(perDealer, "Field24").at(pos),
              stores.scalar("SELECT SUM(amount) FROM majore2 m WHERE pro_code = '" + several + "' AND EXISTS (SELECT 1 FROM orderr o "
                            "WHERE o.order_no = m.order_no AND o.kandid_code BETWEEN '0000' AND '9999')").toString());
    expectFootsUnderTheirRows(perDealer.pageModel());
    pdfText(perDealer, "velmar_ActiveReport62_demo.pdf");
}
