#include "backup/backup_archive.h"
#include "backup/transfer_file.h"
#include "platform/data/connection.h"
#include "platform/data/stores.h"
#include "shell/demo_data.h"
#include "shell/module1.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace data = platform::data;

namespace {

constexpr int kRows = 100000;

// The demo data plus 100,000 generated motorcycles in a main store made fresh in a temporary
// folder, the Access file's connection open on it as the transfer windows open it.
struct Office {
    QTemporaryDir dir;
    data::Connection access;

    Office()
    {
        data::setDataFolder(dir.path());
        data::ensureStores(dir.path());
        access.Open(QStringLiteral(";database=e:\\data\\reror_varek;pwd=x;"));
        data::Connection main;
        main.Open(QStringLiteral("SQLOLEDB.1;Initial Catalog=Velmar_Sana"));
        QSqlDatabase mainDb = main.database();
        QSqlDatabase sideDb = access.database();
        shell::seedDemo(mainDb, sideDb);
        shell::generateProduction(mainDb, kRows, 7);
    }
};

Office& office()
{
    static std::unique_ptr<Office> o(new Office);
    return *o;
}

void BM_BackupArchive(benchmark::State& state)
{
    Office& o = office();
    const QString folder = o.dir.filePath(QStringLiteral("backup_reror"));
    QDir().mkpath(folder);
    const QString archive = backup::archivePath(folder, QStringLiteral("1403/07/16"));
    for (auto _ : state)
        backup::writeArchive(archive);
    state.counters["archive_MB"] = double(QFileInfo(archive).size()) / (1 << 20);
    state.counters["store_MB"] = double(QFileInfo(data::storePath(data::Store::Main)).size()) / (1 << 20);
}
BENCHMARK(BM_BackupArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TransferFileWrite(benchmark::State& state)
{
    Office& o = office();
    backup::Counts counts;
    for (auto _ : state)
        counts = backup::writeTransferFile(o.access, backup::transferPath(), QStringLiteral("00/00/00"),
                                           QStringLiteral("99/99/99"));
    state.counters["production"] = counts.production;
    state.counters["buyers"] = counts.buyers;
}
BENCHMARK(BM_TransferFileWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// Receiving the whole file into the same stores: every row is found and written over, the
// slower of the two paths (a new row is only an insert).
void BM_TransferFileMerge(benchmark::State& state)
{
    Office& o = office();
    backup::writeTransferFile(o.access, backup::transferPath(), QStringLiteral("00/00/00"), QStringLiteral("99/99/99"));
    backup::ReceivedFile file(backup::transferPath());
    for (auto _ : state)
        file.mergeInto(o.access, {});
    state.counters["production"] = file.productionRows();
    state.counters["buyers"] = file.buyerRows();
}
BENCHMARK(BM_TransferFileMerge)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
