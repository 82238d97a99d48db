// The heaviest management report, the daily production list over a full year of a register
// of 1,000,000 motorcycles: its page model (what the viewer waits for before the first page),
// its PDF, and the same pages drawn by Qt alone for comparison.
#include "bench_store.h"

#include "platform/data/recordset.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/toolkit/forms.h"
#include "reports/filters/filter_kit.h"
#include "reports/management/daily_production.h"

#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

namespace report = platform::report;

struct YearRegister {
    QTemporaryDir dir;
    platform::data::Connection side;
    QString year;

    YearRegister()
    {
        openDemoStores(dir.path(), side);
        QSqlDatabase main = shell::Sql_Conn().database();
        shell::generateProduction(main, 1'000'000, 11);
        shell::Sql_Conn().execute(QStringLiteral("ANALYZE"));
        shell::Sql_ConnStr = QStringLiteral("SQLOLEDB.1;Initial Catalog=Velmar_Sana");
        shell::Company_Title = QStringLiteral("شركت نمونه موتور");
        shell::Report_Code = 26;
        // The production filter as a user leaves it: one year, every document, by document.
        auto& form20 = platform::toolkit::forms::get(QStringLiteral("Form20"));
        const QList<std::pair<const char*, QString>> boxes{
            {"Text1", "1403/01/01"}, {"Text2", "1403/12/29"}, {"Text3", "000000"}, {"Text4", "999999"}};
        for (const auto& [name, text] : boxes) {
            auto* edit = form20.findChild<QLineEdit*>(QString::fromLatin1(name));
            if (auto* date = qobject_cast<filters::BoundDateBox*>(edit))
                date->setText(text);
            else
                edit->setText(text);
        }
    }
};

YearRegister& store()
{
    static YearRegister s;
    return s;
}

const report::PageModel& yearList()
{
    store();
    return report::reports::get<management::ActiveReport10>().run();
}

// The list's SQL text alone: every row of the year read into a record set.
void BM_DailyListYearQuery(benchmark::State& state)
{
    store();
    const QString sql = management::ActiveReport10::dailySql(26, {"1403/01/01", "1403/12/29", "000000", "999999", 3});
    int rows = 0;
    for (auto _ : state) {
        platform::data::Recordset rs;
        rs.Open(sql, shell::Sql_Conn());
        rows = rs.RecordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_DailyListYearQuery)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DailyListYearPageModel(benchmark::State& state)
{
    store(); // the register is built before the clock runs, whichever benchmark comes first
    int pages = 0;
    for (auto _ : state)
        pages = yearList().pageCount();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DailyListYearPageModel)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_DailyListYearPdf(benchmark::State& state)
{
    const report::PageModel& model = yearList();
    QTemporaryDir dir;
    for (auto _ : state)
        report::writePdf(model, dir.filePath(QStringLiteral("list.pdf")));
    state.counters["pages"] = model.pageCount();
}
BENCHMARK(BM_DailyListYearPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same pages drawn straight with QPainter on QPdfWriter: every text in its box with its font
// and alignment, every line, nothing of ours in between.
void BM_DailyListYearQtAlone(benchmark::State& state)
{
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
                } else if (it.kind == report::PageItem::Kind::Text && !it.text.isEmpty()) {
                    p.setFont(it.font.toQFont());
                    p.drawText(it.rect, int(it.align) | (it.wordWrap ? Qt::TextWordWrap : 0), it.text);
                }
            }
        }
    }
    state.counters["pages"] = model.pageCount();
}
BENCHMARK(BM_DailyListYearQtAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
