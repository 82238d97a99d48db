#include "backup_fixture.h"

#include "backup/backup_window.h"
#include "backup/transfer_windows.h"
#include "platform/core/failure.h"
#include "platform/toolkit/menu_array.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include "platform/data/recordset.h"
#include "platform/data/session.h"
#include "platform/data/sql_tokens.h"
#include "support/waits.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>

#include <sqlite3.h>
#include <sys/statvfs.h>

using namespace backup_test;
namespace data = platform::data;

namespace {

TEST(BackupNames, ArchiveCarriesTheEightDateDigitsInItsFolder)
{
    const struct {
        const char* folder;
        const char* date;
        const char* path;
    } cases[] = {
        {"/data/backup_reror", "1403/07/16", "/data/backup_reror/Reror14030716.zip"},
        {"/", "1403/11/01", "/Reror14031101.zip"}, // a drive root gets no second separator
        {"/media/my disk/", "1408/01/01", "/media/my disk/Reror14080101.zip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backup::archivePath(QString::fromUtf8(c.folder), QLatin1String(c.date)), QString::fromUtf8(c.path));
}

class Backup : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        for (const QString& table : backup::backedUpTables())
            fill(stores.sql(), table);
        fill(stores.sql(), QStringLiteral("fidback"));
        fill(stores.sql(), QStringLiteral("password"));
    }

    // Restores the archive into a fresh data folder and checks it holds exactly the rows of the
    // backed-up tables that `expected` holds now, and nothing of the others.
    void expectRestores(const QString& archive, data::Connection& expected)
    {
        Site restored([&](const QString& folder) {
            EXPECT_EQ(unzip(archive, folder), QStringList{QStringLiteral("velmar_sana.sqlite")});
        });
        for (const QString& table : backup::backedUpTables()) {
            const QStringList rows = dump(expected, table);
            EXPECT_FALSE(rows.isEmpty()) << table.toStdString();
            EXPECT_EQ(dump(restored.sql(), table), rows) << table.toStdString();
            // Record sets write back by rowid: each row keeps its own.
            EXPECT_EQ(rowids(restored.sql(), table), rowids(expected, table)) << table.toStdString();
        }
        for (const char* left : {"fidback", "password", "Filter"})
            EXPECT_TRUE(dump(restored.sql(), QLatin1String(left)).isEmpty()) << left;
    }
};

TEST_F(Backup, ArchiveRestoresEveryRowOfTheBackedUpTables)
{
    const QString archive = QDir(stores.folder()).filePath(QStringLiteral("out/Reror14030716.zip"));
    for (const char* table : {"daily_make", "buy", "kandid"}) // rowids that do not start at 1
        run(stores.sql(), QStringLiteral("DELETE FROM %1 WHERE rowid = 1").arg(QLatin1String(table)));
    ASSERT_TRUE(backup::backUpInto(QFileInfo(archive).path(), QStringLiteral("1403/07/16")));
    expectRestores(archive, stores.sql());
    EXPECT_EQ(filesIn(QFileInfo(archive).path()), QStringList{QStringLiteral("Reror14030716.zip")});
}

TEST_F(Backup, AnArchivedStoreTakesWritesAsItIsAndGainsItsIndexesWhenOpened)
{
    const QString archive = QDir(stores.folder()).filePath(QStringLiteral("Reror.zip"));
    backup::writeArchive(archive);
    Site restored([&](const QString& folder) {
        unzip(archive, folder);
        // Opened outside the program: no trigger left behind writes to an index not archived.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("velmar_sana.sqlite"))).constData(), &db),
                  SQLITE_OK);
        // The archive holds the tables and their rows; an index is made again at the opening.
        EXPECT_EQ(data::detail::scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                                          "AND sql IS NOT NULL")),
                  QVariant(0));
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, "INSERT INTO daily_make (doc_no, motor_No) VALUES ('9001', 'ARCH-12345')", nullptr,
                               nullptr, &error),
                  SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    });
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT doc_no FROM Daily_Make_Date_V WHERE motor_no like '%CH-123%'"), restored.sql());
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(QStringLiteral("doc_no")).Value().toString(), QStringLiteral("9001"));
    EXPECT_FALSE(data::detail::scalar(restored.sql().handle(),
                                      QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'daily_make_trigram_motor_no'"))
                     .isNull());
    // The index on the program's val() was left out of the archive and is made again, and the
    // row written outside the program gets the sort keys its triggers would have written.
    EXPECT_FALSE(data::detail::scalar(restored.sql().handle(),
                                      QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'daily_make_cover_val'"))
                     .isNull());
    // The triggers that fill the sort keys look the rows up through those indexes, so they are
    // made first: over a million motorcycles each look-up would otherwise read a whole table.
    const auto madeAt = [&](const char* name) {
        return data::detail::scalar(restored.sql().handle(), QStringLiteral("SELECT rowid FROM sqlite_master WHERE name = ?1"),
                                    {QLatin1String(name)});
    };
    for (const char* fill : {"daily_make_sort_keys", "buy_motor_sort_keys"})
        for (const char* index :
             {"buy_doc_no", "daily_make_doc_no", "orderr_order_no", "produce_pro_code", "color_code", "design_code", "kandid_code"})
            EXPECT_LT(madeAt(index).toLongLong(), madeAt(fill).toLongLong()) << index << " before " << fill;
    const QStringList tables = data::fileDefinitions(backup::backedUpTables(), false);
    for (const QString& definition : data::fileDefinitions(backup::backedUpTables()))
        if (!tables.contains(definition)) {
            const QString index = data::sql::createdObject(definition).name;
            EXPECT_FALSE(data::detail::scalar(restored.sql().handle(),
                                              QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1"),
                                              {index})
                             .isNull())
                << index.toStdString();
        }
    EXPECT_EQ(data::detail::scalar(restored.sql().handle(),
                                   QStringLiteral("SELECT kart_oil FROM Daily_Make_Q WHERE doc_no = '9001'")),
              QVariant(0));
}

TEST_F(Backup, SnapshotOfTheLiveStoreLeavesOutWhatIsNotCommittedAndDoesNotWait)
{
    const QStringList committed = dump(stores.sql(), QStringLiteral("daily_make"));
    const QString archive = QDir(stores.folder()).filePath(QStringLiteral("Reror.zip"));
    {
        data::Transaction saving(stores.sql()); // a save under way holds the write lock
        fill(stores.sql(), QStringLiteral("daily_make"), 1, 50);
        backup::writeArchive(archive);
    }
    Site restored([&](const QString& folder) { unzip(archive, folder); });
    EXPECT_EQ(dump(restored.sql(), QStringLiteral("daily_make")), committed);
}

// The notice of a backup that failed: its cause and the folder it was writing to.
QString failedNotice(const char* cause, const QString& folder)
{
    return QStringLiteral("تهيه نسخه پشتيبان انجام نشد:\n") + QString::fromUtf8(cause) + QStringLiteral("\nپوشه: ")
        + QDir::toNativeSeparators(QDir(folder).absolutePath());
}

TEST_F(Backup, FailedBackupKeepsTheLastGoodArchiveAndTellsWhy)
{
    const QString folder = QDir(stores.folder()).filePath(QStringLiteral("backups"));
    ASSERT_TRUE(backup::backUpInto(folder, QStringLiteral("1403/07/16")));
    const QString archive = backup::archivePath(folder, QStringLiteral("1403/07/16"));
    const QByteArray good = contentsOf(archive);
    fill(stores.sql(), QStringLiteral("daily_make"), 1, 70);

    {
        SCOPED_TRACE("a full disk");
        prompter.answer(platform::toolkit::vbOK);
        {
            FullDisk full(4096);
            EXPECT_FALSE(backup::backUpInto(folder, QStringLiteral("1403/07/16")));
        }
        EXPECT_EQ(prompter.texts(), QStringList{failedNotice("فضاي خالي ديسك كافي نيست.", folder)});
        EXPECT_EQ(contentsOf(archive), good);
        EXPECT_EQ(filesIn(folder), QStringList{QFileInfo(archive).fileName()}) << "no partial archive";
    }
    {
        SCOPED_TRACE("a read-only folder");
        prompter.clear();
        ReadOnlyFolder readOnly(folder);
        if (!readOnly.ok())
            GTEST_SKIP() << "cannot make a folder read-only here";
        prompter.answer(platform::toolkit::vbOK);
        EXPECT_FALSE(backup::backUpInto(folder, QStringLiteral("1403/07/16")));
        EXPECT_EQ(prompter.texts(), QStringList{failedNotice("اجازه نوشتن در اين پوشه نيست.", folder)});
        EXPECT_EQ(contentsOf(archive), good);
        EXPECT_EQ(filesIn(folder), QStringList{QFileInfo(archive).fileName()});
    }
}

// Damage deep inside the main store, past the first pages of its tables and indexes that a
// start reads: the start takes the store, and the first statement that meets the damaged page
// and the backup (which checks the store through, the tables and indexes it does not copy too)
// each tell the damaged-store notice; no archive is left.
TEST_F(Backup, DamageBeyondTheFirstPagesIsToldAtItsFirstReadAndAtTheBackup)
{
    const struct {
        const char* where;
        const char* tree; // the table or index whose middle leaf is damaged
        const char* meets; // a statement that reads that leaf
    } cases[] = {
        {"a table the backup copies", "color", "SELECT count(color_name) FROM color"},
        {"a table it leaves out", "probe", "UPDATE probe SET n = n + 1"},
        {"an index", "probe_t", "SELECT count(*) FROM probe INDEXED BY probe_t WHERE t > ''"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Site site;
        const QString store = data::storePath(data::Store::Main, site.folder());
        qint64 page = 0, leaf = 0;
        {
            sqlite3* db = site.sql().handle();
            namespace d = platform::data::detail;
            d::exec(db, QStringLiteral(
                                  "CREATE TABLE probe (n INTEGER, t TEXT); CREATE INDEX probe_t ON probe (t);"
                                  "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 2000)"
                                  " INSERT INTO probe SELECT n, printf('%0200d', n) FROM r;"
                                  "INSERT INTO color SELECT printf('%03d', n), t FROM probe;"));
            d::scalar(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            page = d::scalar(db, QStringLiteral("PRAGMA page_size")).toLongLong();
            leaf = d::scalar(db, QStringLiteral("SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' "
                                                      "ORDER BY path LIMIT 1 OFFSET 20"),
                             {QString::fromLatin1(c.tree)})
                       .toLongLong();
        }
        ASSERT_GT(leaf, 1);
        {
            QFile f(store);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek((leaf - 1) * page);
            f.write(QByteArray(int(page), '\xa5'));
        }
        const QString damaged = data::damagedStoreNotice(store);
        EXPECT_NO_THROW(data::ensureStores(site.folder()));

        data::Connection conn;
        conn.Open(SqlConnStr);
        try {
            conn.execute(QLatin1String(c.meets));
            ADD_FAILURE() << "a statement over the damaged page ran";
        } catch (const platform::Failure& f) {
            EXPECT_EQ(f.message(), damaged);
        }
        conn.Close();

        const QString folder = QDir(site.folder()).filePath(QStringLiteral("backups"));
        ASSERT_TRUE(QDir().mkpath(folder));
        prompter.clear();
        prompter.answer(platform::toolkit::vbOK);
        EXPECT_FALSE(backup::backUpInto(folder, QStringLiteral("1403/07/16")));
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("تهيه نسخه پشتيبان انجام نشد:\n") + damaged});
        EXPECT_TRUE(filesIn(folder).isEmpty());
    }
}

// From the server, a backup that fails on the way (a table gone from under it once the first
// tables were copied, or a server that does not answer) is told with the server's words and
// leaves the last good archive and nothing half-made.
TEST_F(Backup, FailureOfTheServerKeepsTheLastGoodArchiveAndTellsWhy)
{
    if (!stores.onServer())
        GTEST_SKIP() << "a test of the server";
    const QString folder = QDir(stores.folder()).filePath(QStringLiteral("backups"));
    ASSERT_TRUE(backup::backUpInto(folder, QStringLiteral("1403/07/16")));
    const QString archive = backup::archivePath(folder, QStringLiteral("1403/07/16"));
    const QByteArray good = contentsOf(archive);
    const QString failed = QStringLiteral("تهيه نسخه پشتيبان انجام نشد:\n");

    stores.server()->exec(QStringLiteral("ALTER TABLE rahvar RENAME TO rahvar_away"));
    prompter.answer(platform::toolkit::vbOK);
    EXPECT_FALSE(backup::backUpInto(folder, QStringLiteral("1403/07/16")));
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].startsWith(failed + QStringLiteral("No table velmar_sana.rahvar")))
        << prompter.texts()[0].toStdString();
    EXPECT_EQ(contentsOf(archive), good);
    EXPECT_EQ(filesIn(folder), QStringList{QFileInfo(archive).fileName()});

    const QString server = data::serverConnection();
    data::setServerConnection(QStringLiteral("host=%1 connect_timeout=2").arg(QDir(stores.folder()).filePath(QStringLiteral("nowhere"))));
    prompter.clear();
    prompter.answer(platform::toolkit::vbOK);
    EXPECT_FALSE(backup::backUpInto(folder, QStringLiteral("1403/07/16")));
    data::setServerConnection(server);
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].startsWith(failed + data::kServerRefusedText)) << prompter.texts()[0].toStdString();
    EXPECT_EQ(contentsOf(archive), good);
    EXPECT_EQ(filesIn(folder), QStringList{QFileInfo(archive).fileName()});
}

// A disk of `bytes` mounted on `folder` while the object lives; ok() is false where mounting
// is not allowed (not root).
class SmallDisk {
public:
    SmallDisk(const QString& folder, const char* size) : path_(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", 0, (QByteArray("size=") + size).constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
    }
    bool ok() const { return mounted_; }
    // Fills the disk up to `room` bytes with a file of its own.
    void leave(qint64 room)
    {
        struct statvfs fs {};
        ::statvfs(path_.constData(), &fs);
        QFile filler(QFile::decodeName(path_) + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        filler.write(QByteArray(qint64(fs.f_bavail) * qint64(fs.f_frsize) - room, 'x'));
    }

private:
    QByteArray path_;
    bool mounted_ = false;
};

TEST_F(Backup, FailedBackupSaysTheCauseAndTheFolder)
{
    const QString disk = QDir(stores.folder()).filePath(QStringLiteral("disk"));
    SmallDisk small(disk, "1m");
    if (!small.ok())
        GTEST_SKIP() << "cannot mount a small disk here";
    small.leave(0);
    prompter.answer(platform::toolkit::vbOK);
    EXPECT_FALSE(backup::backUpInto(disk, QStringLiteral("1403/07/16")));
    EXPECT_EQ(prompter.texts(), QStringList{failedNotice("فضاي خالي ديسك كافي نيست.", disk)});
    EXPECT_EQ(filesIn(disk), QStringList{QStringLiteral("filler")}) << "nothing half-written stays";

    // The folder the window shows is gone by the time the button is pressed: not made again.
    const QString chosen = QDir(stores.folder()).filePath(QStringLiteral("stick"));
    QDir().mkpath(chosen);
    const QString before = QDir::currentPath();
    QDir::setCurrent(chosen);
    auto& w = open<backup::FrmBackUp>();
    QDir::setCurrent(before);
    QDir(chosen).removeRecursively();
    prompter.clear();
    prompter.answer(platform::toolkit::vbOK);
    ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command1")));
    EXPECT_EQ(prompter.texts(), QStringList{failedNotice("اين پوشه وجود ندارد.", chosen)});
    EXPECT_FALSE(QFileInfo::exists(chosen));
}

// A backup process ended by the system in mid-write (the file-size limit's signal): it leaves
// nothing in the system's temporary folder, and the next backup clears what it left beside
// the archive, but not the parts of a backup still running in another program.
TEST_F(Backup, BackupEndedInMidWriteLeavesNoCopyBehindOnceTheNextOneRan)
{
    const QString folder = QDir(stores.folder()).filePath(QStringLiteral("backups"));
    QDir().mkpath(folder);
    const QString archive = backup::archivePath(folder, QStringLiteral("1403/07/16"));
    QTemporaryDir temporary;
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temporary.path());
    probe.setProcessEnvironment(env);
    probe.setChildProcessModifier([] {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 32 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
    });
    probe.start(QStringLiteral(VELMAR_BACKUP_PROBE), {stores.folder(), archive, data::serverConnection()});
    ASSERT_TRUE(velmar_test::finished(probe));
    ASSERT_EQ(probe.exitStatus(), QProcess::CrashExit) << probe.readAllStandardError().toStdString();
    EXPECT_TRUE(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_FALSE(filesIn(folder).isEmpty()) << "the parts it was writing";

    const QString running = QFileInfo(archive).fileName() + QStringLiteral(".part") + QString::number(::getppid());
    QFile(QDir(folder).filePath(running)).open(QIODevice::WriteOnly);
    ASSERT_TRUE(backup::backUpInto(folder, QStringLiteral("1403/07/16")));
    EXPECT_EQ(filesIn(folder), (QStringList{QFileInfo(archive).fileName(), running}));
    expectRestores(archive, stores.sql());
}

TEST_F(Backup, WindowWritesTodaysArchiveIntoTheChosenFolderAndTellsOnlyAFailure)
{
    // The window opens on the program's current folder, which the user backs up into.
    QTemporaryDir chosen;
    const QString before = QDir::currentPath();
    QDir::setCurrent(chosen.path());
    auto& w = open<backup::FrmBackUp>();
    QDir::setCurrent(before);
    ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command1")));
    const QString archive = backup::archivePath(chosen.path(), today());
    EXPECT_TRUE(QFileInfo::exists(archive));
    EXPECT_TRUE(prompter.boxes().isEmpty());
    expectRestores(archive, stores.sql());

    // Again the same day: the archive is replaced by the newer one.
    fill(stores.sql(), QStringLiteral("buy"), 1, 90);
    ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command1")));
    expectRestores(archive, stores.sql());

    const QByteArray good = contentsOf(archive);
    ReadOnlyFolder readOnly(chosen.path());
    if (!readOnly.ok())
        GTEST_SKIP() << "cannot make a folder read-only here";
    prompter.answer(platform::toolkit::vbOK);
    ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command1")));
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].startsWith(QStringLiteral("تهيه نسخه پشتيبان انجام نشد")));
    EXPECT_EQ(contentsOf(archive), good);
}

} // namespace
