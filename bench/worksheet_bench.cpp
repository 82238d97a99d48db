// The worksheets over 100,000 and then 1,000,000 motorcycles: each opening, filter and sort
// timed to the grid's first screen (or, scrolled, its last), side by side with the sqlite3
// library stepping the very statement the window opened to its last row, on its own
// connection to the same file. VELMAR_BENCH_DATA names a folder that keeps the grown store
// from one run to the next (generating a million motorcycles takes minutes).
#include "bench_memory.h"

#include "bench_store.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/session.h"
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
#include <QFileInfo>
#include <QLineEdit>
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
    int rows = 0, buyers = 0;
    double openMs = 0; // opening a kept store
    QString fragment, product;

    Register()
    {
        const QString kept = qEnvironmentVariable("VELMAR_BENCH_DATA");
        const QString folder = kept.isEmpty() ? dir.path() : kept;
        const QString file = QDir(folder).filePath(QStringLiteral("velmar_sana.sqlite"));
        QElapsedTimer t;
        t.start();
        if (QFileInfo::exists(file)) {
            openStores(folder, side); // a store of an earlier version is upgraded here
            openMs = t.nsecsElapsed() / 1e6;
        } else
            openDemoStores(folder, side);
        sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        data::detail::registerFunctions(raw); // val(), as every connection of the program has it
    }

    void grow(int to)
    {
        const int have = int(scalar(QStringLiteral("SELECT count(*) FROM daily_make")));
        if (have < to) {
            shell::generateProduction(shell::Sql_Conn(), to - have, unsigned(to));
            shell::Sql_Conn().execute(QStringLiteral("ANALYZE"));
        }
        rows = int(scalar(QStringLiteral("SELECT count(*) FROM daily_make")));
        addBuyers(shell::Sql_Conn(), rows, int(scalar(QStringLiteral("SELECT count(*) FROM buy"))));
        buyers = int(scalar(QStringLiteral("SELECT count(*) FROM buy")));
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

using platform::worksheet::Worksheet;

// The grid's first screen, or its last when scrolled to the end: every cell of the rows it shows.
int screen(Worksheet& w, bool last)
{
    const QAbstractItemModel* m = w.grid()->model();
    const int from = last ? std::max(0, m->rowCount() - 30) : 0;
    int cells = 0;
    for (int r = from; r < std::min(m->rowCount(), from + 30); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            cells += m->data(m->index(r, c)).isValid();
    return cells;
}

Worksheet& freshWindow(const QString& name)
{
    auto& w = forms::get(name);
    w.Unload();
    // The controls of the last load go now, as the event loop would take them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.Show();
    return static_cast<Worksheet&>(forms::get(name));
}

void box(Worksheet& w, const char* name, const QString& text)
{
    w.body()->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
}

using Action = std::function<void(Worksheet&, Register&)>;

struct Case {
    const char* name;
    const char* window;
    Action action;
    bool lastScreen = false; // the grid dragged to its last row
};

void run(benchmark::State& state, int rows, const Case& c)
{
    Register& reg = store(rows);
    double sqlite = 0, ours = 0, oursMb = 0, sqliteMb = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto& w = freshWindow(QString::fromLatin1(c.window));
        state.ResumeTiming();
        const double before = statusMb("VmRSS:");
        QElapsedTimer t;
        t.start();
        c.action(w, reg);
        benchmark::DoNotOptimize(screen(w, c.lastScreen));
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
    state.counters["buyers"] = reg.buyers;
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
    const Register& reg = store(rows);
    for (auto _ : state) {
        auto& w = freshWindow(QStringLiteral("Form6"));
        benchmark::DoNotOptimize(screen(w, false));
    }
    state.counters["peak_rss_MB"] = statusMb("VmHWM:");
    state.counters["kept_store_open_ms"] = reg.openMs;
}

const std::vector<Case> kCases = {
    {"FilterEngineTail", "Form6", [](auto& w, auto& r) { box(w, "txtMotor_No", r.fragment); w.filterEnter(2); }},
    // A quarter of the register: the engine numbers of one engine size.
    {"FilterEngineQuarter", "Form6", [](auto& w, auto&) { box(w, "txtMotor_No", "150"); w.filterEnter(2); }},
    {"FilterProduct", "Form6", [](auto& w, auto& r) { box(w, "txtPro_Name", r.product); w.filterEnter(1); }},
    {"DateRangeMonth", "Form6",
     [](auto& w, auto&) {
         w.body()->template findChild<platform::toolkit::MaskedBox*>("Mask2")->setText("1402/07/01");
         w.body()->template findChild<platform::toolkit::MaskedBox*>("Mask3")->setText("1402/07/30");
         static_cast<worksheets::Form6&>(w).Command2_Click();
     }},
    {"ResetWholeView", "Form6", [](auto& w, auto&) { w.filterEnter(1); }}, // Enter in an empty box
    {"SortDocumentNumber", "Form6", [](auto& w, auto&) { w.sortClick(6); }},
    {"SortEngineNumber", "Form6", [](auto& w, auto&) { w.sortClick(2); }},
    {"SortDealerName", "Form6", [](auto& w, auto&) { w.sortClick(9); }},
    {"SortDocumentNumberLastRow", "Form6", [](auto& w, auto&) { w.sortClick(6); }, true},
    {"ResetLastRow", "Form6", [](auto& w, auto&) { w.filterEnter(1); }, true},
    {"Form34SortDocumentNumber", "Form34", [](auto& w, auto&) { w.sortClick(5); }},
    {"SortProductCode", "Form6", [](auto& w, auto&) { w.sortClick(0); }},
    // Sorts on what is looked up in another table: names, and the buyer's flags.
    {"SortProductName", "Form6", [](auto& w, auto&) { w.sortClick(1); }},
    {"SortColourName", "Form6", [](auto& w, auto&) { w.sortClick(4); }},
    {"SortDesignName", "Form6", [](auto& w, auto&) { w.sortClick(5); }},
    {"SortFuelCardFlag", "Form6", [](auto& w, auto&) { w.sortClick(17); }},
    {"SortDealerNameLastRow", "Form6", [](auto& w, auto&) { w.sortClick(9); }, true},
    {"Form34SortDealerName", "Form34", [](auto& w, auto&) { w.sortClick(8); }},
    // The order worksheet opens on its whole view; Enter in an empty product box shows it again.
    {"Form15Open", "Form15",
     [](auto& w, auto&) {
         w.Unload();
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         w.Show();
     }},
    {"Form15EmptyEnter", "Form15", [](auto& w, auto&) { w.filterEnter(12); }},
    {"Form15SortPrice", "Form15", [](auto& w, auto&) { w.sortClick(5); }},
    {"Form15SortDocument", "Form15", [](auto& w, auto&) { w.sortClick(7); }},
    {"Form15LastRow", "Form15", [](auto&, auto&) {}, true},
    // The buyer worksheet opens empty: every buyer with a name, then its sorts.
    {"Form30AllBuyers", "Form30", [](auto& w, auto&) { box(w, "Text12", "%"); w.filterEnter(11); }},
    {"Form30AllBuyersLastRow", "Form30", [](auto& w, auto&) { box(w, "Text12", "%"); w.filterEnter(11); }, true},
    {"Form30SortBuyerName", "Form30", [](auto& w, auto&) { box(w, "Text12", "%"); w.filterEnter(11); w.sortClick(11); }},
    {"Form30SortFather", "Form30", [](auto& w, auto&) { box(w, "Text12", "%"); w.filterEnter(11); w.sortClick(10); }},
    {"Form30FilterSodor", "Form30", [](auto& w, auto&) { box(w, "Text8", "قم"); w.filterEnter(7); }},
    {"Form30SortEngineNumber", "Form30", [](auto& w, auto&) { box(w, "Text12", "%"); w.filterEnter(11); w.sortClick(5); }},
    {"Form30SortOrder", "Form30", [](auto& w, auto&) { box(w, "Text12", "%"); w.filterEnter(11); w.sortClick(0); }},
    {"Form30SortFrameNumber", "Form30", [](auto& w, auto&) { box(w, "Text12", "%"); w.filterEnter(11); w.sortClick(4); }},
    {"Form30SortDealerCode", "Form30", [](auto& w, auto&) { box(w, "Text12", "%"); w.filterEnter(11); w.sortClick(6); }},
    {"Form15SortDealerCode", "Form15", [](auto& w, auto&) { w.sortClick(2); }},
    {"Form15SortFrameNumber", "Form15", [](auto& w, auto&) { w.sortClick(10); }},
    {"Form15SortEngineNumber", "Form15", [](auto& w, auto&) { w.sortClick(11); }},
    {"Form15SortProductName", "Form15", [](auto& w, auto&) { w.sortClick(12); }},
};

[[maybe_unused]] const bool registered = [] {
    for (int rows : {100000, 1000000}) {
        benchmark::RegisterBenchmark(QStringLiteral("BM_WorksheetOpen/%1").arg(rows).toStdString().c_str(),
                                     [rows](benchmark::State& s) { open(s, rows); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        for (const Case& c : kCases)
            benchmark::RegisterBenchmark(QStringLiteral("BM_Worksheet%1/%2").arg(c.name).arg(rows).toStdString().c_str(),
                                         [rows, c](benchmark::State& s) { run(s, rows, c); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    }
    return true;
}();

} // namespace
