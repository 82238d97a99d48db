// A worksheet's screens on both stores, beside raw sqlite3 and raw libpq running the grid's own
// statements, on the register store_pair.h makes (see store_pair_bench.cpp for the run).
#include "bench_daily_list.h"
#include "store_pair.h"
#include "bench_store.h"
#include "raw_rows.h"
#include "bench_runs.h"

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
#include <QTimer>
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

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <numeric>

namespace data = platform::data;

namespace {

using namespace store_pair;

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
    bool atOnce = false; // dragged the moment the count shows, its walk not waited for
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
        // Beside the first screen: the action until the count is in hand ("counted_ms"); the
        // timed part of the first iteration apart from the later ones (first_ms, later_ms).
        double countedMs = 0, firstMs = 0, walkedMs = 0;
        QList<double> timed;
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
                // Settled, the clerk drags once the walk of the order that follows the count on
                // the count's connection is done; at once, as the count shows.
                if (!c.atOnce)
                    w.Rs1.waitForPlaces();
                walkedMs += t.nsecsElapsed() / 1e6;
                state.ResumeTiming();
                t.restart();
                benchmark::DoNotOptimize(screen(w, dragTo(w, c.drag)));
                timed << t.nsecsElapsed() / 1e6;
                continue;
            }
            state.ResumeTiming();
            QElapsedTimer t;
            t.start();
            c.action(w, *p);
            benchmark::DoNotOptimize(screen(w));
            timed << t.nsecsElapsed() / 1e6;
            state.PauseTiming();
            rows = counted(w);
            countedMs += t.nsecsElapsed() / 1e6;
            state.ResumeTiming();
        }
        state.counters["counted_ms"] = countedMs / double(state.iterations());
        if (c.drag != Drag::None) {
            state.counters["first_screen_ms"] = firstMs / double(state.iterations());
            state.counters["walked_ms"] = walkedMs / double(state.iterations());
        }
        perRun(state, timed);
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
        if (!c.atOnce)
            w.Rs1.waitForPlaces();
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
        QList<double> pages;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            for (const data::AdaptedStatement& st : sent)
                rawStatement(*p, sideOf, st);
            pages << t.nsecsElapsed() / 1e6;
            paged += pages.last();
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
        perRun(state, pages, "page_");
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

// The count after an action, as the clerk meets it: from the action to its number in the
// caption, the grid's first screen read meanwhile (/1: the program on the server). Raw libpq
// (/3), on the connection it keeps for the run, sends the grid's first page and then the count
// the program sends for it (the query without its order), one after the other; page_ms and
// count_ms apart.
void countBench(benchmark::State& state, const Case& c)
{
    Pair* p = pair(state);
    if (!p)
        return;
    const int sideOf = int(state.range(0));
    p->use(ServerProgram);
    int rows = 0;
    if (sideOf == ServerProgram) {
        QTimer tick; // wakes the loop to look at the clock
        tick.start(100);
        QList<double> each;
        for (auto _ : state) {
            state.PauseTiming();
            auto& w = freshWindow(c.window);
            state.ResumeTiming();
            QElapsedTimer t;
            t.start();
            c.action(w, *p);
            benchmark::DoNotOptimize(screen(w));
            while (w.countText.isEmpty() && t.elapsed() < 600000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            each << t.nsecsElapsed() / 1e6;
            if (w.countText.isEmpty()) {
                state.SkipWithError("the count did not come");
                return;
            }
            rows = w.countText.toInt();
        }
        perRun(state, each);
    } else {
        auto& w = freshWindow(c.window);
        c.action(w, *p);
        const QList<data::AdaptedStatement> first = w.Rs1.sent();
        const data::AdaptedStatement read =
            data::detail::backendOf(shell::Sql_Conn().session().get()).readText(w.query().Sql_Cur, false).st;
        const data::AdaptedStatement count{QStringLiteral("SELECT count(*) FROM (%1\n) AS counted").arg(read.sql), read.params};
        double paged = 0, countedMs = 0;
        QList<double> both;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            for (const data::AdaptedStatement& st : first)
                rawStatement(*p, RawLibpq, st);
            const double page = t.nsecsElapsed() / 1e6;
            paged += page;
            t.restart();
            rows = rawStatement(*p, RawLibpq, count);
            countedMs += t.nsecsElapsed() / 1e6;
            both << page + t.nsecsElapsed() / 1e6;
        }
        const double n = double(state.iterations());
        state.counters["page_ms"] = paged / n;
        state.counters["count_ms"] = countedMs / n;
        perRun(state, both, "page_count_");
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
    const Action product = [](auto& w, Pair& p) { box(w, "txtPro_Name", p.product); w.filterEnter(1); };
    const Action productColour = [product](auto& w, Pair& p) { product(w, p); w.sortClick(4); };
    const Action dates = [](auto& w, auto&) { static_cast<worksheets::Form6&>(w).Command2_Click(); };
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
        {QStringLiteral("FilterProduct"), product},
        {QStringLiteral("ResetWholeView"), reset},
        // Dragged to the end, or to the middle, once the count is in.
        {QStringLiteral("ResetLastScreen"), reset, QStringLiteral("Form6"), Drag::End},
        {QStringLiteral("ResetMiddleScreen"), reset, QStringLiteral("Form6"), Drag::Middle},
        {QStringLiteral("FilterEngineQuarterLastScreen"), quarter, QStringLiteral("Form6"), Drag::End},
        {QStringLiteral("FilterEngineQuarterMiddleScreen"), quarter, QStringLiteral("Form6"), Drag::Middle},
        {QStringLiteral("Sort06LastScreen"), [](auto& w, auto&) { w.sortClick(6); }, QStringLiteral("Form6"), Drag::End},
        {QStringLiteral("Sort04MiddleScreen"), [](auto& w, auto&) { w.sortClick(4); }, QStringLiteral("Form6"), Drag::Middle},
        {QStringLiteral("Sort09MiddleScreen"), [](auto& w, auto&) { w.sortClick(9); }, QStringLiteral("Form6"), Drag::Middle},
        {QStringLiteral("Sort06MiddleScreen"), [](auto& w, auto&) { w.sortClick(6); }, QStringLiteral("Form6"), Drag::Middle},
        // The colour sort clicked while the product filter's count is on its way, or once it came.
        {QStringLiteral("FilterProductSort04MiddleScreen"), productColour, QStringLiteral("Form6"), Drag::Middle},
        {QStringLiteral("FilterProductSort04LastScreen"), productColour, QStringLiteral("Form6"), Drag::End},
        {QStringLiteral("FilterProductThenSort04MiddleScreen"),
         [](auto& w, Pair& p) {
             box(w, "txtPro_Name", p.product);
             w.filterEnter(1);
             w.Rs1.RecordCount();
             w.sortClick(4);
         },
         QStringLiteral("Form6"), Drag::Middle},
        {QStringLiteral("FilterProductMiddleScreen"), product, QStringLiteral("Form6"), Drag::Middle},
        // The production-date range, both dates empty: the register by date and document number.
        {QStringLiteral("DateRangeMiddleScreen"), dates, QStringLiteral("Form6"), Drag::Middle},
        {QStringLiteral("DateRangeLastScreen"), dates, QStringLiteral("Form6"), Drag::End},
        // Form34's reset shows its view in its rows' order; Form15 opens on its whole view.
        {QStringLiteral("Form34LastScreen"), [](auto& w, auto&) { w.filterEnter(0); }, QStringLiteral("Form34"), Drag::End},
        {QStringLiteral("Form15LastScreen"), [](auto&, auto&) {}, QStringLiteral("Form15"), Drag::End},
        {QStringLiteral("Form15SortFrameLastScreen"), [](auto& w, auto&) { w.sortClick(10); }, QStringLiteral("Form15"), Drag::End},
        {QStringLiteral("Form30AllBuyers"), allBuyers, QStringLiteral("Form30")},
        {QStringLiteral("Form30AllBuyersLastScreen"), allBuyers, QStringLiteral("Form30"), Drag::End},
        {QStringLiteral("Form30AllBuyersMiddleScreen"), allBuyers, QStringLiteral("Form30"), Drag::Middle},
    };
    for (size_t i = 0, n = cases.size(); i < n; ++i)
        if (cases[i].drag != Drag::None) {
            Case atOnce = cases[i];
            atOnce.name += QStringLiteral("AtOnce");
            atOnce.atOnce = true;
            cases.push_back(atOnce);
        }
    for (int column = 0; column < 18; ++column)
        cases.push_back({QStringLiteral("Sort%1").arg(column, 2, 10, QLatin1Char('0')),
                         [column](auto& w, auto&) { w.sortClick(column); }});
    // Every sort of the four worksheets, dragged to the middle the moment the count shows (the
    // buyer worksheet's after its all-buyers filter).
    const Action none = [](auto&, auto&) {};
    const struct { const char* window; int sorts; Action before; } sheets[] = {
        {"Form6", 19, none}, {"Form34", 11, none}, {"Form15", 14, none}, {"Form30", 12, allBuyers}};
    for (const auto& sheet : sheets)
        for (int column = 0; column < sheet.sorts; ++column)
            cases.push_back({QStringLiteral("%1Sort%2MiddleScreenAtOnce").arg(QLatin1String(sheet.window)).arg(column, 2, 10, QLatin1Char('0')),
                             [column, before = sheet.before](auto& w, Pair& p) { before(w, p); w.sortClick(column); },
                             QString::fromLatin1(sheet.window), Drag::Middle, true});
    for (const Case& c : cases)
        benchmark::RegisterBenchmark(QStringLiteral("BM_PairWorksheet%1").arg(c.name).toStdString().c_str(),
                                     [c](benchmark::State& s) { worksheetBench(s, c); })
            ->DenseRange(0, 3)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    // The count after an action, on the server only.
    const std::vector<Case> counted = {
        {QStringLiteral("FilterEngineQuarter"), quarter},
        {QStringLiteral("ResetWholeView"), reset},
        {QStringLiteral("Sort04"), [](auto& w, auto&) { w.sortClick(4); }},
        {QStringLiteral("Sort09"), [](auto& w, auto&) { w.sortClick(9); }},
        {QStringLiteral("FilterProductSort04"), productColour}, // counted by the walk of its order
    };
    for (const Case& c : counted)
        benchmark::RegisterBenchmark(QStringLiteral("BM_PairCountAfter%1").arg(c.name).toStdString().c_str(),
                                     [c](benchmark::State& s) { countBench(s, c); })
            ->Arg(ServerProgram)
            ->Arg(RawLibpq)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
