// Order sums: the procedure calls of the bounds and the answer, the totals per product and
// design at the head and foot of its group, and the product answer of the sums per design.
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
}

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

TEST_F(OrderSums, DealersPerProductAndDesignWithTheGroupsTotalAtHeadAndFoot)
{
    Report& r = fromFilter("ActiveReport62", 330, bounds);
    EXPECT_EQ(r.title(), QStringLiteral("گزارش سفارشات"));
    // Dealer 0101 ordered product 14 in two designs: a group for each, each heading naming the
    // design its rows and totals count.
    EXPECT_EQ(texts(r, "Field11"), QStringList({QStringLiteral("ولمار 125"), QStringLiteral("ولمار 125"), QStringLiteral("ولمار 150")}));
    EXPECT_EQ(texts(r, "Field12"), QStringList({QStringLiteral("ساده"), QStringLiteral("اسپرت"), QStringLiteral("ساده")}));
    EXPECT_EQ(texts(r, "Field23"), QStringList({"0101", "0101", "0202", "0202"}));
    EXPECT_EQ(texts(r, "Field26"), QStringList({"2", "5", "3", "4"}));
    EXPECT_EQ(texts(r, "Field22"), QStringList({"1", "1", "2", "1"}));
    EXPECT_EQ(texts(r, "Field24"), QStringList({"2", "8", "4"}));
    EXPECT_EQ(texts(r, "Field27"), QStringList({"2", "8", "4"}));
    // Each group's rows print between its heading and its foot.
    const Page& p = r.pageModel().pages.at(0);
    QStringList order;
    for (const PageItem& it : p.items)
        if (it.name == u"Field12" || it.name == u"Field26" || it.name == u"Field27")
            order << it.name + ":" + it.text;
    EXPECT_EQ(order, QStringList({"Field12:" + QStringLiteral("ساده"), "Field26:2", "Field27:2",
                                  "Field12:" + QStringLiteral("اسپرت"), "Field26:5", "Field26:3", "Field27:8",
                                  "Field12:" + QStringLiteral("ساده"), "Field26:4", "Field27:4"}));
    EXPECT_EQ(texts(r, "Field9"), QStringList{"1403/01/01"});
    const QString text = pdfText(r, "velmar_ActiveReport62.pdf");
    EXPECT_TRUE(hasWords(text, r.title()) && hasWords(text, QStringLiteral("اسپرت"))) << text.toStdString();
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
    pdfText(perDealer, "velmar_ActiveReport62_demo.pdf");
}
