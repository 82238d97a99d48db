// The exit backup of the same register on both stores, in one run (store_pair.h): the program's
// archive from the files and from the server, beside raw sqlite3 copying the fourteen tables into
// a new file with INSERT … SELECT, and raw libpq reading them with COPY … TO STDOUT in one
// repeatable-read transaction (reading only: it writes no file).
// Run: VELMAR_REGISTER_ROWS=1000000 velmar_bench --benchmark_filter=PairBackup
#include "store_pair.h"

#include "backup/backup_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ctime>

namespace {

using namespace store_pair;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Raw sqlite3: the tables made as the store makes them and filled by SQLite's table-to-table copy.
qint64 rawSqliteCopy(Pair& p, const QString& path)
{
    QFile::remove(path);
    sqlite3* out = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &out);
    const QString store = data::storePath(data::Store::Main, p.folder);
    QString sql = QStringLiteral("PRAGMA journal_mode=OFF; ATTACH '%1' AS s; BEGIN;").arg(store);
    for (const QString& table : backup::backedUpTables())
        sql += data::detail::scalar(p.raw, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                                                          "COLLATE NOCASE"), {table}).toString()
               + QStringLiteral("; INSERT INTO main.%1 SELECT * FROM s.%1;").arg(table);
    sql += QStringLiteral("COMMIT; DETACH s;");
    char* error = nullptr;
    if (sqlite3_exec(out, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        qWarning("raw sqlite3: %s", error);
        sqlite3_free(error);
    }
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
    const double cpu = processCpuSeconds();
    for (auto _ : state) {
        if (sideOf <= ServerProgram) {
            backup::writeArchive(archive);
            size = QFileInfo(archive).size();
        } else if (sideOf == RawSqlite) {
            size = rawSqliteCopy(*p, QDir(folder).filePath(QStringLiteral("raw.sqlite")));
        } else {
            size = rawLibpqCopy(*p);
        }
    }
    state.counters["process_cpu_s"] = (processCpuSeconds() - cpu) / double(state.iterations());
    state.counters["MB"] = double(size) / 1e6;
    QDir(folder).removeRecursively();
    finish(state, *p, p->rows);
}
BENCHMARK(BM_PairBackupArchive)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
