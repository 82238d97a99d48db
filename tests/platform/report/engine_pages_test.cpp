// Where a report's bands and controls land on its pages: paper, margins, page breaks and what keeps together.
#include "engine_fixture.h"

#include "platform/report/render.h"

using namespace rt;

TEST_F(ReportEngine, PaperSizesOrientationAndMarginsSetAtStart)
{
    struct Case { int code, orientation; double w, h; QSizeF paper; };
    const Case cases[] = {
        {PaperA4, 1, 0, 0, {11906, 16838}},
        {PaperA4, 2, 0, 0, {16838, 11906}},
        {PaperA5, 1, 0, 0, {8391, 11906}},
        {PaperLetter, 1, 0, 0, {12240, 15840}},
        {PaperCustom, 1, 8100, 12000, {8100, 12000}},
        {PaperCustom, 1, 0, 0, {11906, 16838}}, // a driver's size that was never given
    };
    for (const Case& c : cases) {
        struct R : Report {
            Case c;
            explicit R(Case cc) : Report("R"), c(cc)
            {
                Detail().setHeight(300);
                Detail().addLabel("Mark", 100, 50, 500, 200, "m");
            }
            void ActiveReport_ReportStart() override
            {
                auto& ps = pageSettings();
                ps.orientation = c.orientation;
                ps.paperSize = c.code;
                ps.paperWidth = c.w;
                ps.paperHeight = c.h;
                ps.leftMargin = 720;
                ps.topMargin = 1000;
            }
            void ActiveReport_FetchData(bool& eof) override { eof = fetched++ > 0; }
            int fetched = 0;
        } r(c);
        const Page& p = r.run().pages.front();
        EXPECT_EQ(p.size, c.paper) << c.code << " " << c.orientation;
        ASSERT_EQ(p.find("Mark").size(), 1);
        EXPECT_EQ(p.find("Mark").front()->rect, QRectF(820, 1050, 500, 200));
    }
}

// An invoice on pre-printed paper: every value lands at its twips, margins added; a block that
// no longer fits under the lines moves whole to the next page.
TEST_F(ReportEngine, PrePrintedLayoutLandsAtItsTwips)
{
    struct Invoice : Report {
        Invoice() : Report("Invoice")
        {
            Section& g = addGroup("GroupHeader1", "GroupFooter1", "doc_no");
            g.setHeight(4650);
            g.addField("Field17", 283, 142, 1418, 283);
            g.addField("Field1", 1843, 2551, 3826, 284, "buy_name");
            Detail().setHeight(420);
            Detail().addField("Field5", 6803, 0, 567, 425);
            Detail().addField("Field9", 1701, 0, 1134, 425, "price");
            GroupFooter(1).setHeight(5970);
            GroupFooter(1).addField("Field11", 425, 3402, 1276, 283, "price").setSummary(SummaryType::SubTotal);
            PageFooter().setHeight(360);
        }
        void ActiveReport_ReportStart() override
        {
            auto& ps = pageSettings();
            ps.orientation = 1;
            ps.paperHeight = 12000;
            ps.paperWidth = 8100;
            ps.leftMargin = 400;
            ps.rightMargin = 100;
            ps.topMargin = 400;
            ps.bottomMargin = 0;
            field("Field5").setText("0");
        }
        void Detail_Format() override { bump(field("Field5")); }
        void GroupFooter1_Format() override { field("Field5").setText("0"); }
    };
    Invoice r;
    r.field("Field17").setText("1403/07/16"); // set by the caller before the run
    r.setRows(table({"doc_no", "buy_name", "price"},
                    {{"1", QStringLiteral("علی رضایی"), 500}, {"2", QStringLiteral("مریم"), 125}, {"2", QStringLiteral("مریم"), 175}}));
    const PageModel& m = r.run();

    ASSERT_EQ(m.pageCount(), 3);
    const Page& p1 = m.pages[0];
    EXPECT_EQ(p1.size, QSizeF(8100, 12000));
    EXPECT_EQ(p1.find("Field17").front()->rect, QRectF(400 + 283, 400 + 142, 1418, 283));
    EXPECT_EQ(p1.find("Field1").front()->rect, QRectF(400 + 1843, 400 + 2551, 3826, 284));
    EXPECT_EQ(p1.find("Field5").front()->rect, QRectF(400 + 6803, 400 + 4650, 567, 425));
    EXPECT_EQ(p1.find("Field11").front()->rect.topLeft(), QPointF(400 + 425, 400 + 4650 + 420 + 3402));
    EXPECT_EQ(p1.text("Field11"), "500");
    EXPECT_TRUE(p1.find("Field1").front()->align & Qt::AlignRight);

    // Second invoice: its first line under its buyer block; its totals do not fit there, so its
    // last line goes with them to the page after.
    EXPECT_EQ(m.pages[1].texts("Field5"), QStringList({"1"}));
    EXPECT_TRUE(m.pages[1].find("Field11").isEmpty());
    EXPECT_EQ(m.pages[2].texts("Field5"), QStringList({"2"}));
    EXPECT_EQ(m.pages[2].find("Field5").front()->rect.top(), 400);
    EXPECT_EQ(m.pages[2].text("Field11"), "300");
    EXPECT_EQ(m.pages[2].find("Field11").front()->rect.top(), 400 + 420 + 3402);
}

// A band taller than a page runs on across pages; a row that would be cut moves whole to the
// next page, and a rule taller than the page is drawn in pieces.
TEST_F(ReportEngine, SectionTallerThanAPageRunsOnAcrossPages)
{
    struct Tall : Report {
        Tall() : Report("Tall")
        {
            pageSettings().paperSize = PaperA5; // 11906 high
            pageSettings().topMargin = 400;
            pageSettings().bottomMargin = 400; // body 11106
            ReportHeader().setHeight(16000);
            ReportHeader().addLabel("L0", 0, 0, 2000, 300, "a");
            ReportHeader().addLabel("L1", 0, 5000, 2000, 300, "b");
            ReportHeader().addLabel("L2", 0, 10950, 2000, 300, "c"); // would be cut by the page end
            ReportHeader().addLabel("L3", 0, 13000, 2000, 300, "d");
            ReportHeader().addLine("Frame", 7000, 0, 7000, 16000);
        }
    } r;
    const PageModel& m = r.run();
    ASSERT_EQ(m.pageCount(), 2);
    auto top = [&](int page, const char* name) { return m.pages[page].find(name).front()->rect.top(); };
    EXPECT_EQ(top(0, "L0"), 400);
    EXPECT_EQ(top(0, "L1"), 5400);
    EXPECT_TRUE(m.pages[0].find("L2").isEmpty());
    EXPECT_EQ(top(1, "L2"), 400);
    EXPECT_EQ(top(1, "L3"), 400 + 13000 - 10950);
    ASSERT_EQ(m.pages[0].find("Frame").size(), 1);
    ASSERT_EQ(m.pages[1].find("Frame").size(), 1);
    EXPECT_EQ(m.pages[0].find("Frame").front()->line.y2(), 11506);
    EXPECT_EQ(m.pages[1].find("Frame").front()->line.y1(), 400);
}

// A group header never stands alone at a page's foot: when its first row does not fit under it,
// both start the next page; inside a subreport as on the page itself.
TEST_F(ReportEngine, AGroupHeaderKeepsWithItsFirstRow)
{
    struct Dealers : Report {
        Dealers() : Report("Dealers")
        {
            addGroup("GroupHeader1", "GroupFooter1", "dealer").setHeight(400).addField("Dealer", 0, 0, 3000, 400, "dealer");
            Detail().setHeight(400);
            Detail().addField("Row", 0, 0, 3000, 400, "n");
        }
        void ActiveReport_Initialize() override {}
    } dealers;
    struct Card : Report {
        explicit Card(Report& child) : Report("Card")
        {
            ReportHeader().setHeight(400);
            ReportHeader().addSubReport("SubReport1", 0, 0, 9000, 400).setReport(&child);
        }
    } card(dealers);
    // A4 less the margins holds 40 bands of 400: the first dealer's header and 38 rows leave room
    // for the second dealer's header only.
    QVector<QVector<QVariant>> rows;
    for (int i = 1; i <= 38; ++i)
        rows.push_back({"0101", i});
    for (int i = 39; i <= 42; ++i)
        rows.push_back({"0102", i});
    dealers.setRows(table({"dealer", "n"}, rows));

    for (Report* r : {static_cast<Report*>(&dealers), static_cast<Report*>(&card)}) {
        const PageModel& m = r->run();
        const std::string which = r->name().toStdString();
        ASSERT_EQ(m.pageCount(), 2) << which;
        EXPECT_EQ(m.texts("Dealer"), QStringList({"0101", "0102"})) << which;
        EXPECT_EQ(m.texts("Row"), numbers(1, 42)) << which;
        EXPECT_EQ(m.pages[1].texts("Dealer"), QStringList({"0102"})) << which << ": moved to the next page";
        const auto heads = m.pages[1].find("Dealer");
        const auto first = m.pages[1].find("Row");
        ASSERT_FALSE(heads.isEmpty() || first.isEmpty()) << which;
        EXPECT_EQ(first.front()->text, "39") << which;
        EXPECT_DOUBLE_EQ(first.front()->rect.top(), heads.front()->rect.bottom()) << which << ": right under it";
        EXPECT_EQ(m.pages[0].texts("Row").last(), "38") << which;
    }
}

// A group footer never starts a page alone: when it does not fit under its group's last row,
// that row (with the headers placed with it) goes to the next page with it, and the pages' own
// row sums follow the row.
TEST_F(ReportEngine, AGroupFooterKeepsWithItsLastRow)
{
    struct Dealers : Report {
        Dealers() : Report("Dealers")
        {
            Section& head = addGroup("GroupHeader1", "GroupFooter1", "dealer");
            head.setHeight(400).addField("Dealer", 0, 0, 3000, 400, "dealer");
            Detail().setHeight(400);
            Detail().addField("Row", 0, 0, 3000, 400, "n");
            GroupFooter(1).setHeight(400);
            GroupFooter(1).addField("Total", 0, 0, 3000, 400, "n").setSummary(SummaryType::SubTotal, SummaryFunc::Count);
            PageFooter().setHeight(400);
            PageFooter().addField("PageRows", 0, 0, 3000, 400, "n").setSummary(SummaryType::PageTotal, SummaryFunc::Count);
        }
        void ActiveReport_Initialize() override {}
    } r;
    // A4 less the margins and the page footer holds 39 bands of 400.
    const struct {
        const char* what;
        QVector<int> dealers;       // rows per dealer
        QList<QStringList> rows;    // the rows of each page
        QList<QStringList> totals;  // the footers of each page
        QList<QStringList> heads;   // the headers of each page
        QStringList pageRows;
    } cases[] = {
        {"the footer fills the page", {37}, {numbers(1, 37)}, {{"37"}}, {{"010"}}, {"37"}},
        {"the last row goes with its footer", {38}, {numbers(1, 37), {"38"}}, {{}, {"38"}}, {{"010"}, {}}, {"37", "1"}},
        {"a group of one row goes whole, its header too", {35, 1}, {numbers(1, 35), {"36"}}, {{"35"}, {"1"}},
         {{"010"}, {"011"}}, {"35", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QVector<QVector<QVariant>> rows;
        int n = 0;
        for (int d = 0; d < c.dealers.size(); ++d)
            for (int i = 0; i < c.dealers[d]; ++i)
                rows.push_back({QStringLiteral("01%1").arg(d), ++n});
        r.setRows(table({"dealer", "n"}, rows));
        const PageModel& m = r.run();
        ASSERT_EQ(m.pageCount(), c.rows.size());
        for (int p = 0; p < m.pageCount(); ++p) {
            const Page& page = m.pages[p];
            EXPECT_EQ(page.texts("Row"), c.rows[p]) << "page " << p + 1;
            EXPECT_EQ(page.texts("Total"), c.totals[p]) << "page " << p + 1;
            EXPECT_EQ(page.texts("Dealer"), c.heads[p]) << "page " << p + 1;
            EXPECT_EQ(page.text("PageRows"), c.pageRows[p]) << "page " << p + 1;
            // Every band lies on the body, one under the other, none on another.
            double top = 0;
            for (const PageItem& it : page.items) {
                if (it.section == u"PageFooter")
                    continue;
                EXPECT_GE(it.rect.top(), top) << it.name.toStdString() << " on page " << p + 1;
                top = it.rect.bottom();
            }
            EXPECT_LE(top, page.size.height() - 400 - 400) << "page " << p + 1;
            // A footer stands right under a row of its page.
            const auto feet = page.find("Total");
            const auto lines = page.find("Row");
            if (!feet.isEmpty()) {
                ASSERT_FALSE(lines.isEmpty()) << "page " << p + 1;
                EXPECT_DOUBLE_EQ(feet.front()->rect.top(), lines.back()->rect.bottom()) << "page " << p + 1;
            }
        }
    }
}

TEST_F(ReportEngine, ControlsBecomePageItemsOfTheirKind)
{
    struct R : Report {
        R() : Report("R")
        {
            QImage logo(40, 20, QImage::Format_RGB32);
            logo.fill(Qt::red);
            ReportHeader().setHeight(3000);
            ReportHeader().addShape("Box", 0, 0, 9000, 3000);
            ReportHeader().addLine("Rule", 0, 1000, 9000, 1000);
            ReportHeader().addPicture("Logo", 7000, 100, 2000, 2000, logo);
            Chart& c = ReportHeader().addChart("Chart1", 100, 1100, 4000, 1800);
            c.setRowCount(2);
            c.setRow(1);
            c.setRowLabel("1403/01");
            c.setData("5");
            c.setRow(2);
            c.setRowLabel("1403/02");
            c.setData("");
        }
    } r;
    const Page& p = r.run().pages.front();
    ASSERT_EQ(p.find("Box").size(), 1);
    EXPECT_EQ(p.find("Box").front()->kind, PageItem::Kind::Rect);
    EXPECT_EQ(p.find("Rule").front()->kind, PageItem::Kind::Line);
    const PageItem* logo = p.find("Logo").front();
    EXPECT_EQ(logo->kind, PageItem::Kind::Picture);
    EXPECT_EQ(logo->rect, QRectF(r.pageSettings().leftMargin + 7000, 400 + 600, 2000, 1000)); // zoomed, centred
    const PageItem* chart = p.find("Chart1").front();
    ASSERT_EQ(chart->kind, PageItem::Kind::Picture);
    EXPECT_FALSE(chart->image.isNull());
    EXPECT_EQ(r.chart("Chart1").data(2), 0);
    EXPECT_THROW(r.field("Nope"), platform::Failure);
    EXPECT_THROW(r.field("Rule"), platform::Failure);
}
