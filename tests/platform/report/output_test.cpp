// What leaves the page model: PDF text and fonts, the viewer and its tools.
#include "platform/report/render.h"
#include "platform/report/viewer.h"
#include "test_reports.h"

#include "platform/toolkit/forms.h"
#include "platform/toolkit/mdi_host.h"
#include "support/waits.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rt;

namespace {

// The tools' bytes are decoded as UTF-8, which the comparisons of Persian titles read back through
// pdfinfo depend on.
QString run(const QString& program, const QStringList& args)
{
    return QString::fromUtf8(velmar_test::outputOf(program, args));
}

// pdftotext gives Arabic presentation forms; compare in NFKC.
QString pdfText(const QString& path)
{
    return velmar_test::pdfText(path);
}

class ReportOutput : public ::testing::Test {
protected:
    void TearDown() override
    {
        // An empty hook takes the place of one a test installed: such a lambda captures the test's
        // own list by reference, and that list is gone once the test body ends.
        setExportHook({});
        // reports::get hands out the same instance until it is unloaded, so rows, titles and click
        // lists would otherwise carry over into the next test.
        reports::unloadAll();
        QApplication::processEvents();
    }
    QTemporaryDir dir;
};

struct Sentence : Report {
    explicit Sentence(QString text) : Report("Sentence")
    {
        Detail().setHeight(600);
        Detail().addLabel("S", 0, 0, 9000, 600, text).setFont(12);
        // The single row makes the detail section, and so the label, print once; no box is bound
        // to column x.
        rows = table({"x"}, {{1}});
        setRows(rows);
    }
    std::shared_ptr<TableRowSource> rows;
};

} // namespace

TEST_F(ReportOutput, PdfCarriesShapedPersianWithLatinRunsIntactInANotoFont)
{
    // Latin letters and two groups of digits stand between Persian words, so the line changes
    // direction several times.
    Sentence r(QStringLiteral("موتور شماره ABC 12345 با پلاک 45 ایران 678 ثبت شد"));
    const QString pdf = dir.filePath("s.pdf");
    ASSERT_TRUE(writePdf(r.run(), pdf, "Sentence"));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("ABC 12345")) << text.toStdString();
    // Each word is looked up alone, so the test does not depend on the order in which the
    // extracted text gives the words of a right-to-left line.
    for (const QString& word : {QStringLiteral("موتور"), QStringLiteral("شماره"), QStringLiteral("ایران")})
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
    // The Persian font is embedded: no letter fell back to a box.
    EXPECT_TRUE(run("pdffonts", {pdf}).contains("NotoNaskhArabic"));
}

TEST_F(ReportOutput, GroupedReportToPdfHasItsPagesTotalsAndHeadings)
{
    auto& r = reports::get<GroupedReport>();
    r.setRows(groupedRows(3));
    const PageModel& m = r.run();
    const QString pdf = dir.filePath("grouped.pdf");
    ASSERT_TRUE(writePdf(m, pdf, r.name()));
    // pdfinfo prints one "Label: value" per line. Cutting at "Pages:" leaves the number and all
    // later lines, trimming drops the blanks before it, and the first line is then the number
    // alone: "Pages:   4" followed by other lines gives 4.
    EXPECT_EQ(run("pdfinfo", {pdf}).section("Pages:", 1).trimmed().section('\n', 0, 0).toInt(), m.pageCount());
    const QString text = pdfText(pdf);
    for (const char* s : {"5,800,000", "3,800,000", "ABC 1001", "0101", "0102", "300,000"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s;
    EXPECT_TRUE(text.contains(QStringLiteral("نمایندگی"))) << text.toStdString();
}

TEST_F(ReportOutput, ViewerShowsPagesAndRaisesToolbarClickWithTheCaption)
{
    struct Tools : Report {
        QStringList clicks;
        Tools() : Report("Tools")
        {
            Detail().setHeight(3000);
            Detail().addField("F", 0, 0, 2000, 300, "n");
        }
        void ActiveReport_Initialize() override
        {
            Report::ActiveReport_Initialize();
            toolbar().add("Copy");
        }
        void ActiveReport_ToolbarClick(const Tool& tool) override
        {
            // The caption is recorded before the base handler runs, so the list holds every click
            // in order, whether or not the base acts on it.
            clicks << tool.caption;
            Report::ActiveReport_ToolbarClick(tool);
        }
    };
    QStringList exported;
    // The hook receives the SQL text of an export, so the test can see which clicks export and
    // with what query.
    setExportHook([&](const QString& sql) { exported << sql; });

    auto& r = reports::get<Tools>();
    QVector<QVector<QVariant>> rows;
    // Twelve details of height 3000 fill three pages, enough for Next and Last to land on
    // different ones.
    for (int i = 0; i < 12; ++i)
        rows.push_back({i});
    r.setRows(table({"n"}, rows));
    // The printed rows come from the table above, while the export takes its query from Data1; the
    // two are independent here.
    r.Data1.setRecordSource("SELECT * FROM Produce ORDER BY Pro_Code");
    r.Show();
    r.Show(); // showing again reuses the viewer and adds no tool
    ReportViewer* v = r.viewer();
    ASSERT_NE(v, nullptr);
    int excell = 0;
    // A tool's action carries its caption in data(), which is what the count compares. A second
    // Show that added its tools again would give 2.
    for (QAction* a : v->toolBar()->actions())
        excell += a->data().toString() == "To Excell";
    EXPECT_EQ(excell, 1);

    // Pages are numbered from 0: Next goes from 0 to 1, and Last to 2, the last of three.
    v->toolAction("Next")->trigger();
    EXPECT_EQ(v->currentPage(), 1);
    v->toolAction("Last")->trigger();
    EXPECT_EQ(v->currentPage(), 2);
    EXPECT_EQ(v->pageCount(), 3);
    // Copy reaches the handler like any tool but must not export; only "To Excell" does.
    v->toolAction("Copy")->trigger();
    EXPECT_TRUE(exported.isEmpty());
    v->toolAction("To Excell")->trigger();
    EXPECT_EQ(exported, QStringList({"SELECT * FROM Produce ORDER BY Pro_Code"}));
    r.toolbarClick("to excell"); // another letter case is another tool
    EXPECT_EQ(exported.size(), 1);
    // The misspelt-case caption is listed too: a click is passed to the handler even when no
    // export follows from it.
    EXPECT_EQ(r.clicks, QStringList({"Next", "Last", "Copy", "To Excell", "to excell"}));
}

TEST_F(ReportOutput, ViewerPaintsOnlyThePageOnScreen)
{
    auto& r = reports::get<ListReport>();
    QVector<QVector<QVariant>> rows;
    rows.reserve(10000);
    for (int i = 1; i <= 10000; ++i)
        rows.push_back({QStringLiteral("محصول %1").arg(i), i});
    r.setRows(table({"name", "amount"}, rows));
    r.Show();
    ReportViewer* v = r.viewer();
    v->resize(900, 700);
    QApplication::processEvents();
    // More than 250 pages for 10000 rows means fewer than 40 rows on a page, so painting them all
    // would show clearly in the counter below.
    EXPECT_GT(v->pageCount(), 250);
    // At most one, not exactly one: the check also holds when the window has received no paint
    // event yet.
    EXPECT_LE(v->paintedPages(), 1);
    // The page on screen is the page model's first page, not blank.
    const QImage img = v->renderPage(0, 1.0);
    int dark = 0;
    // Every second pixel in both directions is sampled, a quarter of the image, and those darker
    // than mid grey are counted. A blank page would give 0.
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
}

namespace {
// Every text of every page, page by page: two runs that print alike compare equal.
QStringList pageTexts(const PageModel& m)
{
    QStringList out;
    // Each entry leads with its page index, so a text that moves to another page makes two lists
    // differ even if the order is the same. The first engine on page 0 gives "0 Engine ABC 0".
    // Empty texts are left out.
    for (int p = 0; p < m.pageCount(); ++p)
        for (const PageItem& it : m.pages[p].items)
            if (!it.text.isEmpty())
                out << QStringLiteral("%1 %2 %3").arg(p).arg(it.name, it.text);
    return out;
}

// Output without a "Pages:" line gives 0, so a PDF that cannot be read fails the comparison with
// the expected total.
int pdfPages(const QString& path)
{
    return run("pdfinfo", {path}).section("Pages:", 1).trimmed().section('\n', 0, 0).toInt();
}

// A day list: a page counter and a row counter kept by the handlers, a count per day.
struct DayList : Report {
    // Counts the runs of Detail_Format. It is not reset by a new run, so a test that measures one
    // stretch of layout sets it to 0 first.
    int details = 0;
    DayList() : Report("DayList")
    {
        PageHeader().setHeight(800);
        PageHeader().addLabel("Title", 3000, 0, 6000, 400, QStringLiteral("گزارش توليد روزانه"));
        // Bound to no column: the header's handler below writes the page number into it.
        PageHeader().addField("Field8", 0, 400, 1500, 400);
        Section& day = addGroup("GroupHeader1", "GroupFooter1", "day");
        day.setHeight(450);
        day.addField("Day", 6000, 0, 3000, 400, "day");
        Detail().setHeight(400);
        Detail().addField("Field1", 8300, 0, 700, 400).setBorder(BorderAll);
        Detail().addField("Engine", 4000, 0, 4300, 400, "motor_no").setBorder(BorderAll);
        GroupFooter(1).setHeight(450);
        GroupFooter(1).addField("Count", 6000, 0, 1500, 400, "motor_no").setSummary(SummaryType::SubTotal, SummaryFunc::Count);
        ReportFooter().setHeight(450);
        ReportFooter().addField("Total", 6000, 0, 1500, 400, "motor_no").setSummary(SummaryType::GrandTotal, SummaryFunc::Count);
        QVector<QVector<QVariant>> rows;
        // Seventy rows share a day, so i / 70 runs from 0 to 42 and the days from 01 to 43; the
        // last one has 3000 - 42 * 70 = 60 rows. Rows of one day stand together, as the group
        // needs.
        for (int i = 0; i < 3000; ++i)
            rows.push_back({QStringLiteral("1403/01/%1").arg(1 + i / 70, 2, 10, QChar('0')), QStringLiteral("ABC %1").arg(i)});
        setRows(table({"day", "motor_no"}, rows));
    }
    void ActiveReport_ReportStart() override
    {
        // Both counters start at 0 because the format handlers bump them before the section
        // prints, so the first page and the first row show 1. Without this reset a second run of
        // the same instance would count on from the first.
        field("Field8").setText("0");
        field("Field1").setText("0");
    }
    // The counters live in the fields themselves, so a page's numbers depend on all earlier pages
    // having been formatted once each and in order. Layout on demand has to keep that order.
    void PageHeader_Format() override { bump(field("Field8")); }
    void Detail_Format() override
    {
        ++details;
        bump(field("Field1"));
    }
    // Resetting at the end of a day makes the next day's first row print 1.
    void GroupFooter1_Format() override { field("Field1").setText("0"); }
};
} // namespace

// The viewer shows page 1 before the later pages are laid out; the count grows as the clerk
// pages on, and printing or saving still gets every page, the same pages as a whole run.
TEST_F(ReportOutput, ViewerLaysPagesOutAsTheyAreAskedForAndThePdfHasThemAll)
{
    auto& r = reports::get<DayList>();
    // The complete run is the reference; the pages laid out piece by piece must match it text for
    // text.
    const QStringList whole = pageTexts(r.run());
    const int total = r.pageModel().pageCount();
    ASSERT_GT(total, 80);

    // The complete run above has already counted all the details; from here on only those laid out
    // for the viewer count.
    r.details = 0;
    r.Show();
    ReportViewer* v = r.viewer();
    auto* status = v->findChild<QLabel*>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(v->pageCount(), 1);
    EXPECT_LT(r.details, 60) << "only the first page's rows";
    // The words after the count mean "and more": they stand while pages remain to be laid out, and
    // go once the total is known.
    EXPECT_EQ(status->text().trimmed(), QStringLiteral("1 / 1 و بیشتر"));
    EXPECT_EQ(r.pagesLaidOut().pages[0].text("Field8"), "1");

    v->toolAction("Next")->trigger();
    v->toolAction("Next")->trigger();
    EXPECT_EQ(v->currentPage(), 2);
    // Two clicks lay out exactly two more pages, so the count follows the page on screen.
    EXPECT_EQ(v->pageCount(), 3);
    EXPECT_EQ(status->text().trimmed(), QStringLiteral("3 / 3 و بیشتر"));

    const QString pdf = dir.filePath("days.pdf");
    // Saving lays out the remaining pages but leaves the viewer where it was: the status still
    // names page 3, now out of the real total.
    ASSERT_TRUE(v->savePdf(pdf));
    EXPECT_EQ(pdfPages(pdf), total);
    EXPECT_EQ(v->pageCount(), total);
    EXPECT_EQ(status->text().trimmed(), QStringLiteral("3 / %1").arg(total));
    EXPECT_EQ(pageTexts(r.pageModel()), whole);

    // Shown again, the run starts afresh: its counters too.
    r.Show();
    EXPECT_EQ(v->pageCount(), 1);
    // The last page is only known once everything is laid out, so this click runs the report to
    // its end.
    v->toolAction("Last")->trigger();
    EXPECT_EQ(v->currentPage(), total - 1);
    EXPECT_EQ(pageTexts(r.pagesLaidOut()), whole);
}

// "Page N of M": a page that prints a count of pages shows once that count is known: a group's
// at the group's end, the report's at its end.
TEST_F(ReportOutput, PageCountsInTheViewerAreThoseOfTheWholeRun)
{
    auto& g = reports::get<GroupedReport>();
    g.setRows(groupedRows(300));
    const QStringList whole = pageTexts(g.run());
    const int total = g.pageModel().pageCount();
    ASSERT_GT(total, 4);
    g.Show();
    ReportViewer* v = g.viewer();
    EXPECT_EQ(v->pageCount(), 1) << "the first dealer's card ends on page 1";
    EXPECT_EQ(g.pagesLaidOut().pages[0].text("CardPages"), "1");
    v->toolAction("Next")->trigger();
    // The second card fills all pages after the first, hence total - 1. Page 2 can print that
    // number only after the card's last page has been laid out.
    EXPECT_EQ(g.pagesLaidOut().pages[1].text("CardPages"), QString::number(total - 1));
    EXPECT_EQ(pageTexts(g.pageModel()), whole);

    auto& list = reports::get<ListReport>();
    QVector<QVector<QVariant>> rows;
    for (int i = 1; i <= 200; ++i)
        rows.push_back({QStringLiteral("محصول %1").arg(i), i});
    list.setRows(table({"name", "amount"}, rows));
    const QStringList listed = pageTexts(list.run());
    list.Show();
    // This list prints the report's own page count on its first page, so showing even that page
    // takes the whole run, and the viewer's count is already final.
    EXPECT_EQ(list.pagesLaidOut().pages[0].text("PageCount"), QString::number(list.viewer()->pageCount()));
    EXPECT_EQ(pageTexts(list.pagesLaidOut()), listed);
}

TEST_F(ReportOutput, ClosingTheViewerEndsTheInstanceUnlessItIsKept)
{
    // A local struct cannot use the function's ordinary variables but can use a static one. It
    // outlives the test, so it is set to 0 before use.
    static int made = 0;
    struct Counted : Report {
        Counted() : Report("Counted") { ++made; }
    };
    made = 0;
    reports::registerReport<Counted>("Counted");
    EXPECT_EQ(reports::get("Counted"), &reports::get<Counted>());
    EXPECT_EQ(reports::get("Nothing"), nullptr);
    // The instance is fetched anew each time, as a reference kept across Unload would point to a
    // report that is gone.
    reports::get<Counted>().Show();
    reports::get<Counted>().viewer()->Unload();
    QApplication::processEvents();
    reports::get<Counted>();
    // One instance before the unload and one after it; registering the class made none.
    EXPECT_EQ(made, 2);

    // The flag belongs to this instance, so the next Unload closes its viewer and leaves the
    // report itself.
    reports::get<Counted>().setKeepInstance(true);
    reports::get<Counted>().Show();
    reports::get<Counted>().viewer()->Unload();
    QApplication::processEvents();
    EXPECT_EQ(reports::get<Counted>().toolbar().count(), 10); // the same instance: one "To Excell"
    EXPECT_EQ(made, 2);
}

TEST_F(ReportOutput, ViewerIsAnMdiChildOfTheMainWindow)
{
    struct Host : platform::toolkit::MdiHost {};
    auto& host = forms::get<Host>();
    // The main window has to be up before the report is shown, for the viewer to find an area to
    // open in.
    host.Show();
    auto& r = reports::get<ListReport>();
    r.Show();
    ASSERT_NE(r.viewer(), nullptr);
    EXPECT_NE(r.viewer()->frame(), nullptr);
    EXPECT_EQ(host.mdiArea()->subWindowList().size(), 1);
    // The viewer sits inside the host's area, so the reports are unloaded before the windows are
    // destroyed.
    reports::unloadAll();
    forms::destroyAll();
}

// The viewer's own "Copy" puts the page on screen on the clipboard and, like every tool, reaches
// the report's handler, which may export as the buyer list by plate region does.
TEST_F(ReportOutput, ViewerOwnsACopyToolThatAlsoReachesTheReport)
{
    struct Buyers : Report {
        QStringList exportedBy;
        Buyers() : Report("Buyers")
        {
            Detail().setHeight(400);
            Detail().addField("F", 0, 0, 3000, 400, "n");
            setRows(table({"n"}, {{QStringLiteral("خریدار")}}));
        }
        // The base handler is not called, so the list shows only what the viewer passes on to the
        // report.
        void ActiveReport_ToolbarClick(const Tool& tool) override
        {
            if (tool.caption == QLatin1String("To Excell") || tool.caption == QLatin1String("Copy"))
                exportedBy << tool.caption + ":" + Data1.RecordSource();
        }
    };
    auto& r = reports::get<Buyers>();
    r.Data1.setRecordSource("select * from Detail_Buy_Q order by Pelak_serial");
    r.Show();
    ReportViewer* v = r.viewer();
    ASSERT_NE(v, nullptr);
    int copies = 0;
    for (QAction* a : v->toolBar()->actions())
        copies += a->data().toString() == "Copy";
    EXPECT_EQ(copies, 1);
    ASSERT_NE(r.toolbar().find("Copy"), nullptr);
    // Buyers adds no tool itself, so the one found here is the viewer's own.
    EXPECT_TRUE(r.toolbar().find("Copy")->builtIn);

    // Emptied first, so an image found afterwards can only come from the Copy click.
    QApplication::clipboard()->clear();
    v->toolAction("To Excell")->trigger();
    v->toolAction("Copy")->trigger();
    EXPECT_EQ(r.exportedBy, QStringList({"To Excell:select * from Detail_Buy_Q order by Pelak_serial",
                                         "Copy:select * from Detail_Buy_Q order by Pelak_serial"}));
    const QImage copied = QApplication::clipboard()->image();
    // Only the size is compared, with page 0 at scale 1.0. An empty clipboard would give a null
    // image and fail.
    EXPECT_EQ(copied.size(), v->renderPage(0, 1.0).size());
}

// The zoom box names the zoom the buttons reached; the viewer, the PDF's file name and its
// title carry the report's own title, and for a report without one the caption of the window
// it was shown from, never the class name.
TEST_F(ReportOutput, ViewerNamesItsZoomAndTheReportsTitle)
{
    struct Host : platform::toolkit::MdiHost {};
    struct Opener : platform::toolkit::Form {
        Opener() { setCaption(QStringLiteral("کاربرگ نمونه")); }
    };
    forms::get<Host>().Show();
    // Shown after the host and just before the report, this form is the window whose caption the
    // untitled report takes.
    forms::get<Opener>().Show();
    auto& r = reports::get<ListReport>();
    r.setRows(table({"name", "amount"}, {{QStringLiteral("محصول"), 1}}));
    r.Show();
    ReportViewer* v = r.viewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("کاربرگ نمونه"));
    const QString untitledPdf = dir.filePath(r.title() + ".pdf");
    ASSERT_TRUE(v->savePdf(untitledPdf));
    EXPECT_EQ(run("pdfinfo", {untitledPdf}).section("Title:", 1).section('\n', 0, 0).trimmed(),
              QStringLiteral("کاربرگ نمونه"));
    auto* zoom = v->toolBar()->findChild<QComboBox*>();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("100%"));
    // Each click multiplies or divides by 1.25: 100 becomes 125, then 156.25, shown as 156%; going
    // out it passes 125 and 100 again and reaches 80.
    const struct {
        const char* tool;
        QString shown;
    } steps[] = {
        {"Zoom In", QStringLiteral("125%")},
        {"Zoom In", QStringLiteral("156%")},
        {"Zoom Out", QStringLiteral("125%")},
        {"Zoom Out", QStringLiteral("100%")},
        {"Zoom Out", QStringLiteral("80%")},
    };
    for (const auto& step : steps) {
        v->toolAction(step.tool)->trigger();
        EXPECT_EQ(zoom->currentText(), step.shown) << step.tool;
    }
    EXPECT_EQ(zoom->count(), 7) << "one step between the fixed ones at a time";
    // Qt emits activated only for a user's choice, not when code changes the index, so the test
    // emits it by hand.
    zoom->activated(zoom->findText(QStringLiteral("200%")));
    EXPECT_DOUBLE_EQ(v->zoom(), 2.0);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("200%"));
    v->Unload(); // ends the instance
    QApplication::processEvents();

    // The earlier instance ended with its viewer, so this is a new report that needs its rows
    // again, and v must be fetched anew.
    auto& titled = reports::get<ListReport>();
    titled.setRows(table({"name", "amount"}, {{QStringLiteral("محصول"), 1}}));
    titled.setTitle(QStringLiteral("گزارش محصول"));
    titled.Show();
    v = titled.viewer();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("گزارش محصول"));
    const QString pdf = dir.filePath(titled.title() + ".pdf");
    ASSERT_TRUE(v->savePdf(pdf));
    const QString info = run("pdfinfo", {pdf});
    EXPECT_EQ(info.section("Title:", 1).section('\n', 0, 0).trimmed(), QStringLiteral("گزارش محصول"));
    reports::unloadAll();
    forms::destroyAll();
}

// A Persian line written with its period or colon first (for a left-to-right box) prints that
// mark at its left end, after its last word.
TEST_F(ReportOutput, ALeadingPeriodOrColonEndsItsPersianLine)
{
    for (const QString& text : {QStringLiteral(".احتراما ارسال ميگردد"), QStringLiteral(":تاريخ ارسال")}) {
        Sentence r(text);
        const QString pdf = dir.filePath("p.pdf");
        ASSERT_TRUE(writePdf(r.run(), pdf, "Sentence"));
        // With -bbox, pdftotext lists each word with its coordinates, and "-" sends the list to
        // standard output.
        const QString words = run("pdftotext", {"-bbox", pdf, "-"});
        static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        // A mark of -1 means not found, and leftmost starts beyond any page so that the first word
        // replaces it.
        double mark = -1, leftmost = 1e9;
        for (auto it = word.globalMatch(words); it.hasNext();) {
            const auto m = it.next();
            const double x = m.captured(1).toDouble();
            leftmost = std::min(leftmost, x);
            // Matches the mark only as a word of its own; if it were joined to its neighbour, mark
            // would stay -1 and the assertion below would print the word list.
            if (m.captured(2) == text.left(1))
                mark = x;
        }
        ASSERT_GE(mark, 0) << words.toStdString();
        // Exact comparison holds, as both numbers are parsed from the same text when the mark is
        // the leftmost word.
        EXPECT_EQ(mark, leftmost) << text.toStdString();
    }
}
