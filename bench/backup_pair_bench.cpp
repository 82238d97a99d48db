// The exit backup of the same register on both stores, in one run (store_pair.h): the program's
// archive from the files and from the server, beside raw sqlite3 copying the fourteen tables into
// a new file with INSERT … SELECT (each row with its rowid), and raw libpq reading them with COPY … TO STDOUT in one
// repeatable-read transaction (reading only: it writes no file), and raw libpq's COPY streamed
// into a new SQLite file by raw sqlite3 (the tables: the server's work file made by hand). Each
// side's peak memory is its own: anonymous and file-backed apart.
// Run: VELMAR_REGISTER_ROWS=1000000 velmar_bench --benchmark_filter=PairBackup
#include "store_pair.h"

#include "backup/backup_archive.h"
#include "bench_memory.h"
#include "platform/data/server_snapshot.h"
#include "platform/data/sql_tokens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <ctime>
#include <vector>

namespace {

using namespace store_pair;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Raw sqlite3 running `sql` on `db`; a failure is printed, not thrown (a raw side has no program).
void rawExec(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        qWarning("raw sqlite3: %s", error);
        sqlite3_free(error);
    }
}

// Raw sqlite3: the tables made as the store makes them and filled by INSERT … SELECT, each row
// with its rowid.
qint64 rawSqliteCopy(Pair& p, const QString& path)
{
    QFile::remove(path);
    sqlite3* out = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &out);
    const QString store = data::storePath(data::Store::Main, p.folder);
    QString sql = QStringLiteral("PRAGMA journal_mode=OFF; ATTACH '%1' AS s; BEGIN;").arg(store);
    for (const QString& table : backup::backedUpTables()) {
        const QString columns = data::detail::scalar(p.raw, QStringLiteral("SELECT group_concat(name, ', ') FROM pragma_table_info(?1)"),
                                                     {table}).toString();
        sql += data::detail::scalar(p.raw, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                                                          "COLLATE NOCASE"), {table}).toString()
               + QStringLiteral("; INSERT INTO main.%1 (rowid, %2) SELECT rowid, %2 FROM s.%1 ORDER BY rowid;").arg(table, columns);
    }
    sql += QStringLiteral("COMMIT; DETACH s;");
    rawExec(out, sql);
    sqlite3_close(out);
    const qint64 size = QFileInfo(path).size();
    QFile::remove(path);
    return size;
}

// Raw libpq: every backed-up table sent by COPY in one moment of the server; the bytes read.
qint64 rawLibpqCopy(Pair& p)
{
    PQclear(PQexec(p.pg, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    qint64 bytes = 0;
    for (const QString& table : backup::backedUpTables()) {
        PQclear(PQexec(p.pg, QStringLiteral("COPY (SELECT * FROM %1 ORDER BY rowid) TO STDOUT").arg(table).toUtf8().constData()));
        char* buffer = nullptr;
        int n = 0;
        while ((n = PQgetCopyData(p.pg, &buffer, 0)) > 0) {
            bytes += n;
            PQfreemem(buffer);
        }
        while (PGresult* r = PQgetResult(p.pg))
            PQclear(r);
    }
    PQclear(PQexec(p.pg, "COMMIT"));
    return bytes;
}

// One line of COPY's text format cut into its fields, each unescaped in place; null for \\N.
void copyFields(char* at, char* end, std::vector<const char*>& fields, std::vector<int>& lengths)
{
    fields.clear();
    lengths.clear();
    for (;;) {
        if (end - at >= 2 && at[0] == '\\' && at[1] == 'N' && (at + 2 == end || at[2] == '\t')) {
            fields.push_back(nullptr);
            lengths.push_back(0);
            at += 2;
        } else {
            char* field = at;
            char* out = at;
            for (; at < end && *at != '\t'; ++at) {
                if (*at == '\\' && at + 1 < end) {
                    const char c = *++at;
                    *out++ = c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
                } else {
                    *out++ = *at;
                }
            }
            fields.push_back(field);
            lengths.push_back(int(out - field));
        }
        if (at == end)
            return;
        ++at; // the tab
    }
}

// Raw libpq and raw sqlite3: each table's rows sent by COPY (its row key first) in one moment of
// the server, each field bound as text into a prepared INSERT of a new file made with the files'
// definitions. The file's size.
qint64 rawLibpqIntoSqlite(Pair& p, const QString& path)
{
    QFile::remove(path);
    sqlite3* out = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &out);
    rawExec(out, QStringLiteral("PRAGMA journal_mode=OFF; BEGIN"));
    for (const QString& st : data::fileDefinitions(backup::backedUpTables(), false))
        rawExec(out, st);
    PQclear(PQexec(p.pg, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    std::vector<const char*> fields;
    std::vector<int> lengths;
    for (const QString& table : backup::backedUpTables()) {
        QStringList columns, places;
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(out, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table).toUtf8().constData(), -1,
                           &info, nullptr);
        while (sqlite3_step(info) == SQLITE_ROW)
            columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        sqlite3_finalize(info);
        for (int i = 0; i <= columns.size(); ++i)
            places << QStringLiteral("?");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(out, QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (%3)")
                                    .arg(table, columns.join(u','), places.join(u','))
                                    .toUtf8()
                                    .constData(),
                           -1, &insert, nullptr);
        PQclear(PQexec(p.pg, QStringLiteral("COPY (SELECT rowid, %1 FROM velmar_sana.%2 ORDER BY rowid) TO STDOUT")
                                 .arg(columns.join(u',').toLower(), table.toLower())
                                 .toUtf8()
                                 .constData()));
        char* buffer = nullptr;
        int n = 0;
        while ((n = PQgetCopyData(p.pg, &buffer, 0)) > 0) {
            copyFields(buffer, buffer + n - 1, fields, lengths);
            sqlite3_reset(insert);
            for (int c = 0; c < int(fields.size()); ++c) {
                if (fields[c])
                    sqlite3_bind_text(insert, c + 1, fields[c], lengths[c], SQLITE_STATIC);
                else
                    sqlite3_bind_null(insert, c + 1);
            }
            sqlite3_step(insert);
            PQfreemem(buffer);
        }
        while (PGresult* r = PQgetResult(p.pg))
            PQclear(r);
        sqlite3_finalize(insert);
    }
    PQclear(PQexec(p.pg, "COMMIT"));
    rawExec(out, QStringLiteral("COMMIT"));
    sqlite3_close(out);
    const qint64 size = QFileInfo(path).size();
    QFile::remove(path);
    return size;
}

void BM_PairBackupArchive(benchmark::State& state)
{
    Pair* p = pair(state);
    if (!p)
        return;
    const int sideOf = int(state.range(0));
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("velmar-pair-backup"));
    QDir().mkpath(folder);
    const QString archive = backup::archivePath(folder, QStringLiteral("1403/07/16"));
    if (sideOf <= ServerProgram)
        p->use(sideOf);
    qint64 size = 0;
    PeakMemory memory;
    const double cpu = processCpuSeconds();
    for (auto _ : state) {
        if (sideOf <= ServerProgram) {
            backup::writeArchive(archive);
            size = QFileInfo(archive).size();
        } else if (sideOf == RawSqlite) {
            size = rawSqliteCopy(*p, QDir(folder).filePath(QStringLiteral("raw.sqlite")));
        } else if (sideOf == RawLibpq) {
            size = rawLibpqCopy(*p);
        } else {
            size = rawLibpqIntoSqlite(*p, QDir(folder).filePath(QStringLiteral("raw_from_server.sqlite")));
        }
    }
    memory.stop();
    state.counters["peak_rss_MB"] = memory.peakMb();
    state.counters["peak_anon_MB"] = memory.anonMb();
    state.counters["peak_file_MB"] = memory.fileMb();
    state.counters["process_cpu_s"] = (processCpuSeconds() - cpu) / double(state.iterations());
    state.counters["MB"] = double(size) / 1e6;
    QDir(folder).removeRecursively();
    finish(state, *p, p->rows);
    if (sideOf > RawLibpq)
        state.SetLabel("raw libpq COPY into raw sqlite3");
}
BENCHMARK(BM_PairBackupArchive)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

// The archive's one file unpacked into `folder` as its main store.
void unpack(const QString& archive, const QString& folder)
{
    struct archive* in = archive_read_new();
    archive_read_support_format_zip(in);
    archive_read_open_filename(in, QFile::encodeName(archive).constData(), 1 << 20);
    archive_entry* entry = nullptr;
    if (archive_read_next_header(in, &entry) == ARCHIVE_OK) {
        QFile out(data::storePath(data::Store::Main, folder));
        out.open(QIODevice::WriteOnly);
        std::vector<char> buffer(1 << 20);
        la_ssize_t n = 0;
        while ((n = archive_read_data(in, buffer.data(), buffer.size())) > 0)
            out.write(buffer.data(), n);
    }
    archive_read_free(in);
}

// The first opening of a store restored from the files' archive: unpacked into an empty data
// folder (not timed), then the program's start on it (/0), which makes the indexes, the search
// indexes, the sort keys and the side store. /1: the same archive with the indexes an archive of
// the earlier make held (added by raw sqlite3, not timed). /2: raw sqlite3 building those
// indexes alone on the unpacked file.
void BM_PairRestoredArchiveFirstOpen(benchmark::State& state)
{
    Pair* p = pair(state);
    if (!p)
        return;
    const int sideOf = int(state.range(0));
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("velmar-pair-restore"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString archive = QDir(folder).filePath(QStringLiteral("Reror.zip"));
    p->use(FilesProgram);
    backup::writeArchive(archive);
    const QString restored = QDir(folder).filePath(QStringLiteral("restored"));
    QStringList indexes;
    for (const QString& st : data::fileDefinitions(backup::backedUpTables()))
        if (data::sql::createdObject(st).type == u"index")
            indexes << st;
    auto buildIndexes = [&](const QString& path) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        rawExec(db, QStringLiteral("BEGIN; ") + indexes.join(u' ') + QStringLiteral(" COMMIT;"));
        sqlite3_close(db);
    };
    for (auto _ : state) {
        state.PauseTiming();
        QDir(restored).removeRecursively();
        QDir().mkpath(restored);
        unpack(archive, restored);
        const QString store = data::storePath(data::Store::Main, restored);
        if (sideOf == 1)
            buildIndexes(store);
        state.ResumeTiming();
        if (sideOf == RawSqlite)
            buildIndexes(store);
        else
            data::ensureStores(restored);
    }
    QDir(folder).removeRecursively();
    finish(state, *p, p->rows);
    state.SetLabel(sideOf == 0 ? "the archive as written" : sideOf == 1 ? "with an earlier archive's indexes" : "raw sqlite3: the indexes");
}
BENCHMARK(BM_PairRestoredArchiveFirstOpen)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
