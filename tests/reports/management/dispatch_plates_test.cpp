// Dispatched motorcycles and dispatch counts over waybills, and plate reports over installation
// dates, within the report filter window's bounds.
#include "management_fixture.h"
#include "reports/management/dispatch.h"
#include "reports/management/plates.h"

using namespace management_test;

namespace {

// Checks the dispatch reports and the plate reports against motorcycles seeded by hand, some of
// which must drop out through a date, an empty waybill or a missing plate. Waybills seeds dealers,
// orders, waybills and motorcycles and fills the boxes of Form19; its tests open a report and read
// the rows, running numbers and sums from the page model. The plate test uses the base fixture
// directly, so it seeds its own rows and sets its own date bounds. The branch test also depends on
// shell::Branch_Choice, which the report's question changes.
class Waybills : public ManagementTest {
protected:
    void SetUp() override
    {
        ManagementTest::SetUp();
        stores.insert("kandid", {{"kandid_code", "10"}, {"Kandid_Name", QStringLiteral("احمدي")}});
        stores.insert("kandid", {{"kandid_code", "20"}, {"Kandid_Name", QStringLiteral("بهرامي")}});
        stores.insert("produce", {{"pro_code", "1"}, {"Pro_Name", QStringLiteral("ونوس")}});
        stores.insert("produce", {{"pro_code", "2"}, {"Pro_Name", QStringLiteral("آپاچي")}});
        stores.insert("design", {{"design_code", "1"}, {"Design_Name", QStringLiteral("ساده")}});
        // Design 2 has the name that sorts first, so order by name and order by code can be told
        // apart.
        stores.insert("design", {{"design_code", "2"}, {"Design_Name", QStringLiteral("اسپرت")}});
        stores.insert("orderr", {{"order_no", "100"}, {"kandid_code", "10"}, {"order_date", "1403/01/01"}});
        stores.insert("orderr", {{"order_no", "200"}, {"kandid_code", "20"}, {"order_date", "1403/01/02"}});
        struct Bar { const char* order; const char* no; const char* date; };
        // Waybill 5 is dated in the second month, outside the bounds set below, so its motorcycle
        // M6 must not be counted.
        for (const Bar& b : {Bar{"100", "3", "1403/01/05"}, Bar{"100", "20", "1403/01/06"}, Bar{"200", "100", "1403/01/07"},
                             Bar{"200", "5", "1403/02/10"}})
            stores.insert("order_bar", {{"order_no", b.order}, {"bar_no", b.no}, {"bar_date", b.date}});
        struct M { const char* motor; const char* order; const char* bar; const char* pro; const char* design; };
        int doc = 0;
        // M7 has neither order nor waybill and is marked unsold. With M6 out by date, M1 to M5
        // remain: three for dealer 10 and two for dealer 20.
        for (const M& m : {M{"M1", "100", "3", "1", "1"}, M{"M2", "100", "3", "1", "2"}, M{"M3", "100", "20", "1", "1"},
                           M{"M4", "200", "100", "2", "1"}, M{"M5", "200", "100", "2", "1"}, M{"M6", "200", "5", "1", "1"},
                           M{"M7", "", "", "1", "1"}})
            addMotor({{"doc_no", QString::number(++doc)}, {"motor_No", m.motor}, {"order_no", m.order}, {"barname", m.bar},
                      {"pro_code", m.pro}, {"design", m.design}, {"Sailled", QString(m.bar).isEmpty() ? 0 : 1}});
        // The number bounds are compared as text, hence 0000 to 9999: both "3" and "100" lie
        // between them.
        setBoxes("Form19", {{"Text1", "1403/01/01"}, {"Text2", "1403/01/31"}, {"Text3", "0000"}, {"Text4", "9999"},
                            {"Text5", "0000"}, {"Text6", "9999"}, {"Text7", "0"}, {"Text8", "9999"},
                            {"Text9", "0000"}, {"Text10", "9999"}});
    }
};

} // namespace

TEST_F(Waybills, DispatchedMotorcyclesByProductAndDesignWithinTextBounds)
{
    Report& r = open("ActiveReport20", 810, "1403/01/01", "1403/01/31");
    const PageModel& m = r.pageModel();
    // Product 1 comes first with M2 in design 2, then M1 and M3 in design 1; product 2 follows
    // with M4 and M5. That gives waybills 3, 3, 20, 100, 100.
    EXPECT_EQ(m.texts("Field2"), QStringList({"3", "3", "20", "100", "100"}));
    EXPECT_EQ(m.texts("Field32"), QStringList({QStringLiteral("اسپرت"), QStringLiteral("ساده"), QStringLiteral("ساده")}));
    EXPECT_EQ(m.texts("Field38"), QStringList({"1", "1", "2", "1", "2"})) << "numbered per design, also within a product";
    EXPECT_TRUE(pdfText(r).contains(QStringLiteral("بهرامي").normalized(QString::NormalizationForm_KC)));

    // Waybill numbers compare as text: 1..20 takes 100 and 20, not 3.
    setBoxes("Form19", {{"Text9", "1"}, {"Text10", "20"}});
    // M3 on waybill 20 and M4 and M5 on waybill 100 remain.
    EXPECT_EQ(open("ActiveReport20", 810).pageModel().texts("Field2"), QStringList({"20", "100", "100"}));
}

TEST_F(Waybills, SentCountsPerDealerWaybillAndDesignWithTotals)
{
    Report& r = open("ActiveReport65", 311, "1403/01/01", "1403/01/31");
    const PageModel& m = r.pageModel();
    EXPECT_EQ(m.texts("Field2"), QStringList({"3", "3", "20", "100"})) << "one row per design of a waybill";
    // The running number starts again with each dealer: three rows for dealer 10, then 1 for the
    // single row of dealer 20.
    EXPECT_EQ(m.texts("Field22"), QStringList({"1", "2", "3", "1"}));
    // The last two rows are waybill 20 with one motorcycle and waybill 100 with two, which share a
    // design and so make one row.
    EXPECT_EQ(m.texts("Field11").mid(2), QStringList({"1", "2"}));
    // Dealer 10 received M1, M2 and M3, dealer 20 received M4 and M5; the total below is 3 + 2 =
    // 5.
    EXPECT_EQ(m.texts("Field37"), QStringList({"3", "2"}));
    EXPECT_EQ(m.texts("Field38"), QStringList{"5"});
    EXPECT_EQ(m.pages[0].text("Field9"), "1403/01/01");
    press(r, "To Excell");
    // Stops the test here if nothing was exported, as the next line reads the first entry.
    ASSERT_EQ(exported.size(), 1);
    EXPECT_TRUE(exported[0].startsWith("SELECT TOP 100 PERCENT kandid_code")) << exported[0].toStdString();
    EXPECT_TRUE(pdfText(r).contains("100"));
}

// Runs on the base fixture, so no motorcycle of the waybill tests gets into the counts.
TEST_F(ManagementTest, PlatesByCityAndDayAndCountsPerProduct)
{
    stores.insert("produce", {{"pro_code", "1"}, {"Pro_Name", QStringLiteral("ونوس")}});
    stores.insert("serial", {{"serial_Name", QStringLiteral("الف")}, {"city_name", QStringLiteral("تهران")}});
    stores.insert("serial", {{"serial_Name", QStringLiteral("ب")}, {"city_name", QStringLiteral("اصفهان")}});
    struct M { const char* motor; const char* pro; QString pelak, serial; const char* fixed; };
    // Five of the eight may be listed. P5 has no plate, the blank date of P6 sorts as text before
    // the lower bound, and P8 is fitted after the upper one. P7 has a product code without a row
    // in produce and must still be counted.
    for (const M& m : {M{"P1", "1", "11", QStringLiteral("الف"), "1403/03/01"}, M{"P2", "1", "12", QStringLiteral("الف"), "1403/03/01"},
                       M{"P3", "1", "13", QStringLiteral("الف"), "1403/03/02"}, M{"P4", "1", "14", QStringLiteral("ب"), "1403/03/01"},
                       M{"P5", "1", "", "", "1403/03/01"}, M{"P6", "1", "16", QStringLiteral("ب"), "    /  /  "},
                       M{"P7", "9", "17", QStringLiteral("الف"), "1403/03/05"}, M{"P8", "1", "18", QStringLiteral("ب"), "1403/04/01"}})
        addMotor({{"doc_no", m.motor}, {"motor_No", m.motor}, {"pro_code", m.pro}, {"Pelak", m.pelak}, {"Pelak_serial", m.serial},
                  {"Fix_Date", m.fixed}});
    setBoxes("Form19", {{"Text1", "1403/03/01"}, {"Text2", "1403/03/31"}});

    Report& list = open("ActiveReport61", 356, "1403/03/01", "1403/03/31");
    const PageModel& l = list.pageModel();
    // The city comes from the plate's series. Cities sort by name, so the second series seeded
    // leads the list.
    EXPECT_EQ(l.texts("Field20"), QStringList({QStringLiteral("اصفهان"), QStringLiteral("تهران")}));
    EXPECT_EQ(l.texts("Field21"), QStringList({"1403/03/01", "1403/03/01", "1403/03/02", "1403/03/05"}));
    EXPECT_EQ(l.texts("Field5"), QStringList({"P4", "P1", "P2", "P3", "P7"}));
    // Numbering restarts for each day within a city: P4 is 1, P1 and P2 are 1 and 2, and P3 and P7
    // each start their own day.
    EXPECT_EQ(l.texts("Field19"), QStringList({"1", "1", "2", "1", "1"}));
    EXPECT_EQ(l.pages[0].text("Field2"), "1");
    EXPECT_TRUE(pdfText(list).contains("P7"));

    Report& counts = open("ActiveReport64", 388, "1403/03/01", "1403/03/31");
    const PageModel& c = counts.pageModel();
    EXPECT_EQ(c.texts("Field2"), QStringList({"1", "9"})) << "no empty series, no date outside";
    // The unknown product 9 keeps its line and shows an empty name.
    EXPECT_EQ(c.texts("Field3"), QStringList({QStringLiteral("ونوس"), ""}));
    // P1 to P4 make 4 for product 1, and P7 makes 1 for product 9.
    EXPECT_EQ(c.texts("Field4"), QStringList({"4", "1"}));
    EXPECT_EQ(c.texts("Field28"), QStringList{"5"});
    EXPECT_TRUE(pdfText(counts).contains(QStringLiteral("جمع").normalized(QString::NormalizationForm_KC)));
    // Shown again, the report numbers its pages from 1 again.
    for (int run = 1; run <= 2; ++run)
        EXPECT_EQ(open("ActiveReport64", 388, "1403/03/01", "1403/03/31").pageModel().pages[0].text("Field8"), "1")
            << "run " << run;
}

TEST_F(Waybills, SentPerProductForTheBranchAskedWithTheDealerPartBelow)
{
    // The two dealers go to different branches, so answers 1 and 2 each pick out exactly one of
    // them.
    stores.sql().execute("update kandid set Branch='0101' where kandid_code='10'");
    stores.sql().execute("update kandid set Branch='0102' where kandid_code='20'");
    const QString prompt =
        QStringLiteral("براي انتخاب نمايندگان تهران عدد يک ،ورکان عدد دو و همه نمايندگان عدد صفر را وارد نمائيد");
    struct Case {
        QString answer;
        QString stored; // Branch_Choice afterwards
        // counts holds the product rows followed by the grand total; dealerRows holds the running
        // numbers of the dealer part.
        QStringList counts, dealerRows;
    };
    // The results fit a comparison as text: "3", "20" and "a" sort after "2" and fall back to "0",
    // while "10" sorts before it and is kept. For answer 0 the product rows are M2 alone, M1 with
    // M3, and M4 with M5: 1 + 2 + 2 = 5.
    const Case cases[] = {
        {"0", "0", {"1", "2", "2", "5"}, {"1", "2", "1"}},
        {"", "0", {"1", "2", "2", "5"}, {"1", "2", "1"}},
        {"1", "1", {"1", "2", "3"}, {"1", "2"}},
        {"2", "2", {"2", "2"}, {"1"}},
        {"3", "0", {"1", "2", "2", "5"}, {"1", "2", "1"}},
        {"20", "0", {"1", "2", "2", "5"}, {"1", "2", "1"}},
        {"a", "0", {"1", "2", "2", "5"}, {"1", "2", "1"}},
        {"10", "10", {""}, {}}, // below "2" yet no branch: nothing of its own
    };
    for (const Case& c : cases) {
        // Puts the answer into any failure message, since the cases share the same checks.
        SCOPED_TRACE(c.answer.toStdString());
        prompter.answerInput(c.answer);
        Report& r = open("ActiveReport53", 310, "1403/01/01", "1403/01/31");
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, prompt);
        EXPECT_EQ(prompter.boxes()[0].defaultText, "0");
        // Empties the record of boxes, so the next round again expects exactly one.
        prompter.clear();
        EXPECT_EQ(shell::Branch_Choice, c.stored);
        const PageModel& m = r.pageModel();
        // The product rows and the grand total, then the dealer part's rows, each dealer from 1.
        EXPECT_EQ(m.texts("Field5") + m.texts("Field6"), c.counts);
        const QStringList rows = m.texts("Field22");
        // Compares just the end of the list: with the two rows expected for answer 1, mid starts
        // two entries from the end.
        EXPECT_EQ(rows.mid(rows.size() - c.dealerRows.size()), c.dealerRows);
    }
    // The last case left Branch_Choice at "10"; a fresh 0 brings all dealers back for the sums and
    // the export below.
    prompter.answerInput("0");
    Report& r = open("ActiveReport53", 310, "1403/01/01", "1403/01/31");
    EXPECT_EQ(r.pageModel().texts("Field23"), QStringList({"3", "2"})) << "each dealer's sum";
    EXPECT_EQ(r.pageModel().texts("Field31"), QStringList({QStringLiteral("احمدي"), QStringLiteral("بهرامي")}));
    EXPECT_TRUE(pdfText(r).contains(QStringLiteral("احمدي").normalized(QString::NormalizationForm_KC)));
    press(r, "To Excell");
    // The branch answer goes out together with the dates and the waybill and dealer bounds of
    // Form19, so a change to the boxes in SetUp changes this string too.
    EXPECT_EQ(exported, QStringList{"sp_sum_sum_reror_kandid_Q @brnch='0',@Date1='1403/01/01',@Date2='1403/01/31',"
                                    "@bar1='0000',@bar2='9999',@kandid1='0000',@kandid2='9999'"});
}
