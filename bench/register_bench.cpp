// A register of many years, measured side by side with raw SQLite and libxlsxwriter in one run:
// the number searches through the trigram index, saving a motorcycle, the plate window's list
// and the export of the whole register. The size comes from VELMAR_REGISTER_ROWS (100,000 by
// default); run it once per size. Run: velmar_bench --benchmark_filter=Register
#include "bench_memory.h"
#include "bench_store.h"
#include "raw_rows.h"

#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/stores.h"
#include "platform/data/trigram_search.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/prompter.h"
#include "production/daily_make.h"
#include "production/plate_entry.h"
#include "production/production_entry.h"
#include "shell/demo_data.h"
#include "shell/excel_export.h"
#include "shell/module1.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <memory>

namespace data = platform::data;

namespace {

int registerRows() { return benchRows(); }

// Starts a new peak of resident memory (VmHWM) from what is resident now.
void resetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double fileMb(const QString& path)
{
    double mb = QFileInfo(path).size() / 1048576.0;
    for (const char* tail : {"-wal"})
        mb += QFileInfo(path + QLatin1String(tail)).size() / 1048576.0;
    return mb;
}

// The demo's master data and motorcycles plus the generated register, in a store made from db/
// (with the indexes), and a copy without the search indexes and the plate list's index: the
// store as the earlier version kept it, for the plain scan and the growth.
struct Register {
    QTemporaryDir dir, plainDir;
    data::Connection side;
    QString engineTail, frameTail, indexedPath, plainPath;
    double indexedMb = 0, plainMb = 0, setupSeconds = 0;
    int registerCount = 0;
    sqlite3* plain = nullptr;   // raw handle on the plain copy
    sqlite3* indexed = nullptr; // raw handle on the store the program uses

    Register()
    {
        QElapsedTimer clock;
        clock.start();
        openDemoStores(dir.path(), side);
        shell::generateProduction(shell::Sql_Conn(), registerRows(), 7);
        shell::Sql_Conn().execute(QStringLiteral("ANALYZE"));
        shell::Sql_Conn().execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        indexedPath = data::storePath(data::Store::Main, dir.path());
        plainPath = data::storePath(data::Store::Main, plainDir.path());
        indexedMb = fileMb(indexedPath);

        shell::Sql_Conn().execute(QStringLiteral("VACUUM INTO '%1'").arg(plainPath));
        sqlite3_open(QFile::encodeName(plainPath).constData(), &plain);
        sqlite3_exec(plain, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain,
                           "SELECT type, name FROM sqlite_master WHERE name LIKE 'daily_make_trigram%'"
                           " AND (type = 'trigger' OR sql LIKE 'CREATE VIRTUAL TABLE%')"
                           " OR name = 'daily_make_without_plate'",
                           -1, &st, nullptr);
        QStringList drops;
        while (sqlite3_step(st) == SQLITE_ROW)
            drops << QStringLiteral("DROP %1 IF EXISTS %2")
                         .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
        sqlite3_finalize(st);
        for (const QString& d : drops)
            sqlite3_exec(plain, d.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(plain, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(plain, "VACUUM", nullptr, nullptr, nullptr);
        sqlite3_exec(plain, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        plainMb = fileMb(plainPath);
        sqlite3_open(QFile::encodeName(indexedPath).constData(), &indexed);

        // The tail of one motorcycle's numbers in the middle of the register: what an operator
        // types to find it.
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT motor_No, Cover_No FROM daily_make ORDER BY rowid LIMIT 1 OFFSET %1")
                    .arg(registerRows() / 2),
                shell::Sql_Conn());
        engineTail = rs.Fields(QStringLiteral("motor_No")).Value().toString().right(6);
        frameTail = rs.Fields(QStringLiteral("Cover_No")).Value().toString().right(6);
        rs.Open(QStringLiteral("SELECT count(*) AS n FROM daily_make"), shell::Sql_Conn());
        registerCount = rs.Fields(QStringLiteral("n")).Value().toInt();
        setupSeconds = clock.elapsed() / 1000.0;
    }
    ~Register()
    {
        sqlite3_close(plain);
        sqlite3_close(indexed);
    }
};

Register& store()
{
    static std::unique_ptr<Register> r(new Register);
    return *r;
}

QString searchSql(bool frame, const QString& typed)
{
    return QStringLiteral("SELECT * FROM Daily_Make_Date_V WHERE %1 like '%%2%'")
        .arg(frame ? QStringLiteral("cover_no") : QStringLiteral("motor_no"), typed);
}

// 0: the window, through the index; 1: raw SQLite, the window's SQL on the store without the
// index (the scan); 2: raw SQLite, the narrowed SQL on the indexed store.
void searchBench(benchmark::State& state, bool frame)
{
    Register& r = store();
    const QString typed = frame ? r.frameTail : r.engineTail;
    const QString sql = searchSql(frame, typed);
    int rows = 0;
    if (state.range(0) == 0) {
        auto& w = forms::get<production::Form3>();
        for (auto _ : state)
            w.Srch(frame ? QStringLiteral("cover_no") : QStringLiteral("motor_no"), typed);
        rows = w.controls().DataGrid2->model()->rowCount();
        state.SetLabel("velmar Form3 (trigram index)");
    } else if (state.range(0) == 1) {
        for (auto _ : state)
            rows = stepAll(r.plain, sql);
        state.SetLabel("raw sqlite3, plain scan");
    } else {
        const QString narrowed = data::narrowWithTrigramIndex(shell::Sql_Conn().handle(), sql);
        for (auto _ : state)
            rows = stepAll(r.indexed, narrowed);
        state.SetLabel("raw sqlite3, narrowed SQL");
    }
    state.counters["rows"] = rows;
    state.counters["register"] = registerRows();
}
void BM_RegisterEngineSearch(benchmark::State& state) { searchBench(state, false); }
void BM_RegisterFrameSearch(benchmark::State& state) { searchBench(state, true); }
BENCHMARK(BM_RegisterEngineSearch)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterFrameSearch)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Opening the plate window: its list of every document without a plate (0), against its SQL
// stepped by raw SQLite on the store with (1) and without (2) the covering index.
const QString kDocumentList = QStringLiteral(
    "SELECT cast(doc_no as integer) + 0 as doc_no FROM Daily_Make WHERE (Pelak is null)"
    " AND doc_no NOT GLOB '*[^0-9]*' AND doc_no <> '' ORDER BY cast(doc_no as integer) + 0");

void BM_RegisterPlateWindowLoad(benchmark::State& state)
{
    Register& r = store();
    int rows = 0;
    double held = 0;
    if (state.range(0) == 0) {
        for (auto _ : state) {
            resetPeak();
            const double before = statusMb("VmRSS:");
            auto& w = forms::get<production::Form4>();
            state.PauseTiming();
            held = statusMb("VmHWM:") - before;
            rows = w.controls().Text1->count();
            w.Unload();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        state.counters["peak_MB"] = held;
        state.SetLabel("velmar Form4 load (covering index, compact list)");
    } else {
        for (auto _ : state)
            rows = stepAll(state.range(0) == 1 ? r.indexed : r.plain, kDocumentList);
        state.SetLabel(state.range(0) == 1 ? "raw sqlite3, list SQL, covering index" : "raw sqlite3, list SQL, no covering index");
    }
    state.counters["documents"] = rows;
}
BENCHMARK(BM_RegisterPlateWindowLoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Raw libxlsxwriter: the same statement into the same sheet, cell by cell, constant memory.
int rawExport(sqlite3* db, const QString& sql, const QString& path)
{
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    const int columns = sqlite3_column_count(st);
    for (int c = 0; c < columns; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), sqlite3_column_name(st, c), nullptr);
    lxw_row_t row = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++row;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                worksheet_write_number(sheet, row, lxw_col_t(c), sqlite3_column_double(st, c), nullptr);
                break;
            case SQLITE_NULL:
                break;
            default:
                if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c)); t && *t)
                    worksheet_write_string(sheet, row, lxw_col_t(c), t, nullptr);
            }
        }
    }
    sqlite3_finalize(st);
    workbook_close(book);
    return int(row);
}

// The whole register to Excel: Form36 (0) against raw sqlite3 + libxlsxwriter (1).
void BM_RegisterExport(benchmark::State& state)
{
    Register& r = store();
    const QString sql = QStringLiteral("SELECT * FROM daily_make");
    QStringList written;
    shell::setWorkbookOpener([&](const QString& path) { written << path; });
    int rows = 0;
    double peak = 0;
    QElapsedTimer clock;
    qint64 ns = 0;
    for (auto _ : state) {
        resetPeak();
        const double before = statusMb("VmRSS:");
        clock.start();
        if (state.range(0) == 0) {
            shell::Export_Sql = sql;
            forms::get(QStringLiteral("Form36")).Show();
            QCoreApplication::processEvents();
            rows = r.registerCount;
        } else {
            const QString path = QDir::tempPath() + QStringLiteral("/velmar-raw-export.xlsx");
            rows = rawExport(r.indexed, sql, path);
            written << path;
        }
        ns += clock.nsecsElapsed();
        peak = statusMb("VmHWM:") - before;
    }
    for (const QString& p : written)
        QFile::remove(p);
    shell::setWorkbookOpener({});
    state.counters["peak_MB"] = peak;
    state.counters["rows_per_s"] = double(rows) * double(state.iterations()) / (double(ns) / 1e9);
    state.SetLabel(state.range(0) == 0 ? "velmar Form36 (streamed)" : "raw sqlite3 + libxlsxwriter");
}
BENCHMARK(BM_RegisterExport)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// Answers every box Yes and counts them: a save that asked would not be the save measured.
struct CountingPrompter : platform::toolkit::Prompter {
    int boxes = 0;
    QString first;
    int msgBox(const QString& text, int, const QString&) override
    {
        if (boxes++ == 0)
            first = text;
        return 6;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
};

// Saving a motorcycle as Form3 does (its duplicate checks before and under the write lock,
// then the row), on the indexed store (0) and on the plain copy (1); and the row write alone,
// in its transaction (2: indexed, 3: plain), where the indexes' triggers are the difference.
void BM_RegisterSave(benchmark::State& state)
{
    Register& r = store();
    const bool plain = state.range(0) % 2 == 1;
    const bool window = state.range(0) < 2;
    data::setDataFolder(plain ? r.plainDir.path() : r.dir.path());
    shell::Sql_Conn().Close();
    shell::Sql_Conn().Open();
    CountingPrompter prompter;
    platform::toolkit::Prompter* before = platform::toolkit::setPrompter(&prompter);
    static int serial = 0;
    if (window) {
        auto& w = forms::get<production::Form3>();
        auto& c = w.controls();
        const QString product = c.Text8->itemText(0);
        for (auto _ : state) {
            ++serial;
            c.Text8->setEditText(product);
            c.Text5->clear();
            c.Text10->clear();
            c.Text2->setText(QStringLiteral("QB%1Z").arg(serial, 7, 10, QLatin1Char('0')));
            c.Text3->setText(QStringLiteral("QF%1Z").arg(serial, 9, 10, QLatin1Char('0')));
            c.Text7->setText(QString::number(90000000 + serial));
            c.Command1->click(); // as the user presses "ثبت"
        }
        state.SetLabel(plain ? "velmar Form3 save, store without indexes" : "velmar Form3 save, indexed store");
    } else {
        data::Recordset rs;
        rs.setActiveConnection(shell::Sql_Conn());
        for (auto _ : state) {
            ++serial;
            data::Transaction tx(shell::Sql_Conn());
            production::daily_make::write(rs, QString::number(90000000 + serial),
                                          {QStringLiteral("0101"), QStringLiteral("QB%1Z").arg(serial),
                                           QStringLiteral("QF %1Z").arg(serial), QStringLiteral("01"),
                                           QStringLiteral("02"), {}, QStringLiteral("1403/05/05"), QStringLiteral("1403")});
            tx.commit();
        }
        state.SetLabel(plain ? "row write, store without indexes" : "row write, indexed store");
    }
    platform::toolkit::setPrompter(before);
    state.counters["boxes"] = prompter.boxes;
    if (prompter.boxes)
        state.SkipWithError(("a box was shown: " + prompter.first.toStdString()).c_str());
    data::setDataFolder(r.dir.path());
    shell::Sql_Conn().Close();
    shell::Sql_Conn().Open();
}
BENCHMARK(BM_RegisterSave)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The store's size with and without the indexes; how long making the register took.
void BM_RegisterStoreSize(benchmark::State& state)
{
    Register& r = store();
    for (auto _ : state)
        benchmark::DoNotOptimize(r.indexedMb);
    state.counters["indexed_MB"] = r.indexedMb;
    state.counters["plain_MB"] = r.plainMb;
    state.counters["growth_MB"] = r.indexedMb - r.plainMb;
    state.counters["setup_s"] = r.setupSeconds;
}
BENCHMARK(BM_RegisterStoreSize)->Iterations(1);

// The start's check of the stores (0: `ensureStores` on the data folder: both files' schema, the
// first pages of every table and index, the objects a later version added), against raw SQLite
// opening the main store and reading its schema (1), and raw SQLite's whole quick_check of it (2):
// what the backup adds, and what the start used to spend up to its time limit.
void BM_RegisterStart(benchmark::State& state)
{
    Register& r = store();
    const QByteArray path = QFile::encodeName(r.indexedPath);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            data::ensureStores(r.dir.path());
            continue;
        }
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        stepAll(db, state.range(0) == 1 ? QStringLiteral("SELECT count(*) FROM sqlite_master")
                                        : QStringLiteral("PRAGMA quick_check(1)"));
        sqlite3_close(db);
    }
    state.SetLabel(state.range(0) == 0   ? "velmar ensureStores"
                   : state.range(0) == 1 ? "raw sqlite3 open + schema"
                                         : "raw sqlite3 quick_check");
    state.counters["register"] = registerRows();
}
BENCHMARK(BM_RegisterStart)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// An earlier version's store gaining the indexes on first open (the plain copy, copied again).
void BM_RegisterUpgrade(benchmark::State& state)
{
    Register& r = store();
    QTemporaryDir upgrade;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = data::storePath(data::Store::Main, upgrade.path());
        QFile::remove(path);
        QFile::copy(r.plainPath, path);
        int notices = 0;
        data::setUpgradeProgress([&](const QString&, double) { ++notices; });
        state.ResumeTiming();
        data::ensureStores(upgrade.path());
        state.PauseTiming();
        data::setUpgradeProgress({});
        state.counters["progress_calls"] = notices;
        state.ResumeTiming();
    }
    data::setDataFolder(r.dir.path());
}
BENCHMARK(BM_RegisterUpgrade)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
