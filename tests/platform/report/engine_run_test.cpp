// How a report runs: its counters and sums, its events in order, its groups and subreports, rows it fetches itself.
#include "engine_fixture.h"

#include "platform/report/render.h"

#include <QCoreApplication>

using namespace rt;

namespace {

std::shared_ptr<TableRowSource> listRows(int n)
{
    QVector<QVector<QVariant>> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QStringLiteral("محصول %1").arg(i), 1000 * i});
    return table({"name", "amount"}, rows);
}

} // namespace

TEST_F(ReportEngine, ListCountsRowsAcrossPagesAndPagesFromOne)
{
    auto& r = reports::get<ListReport>();
    r.setRows(listRows(100));
    const PageModel& m = r.run();

    ASSERT_EQ(m.pageCount(), 3);
    EXPECT_EQ(m.texts("Field1"), numbers(1, 100)); // never restarts on a new page
    EXPECT_EQ(m.texts("Field8"), numbers(1, 3));
    EXPECT_EQ(m.texts("PageNo"), numbers(1, 3));
    EXPECT_EQ(m.texts("PageCount"), QStringList({"3", "3", "3"}));
    EXPECT_EQ(m.pages[0].text("Field3"), "1,000");

    // Page totals cover exactly the rows printed on that page.
    double all = 0;
    for (const Page& p : m.pages) {
        double sum = 0;
        for (const QString& t : p.texts("Field3"))
            sum += QString(t).remove(',').toDouble();
        EXPECT_EQ(p.text("PageSum"), vb::CStr(sum));
        all += sum;
    }
    EXPECT_EQ(all, 1000.0 * 100 * 101 / 2);

    // Rows never cross the page footer: the last row ends above it on every page.
    for (const Page& p : m.pages) {
        const double footerTop = p.find("PageNo").front()->rect.top();
        for (const PageItem* it : p.find("Field1"))
            EXPECT_LE(it->rect.bottom(), footerTop + 0.5);
    }

    // A second showing starts its counters again.
    r.setRows(listRows(5));
    const PageModel& again = r.run();
    EXPECT_EQ(again.texts("Field1"), numbers(1, 5));
    EXPECT_EQ(again.texts("Field8"), QStringList({"1"}));
}

TEST_F(ReportEngine, GroupedReportRaisesEventsInOrderWithRowsOfTheirGroup)
{
    auto& r = reports::get<GroupedReport>();
    r.setRows(groupedRows(1));
    r.run();
    const QStringList expected{
        "ReportStart", "DataInitialize", "ReportHeader", "PageHeader",
        "GH1:0101", "GH2:1", "Detail", "Detail", "Detail", "GF2:3:3800000",
        "GH2:4", "Detail", "Detail", "GF2:5:2000000", "GF1:5,800,000",
        // A new dealer starts a page: the old page's footer, the new header, then the group.
        "PageFooter", "PageHeader", "GH1:0102", "GH2:6", "Detail", "GF2:6:100000", "GF1:100,000",
        "ReportFooter", "PageFooter", "ReportEnd"};
    EXPECT_EQ(r.log, expected);
}

TEST_F(ReportEngine, GroupedReportSumsCountsAndNewPagePerDealer)
{
    auto& r = reports::get<GroupedReport>();
    r.setRows(groupedRows(60)); // the second dealer fills more than one page
    const PageModel& m = r.run();

    ASSERT_GE(m.pageCount(), 3);
    EXPECT_EQ(m.pages[0].texts("GH1Code"), QStringList({"0101"}));
    EXPECT_EQ(m.pages[1].texts("GH1Code"), QStringList({"0102"}));
    EXPECT_TRUE(m.pages[2].texts("GH1Code").isEmpty());

    // Engine sums per order, per dealer and overall; handler counts restart per order.
    EXPECT_EQ(m.texts("Field16"), QStringList({"3,800,000", "2,000,000", "6,000,000"}));
    EXPECT_EQ(m.texts("Field17"), QStringList({"5,800,000", "6,000,000"}));
    EXPECT_EQ(m.texts("Field21"), QStringList({"3", "2", "60"}));
    EXPECT_EQ(m.texts("Field18"), QStringList({"11,800,000"}));
    EXPECT_EQ(m.texts("Field22"), QStringList({"65"}));
    EXPECT_EQ(m.pages[0].texts("Field1"), numbers(1, 3) + numbers(1, 2));
    EXPECT_EQ(m.pages[0].texts("RunSum"), QStringList({"1,250,000", "2,500,000", "3,800,000", "990,000", "2,000,000"}));
    // The rows of the second order continue numbering past the page break.
    EXPECT_EQ(m.texts("Field1").mid(5), numbers(1, 60));

    // A page footer carries the dealer of its own page, also when the next dealer forced the break.
    EXPECT_EQ(m.pages[0].text("PFDealer"), "0101");
    EXPECT_EQ(m.pages[0].text("PFNote"), QStringLiteral("تحویل به فروشگاه تهران"));
    EXPECT_EQ(m.pages[1].text("PFDealer"), "0102");
    EXPECT_EQ(m.pages[1].text("PFNote"), QStringLiteral("تحویل به نمایندگی ورکان"));

    // Pages a dealer's group fills, counted by the engine.
    EXPECT_EQ(m.pages[0].text("CardPages"), "1");
    EXPECT_EQ(m.pages[1].text("CardPages"), QString::number(m.pageCount() - 1));
    // Every page has its header and the page counter runs on.
    EXPECT_EQ(m.texts("Field8"), numbers(1, m.pageCount()));
}

TEST_F(ReportEngine, BoundFieldsAreFilledBeforeTheEventAndHandlersMayChangeThem)
{
    struct R : Report {
        R() : Report("R")
        {
            Detail().setHeight(300);
            Detail().addField("Name", 0, 0, 3000, 300, "name");
            Detail().addLabel("Note", 3000, 0, 3000, 300, "x");
            Detail().addField("Hidden", 6000, 0, 1000, 300, "name");
            Detail().addCheckBox("Done", 7000, 0, 1000, 300, "done");
        }
        void Detail_Format() override
        {
            label("Note").caption = field("Name").text() + "!";
            field("Hidden").visible = field("Name").text() != "b";
            if (field("Name").text() == "c")
                Detail().height = 900;
        }
    };
    R r;
    r.setRows(table({"name", "done"}, {{"a", 1}, {"b", QVariant()}, {"c", true}, {"d", 0}}));
    const Page& p = r.run().pages.front();
    EXPECT_EQ(p.texts("Note"), QStringList({"a!", "b!", "c!", "d!"}));
    EXPECT_EQ(p.texts("Hidden"), QStringList({"a", "c", "d"}));
    QVector<bool> ticks;
    for (const PageItem* it : p.find("Done"))
        ticks << it->checked;
    EXPECT_EQ(ticks, QVector<bool>({true, false, true, false}));
    // A height set in the event holds from that row on.
    const auto names = p.find("Name");
    EXPECT_DOUBLE_EQ(names[3]->rect.top() - names[2]->rect.top(), 900);
    EXPECT_DOUBLE_EQ(names[1]->rect.top() - names[0]->rect.top(), 300);
}

// The status-card pattern: each dealer's group header embeds the dealer's orders, a child
// report run once per header that reads the parent's field.
namespace {
struct Orders;
struct Card : Report {
    Card() : Report("Card")
    {
        Section& g = addGroup("GroupHeader1", "GroupFooter1", "kandid_code");
        g.setHeight(1000).setNewPage(NewPage::Before);
        g.addField("Field3", 6000, 0, 2000, 400, "kandid_code");
        g.addSubReport("SubReport1", 500, 600, 6000, 300);
        g.addLabel("After", 0, 700, 400, 200, "z");
    }
    void ActiveReport_ReportStart() override;
};
struct Orders : Report {
    int starts = 0;
    Orders() : Report("Orders")
    {
        PageHeader().setHeight(400);
        PageHeader().addLabel("ChildTitle", 0, 0, 3000, 400, "title");
        Detail().setHeight(300);
        Detail().addField("OrderNo", 0, 0, 2000, 300, "order_no");
    }
    void ActiveReport_Initialize() override {} // shown only inside the card: no tool
    void ActiveReport_ReportStart() override
    {
        ++starts;
        const QString dealer = reports::get<Card>().field("Field3").text();
        auto rows = std::make_shared<TableRowSource>(QStringList{"kandid_code", "order_no"});
        const QVector<QVector<QVariant>> all{{"0101", "95"}, {"0101", "100"}, {"0102", "7"}};
        for (const auto& row : all)
            if (row[0].toString() == dealer)
                rows->addRow(row);
        setRows(rows);
    }
};
void Card::ActiveReport_ReportStart() { subReport("SubReport1").setReport(&reports::get<Orders>()); }
} // namespace

TEST_F(ReportEngine, SubreportRunsPerGroupHeaderAndReadsTheParentField)
{
    auto& card = reports::get<Card>();
    card.setRows(table({"kandid_code"}, {{"0101"}, {"0102"}, {"0103"}}));
    const PageModel& m = card.run();

    ASSERT_EQ(m.pageCount(), 3);
    EXPECT_EQ(reports::get<Orders>().starts, 3);
    EXPECT_EQ(m.pages[0].texts("OrderNo"), QStringList({"95", "100"}));
    EXPECT_EQ(m.pages[1].texts("OrderNo"), QStringList({"7"}));
    EXPECT_TRUE(m.pages[2].texts("OrderNo").isEmpty()); // a dealer without orders: an empty list
    EXPECT_TRUE(m.texts("ChildTitle").isEmpty());        // the child's page header stays out
    EXPECT_TRUE(reports::get<Orders>().toolbar().find("To Excell") == nullptr);

    const auto orders = m.pages[0].find("OrderNo");
    const double top = m.pages[0].find("Field3").front()->rect.top();
    const double left = card.pageSettings().leftMargin;
    EXPECT_EQ(orders[0]->rect.topLeft(), QPointF(left + 500, top + 600));
    EXPECT_EQ(orders[1]->rect.top(), top + 900);
}

TEST_F(ReportEngine, UnboundReportPrintsItsPageOnceAndFetchDataDrivesRows)
{
    struct Letter : Report {
        Letter() : Report("Letter")
        {
            PageHeader().setHeight(5000);
            PageHeader().addLabel("Label21", 0, 1000, 4000, 400);
        }
        void ActiveReport_ReportStart() override { label("Label21").caption = QStringLiteral("جناب آقای"); }
    } letter;
    const PageModel& lm = letter.run();
    ASSERT_EQ(lm.pageCount(), 1);
    EXPECT_EQ(lm.texts("Label21"), QStringList({QStringLiteral("جناب آقای")}));

    struct Fed : Report {
        int n = 0;
        Fed() : Report("Fed")
        {
            Detail().setHeight(300);
            Detail().addField("F", 0, 0, 1000, 300);
        }
        void ActiveReport_FetchData(bool& eof) override
        {
            eof = n == 3;
            if (!eof)
                field("F").setText(QString::number(++n));
        }
    } fed;
    EXPECT_EQ(fed.run().texts("F"), QStringList({"1", "2", "3"}));
}

TEST_F(ReportEngine, GroupKeySetAtStartKeylessAndZeroHeightHeaders)
{
    struct R : Report {
        QStringList seen;
        R() : Report("R")
        {
            addGroup("GroupHeader1", "GroupFooter1").setHeight(300).addLabel("Once", 0, 0, 2000, 300, "once");
            addGroup("GroupHeader2", "GroupFooter2", "a").setHeight(0).addField("Key", 0, 0, 1000, 300, "b");
            Detail().setHeight(300);
            Detail().addField("V", 0, 0, 1000, 300, "v");
        }
        void ActiveReport_ReportStart() override { section("GroupHeader2").groupKey = "b"; }
        void GroupHeader2_Format() override { seen << field("Key").text(); }
    } r;
    r.setRows(table({"a", "b", "v"}, {{1, "x", 1}, {1, "y", 2}, {2, "y", 3}}));
    const Page& p = r.run().pages.front();
    EXPECT_EQ(p.texts("Once"), QStringList({"once"}));
    EXPECT_EQ(r.seen, QStringList({"x", "y"})); // grouped on "b", the key given at the start
    const auto v = p.find("V");
    ASSERT_EQ(v.size(), 3);
    EXPECT_DOUBLE_EQ(v[0]->rect.top(), p.find("Once").front()->rect.bottom()); // a header of height 0 takes no room
    EXPECT_DOUBLE_EQ(v[2]->rect.top() - v[1]->rect.top(), 300);
}

// A report whose start unloads it (the buyer-less list on an unknown sort answer) finishes its
// run, opens no viewer and is ended afterwards: the next use makes a new instance.
TEST_F(ReportEngine, AReportUnloadingItselfWhileItRunsEndsAfterTheRun)
{
    static int made = 0;
    static bool refuse = true;
    struct SelfClosing : Report {
        SelfClosing() : Report("SelfClosing")
        {
            ++made;
            PageHeader().setHeight(400);
            PageHeader().addField("Field16", 0, 0, 2000, 400);
            Detail().setHeight(300);
            Detail().addField("V", 0, 0, 1000, 300, "v");
        }
        void ActiveReport_ReportStart() override
        {
            field("Field16").setText("81/01/01");
            if (refuse)
                reports::unload(this);
            else
                setRows(table({"v"}, {{"1"}, {"2"}}));
        }
    };
    made = 0;
    refuse = true;
    SelfClosing* first = &reports::get<SelfClosing>();
    first->Show();
    EXPECT_EQ(first->viewer(), nullptr);
    EXPECT_EQ(first->pageModel().texts("Field16"), QStringList({"81/01/01"}));
    EXPECT_EQ(&reports::get<SelfClosing>(), first); // still there until the run has unwound
    QCoreApplication::processEvents();

    refuse = false;
    SelfClosing& second = reports::get<SelfClosing>();
    EXPECT_EQ(made, 2);
    second.Show();
    ASSERT_NE(second.viewer(), nullptr);
    EXPECT_EQ(second.pageModel().texts("V"), QStringList({"1", "2"}));
    reports::unloadAll();
    QCoreApplication::processEvents();
}
