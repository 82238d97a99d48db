// Report engine: a 10,000-row, three-column grouped report into its page model and to PDF.
#include "platform/report/render.h"
#include "platform/report/report.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace platform::report;

// Times the layout of an in-memory grouped report, first alone and then followed by writing the
// PDF. The report subclass sets up its sections in the constructor and keeps a page and a row
// counter as field text, which its format handlers rewrite. Each benchmark builds the report and
// its rows before the timed loop, then calls run() on that same object in every iteration.
class BenchReport : public Report {
public:
    BenchReport() : Report(QStringLiteral("BenchReport"))
    {
        PageHeader().setHeight(900);
        PageHeader().addLabel("Label1", 2000, 0, 7000, 500, QStringLiteral("گزارش تحویل موتور به تفکیک نماینده"));
        PageHeader().addField("Field8", 0, 0, 1500, 400);
        Section& g = addGroup("GroupHeader1", "GroupFooter1", "kandid_code");
        g.setHeight(450);
        g.addLabel("L1", 7500, 0, 1500, 400, QStringLiteral("نمایندگی:"));
        g.addField("Code", 6000, 0, 1500, 400, "kandid_code");
        Detail().setHeight(400);
        // The detail fields abut from right to left: 8300 + 700 ends at 9000, the right edge of
        // the header label too.
        Detail().addField("Field1", 8300, 0, 700, 400).setBorder(BorderAll);
        Detail().addField("Engine", 5000, 0, 3300, 400, "motor_no").setBorder(BorderAll);
        Detail().addField("Name", 2500, 0, 2500, 400, "pro_name").setBorder(BorderAll);
        Detail().addField("Price", 0, 0, 2500, 400, "price").setFormat("#,##0").setBorder(BorderAll);
        GroupFooter(1).setHeight(450);
        GroupFooter(1).addField("Sum", 0, 0, 2500, 400, "price").setFormat("#,##0").setSummary(SummaryType::SubTotal);
        PageFooter().setHeight(300);
    }
    void ActiveReport_ReportStart() override
    {
        // The handlers add one to the stored text, so starting from 0 makes the first page and row
        // show 1.
        field("Field8").setText("0");
        field("Field1").setText("0");
    }
    void PageHeader_Format() override { field("Field8").setText(QString::number(field("Field8").text().toInt() + 1)); }
    void Detail_Format() override { field("Field1").setText(QString::number(field("Field1").text().toInt() + 1)); }
};

std::shared_ptr<TableRowSource> rows()
{
    auto t = std::make_shared<TableRowSource>(QStringList{"kandid_code", "motor_no", "pro_name", "price"});
    // Equal codes stay adjacent: rows 0 to 249 get 0100, row 250 starts 0101 and row 9999 has
    // 0139, giving 40 groups.
    for (int i = 0; i < 10000; ++i)
        t->addRow({QStringLiteral("%1").arg(100 + i / 250, 4, 10, QChar('0')), QStringLiteral("ABC %1").arg(10000 + i),
                   QStringLiteral("موتور سیکلت %1").arg(i % 7), 1000000 + i});
    return t;
}

void BM_Report10kToPageModel(benchmark::State& state)
{
    BenchReport r;
    r.setRows(rows());
    for (auto _ : state) {
        const PageModel& m = r.run();
        benchmark::DoNotOptimize(m.pageCount());
    }
    state.counters["pages"] = r.pageModel().pageCount();
}
BENCHMARK(BM_Report10kToPageModel)->Unit(benchmark::kMillisecond);

void BM_Report10kToPdf(benchmark::State& state)
{
    BenchReport r;
    r.setRows(rows());
    QTemporaryDir dir;
    for (auto _ : state) {
        const PageModel& m = r.run();
        // Layout is timed here as well, and every iteration writes to the same path.
        writePdf(m, dir.filePath("bench.pdf"));
    }
}
BENCHMARK(BM_Report10kToPdf)->Unit(benchmark::kMillisecond);

} // namespace
