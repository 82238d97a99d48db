#include "bench_store.h"
#include "platform/data/connection.h"
#include "platform/data/stores.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/masked_box.h"
#include "production/plate_entry.h"
#include "production/production_entry.h"
#include "shell/demo_data.h"
#include "shell/module1.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace data = platform::data;

namespace {

constexpr int kRows = 200000;

// The demo's master data and motorcycles plus 200,000 generated ones, in a main store made fresh
// from db/ in a temporary folder, with Sql_Conn open on it and the production window loaded.
struct Register {
    QTemporaryDir dir;
    data::Connection side;
    QString day, engineFragment, frameFragment;

    Register()
    {
        openDemoStores(dir.path(), side);
        shell::generateProduction(shell::Sql_Conn(), kRows, 7);
        shell::Sql_Conn().execute(QStringLiteral("ANALYZE"));
        // A busy day in the middle of the register, and the tail of one motorcycle's numbers
        // (what an operator types to find it).
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT make_date, motor_No, Cover_No FROM daily_make ORDER BY rowid LIMIT 1 OFFSET 100000"),
                shell::Sql_Conn());
        day = rs.Fields(QStringLiteral("make_date")).Value().toString();
        engineFragment = rs.Fields(QStringLiteral("motor_No")).Value().toString().right(6);
        frameFragment = rs.Fields(QStringLiteral("Cover_No")).Value().toString().right(6);
    }
};

Register& store()
{
    static std::unique_ptr<Register> r(new Register);
    return *r;
}

production::Form3& window()
{
    auto& w = forms::get<production::Form3>();
    w.controls().Text9->setText(store().day);
    return w;
}

void BM_ProductionDayGrid(benchmark::State& state)
{
    auto& w = window();
    for (auto _ : state)
        w.Grid_Init();
    state.counters["rows"] = w.controls().DataGrid2->model()->rowCount();
}
BENCHMARK(BM_ProductionDayGrid)->Unit(benchmark::kMillisecond);

void BM_ProductionEngineSearch(benchmark::State& state)
{
    auto& w = window();
    // 0: the tail of one engine number; 1, 2: a few digits shared by about 100 and 1,000
    // motorcycles; 3: an empty box, which lists the whole register.
    const QString typed = state.range(0) == 0   ? store().engineFragment
                          : state.range(0) == 1 ? QStringLiteral("71000")
                          : state.range(0) == 2 ? QStringLiteral("7100")
                                                : QString();
    for (auto _ : state)
        w.Srch(QStringLiteral("motor_no"), typed);
    state.counters["rows"] = w.controls().DataGrid2->model()->rowCount();
}
BENCHMARK(BM_ProductionEngineSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_ProductionFrameSearch(benchmark::State& state)
{
    auto& w = window();
    for (auto _ : state)
        w.Srch(QStringLiteral("cover_no"), store().frameFragment);
    state.counters["rows"] = w.controls().DataGrid2->model()->rowCount();
}
BENCHMARK(BM_ProductionFrameSearch)->Unit(benchmark::kMillisecond);

void BM_ProductionDocumentProposal(benchmark::State& state)
{
    auto& w = window();
    qint64 next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(next = w.nextDocument());
    state.counters["proposal"] = double(next);
}
BENCHMARK(BM_ProductionDocumentProposal)->Unit(benchmark::kMicrosecond);

// Not a target: the plate window lists every document without a plate when it loads.
void BM_PlateWindowLoad(benchmark::State& state)
{
    store();
    for (auto _ : state) {
        auto& w = forms::get<production::Form4>();
        state.PauseTiming();
        state.counters["documents"] = w.controls().Text1->count();
        w.Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlateWindowLoad)->Unit(benchmark::kMillisecond);

} // namespace
