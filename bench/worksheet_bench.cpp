// The production worksheet Form6 over 100,000 and then 1,000,000 motorcycles: each filter and
// sort timed to the grid's first screen, side by side with the sqlite3 library stepping the
// very statement the window opened to its last row, on its own connection to the same file.
#include "bench_memory.h"

#include "bench_store.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/stores.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/masked_box.h"
#include "shell/demo_data.h"
#include "shell/module1.h"
#include "worksheets/worksheet_windows.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

namespace data = platform::data;

namespace {

// Demo data plus generated motorcycles, grown to the size a benchmark asks for.
struct Register {
    QTemporaryDir dir;
    data::Connection side;
    sqlite3* raw = nullptr;
    int rows = 0;
    QString fragment, product;

    Register()
    {
        openDemoStores(dir.path(), side);
        sqlite3_open_v2(QDir(dir.path()).filePath(QStringLiteral("velmar_sana.sqlite")).toUtf8().constData(), &raw,
                        SQLITE_OPEN_READONLY, nullptr);
    }

    void grow(int to)
    {
        const int have = int(scalar(QStringLiteral("SELECT count(*) FROM daily_make")));
        if (have < to) {
            QSqlDatabase main = shell::Sql_Conn().database();
            shell::generateProduction(main, to - have, unsigned(to));
            shell::Sql_Conn().execute(QStringLiteral("ANALYZE"));
        }
        rows = int(scalar(QStringLiteral("SELECT count(*) FROM daily_make")));
        // What an operator types: the tail of one engine number; one product's name.
        fragment = text(QStringLiteral("SELECT substr(motor_No, -5) FROM daily_make ORDER BY rowid LIMIT 1 OFFSET %1").arg(rows / 2));
        product = text(QStringLiteral("SELECT p.Pro_Name FROM daily_make d JOIN produce p ON p.pro_code = d.pro_code "
                                      "ORDER BY d.rowid LIMIT 1 OFFSET %1").arg(rows / 3));
    }

    qint64 scalar(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr);
        const qint64 v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_finalize(st);
        return v;
    }
    QString text(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr);
        QString v = sqlite3_step(st) == SQLITE_ROW
                        ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                        : QString();
        sqlite3_finalize(st);
        return v;
    }

    // The sqlite3 library stepping the statement to its last row, reading nothing.
    double stepAll(const QString& sql)
    {
        const QByteArray adapted = data::adaptSql(sql).toUtf8();
        QElapsedTimer t;
        t.start();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, adapted.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
        return t.nsecsElapsed() / 1e6;
    }
};

Register& store(int rows)
{
    static std::unique_ptr<Register> r(new Register);
    if (r->rows != rows)
        r->grow(rows);
    return *r;
}

// The grid's first screen: every cell of the rows it shows.
int firstScreen(worksheets::Form6& w)
{
    const QAbstractItemModel* m = w.grid()->model();
    int cells = 0;
    for (int r = 0; r < std::min(m->rowCount(), 30); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            cells += m->data(m->index(r, c)).isValid();
    return cells;
}

worksheets::Form6& freshWindow()
{
    auto& w = forms::get<worksheets::Form6>();
    w.Unload();
    // The controls of the last load go now, as the event loop would take them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.Show();
    return forms::get<worksheets::Form6>();
}

void box(worksheets::Form6& w, const char* name, const QString& text)
{
    w.body()->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
}

using Action = std::function<void(worksheets::Form6&, Register&)>;

void run(benchmark::State& state, int rows, const Action& action)
{
    Register& reg = store(rows);
    double sqlite = 0, ours = 0, oursMb = 0, sqliteMb = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto& w = freshWindow();
        state.ResumeTiming();
        const double before = statusMb("VmRSS:");
        QElapsedTimer t;
        t.start();
        action(w, reg);
        benchmark::DoNotOptimize(firstScreen(w));
        ours += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        const double between = statusMb("VmRSS:");
        sqlite += reg.stepAll(w.Rs1.Source());
        oursMb += between - before;
        sqliteMb += statusMb("VmRSS:") - between;
        state.counters["rows_shown"] = w.Rs1.isOpen() ? w.Rs1.RecordCount() : 0;
        ++n;
        state.ResumeTiming();
    }
    state.counters["register"] = reg.rows;
    state.counters["first_screen_ms"] = ours / n;
    state.counters["sqlite_all_rows_ms"] = sqlite / n;
    state.counters["ratio"] = sqlite > 0 ? ours / sqlite : 0;
    state.counters["rss_MB"] = statusMb("VmRSS:");
    state.counters["grew_MB"] = oursMb / n;
    state.counters["sqlite_grew_MB"] = sqliteMb / n;
    state.counters["peak_rss_MB"] = statusMb("VmHWM:");
}

void open(benchmark::State& state, int rows)
{
    store(rows);
    for (auto _ : state) {
        auto& w = freshWindow();
        benchmark::DoNotOptimize(firstScreen(w));
    }
    state.counters["peak_rss_MB"] = statusMb("VmHWM:");
}

const std::vector<std::pair<const char*, Action>> kCases = {
    {"FilterEngineTail", [](auto& w, auto& r) { box(w, "txtMotor_No", r.fragment); w.filterEnter(2); }},
    {"FilterProduct", [](auto& w, auto& r) { box(w, "txtPro_Name", r.product); w.filterEnter(1); }},
    {"DateRangeMonth",
     [](auto& w, auto&) {
         w.body()->template findChild<platform::toolkit::MaskedBox*>("Mask2")->setText("1402/07/01");
         w.body()->template findChild<platform::toolkit::MaskedBox*>("Mask3")->setText("1402/07/30");
         w.Command2_Click();
     }},
    {"ResetWholeView", [](auto& w, auto&) { w.filterEnter(1); }}, // Enter in an empty box
    {"SortDocumentNumber", [](auto& w, auto&) { w.sortClick(6); }},
    {"SortEngineNumber", [](auto& w, auto&) { w.sortClick(2); }},
    {"SortDealerName", [](auto& w, auto&) { w.sortClick(9); }},
};

[[maybe_unused]] const bool registered = [] {
    for (int rows : {100000, 1000000}) {
        benchmark::RegisterBenchmark(QStringLiteral("BM_WorksheetOpen/%1").arg(rows).toStdString().c_str(),
                                     [rows](benchmark::State& s) { open(s, rows); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        for (const auto& [name, action] : kCases)
            benchmark::RegisterBenchmark(QStringLiteral("BM_Worksheet%1/%2").arg(name).arg(rows).toStdString().c_str(),
                                         [rows, action = action](benchmark::State& s) { run(s, rows, action); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    }
    return true;
}();

} // namespace
