// Backup and transfer files over a register of many years, side by side with SQLite doing the
// same rows on its own connection. The size comes from VELMAR_REGISTER_ROWS (100,000 by
// default). Run: velmar_bench --benchmark_filter='Backup|Transfer'
#include "bench_store.h"

#include "backup/backup_archive.h"
#include "backup/transfer_file.h"
#include "platform/data/connection.h"
#include "platform/data/stores.h"
#include "shell/demo_data.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace data = platform::data;

namespace {

// The demo data plus the generated motorcycles in a main store made fresh in a temporary
// folder, the Access file's connection open on it as the transfer windows open it, and a
// transfer file of every row to receive. All made before any benchmark's clock runs.
struct Office {
    QTemporaryDir dir;
    data::Connection access;
    QString received;
    double setupSeconds = 0;

    Office()
    {
        QElapsedTimer clock;
        clock.start();
        data::setDataFolder(dir.path());
        data::ensureStores(dir.path());
        access.Open(QStringLiteral(";database=e:\\data\\reror_varek;pwd=x;"));
        data::Connection main;
        main.Open(QStringLiteral("SQLOLEDB.1;Initial Catalog=Velmar_Sana"));
        shell::seedDemo(main, access);
        shell::generateProduction(main, benchRows(), 7);
        main.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        received = dir.filePath(QStringLiteral("reror_temp_received.sqlite"));
        backup::writeTransferFile(access, received, QStringLiteral("00/00/00"), QStringLiteral("99/99/99"));
        setupSeconds = clock.elapsed() / 1000.0;
    }
};

Office& office()
{
    static std::unique_ptr<Office> o(new Office);
    return *o;
}

// Raw sqlite3 on a connection of its own to the main store.
struct Raw {
    sqlite3* db = nullptr;
    Raw() { sqlite3_open(QFile::encodeName(data::storePath(data::Store::Main)).constData(), &db); }
    ~Raw() { sqlite3_close(db); }
    void run(const QString& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "raw sqlite3: %s\n", error);
            sqlite3_free(error);
        }
    }
    QString text(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        QString out;
        if (sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
    QStringList columns(const QString& table)
    {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("PRAGMA table_info(%1)").arg(table).toUtf8().constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        return out;
    }
};

double fileMb(const QString& path) { return double(QFileInfo(path).size()) / (1 << 20); }

// The archive at each deflate level (0 stores): the whole backup, snapshot included.
void BM_BackupArchive(benchmark::State& state)
{
    Office& o = office();
    const QString folder = o.dir.filePath(QStringLiteral("backup_reror"));
    QDir().mkpath(folder);
    const QString archive = backup::archivePath(folder, QStringLiteral("1403/07/16"));
    for (auto _ : state)
        backup::writeArchive(archive, int(state.range(0)));
    state.counters["archive_MB"] = fileMb(archive);
    state.counters["store_MB"] = fileMb(data::storePath(data::Store::Main));
    state.counters["setup_s"] = o.setupSeconds;
}
BENCHMARK(BM_BackupArchive)->Arg(0)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(3);

// The transfer file of every production row and buyer: the program (0), and raw sqlite3 (1)
// attaching a new file, creating the two tables and copying the rows in one transaction.
void BM_TransferFileWrite(benchmark::State& state)
{
    Office& o = office();
    backup::Counts counts;
    const QString rawPath = o.dir.filePath(QStringLiteral("raw_transfer.sqlite"));
    for (auto _ : state) {
        if (state.range(0) == 0) {
            counts = backup::writeTransferFile(o.access, backup::transferPath(), QStringLiteral("00/00/00"),
                                               QStringLiteral("99/99/99"));
            continue;
        }
        QFile::remove(rawPath);
        Raw raw;
        raw.run(QStringLiteral("ATTACH '%1' AS t").arg(rawPath));
        raw.run(QStringLiteral("BEGIN"));
        for (const char* table : {"daily_make", "buy"})
            raw.run(raw.text(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE name = '%1'").arg(QLatin1String(table)))
                        .replace(QLatin1String(table), QStringLiteral("t.") + QLatin1String(table)));
        raw.run(QStringLiteral("INSERT INTO t.daily_make SELECT * FROM main.daily_make WHERE make_date >= '00/00/00' "
                               "AND make_date <= '99/99/99' ORDER BY rowid; INSERT INTO t.buy SELECT * FROM main.buy "
                               "ORDER BY rowid; COMMIT; DETACH t"));
    }
    state.counters["production"] = counts.production;
    state.counters["buyers"] = counts.buyers;
    state.SetLabel(state.range(0) == 0 ? "velmar writeTransferFile" : "raw sqlite3 INSERT ... SELECT");
}
BENCHMARK(BM_TransferFileWrite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// A file of every row received into the same stores (every row found and written over, the
// slower path): the program (0), and raw sqlite3 (1) with one UPDATE ... FROM and one
// INSERT ... WHERE NOT EXISTS per table on the same keys, in one transaction.
void BM_TransferFileMerge(benchmark::State& state)
{
    Office& o = office();
    backup::ReceivedFile file(o.received);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            file.mergeInto(o.access, {});
            continue;
        }
        Raw raw;
        raw.run(QStringLiteral("ATTACH '%1' AS r").arg(o.received));
        raw.run(QStringLiteral("BEGIN IMMEDIATE"));
        const struct {
            const char* table;
            QStringList keys;
        } phases[] = {{"daily_make", {QStringLiteral("motor_No"), QStringLiteral("Cover_No"), QStringLiteral("doc_no")}},
                      {"buy", {QStringLiteral("doc_no")}}};
        for (const auto& p : phases) {
            const QString table = QLatin1String(p.table);
            QStringList sets, match, cols;
            for (const QString& c : raw.columns(table)) {
                sets << QStringLiteral("%1 = s.%1").arg(c);
                cols << c;
            }
            for (const QString& k : p.keys)
                match << QStringLiteral("t.%1 IS s.%1").arg(k);
            raw.run(QStringLiteral("UPDATE main.%1 AS t SET %2 FROM r.%1 AS s WHERE %3")
                        .arg(table, sets.join(u','), match.join(QStringLiteral(" AND "))));
            raw.run(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM r.%1 AS s WHERE NOT EXISTS (SELECT 1 FROM "
                                   "main.%1 AS t WHERE %3)")
                        .arg(table, cols.join(u','), match.join(QStringLiteral(" AND "))));
        }
        raw.run(QStringLiteral("COMMIT; DETACH r"));
    }
    state.counters["production"] = file.productionRows();
    state.counters["buyers"] = file.buyerRows();
    state.SetLabel(state.range(0) == 0 ? "velmar mergeInto" : "raw sqlite3 UPDATE FROM + INSERT");
}
BENCHMARK(BM_TransferFileMerge)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
