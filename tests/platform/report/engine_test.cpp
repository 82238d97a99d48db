#include "test_reports.h"

#include "platform/report/render.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace rt;

namespace {

class ReportEngine : public ::testing::Test {
protected:
    void TearDown() override { reports::unloadAll(); }
};

QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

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

TEST_F(ReportEngine, CanGrowFieldPushesTheNextRowDown)
{
    struct R : Report {
        R() : Report("R")
        {
            Detail().setHeight(300);
            Field& f = Detail().addField("Text", 0, 0, 1500, 300, "t");
            f.canGrow = true;
        }
    } r;
    const QString longText = QStringLiteral("این متن بلند باید در چند سطر شکسته شود تا جای آن بیشتر شود");
    r.setRows(table({"t"}, {{longText}, {"x"}}));
    const auto items = r.run().pages.front().find("Text");
    ASSERT_EQ(items.size(), 2);
    EXPECT_GT(items[0]->rect.height(), 600);
    EXPECT_DOUBLE_EQ(items[1]->rect.top(), items[0]->rect.bottom());
    EXPECT_DOUBLE_EQ(items[1]->rect.height(), 300);
}

// By default a field wraps and its row grows: the row's other boxes and the ruled lines
// reaching its bottom follow, the next row starts below it. A field fixed to one line, or to
// its designed height, keeps its box.
TEST_F(ReportEngine, FieldsWrapByDefaultAndTheirRuledRowGrowsWithThem)
{
    struct R : Report {
        R() : Report("R")
        {
            Detail().setHeight(450);
            Detail().addField("Name", 3000, 0, 1200, 425, "name").setBorder(BorderAll);
            Detail().addField("Code", 1500, 0, 1500, 425, "code");
            Detail().addField("Fixed", 0, 0, 700, 425, "name").setWordWrap(false);
            Detail().addLine("Bottom", 0, 425, 4200, 425);
            Detail().addLine("Rule", 3000, 0, 3000, 425);
            Detail().addLabel("Below", 0, 430, 500, 20, "-");
        }
    } r;
    const QString name = QStringLiteral("ولمار سه چرخ باري 200");
    r.setRows(table({"name", "code"}, {{name, "7"}, {"x", "8"}}));
    const Page& p = r.run().pages.front();
    const auto names = p.find("Name");
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0]->text, name); // the whole text, on more lines
    const double grown = names[0]->rect.height();
    EXPECT_GT(grown, 600);
    const double growth = grown - 425;
    EXPECT_DOUBLE_EQ(p.find("Code")[0]->rect.height(), grown) << "a box of the same row follows";
    EXPECT_DOUBLE_EQ(p.find("Fixed")[0]->rect.height(), grown);
    EXPECT_DOUBLE_EQ(p.find("Bottom")[0]->line.y1() - names[0]->rect.top(), 425 + growth);
    EXPECT_DOUBLE_EQ(p.find("Rule")[0]->rect.height(), 425 + growth);
    EXPECT_DOUBLE_EQ(p.find("Below")[0]->rect.top() - names[0]->rect.top(), 430 + growth);
    EXPECT_DOUBLE_EQ(names[1]->rect.top() - names[0]->rect.top(), 450 + growth) << "the next row starts below";
    EXPECT_DOUBLE_EQ(names[1]->rect.height(), 425);

    r.field("Name").canGrow = false;
    const Page& fixed = r.run().pages.front();
    EXPECT_DOUBLE_EQ(fixed.find("Name")[0]->rect.height(), 425);
    EXPECT_DOUBLE_EQ(fixed.find("Name")[1]->rect.top() - fixed.find("Name")[0]->rect.top(), 450);
}

// A field wraps at its blanks only. A dealer's total, a date, an engine number or a phone number
// wider than its box prints whole on one line in smaller type, so no digit lands on the next
// line; text of several words keeps its type and wraps between them.
TEST_F(ReportEngine, NumbersPrintWholeAndTextWrapsOnlyBetweenWords)
{
    struct R : Report {
        R() : Report("R")
        {
            Detail().setHeight(300);
            Detail().addField("Narrow", 0, 0, 1000, 300, "v").setFont(10).setBorder(BorderAll);
            Detail().addField("Wide", 3000, 0, 2500, 300, "v").setFont(10);
        }
    } r;
    const QStringList whole{"11,420,000,000", "1403/05/12", "021-44556677", "VLM1A2345678", "Pelak-12345-67"};
    const QStringList words{QStringLiteral("420,000 ريال"), QStringLiteral("ولمار سه چرخ باري 200")};
    QVector<QVector<QVariant>> rows;
    for (const QString& t : whole + words)
        rows.push_back({t});
    r.setRows(table({"v"}, rows));
    const PageModel& m = r.run();
    QVector<const PageItem*> narrow, wide;
    for (const Page& p : m.pages) {
        narrow += p.find("Narrow");
        wide += p.find("Wide");
    }
    ASSERT_EQ(narrow.size(), whole.size() + words.size());
    for (int i = 0; i < narrow.size(); ++i) {
        const PageItem& it = *narrow[i];
        const double inner = it.rect.width() - 2 * it.padding;
        const QString what = it.text;
        EXPECT_EQ(it.text, rows[i][0].toString());
        EXPECT_EQ(fitText(it.text, it.font, inner, it.rect.height(), true), it.text) << what.toStdString() << ": cut";
        if (i < whole.size()) {
            EXPECT_LT(it.font.pointSize, 10) << what.toStdString();
            EXPECT_GE(it.font.pointSize, 5) << what.toStdString();
            EXPECT_EQ(measureText(it.text, it.font, inner, true).lines, 1) << what.toStdString();
            EXPECT_DOUBLE_EQ(it.rect.height(), 300) << what.toStdString() << ": one line keeps the row";
        } else {
            // Every word fits alone: the text wraps, its row grows.
            EXPECT_EQ(it.font.pointSize, 10) << what.toStdString();
            EXPECT_GE(measureText(it.text, it.font, inner, true).lines, 2) << what.toStdString();
            EXPECT_GT(it.rect.height(), 300 * 1.5) << what.toStdString() << ": the row grows";
        }
    }
    // The same values in a box wide enough keep their type.
    for (const PageItem* it : wide)
        EXPECT_EQ(it->font.pointSize, 10) << it->text.toStdString();
}

// A plate is one unit, as a number is: marked so, or bound to a column the report keeps whole,
// it prints on one line, all of it and in its order, in smaller type where its box is narrow;
// the same text unmarked wraps between its words. A box wide enough keeps the type.
TEST_F(ReportEngine, APlatePrintsWholeOnOneLineLikeANumber)
{
    struct R : Report {
        R() : Report("R")
        {
            setUnbrokenColumns({"Trans_No"});
            Detail().setHeight(300);
            Detail().addField("Bound", 0, 0, 1000, 300, "trans_no").setFont(10);
            Detail().addField("Marked", 1500, 0, 1000, 300, "note").setFont(10).setUnbroken(true);
            Detail().addField("Words", 3000, 0, 1000, 300, "note").setFont(10);
            Detail().addField("Wide", 4500, 0, 4000, 300, "trans_no").setFont(10);
        }
    } r;
    const QString plate = QStringLiteral("84 ع 999 ايران 99");
    r.setRows(table({"trans_no", "note"}, {{plate, plate}}));
    const Page& p = r.run().pages.front();
    for (const char* name : {"Bound", "Marked"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(p.find(name).size(), 1);
        const PageItem& it = *p.find(name).front();
        const double inner = it.rect.width() - 2 * it.padding;
        EXPECT_EQ(it.text, plate);
        EXPECT_FALSE(it.wordWrap);
        EXPECT_LT(it.font.pointSize, 10);
        EXPECT_EQ(measureText(it.text, it.font, inner, it.wordWrap).lines, 1);
        EXPECT_LE(textWidth(it.text, it.font), inner + 1);
        EXPECT_EQ(fitText(it.text, it.font, inner, it.rect.height(), it.wordWrap), it.text) << "cut";
    }
    const PageItem& words = *p.find("Words").front();
    EXPECT_EQ(words.font.pointSize, 10);
    EXPECT_GE(measureText(words.text, words.font, words.rect.width() - 2 * words.padding, true).lines, 2);
    EXPECT_EQ(p.find("Wide").front()->font.pointSize, 10);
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

// What a box prints of its text: all of it when it fits, else what fits ending in a sign.
TEST(ReportText, ABoxCutsTextOnlyWithAnEllipsis)
{
    const FontSpec font;
    const QString name = QStringLiteral("ولمار سه چرخ باري 200");
    struct Case {
        const char* what;
        double width, height;
        bool wrap;
        bool whole;
    };
    const Case cases[] = {
        {"fits one line", 9000, 300, true, true},
        {"wraps into a tall box", 1200, 2000, true, true},
        {"one line, too narrow", 1200, 300, false, false},
        {"wraps but the box is too low", 1200, 300, true, false},
    };
    for (const Case& c : cases) {
        const QString shown = fitText(name, font, c.width, c.height, c.wrap);
        if (c.whole) {
            EXPECT_EQ(shown, name) << c.what;
        } else {
            EXPECT_NE(shown, name) << c.what;
            // An ellipsis, or three dots where the font has no ellipsis.
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)) || shown.endsWith(QLatin1String("...")))
                << c.what << ": " << shown.toStdString();
            EXPECT_EQ(measureText(shown, font, c.width, c.wrap).lines, 1) << c.what;
        }
    }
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

// Output formats as the layouts give them: money with and without parentheses, and a birth date
// typed as digits printed through "##/##/##"; text that is no number prints as it is.
TEST_F(ReportEngine, BoundValuesPrintThroughTheirOutputFormat)
{
    struct Case { QVariant value; QString format, printed; };
    const Case cases[] = {
        {1234567, "#,##0", "1,234,567"},
        {-1500, "#,##0", "-1,500"},
        {-1500, "#,##0;(#,##0)", "(1,500)"},
        {2500.0, "#,##0;(#,##0)", "2,500"},
        {"1500", "#,##0", "1,500"},
        {600512, "##/##/##", "60/05/12"},
        {"600512", "##/##/##", "60/05/12"},
        {"60512", "##/##/##", "6/05/12"},
        {"1360512", "##/##/##", "136/05/12"},
        {"1360/05/12", "##/##/##", "1360/05/12"},
        {"0101", "", "0101"},
        {QVariant(), "##/##/##", ""},
    };
    for (const Case& c : cases) {
        struct R : Report {
            explicit R(const QString& format) : Report("R")
            {
                Detail().setHeight(300);
                Detail().addField("Field5", 0, 0, 2000, 300, "v").setFormat(format);
            }
        } r(c.format);
        r.setRows(table({"v"}, {{c.value}}));
        EXPECT_EQ(r.run().texts("Field5"), QStringList({c.printed})) << c.value.toString().toStdString() << " "
                                                                    << c.format.toStdString();
    }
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
