// The same register on both stores, measured side by side in one run: the program's path on the
// files (SQLite) and on the database server, beside raw sqlite3 and raw libpq running the
// statement the program sent (the window's text through the dialect adapter). Runs only with a
// server ($VELMAR_BENCH_SERVER, else $VELMAR_TEST_SERVER). The size comes from
// VELMAR_REGISTER_ROWS (100,000 by default); VELMAR_BENCH_DATA keeps the files' store, and the
// server keeps its copy in the database velmar_bench_<rows>, both reused by the next run.
// Run: VELMAR_REGISTER_ROWS=1000000 velmar_bench --benchmark_filter=Pair --benchmark_counters_tabular=true
#include "bench_child.h"
#include "bench_daily_list.h"
#include "store_pair.h"
#include "bench_store.h"
#include "raw_rows.h"

#include "backup/transfer_file.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/recordset.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "platform/data/session.h"
#include "platform/data/sql_text.h"
#include "platform/data/stores.h"
#include "platform/data/trigram_search.h"
#include "platform/toolkit/forms.h"
#include "platform/worksheet/sheet_rows.h"
#include "production/daily_make.h"
#include "production/plate_entry.h"
#include "production/production_entry.h"
#include "shell/excel_export.h"
#include "shell/module1.h"
#include "worksheets/worksheet_windows.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <functional>
#include <map>
#include <memory>

namespace data = platform::data;

namespace {

using namespace store_pair;

// A number search as Form3 runs it (engine, frame; the document number through the same search),
// against the statement the window opened.
void searchBench(benchmark::State& state, const char* column)
{
    Pair* p = pair(state);
    if (!p)
        return;
    const QString col = QString::fromLatin1(column);
    const QString typed = col == u"motor_no" ? p->engineTail : col == u"cover_no" ? p->frameTail : p->documentTail;
    int rows = 0;
    const int sideOf = int(state.range(0));
    if (sideOf <= ServerProgram) {
        p->use(sideOf);
        auto& w = forms::get<production::Form3>();
        for (auto _ : state)
            w.Srch(col, typed);
        rows = w.controls().DataGrid2->model()->rowCount();
    } else {
        const QString sql = production::daily_make::search(col, typed);
        for (auto _ : state)
            rows = p->rawAll(sideOf, sql);
    }
    finish(state, *p, rows);
}
void BM_PairEngineSearch(benchmark::State& s) { searchBench(s, "motor_no"); }
void BM_PairFrameSearch(benchmark::State& s) { searchBench(s, "cover_no"); }
void BM_PairDocumentSearch(benchmark::State& s) { searchBench(s, "doc_no"); }
BENCHMARK(BM_PairEngineSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairFrameSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairDocumentSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Opening the plate window: its list of every document without a plate, the series, the offices;
// raw: the list's statement.
void BM_PairPlateWindowLoad(benchmark::State& state)
{
    Pair* p = pair(state);
    if (!p)
        return;
    const int sideOf = int(state.range(0));
    int rows = 0;
    if (sideOf <= ServerProgram) {
        p->use(sideOf);
        for (auto _ : state) {
            auto& w = forms::get<production::Form4>();
            state.PauseTiming();
            rows = w.controls().Text1->count();
            w.Unload();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    } else {
        for (auto _ : state)
            rows = p->rawAll(sideOf, production::Form4::kDocumentList);
    }
    finish(state, *p, rows);
}
BENCHMARK(BM_PairPlateWindowLoad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// velmar_bench run again as a child (plate_window_child.cpp) on the side's store: its lines,
// each key with its values in order.
std::map<QString, QList<double>> plateWindowChild(Pair& p, int sideOf, const QString& mode, int openings)
{
    const bool server = sideOf == ServerProgram || sideOf == RawLibpq;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QStringLiteral("plate-window"), sideOf <= ServerProgram ? mode : QStringLiteral("raw"),
                 p.folder, server ? p.serverDb : QString(), QString::number(openings)});
    child.waitForFinished(-1);
    std::map<QString, QList<double>> out;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> kv = line.split(' ');
        if (kv.size() == 2)
            out[QString::fromLatin1(kv[0])] << kv[1].toDouble();
    }
    return out;
}

// The plate window's first opening in a fresh process (started, signed in, the main window shown;
// opened from the menu to its first paint); raw: a fresh connection and the window's three
// statements. Wall time; cpu_ms is the process's CPU over the same span; on the server,
// raw_kept_ms is the three statements on raw libpq's connection kept for the whole run.
void BM_PairPlateWindowFirstOpen(benchmark::State& state)
{
    Pair* p = pair(state);
    if (!p)
        return;
    const int sideOf = int(state.range(0));
    double cpu = 0, kept = 0;
    int rows = 0;
    for (auto _ : state) {
        auto out = plateWindowChild(*p, sideOf, QStringLiteral("program"), 0);
        if (out[QStringLiteral("wall_ms")].isEmpty()) {
            state.SkipWithError("the child process reported nothing");
            return;
        }
        state.SetIterationTime(out[QStringLiteral("wall_ms")].value(0) / 1000.0);
        cpu += out[QStringLiteral("cpu_ms")].value(0);
        rows = int(out[QStringLiteral("documents")].value(0));
        if (sideOf == ServerProgram) {
            // Beside it, the same three statements on raw libpq's connection kept for the run.
            QElapsedTimer t;
            t.start();
            plateWindowStatements(p->pg);
            kept += t.nsecsElapsed() / 1e6;
        }
    }
    state.counters["cpu_ms"] = cpu / double(state.iterations());
    if (sideOf == ServerProgram)
        state.counters["raw_kept_ms"] = kept / double(state.iterations());
    finish(state, *p, rows);
}
BENCHMARK(BM_PairPlateWindowFirstOpen)->DenseRange(0, 3)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Twelve openings and closings in a fresh process, resident memory and heap in use after each
// closing: how 0 opens from the menu and closes with Esc in the event loop, how 1 loads and
// unloads by code outside the event loop (as the benchmarks above do); raw runs the statements
// twelve times on one connection.
// kept_MB is what each opening after the first left resident, on average.
void BM_PairPlateWindowReopen(benchmark::State& state)
{
    Pair* p = pair(state);
    if (!p)
        return;
    const int sideOf = int(state.range(0));
    const QString mode = state.range(1) ? QStringLiteral("code") : QStringLiteral("program");
    constexpr int openings = 12;
    QList<double> rss, heap;
    for (auto _ : state) {
        auto out = plateWindowChild(*p, sideOf, mode, openings);
        rss = out[QStringLiteral("rss_MB")];
        heap = out[QStringLiteral("heap_MB")];
    }
    if (rss.size() != openings) {
        state.SkipWithError("the child process did not report every closing");
        return;
    }
    state.counters["rss_first_MB"] = rss.first();
    state.counters["rss_last_MB"] = rss.last();
    state.counters["kept_MB"] = (rss.last() - rss.first()) / (openings - 1);
    state.counters["heap_first_MB"] = heap.first();
    state.counters["heap_last_MB"] = heap.last();
    QStringList each;
    for (double mb : rss)
        each << QString::number(mb, 'f', 1);
    finish(state, *p, 0);
    state.SetLabel(std::string(sideLabel(sideOf)) + (state.range(1) ? " (by code)" : "") + "; rss " + each.join(u' ').toStdString());
}
BENCHMARK(BM_PairPlateWindowReopen)
    ->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({3, 0})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

// A record set of the whole register, every row fetched.
void BM_PairRecordsetOpen(benchmark::State& state)
{
    Pair* p = pair(state);
    if (!p)
        return;
    const QString sql = QStringLiteral("SELECT * FROM daily_make");
    const int sideOf = int(state.range(0));
    int rows = 0;
    if (sideOf <= ServerProgram) {
        p->use(sideOf);
        for (auto _ : state) {
            data::Recordset rs;
            rs.Open(sql, shell::Sql_Conn());
            rows = rs.RecordCount();
        }
    } else {
        // The statement each store's record set sends for it: the row key beside every column
        // (the server's in key order, as its views give their rows).
        const QString sent = sideOf == RawSqlite
                                 ? QStringLiteral("SELECT rowid, * FROM daily_make")
                                 : QStringLiteral("SELECT daily_make.rowid, * FROM daily_make ORDER BY daily_make.rowid");
        for (auto _ : state)
            rows = p->rawAll(sideOf, sent);
    }
    finish(state, *p, rows);
}
BENCHMARK(BM_PairRecordsetOpen)->DenseRange(0, 3)->Iterations(3)->Unit(benchmark::kMillisecond);

// The daily production list over the year 1403 (ActiveReport10 by production date, the bounds
// typed in the production filter window): the program shows it in its viewer with page 1
// painted; raw runs the list's statement to its last row, every column read.
void BM_PairDailyListYear(benchmark::State& state)
{
    Pair* p = pair(state);
    if (!p)
        return;
    const int sideOf = int(state.range(0));
    int rows = 0;
    if (sideOf <= ServerProgram) {
        p->use(sideOf);
        typeYearBounds();
        int laidOut = 0;
        for (auto _ : state) {
            auto& r = platform::report::reports::get<management::ActiveReport10>();
            laidOut = showYearListFirstPage(r);
            state.PauseTiming();
            rows = r.Data1.Recordset().RecordCount();
            closeYearList(r);
            state.ResumeTiming();
        }
        state.counters["laid_out"] = laidOut;
    } else {
        for (auto _ : state)
            rows = p->rawAll(sideOf, yearListSql());
    }
    finish(state, *p, rows);
}
BENCHMARK(BM_PairDailyListYear)->DenseRange(0, 3)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
