#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/sql_tokens.h"
#include "platform/data/stores.h"
#include "support/store_fixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace platform::data;
using namespace Qt::StringLiterals;
using platform::Failure;
namespace texts = velmar_test::texts;
using velmar_test::StoreTest;

namespace {

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs SQL on a store file directly, outside the data layer.
void raw(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class StoreFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = dataFolder();
        setDataFolder(dir.path());
        VELMAR_FILES_ONLY(); // stores made in a folder of their own, files whichever store the run tests
    }
    void TearDown() override { setDataFolder(previous); }
    QString main() const { return storePath(Store::Main, dir.path()); }
    QString side() const { return storePath(Store::Side, dir.path()); }
    QVariant scalar(const QString& connText, const QString& sql)
    {
        Connection c;
        c.Open(connText);
        Recordset rs;
        rs.Open(sql, c);
        return rs.Eof() ? QVariant() : rs.Fields(0).Value();
    }

    QTemporaryDir dir;
    QString previous;
};

TEST_F(StoreFiles, MissingStoresAreCreatedFromTheDefinitions)
{
    ensureStores(dir.path());
    ASSERT_TRUE(QFile::exists(main()));
    ASSERT_TRUE(QFile::exists(side()));
    EXPECT_TRUE(QDir(dir.path()).entryList({u"*.part*"_s}, QDir::Files).isEmpty()) << "no part file is left";
    EXPECT_EQ(scalar(texts::SqlConnStr, u"select count(*) from Filter"_s).toInt(), 1); // fixed row
    EXPECT_EQ(scalar(texts::MdbConn, u"select count(*) from menulist where 0"_s).toInt(), 0);
    // Every table lives once: the side store holds only its own.
    Connection c;
    c.Open(texts::MdbConn);
    Recordset rs;
    rs.Open(u"select count(*) from main.sqlite_master where name = 'daily_make'"_s, c);
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 0);
    rs.Open(u"select count(*) from main.sqlite_master where name = 'password_'"_s, c);
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 1);
}

TEST_F(StoreFiles, ExistingStoreIsOpenedAsItIs)
{
    ensureStores(dir.path());
    {
        Connection c;
        c.Open(texts::SqlConnStr);
        c.execute(u"INSERT INTO kandid (kandid_code) VALUES ('0101')"_s);
        c.execute(u"UPDATE Filter SET date1 = '1403/01/01'"_s);
    }
    const QByteArray before = fileHash(main());
    ensureStores(dir.path());
    EXPECT_EQ(fileHash(main()), before);
    EXPECT_EQ(scalar(texts::SqlConnStr, u"select date1 from Filter"_s).toString(), u"1403/01/01"_s);

    // An older store: its own tables and rows stay, objects it lacks are added, no fixed rows.
    QTemporaryDir old;
    const QString oldMain = storePath(Store::Main, old.path());
    raw(oldMain, "CREATE TABLE daily_make (doc_no TEXT); INSERT INTO daily_make VALUES ('9');"
                 "CREATE TABLE kept (a); INSERT INTO kept VALUES (1);");
    ensureStores(old.path());
    setDataFolder(old.path());
    EXPECT_EQ(scalar(texts::SqlConnStr, u"select doc_no from daily_make"_s).toString(), u"9"_s);
    EXPECT_EQ(scalar(texts::SqlConnStr, u"select a from kept"_s).toInt(), 1);
    EXPECT_EQ(scalar(texts::SqlConnStr, u"select count(*) from produce"_s).toInt(), 0);
    EXPECT_EQ(scalar(texts::SqlConnStr, u"select count(*) from Filter"_s).toInt(), 0);
}

// A store made by an earlier version keeps the views it was made with until it is opened by
// this one: a view defined otherwise now is made again, its rows and the other views stay.
TEST_F(StoreFiles, AViewThisVersionDefinesOtherwiseIsMadeAgain)
{
    ensureStores(dir.path());
    raw(main(), "DROP VIEW order_value_Q; CREATE VIEW order_value_Q AS SELECT m.order_no AS order_no, "
                "SUM(m.price_sum) AS price FROM majore2 m GROUP BY m.order_no;"
                "CREATE VIEW kept_Q AS SELECT 1 AS a;"
                "INSERT INTO majore2 (order_no, amount, price_unit, price_sum) VALUES ('7', 2, 50, 0);");
    ensureStores(dir.path());
    EXPECT_EQ(scalar(texts::SqlConnStr, u"select price from order_value_Q where order_no = '7'"_s).toLongLong(), 100);
    EXPECT_EQ(scalar(texts::SqlConnStr, u"select a from kept_Q"_s).toInt(), 1);
    EXPECT_EQ(scalar(texts::SqlConnStr, u"select count(*) from majore2"_s).toInt(), 1);
}

TEST_F(StoreFiles, AFileThatIsNoStoreIsRefusedAndLeftAlone)
{
    QFile f(main());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("these are not the rows you are looking for\n");
    f.close();
    const QByteArray before = fileHash(main());
    try {
        ensureStores(dir.path());
        FAIL() << "no failure";
    } catch (const Failure& e) {
        EXPECT_TRUE(e.message().contains(u"SQLite"_s)) << e.what();
        EXPECT_TRUE(e.message().contains(u"velmar_sana.sqlite"_s)) << e.what();
    }
    EXPECT_FALSE(QFile::exists(side())); // nothing is touched once one store is refused
    Connection c;
    EXPECT_THROW(c.Open(texts::SqlConnStr), Failure);
    EXPECT_THROW(c.Open(texts::MdbConn), Failure); // the side connection needs the main store
    EXPECT_EQ(fileHash(main()), before);
}

TEST_F(StoreFiles, AReadOnlyStoreIsRefusedAndLeftAlone)
{
    ensureStores(dir.path());
    QFile::setPermissions(side(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray before = fileHash(side());
    EXPECT_THROW(ensureStores(dir.path()), Failure);
    Connection c;
    try {
        c.Open(texts::MdbConn);
        FAIL() << "no failure";
    } catch (const Failure& e) {
        EXPECT_TRUE(e.message().contains(u"reror_varek.sqlite"_s)) << e.what();
    }
    EXPECT_FALSE(c.isOpen());
    EXPECT_NO_THROW(c.Open(texts::SqlConnStr)); // the other store still opens
    EXPECT_EQ(fileHash(side()), before);
    QFile::setPermissions(side(), QFile::ReadOwner | QFile::WriteOwner);
}

// A start killed while building the stores leaves its part files; the next start removes those
// of a program that is gone and leaves a running program's alone.
TEST_F(StoreFiles, PartFilesOfAProgramThatIsGoneAreRemovedAtStart)
{
    QProcess gone;
    gone.start(u"true"_s, {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QProcess running;
    running.start(u"sleep"_s, {u"infinity"_s}); // running until the test is done with it
    ASSERT_TRUE(running.waitForStarted());
    const qint64 livePid = running.processId();

    auto part = [&](const char* store, qint64 pid, const QString& suffix = {}) {
        return QDir(dir.path()).filePath(QString::fromLatin1(store) + u".part"_s + QString::number(pid) + suffix);
    };
    const QStringList dead = {part(kMainStoreFile, deadPid), part(kMainStoreFile, deadPid, u"-journal"_s),
                              part(kSideStoreFile, deadPid)};
    const QStringList live = {part(kMainStoreFile, livePid), part(kMainStoreFile, livePid, u"-journal"_s)};
    for (const QString& path : dead + live) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a store");
    }
    ensureStores(dir.path());
    for (const QString& path : dead)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString& path : live)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_EQ(scalar(u"Initial Catalog=Velmar_Sana"_s, u"SELECT count(*) FROM filter"_s).toInt(), 1);
    running.kill();
    running.waitForFinished();
}

// A damaged page inside the main store: the start refuses it in Persian and names the newest
// exit backup; a statement that meets the page is told the same, never SQLite's English.
TEST_F(StoreFiles, ADamagedStoreIsToldInPersianWithTheLastBackup)
{
    ensureStores(dir.path());
    raw(main(), "CREATE TABLE probe (n INTEGER, t TEXT);"
                "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 2000)"
                " INSERT INTO probe SELECT n, printf('%0200d', n) FROM r;");
    const QDir backups(QDir(dir.path()).filePath(QString::fromLatin1(kExitBackupFolder)));
    ASSERT_TRUE(backups.mkpath(u"."_s));
    const std::pair<QString, int> archives[] = {{u"Reror14030105.zip"_s, 0}, {u"Reror14030101.zip"_s, -3600}};
    for (const auto& [name, age] : archives) {
        QFile f(backups.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("zip");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(age), QFileDevice::FileModificationTime));
    }
    const qint64 page = scalar(u"Initial Catalog=Velmar_Sana"_s, u"PRAGMA page_size"_s).toLongLong();
    const qint64 root = scalar(u"Initial Catalog=Velmar_Sana"_s,
                               u"SELECT rootpage FROM sqlite_master WHERE name = 'probe'"_s).toLongLong();
    ASSERT_GT(root, 1);
    // The page must be read from the file, not from a newer copy in the log.
    raw(main(), "PRAGMA wal_checkpoint(TRUNCATE)");
    {
        QFile f(main());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek((root - 1) * page);
        f.write(QByteArray(int(page), '\xa5'));
    }
    const QString last = QDir::toNativeSeparators(backups.filePath(u"Reror14030105.zip"_s));
    try {
        ensureStores(dir.path());
        ADD_FAILURE() << "a damaged store was taken";
    } catch (const Failure& f) {
        EXPECT_TRUE(f.message().startsWith(u"پرونده داده آسيب ديده است"_s)) << f.what();
        EXPECT_TRUE(f.message().contains(QDir::toNativeSeparators(main()))) << f.what();
        EXPECT_TRUE(f.message().contains(last)) << f.what();
    }
    Connection c;
    c.Open(u"Initial Catalog=Velmar_Sana"_s);
    try {
        c.execute(u"UPDATE probe SET n = n + 1"_s);
        ADD_FAILURE() << "a statement over the damaged page ran";
    } catch (const Failure& f) {
        EXPECT_TRUE(f.message().startsWith(u"پرونده داده آسيب ديده است"_s)) << f.what();
        EXPECT_TRUE(f.message().contains(last)) << f.what();
    }
}

TEST_F(StoreFiles, AnEmptyFileBecomesAStore)
{
    QFile f(main());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ensureStores(dir.path());
    EXPECT_EQ(scalar(texts::SqlConnStr, u"select count(*) from Filter"_s).toInt(), 1);
}

// Every view and procedure in db/ runs on fresh stores: a broken definition shows here, not in
// the window that happens to read it first.
TEST_F(StoreTest, EveryDefinedViewAndProcedureRuns)
{
    // The views db/ defines, each read through the connection of its store: a view the store
    // could not make fails here too.
    const std::pair<Connection*, QString> views[] = {
        {&stores.sql(), u":/db/main/views.sql"_s},
        {&stores.mdb(), u":/db/side/views.sql"_s},
    };
    int read = 0;
    for (const auto& [conn, script] : views) {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString& statement : sql::splitStatements(QString::fromUtf8(f.readAll()))) {
            const sql::Created made = sql::createdObject(statement);
            if (made.type != u"view")
                continue;
            Recordset rs;
            EXPECT_NO_THROW(rs.Open(u"select * from [%1]"_s.arg(made.name), *conn)) << made.name.toStdString();
            ++read;
        }
    }
    EXPECT_GT(read, 0);
    const QDir procedures(u":/db/procedures"_s);
    static const QRegularExpression param(u"(?<![\\w'])[:@]([A-Za-z_]\\w*)"_s);
    for (const QString& file : procedures.entryList({u"*.sql"_s})) {
        QFile f(procedures.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList args;
        for (const auto& m : param.globalMatch(QString::fromUtf8(f.readAll())))
            args << u"@"_s + m.captured(1) + u"='1'"_s;
        args.removeDuplicates();
        const QString call = QFileInfo(file).completeBaseName() + u' ' + args.join(u',');
        Recordset rs;
        EXPECT_NO_THROW(rs.Open(call, stores.sql())) << call.toStdString();
    }
}

} // namespace
