// The heaviest management report, the daily production list over a full year of a register
// of 1,000,000 motorcycles: its first page in the viewer, its whole page model, its PDF, and the
// same pages drawn by Qt alone for comparison.
//
// The register takes minutes to write: VELMAR_YEAR_STORE names a folder that keeps it between
// runs (made there on the first run, opened as it is on the next ones).
#include "bench_daily_list.h"
#include "bench_memory.h"
#include "bench_store.h"

#include "platform/data/recordset.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace report = platform::report;

struct YearRegister {
    std::unique_ptr<QTemporaryDir> temp;
    platform::data::Connection side;

    YearRegister()
    {
        QString folder = qEnvironmentVariable("VELMAR_YEAR_STORE");
        // Written once the register is whole.
        const QString whole = folder + QStringLiteral("/register.whole");
        const bool kept = !folder.isEmpty() && QFileInfo::exists(whole);
        if (folder.isEmpty()) {
            temp = std::make_unique<QTemporaryDir>();
            folder = temp->path();
        } else if (!kept && QFileInfo::exists(folder + QStringLiteral("/velmar_sana.sqlite"))) {
            // A run broken off while writing, or some other store: never written over.
            qFatal("%s holds a store that is not a whole register; remove it or name an empty folder", qPrintable(folder));
        } else {
            QDir().mkpath(folder);
        }
        if (kept) {
            openStores(folder, side);
        } else {
            openDemoStores(folder, side);
            shell::generateProduction(shell::Sql_Conn(), 1'000'000, 11);
            shell::Sql_Conn().execute(QStringLiteral("ANALYZE"));
            if (!temp)
                QFile(whole).open(QIODevice::WriteOnly);
        }
        // The production filter as a user leaves it: one year, every document, by document.
        typeYearBounds();
        // The first read of a store fresh from a bulk write of a million rows costs minutes of
        // CPU on the report's connection; a clerk's store never comes straight from such a write.
        platform::data::Recordset warm;
        warm.Open(yearListSql(), shell::Sql_Conn());
    }
};

// Called in each benchmark's set-up, so the register is made before any timed loop.
YearRegister& store()
{
    static YearRegister s;
    return s;
}

const report::PageModel& yearList()
{
    return report::reports::get<management::ActiveReport10>().run();
}

// The list's SQL text alone: every row of the year read into a record set.
void BM_DailyListYearQuery(benchmark::State& state)
{
    store();
    const QString sql = yearListSql();
    int rows = 0;
    for (auto _ : state) {
        platform::data::Recordset rs;
        rs.Open(sql, shell::Sql_Conn());
        rows = rs.RecordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_DailyListYearQuery)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the clerk waits for: the report shown in its viewer with page 1 painted. Later pages are
// laid out as they are asked for: `laid_out` is how many are ready, `grew_MB` the resident
// memory the open viewer added, `rss_MB` the whole process then.
void BM_DailyListYearFirstPage(benchmark::State& state)
{
    store();
    auto& r = report::reports::get<management::ActiveReport10>();
    r.setKeepInstance(true);
    int laidOut = 0;
    double grew = 0, rss = 0;
    for (auto _ : state) {
        const double before = statusMb("VmRSS:");
        laidOut = showYearListFirstPage(r);
        rss = statusMb("VmRSS:");
        grew = rss - before;
        state.PauseTiming();
        closeYearList(r);
        state.ResumeTiming();
    }
    state.counters["laid_out"] = laidOut;
    state.counters["grew_MB"] = grew;
    state.counters["rss_MB"] = rss;
}
BENCHMARK(BM_DailyListYearFirstPage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The whole report laid out at once, as the PDF and the printer need it.
void BM_DailyListYearPageModel(benchmark::State& state)
{
    store();
    int pages = 0;
    double grew = 0;
    for (auto _ : state) {
        const double before = statusMb("VmRSS:");
        pages = yearList().pageCount();
        grew = statusMb("VmRSS:") - before;
    }
    state.counters["pages"] = pages;
    state.counters["grew_MB"] = grew;
}
BENCHMARK(BM_DailyListYearPageModel)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_DailyListYearPdf(benchmark::State& state)
{
    store();
    const report::PageModel& model = yearList();
    QTemporaryDir dir;
    for (auto _ : state)
        report::writePdf(model, dir.filePath(QStringLiteral("list.pdf")));
    state.counters["pages"] = model.pageCount();
}
BENCHMARK(BM_DailyListYearPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same pages drawn straight with QPainter on QPdfWriter: every text in its box with its font
// and alignment, every line and every ruled side of a box, nothing of ours in between.
void BM_DailyListYearQtAlone(benchmark::State& state)
{
    store();
    const report::PageModel& model = yearList();
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("qt.pdf")));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(1440);
        QPainter p(&writer);
        bool first = true;
        for (const report::Page& page : model.pages) {
            if (!first)
                writer.newPage();
            first = false;
            for (const report::PageItem& it : page.items) {
                if (it.kind == report::PageItem::Kind::Line) {
                    p.drawLine(it.line);
                } else if (it.kind == report::PageItem::Kind::Text) {
                    if (!it.text.isEmpty()) {
                        p.setFont(it.font.toQFont());
                        p.drawText(it.rect, int(it.align) | (it.wordWrap ? Qt::TextWordWrap : 0), it.text);
                    }
                    const QRectF& b = it.rect;
                    if (it.borderSides & report::BorderLeft)
                        p.drawLine(b.topLeft(), b.bottomLeft());
                    if (it.borderSides & report::BorderRight)
                        p.drawLine(b.topRight(), b.bottomRight());
                    if (it.borderSides & report::BorderTop)
                        p.drawLine(b.topLeft(), b.topRight());
                    if (it.borderSides & report::BorderBottom)
                        p.drawLine(b.bottomLeft(), b.bottomRight());
                }
            }
        }
    }
    state.counters["pages"] = model.pageCount();
}
BENCHMARK(BM_DailyListYearQtAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
