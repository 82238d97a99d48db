// The same register on both stores, measured side by side in one run: the program's path on the
// files (SQLite) and on the database server, beside raw sqlite3 and raw libpq running the
// statement the program sent (the window's text through the dialect adapter). Runs only with a
// server ($VELMAR_BENCH_SERVER, else $VELMAR_TEST_SERVER). The size comes from
// VELMAR_REGISTER_ROWS (100,000 by default); VELMAR_BENCH_DATA keeps the files' store, and the
// server keeps its copy in the database velmar_bench_<rows>, both reused by the next run.
// Run: VELMAR_REGISTER_ROWS=1000000 velmar_bench --benchmark_filter=Pair --benchmark_counters_tabular=true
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

// The plate window's list, as the window writes it.
const QString kDocumentList = QStringLiteral(
    "SELECT top 100 percent cast(doc_no as integer) as doc_no FROM Daily_Make WHERE (Pelak is null)"
    " AND doc_no NOT GLOB '*[^0-9]*' AND doc_no <> '' ORDER BY cast(doc_no as integer)");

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
            rows = p->rawAll(sideOf, kDocumentList);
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
// statements. Wall time; cpu_ms is the process's CPU over the same span.
void BM_PairPlateWindowFirstOpen(benchmark::State& state)
{
    Pair* p = pair(state);
    if (!p)
        return;
    const int sideOf = int(state.range(0));
    double cpu = 0;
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
    }
    state.counters["cpu_ms"] = cpu / double(state.iterations());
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

// The 30 rows of a worksheet's screen from `from` on, every cell read through the model.
int screen(platform::worksheet::Worksheet& w, int from = 0)
{
    const QAbstractItemModel* m = w.grid()->model();
    int cells = 0;
    for (int r = from; r < std::min(m->rowCount(), from + 30); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            cells += m->data(m->index(r, c)).isValid();
    return cells;
}

platform::worksheet::Worksheet& freshWindow(const QString& name)
{
    auto& w = forms::get(name);
    w.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.Show();
    return static_cast<platform::worksheet::Worksheet&>(forms::get(name));
}

// Where the grid is dragged once the count is in: nowhere (the first screen), to its end, or to
// its middle.
enum class Drag { None, End, Middle };

using Action = std::function<void(platform::worksheet::Worksheet&, Pair&)>;
struct Case {
    QString name;
    Action action;
    QString window = QStringLiteral("Form6");
    Drag drag = Drag::None;
};

// The grid dragged: the row the screen starts at.
int dragTo(platform::worksheet::Worksheet& w, Drag drag)
{
    const QAbstractItemModel* m = w.grid()->model();
    const int from = drag == Drag::End ? std::max(0, m->rowCount() - 30) : m->rowCount() / 2;
    w.grid()->scrollTo(m->index(from, 0), QAbstractItemView::PositionAtTop);
    return from;
}

// Raw: a statement the grid sent, its values bound, every row and cell read; the rows.
int rawStatement(Pair& p, int sideOf, const data::AdaptedStatement& st)
{
    if (sideOf == RawSqlite) {
        sqlite3_stmt* q = nullptr;
        const QByteArray text = st.sql.toUtf8();
        if (sqlite3_prepare_v2(p.raw, text.constData(), int(text.size()), &q, nullptr) != SQLITE_OK)
            return -1;
        for (int i = 0; i < st.params.size(); ++i) {
            const QVariant& v = st.params[i];
            if (!v.isValid())
                sqlite3_bind_null(q, i + 1);
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(q, i + 1, v.toDouble());
            else if (v.typeId() == QMetaType::QString)
                sqlite3_bind_text(q, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(q, i + 1, v.toLongLong());
        }
        int rows = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(q); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(q, c));
            ++rows;
        }
        sqlite3_finalize(q);
        return rows;
    }
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    for (const QVariant& v : st.params)
        texts.push_back(v.isValid() ? v.toString().toUtf8() : QByteArray());
    for (size_t i = 0; i < texts.size(); ++i)
        values.push_back(st.params[qsizetype(i)].isValid() ? texts[i].constData() : nullptr);
    PGresult* r = PQexecParams(p.pg, st.sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr,
                               nullptr, 0);
    int rows = PQresultStatus(r) == PGRES_TUPLES_OK ? PQntuples(r) : -1;
    for (int i = 0; i < std::max(rows, 0); ++i)
        for (int c = 0; c < PQnfields(r); ++c)
            benchmark::DoNotOptimize(PQgetvalue(r, i, c));
    PQclear(r);
    return rows;
}

// The grid's first statement read by place from `skip` on, `rows` of them: the way the grid
// read a far page before it read by key (its text with OFFSET; empty where the text is one
// read by place already).
data::AdaptedStatement byOffset(const data::AdaptedStatement& first, int sideOf, qint64 skip, int rows)
{
    if (first.sql.contains(QStringLiteral(" OFFSET ")))
        return {};
    data::AdaptedStatement st = first;
    st.params.last() = rows;
    st.params << skip;
    st.sql += (sideOf == RawSqlite ? QStringLiteral(" OFFSET ?") : QStringLiteral(" OFFSET $")) + QString::number(st.params.size());
    return st;
}

// The program's side times the action to its first screen, or, dragged, the drag from the
// moment the count is in to the screen it lands on; the raw side runs the statements the grid
// sent for that screen, each alone (and, for a drag, the grid's text read by OFFSET as it was
// before), with the count for a first screen.
void worksheetBench(benchmark::State& state, const Case& c)
{
    Pair* p = pair(state);
    if (!p)
        return;
    const int sideOf = int(state.range(0));
    p->use(sideOf == RawLibpq || sideOf == ServerProgram ? ServerProgram : FilesProgram);
    int rows = 0;
    const auto counted = [](platform::worksheet::Worksheet& w) {
        const int n = w.Rs1.isOpen() ? w.Rs1.RecordCount() : 0;
        QCoreApplication::processEvents(); // the count reaches the grid
        return n;
    };
    if (sideOf <= ServerProgram) {
        // Beside the first screen: the action until the count is in hand ("counted_ms").
        double countedMs = 0, firstMs = 0;
        for (auto _ : state) {
            state.PauseTiming();
            auto& w = freshWindow(c.window);
            if (c.drag != Drag::None) {
                QElapsedTimer t;
                t.start();
                c.action(w, *p);
                benchmark::DoNotOptimize(screen(w));
                firstMs += t.nsecsElapsed() / 1e6;
                rows = counted(w);
                countedMs += t.nsecsElapsed() / 1e6;
                state.ResumeTiming();
                benchmark::DoNotOptimize(screen(w, dragTo(w, c.drag)));
                continue;
            }
            state.ResumeTiming();
            QElapsedTimer t;
            t.start();
            c.action(w, *p);
            benchmark::DoNotOptimize(screen(w));
            state.PauseTiming();
            rows = counted(w);
            countedMs += t.nsecsElapsed() / 1e6;
            state.ResumeTiming();
        }
        state.counters["counted_ms"] = countedMs / double(state.iterations());
        if (c.drag != Drag::None)
            state.counters["first_screen_ms"] = firstMs / double(state.iterations());
    } else {
        auto& w = freshWindow(c.window);
        c.action(w, *p);
        const QString sql = w.Rs1.Source();
        if (sql.isEmpty()) {
            state.SkipWithError("nothing to run raw: the window opens without rows");
            return;
        }
        const QList<data::AdaptedStatement> first = w.Rs1.sent();
        rows = counted(w);
        QList<data::AdaptedStatement> sent = first;
        data::AdaptedStatement offset;
        if (c.drag != Drag::None) {
            const int from = dragTo(w, c.drag);
            screen(w, from);
            sent = w.Rs1.sent();
            // The old grid read the page holding the row: 128 rows, four pages at once.
            const int page = from / 128 * 128;
            offset = byOffset(first.value(0), sideOf, page, 512);
        }
        // On the files the grid's first statement runs to the end of the rows a sort has at hand.
        for (data::AdaptedStatement& st : sent)
            if (sideOf == RawSqlite && st.params.value(st.params.size() - 1).toLongLong() < 0)
                st.params.last() = 129;
        const QString adapted = sideOf == RawSqlite ? data::adaptSql(sql) : data::adaptSql(sql, data::SqlTarget::Postgres);
        const QString count = QStringLiteral("SELECT count(*) FROM (%1\n) AS counted").arg(data::statementBody(adapted));
        double paged = 0, countedMs = 0, offsetMs = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            for (const data::AdaptedStatement& st : sent)
                rawStatement(*p, sideOf, st);
            paged += t.nsecsElapsed() / 1e6;
            if (c.drag == Drag::None) {
                t.restart();
                p->rawSent(sideOf, count);
                countedMs += t.nsecsElapsed() / 1e6;
            } else if (!offset.sql.isEmpty()) {
                t.restart();
                rawStatement(*p, sideOf, offset);
                offsetMs += t.nsecsElapsed() / 1e6;
            }
        }
        const double n = double(state.iterations());
        state.counters["page_ms"] = paged / n;
        state.counters["statements"] = sent.size();
        if (c.drag == Drag::None) {
            state.counters["count_ms"] = countedMs / n;
        } else if (!offset.sql.isEmpty()) {
            state.counters["offset_ms"] = offsetMs / n;
        }
        // Beside it, once: the statement stepped to its last row, as a grid holding every row would.
        QElapsedTimer t;
        t.start();
        p->rawSent(sideOf, adapted);
        state.counters["all_rows_ms"] = t.nsecsElapsed() / 1e6;
    }
    finish(state, *p, rows);
}

void box(platform::worksheet::Worksheet& w, const char* name, const QString& text)
{
    w.body()->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
}

[[maybe_unused]] const bool registered = [] {
    const Action reset = [](auto& w, auto&) { w.filterEnter(1); }; // Enter in an empty box
    const Action quarter = [](auto& w, auto&) { box(w, "txtMotor_No", QStringLiteral("150")); w.filterEnter(2); };
    const Action allBuyers = [](auto& w, auto&) { box(w, "Text12", QStringLiteral("%")); w.filterEnter(11); };
    std::vector<Case> cases = {
        // Form6 loaded and shown again (it opens empty).
        {QStringLiteral("Open"),
         [](auto& w, auto&) {
             w.Unload();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             w.Show();
         }},
        {QStringLiteral("FilterEngineTail"), [](auto& w, Pair& p) { box(w, "txtMotor_No", p.engineTail); w.filterEnter(2); }},
        // A quarter of the register: the engine numbers of one engine size; one product's name.
        {QStringLiteral("FilterEngineQuarter"), quarter},
        {QStringLiteral("FilterProduct"), [](auto& w, Pair& p) { box(w, "txtPro_Name", p.product); w.filterEnter(1); }},
        {QStringLiteral("ResetWholeView"), reset},
        // Dragged to the end, or to the middle, once the count is in.
        {QStringLiteral("ResetLastScreen"), reset, QStringLiteral("Form6"), Drag::End},
        {QStringLiteral("ResetMiddleScreen"), reset, QStringLiteral("Form6"), Drag::Middle},
        {QStringLiteral("FilterEngineQuarterLastScreen"), quarter, QStringLiteral("Form6"), Drag::End},
        {QStringLiteral("FilterEngineQuarterMiddleScreen"), quarter, QStringLiteral("Form6"), Drag::Middle},
        {QStringLiteral("Sort06LastScreen"), [](auto& w, auto&) { w.sortClick(6); }, QStringLiteral("Form6"), Drag::End},
        {QStringLiteral("Sort09MiddleScreen"), [](auto& w, auto&) { w.sortClick(9); }, QStringLiteral("Form6"), Drag::Middle},
        // Form34's reset shows its view in its rows' order; Form15 opens on its whole view.
        {QStringLiteral("Form34LastScreen"), [](auto& w, auto&) { w.filterEnter(0); }, QStringLiteral("Form34"), Drag::End},
        {QStringLiteral("Form15LastScreen"), [](auto&, auto&) {}, QStringLiteral("Form15"), Drag::End},
        {QStringLiteral("Form15SortFrameLastScreen"), [](auto& w, auto&) { w.sortClick(10); }, QStringLiteral("Form15"), Drag::End},
        {QStringLiteral("Form30AllBuyers"), allBuyers, QStringLiteral("Form30")},
        {QStringLiteral("Form30AllBuyersLastScreen"), allBuyers, QStringLiteral("Form30"), Drag::End},
    };
    for (int column = 0; column < 18; ++column)
        cases.push_back({QStringLiteral("Sort%1").arg(column, 2, 10, QLatin1Char('0')),
                         [column](auto& w, auto&) { w.sortClick(column); }});
    for (const Case& c : cases)
        benchmark::RegisterBenchmark(QStringLiteral("BM_PairWorksheet%1").arg(c.name).toStdString().c_str(),
                                     [c](benchmark::State& s) { worksheetBench(s, c); })
            ->DenseRange(0, 3)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// Raw libxlsxwriter: the rows of a statement into one sheet, cell by cell, constant memory; the
// rows from libpq in single-row mode or from sqlite3.
struct RawBook {
    lxw_workbook* book;
    lxw_worksheet* sheet;
    QByteArray tmp = QFile::encodeName(QDir::tempPath());
    explicit RawBook(const QString& path)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmp.data();
        book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        sheet = workbook_add_worksheet(book, nullptr);
    }
    ~RawBook() { workbook_close(book); }
};

int rawExport(Pair& p, int sideOf, const QString& sql, const QString& path)
{
    RawBook b(path);
    lxw_row_t row = 0;
    if (sideOf == RawSqlite) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(p.raw, data::adaptSql(sql).toUtf8().constData(), -1, &st, nullptr);
        const int columns = sqlite3_column_count(st);
        for (int c = 0; c < columns; ++c)
            worksheet_write_string(b.sheet, 0, lxw_col_t(c), sqlite3_column_name(st, c), nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++row;
            for (int c = 0; c < columns; ++c) {
                const int type = sqlite3_column_type(st, c);
                if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
                    worksheet_write_number(b.sheet, row, lxw_col_t(c), sqlite3_column_double(st, c), nullptr);
                else if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c)); t && *t)
                    worksheet_write_string(b.sheet, row, lxw_col_t(c), t, nullptr);
            }
        }
        sqlite3_finalize(st);
        return int(row);
    }
    PQsendQuery(p.pg, data::adaptSql(sql, data::SqlTarget::Postgres).toUtf8().constData());
    PQsetSingleRowMode(p.pg);
    while (PGresult* r = PQgetResult(p.pg)) {
        const int columns = PQnfields(r);
        if (row == 0)
            for (int c = 0; c < columns; ++c)
                worksheet_write_string(b.sheet, 0, lxw_col_t(c), PQfname(r, c), nullptr);
        if (PQntuples(r) == 1) {
            ++row;
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(r, 0, c))
                    continue;
                const Oid type = PQftype(r, c);
                const char* v = PQgetvalue(r, 0, c);
                if (type == 20 || type == 21 || type == 23 || type == 700 || type == 701 || type == 1700)
                    worksheet_write_number(b.sheet, row, lxw_col_t(c), std::strtod(v, nullptr), nullptr);
                else if (*v)
                    worksheet_write_string(b.sheet, row, lxw_col_t(c), v, nullptr);
            }
        }
        PQclear(r);
    }
    return int(row);
}

// The whole register to Excel: Form36 on either store against raw + libxlsxwriter.
void BM_PairExport(benchmark::State& state)
{
    Pair* p = pair(state);
    if (!p)
        return;
    const QString sql = QStringLiteral("SELECT * FROM daily_make");
    const int sideOf = int(state.range(0));
    QStringList written;
    shell::setWorkbookOpener([&](const QString& path) { written << path; });
    int rows = 0;
    if (sideOf <= ServerProgram)
        p->use(sideOf);
    for (auto _ : state) {
        if (sideOf <= ServerProgram) {
            shell::Export_Sql = sql;
            forms::get(QStringLiteral("Form36")).Show();
            QCoreApplication::processEvents();
            rows = p->rows;
        } else {
            const QString path = QDir::tempPath() + QStringLiteral("/velmar-pair-export.xlsx");
            rows = rawExport(*p, sideOf, sql, path);
            written << path;
        }
    }
    for (const QString& f : written)
        QFile::remove(f);
    shell::setWorkbookOpener({});
    finish(state, *p, rows);
}
BENCHMARK(BM_PairExport)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- A received transfer file merged into the register ----

// Raw sqlite3 writing to the files' main store, with the functions every connection of the
// program registers (the store's indexes on val()).
struct WritableStore {
    sqlite3* db = nullptr;
    explicit WritableStore(const QString& folder)
    {
        sqlite3_open(QFile::encodeName(data::storePath(data::Store::Main, folder)).constData(), &db);
        sqlite3_busy_timeout(db, 60000);
        data::detail::registerFunctions(db);
    }
    ~WritableStore() { sqlite3_close(db); }
    void run(const QString& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            qWarning("raw sqlite3: %s", error);
            sqlite3_free(error);
        }
    }
};

void pgRun(PGconn* c, const QString& sql)
{
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        qWarning("raw libpq: %s", PQresultErrorMessage(r));
    PQclear(r);
}

// A dealer's site's file: `motorcycles` motorcycles new to the register (copies of its first
// rows under documents from 3,000,001 on, engine and frame numbers marked), each with its buyer,
// the paperwork flags ticked in turn; or, with `motorcycles` 0, buyers for `buyers` motorcycles of
// the register that have none. Made as the program makes one, then its rows put in.
QString receivedFile(Pair& p, const QString& name, int motorcycles, int buyers)
{
    const QString path = QDir(p.folder).filePath(name);
    if (QFileInfo::exists(path))
        return path;
    p.useFiles();
    const QString part = path + QStringLiteral(".making");
    backup::writeTransferFile(p.side, part, QStringLiteral("9999/99/99"), QStringLiteral("9999/99/99"));
    sqlite3* f = nullptr;
    sqlite3_open(QFile::encodeName(part).constData(), &f);
    const QString store = data::storePath(data::Store::Main, p.folder);
    QString sql = QStringLiteral("ATTACH '%1' AS s; BEGIN; DELETE FROM buy;").arg(store);
    if (motorcycles > 0)
        sql += QStringLiteral(
                   "INSERT INTO daily_make SELECT * FROM s.daily_make WHERE rowid <= %1 ORDER BY rowid;"
                   "UPDATE daily_make SET doc_no = CAST(3000000 + rowid AS TEXT), DocInt = 3000000 + rowid, "
                   "motor_No = 'R' || motor_No, Cover_No = 'R' || Cover_No;"
                   "CREATE TEMP TABLE docs AS SELECT rowid AS n, doc_no FROM daily_make ORDER BY rowid;")
                   .arg(motorcycles);
    else
        sql += QStringLiteral("CREATE TEMP TABLE docs AS SELECT rowid AS n, doc_no FROM s.daily_make WHERE rowid > %1 "
                              "AND doc_no NOT IN (SELECT doc_no FROM s.buy WHERE doc_no IS NOT NULL) ORDER BY rowid "
                              "LIMIT %2;")
                   .arg(p.rows / 2)
                   .arg(buyers);
    sql += QStringLiteral(
        "INSERT INTO buy (doc_no, Buy_Name, Buy_Father, Buy_ID_No, Buy_Reg_Date, Buy_Sodor, completed, "
        "completed_sanad, completed_sanad_empty, kart_kandid, kart_bime, bime_kandid, kart_oil, sodor_kart) "
        "SELECT doc_no, 'خريدار ' || (n * 7919 % 40000), 'پدر ' || (n % 900), CAST(n * 31 % 99991 AS TEXT), "
        "'13' || (30 + n % 50) || '/0' || (1 + n % 9) || '/1' || (n % 10), "
        "CASE n % 4 WHEN 0 THEN 'تهران' WHEN 1 THEN 'كرج' WHEN 2 THEN 'قم' ELSE 'ساري' END, "
        "n % 2, n % 2, n % 7 = 0, n % 4 = 0, n % 3 = 0, n % 6 = 0, n % 5 = 0, n % 3 = 0 FROM docs ORDER BY n;"
        "COMMIT; DETACH s;");
    char* error = nullptr;
    if (sqlite3_exec(f, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("making the received file: %s", error);
    sqlite3_close(f);
    QFile::rename(part, path);
    return path;
}

// The rows of a received file's table as COPY text, and the columns they fill.
QByteArray copyText(const QString& file, const char* table, QByteArray* columns)
{
    sqlite3* f = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &f, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f, (QByteArray("SELECT * FROM ") + table + " ORDER BY rowid").constData(), -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    columns->clear();
    for (int c = 0; c < n; ++c)
        *columns += QByteArray(c ? ", " : "") + sqlite3_column_name(st, c);
    QByteArray out;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c) {
            out += copyField(st, c);
            out += c + 1 < n ? '\t' : '\n';
        }
    sqlite3_finalize(st);
    sqlite3_close(f);
    return out;
}

void copyInto(PGconn* c, const char* table, const QByteArray& columns, const QByteArray& rows)
{
    PQclear(PQexec(c, QByteArray("COPY ") + table + " (" + columns + ") FROM STDIN"));
    PQputCopyData(c, rows.constData(), int(rows.size()));
    PQputCopyEnd(c, nullptr);
    PGresult* r = PQgetResult(c);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        qWarning("raw libpq COPY %s: %s", table, PQresultErrorMessage(r));
    PQclear(r);
}

// Each side's way of taking a received file: the program's receiving window's merge, or the
// same rows written raw (they are all new to the register, so the merge adds each), in one
// transaction, the buyers first as the merge writes them.
void takeFile(Pair& p, int sideOf, const QString& file, PGconn* pg)
{
    if (sideOf <= ServerProgram) {
        backup::ReceivedFile(file).mergeInto(p.side, {});
    } else if (sideOf == RawSqlite) {
        WritableStore raw(p.folder);
        raw.run(QStringLiteral("ATTACH '%1' AS r; BEGIN IMMEDIATE; INSERT INTO main.buy SELECT * FROM r.buy ORDER BY rowid; "
                               "INSERT INTO main.daily_make SELECT * FROM r.daily_make ORDER BY rowid; COMMIT; DETACH r")
                    .arg(file));
    } else {
        QByteArray production, buyers;
        const QByteArray productionRows = copyText(file, "daily_make", &production);
        const QByteArray buyerRows = copyText(file, "buy", &buyers);
        pgRun(pg, QStringLiteral("BEGIN"));
        copyInto(pg, "buy", buyers, buyerRows);
        copyInto(pg, "daily_make", production, productionRows);
        pgRun(pg, QStringLiteral("COMMIT"));
    }
}

// The received rows taken out again, so each side starts from the same register.
void removeReceived(Pair& p, int sideOf, const QString& morning)
{
    if (sideOf == FilesProgram || sideOf == RawSqlite) {
        WritableStore raw(p.folder);
        raw.run(QStringLiteral("ATTACH '%1' AS m; BEGIN IMMEDIATE; DELETE FROM main.buy WHERE doc_no IN (SELECT doc_no "
                               "FROM m.buy) OR val(doc_no) > 3000000; DELETE FROM main.daily_make WHERE DocInt > 3000000; "
                               "COMMIT; DETACH m")
                    .arg(morning));
        return;
    }
    sqlite3* f = nullptr;
    sqlite3_open_v2(QFile::encodeName(morning).constData(), &f, SQLITE_OPEN_READONLY, nullptr);
    QStringList docs;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f, "SELECT doc_no FROM buy", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        docs << QStringLiteral("'%1'").arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    sqlite3_close(f);
    pgRun(p.pg, QStringLiteral("BEGIN; DELETE FROM buy WHERE doc_no IN (%1) OR val(doc_no) > 3000000; "
                               "DELETE FROM daily_make WHERE docint > 3000000; COMMIT")
                    .arg(docs.join(u',')));
    // The dead rows gone and the planner's figures as before, as a register that never had them;
    // their log written out, so that the next run does not share the server with its writing.
    pgRun(p.pg, QStringLiteral("VACUUM ANALYZE daily_make, buy"));
    pgRun(p.pg, QStringLiteral("CHECKPOINT"));
}

// A dealer's file of 50,000 motorcycles and their 50,000 buyers received into the register
// (VELMAR_TRANSFER_ROWS sets another count). Before it, the receiving window's connection has
// taken the morning's small file (12 buyers of motorcycles in the register), as a site receiving
// the day's files does; not timed. Raw: the same rows written with INSERT ... SELECT (sqlite3)
// or COPY (libpq) on a connection that took the small file the same way.
void BM_PairTransferMerge(benchmark::State& state)
{
    Pair* p = pair(state);
    if (!p)
        return;
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("VELMAR_TRANSFER_ROWS", &ok);
    const int motorcycles = ok && wanted > 0 ? wanted : 50000;
    const QString morning = receivedFile(*p, QStringLiteral("received_morning.sqlite"), 0, 12);
    const QString big = receivedFile(*p, QStringLiteral("received_%1.sqlite").arg(motorcycles), motorcycles, 0);
    const int sideOf = int(state.range(0));
    p->use(sideOf == RawLibpq || sideOf == ServerProgram ? ServerProgram : FilesProgram);
    PGconn* pg = sideOf == RawLibpq
                     ? PQconnectdb((p->serverDb + QStringLiteral(" options='-c search_path=velmar_sana,public'")).toUtf8().constData())
                     : nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        takeFile(*p, sideOf, morning, pg);
        state.ResumeTiming();
        takeFile(*p, sideOf, big, pg);
        state.PauseTiming();
        removeReceived(*p, sideOf, morning);
        state.ResumeTiming();
    }
    if (pg)
        PQfinish(pg);
    state.counters["motorcycles"] = motorcycles;
    state.counters["buyers"] = motorcycles;
    finish(state, *p, motorcycles);
}
BENCHMARK(BM_PairTransferMerge)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
