// A worksheet exported to Excel and a received transfer file merged, on both stores, beside raw
// libxlsxwriter, sqlite3 and libpq, on the register store_pair.h makes (see store_pair_bench.cpp).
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
