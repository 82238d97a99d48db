#pragma once
// Two sites, archives and transfer files: what the backup tests share.
#include "backup/backup_archive.h"
#include "backup/sqlite_file.h"
#include "backup/transfer_file.h"
#include "platform/data/connection.h"
#include "platform/data/backend.h"
#include "platform/data/server_session.h"
#include "platform/data/server_snapshot.h"
#include "platform/data/session.h"
#include "platform/data/stores.h"
#include "shell/module1.h"
#include "support/window_fixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <csignal>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace backup_test {

using velmar_test::texts::DaoConnect;
using velmar_test::texts::MdbPath;
using velmar_test::texts::SqlConnStr;

// The server's session of a connection to the server; null on the files.
inline platform::data::ServerSession* serverOf(platform::data::Connection& conn)
{
    return platform::data::detail::serverSessionOf(conn.session().get());
}

// Runs a statement on the store of the connection, its values as ?1, ?2, ... ($1, $2, ... on
// the server).
inline int run(platform::data::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    if (auto* server = serverOf(conn)) {
        QString text = sql;
        text.replace(QRegularExpression(QStringLiteral("\\?(\\d+)")), QStringLiteral("$\\1"));
        return server->exec(text, params);
    }
    return platform::data::detail::exec(conn.handle(), sql, params);
}

// Every row of a table (those `where` admits) in rowid order, each value as SQLite quotes it
// (so 7 and '7' differ).
inline QStringList dump(sqlite3* db, const QString& table, const QString& where = QStringLiteral("1"))
{
    QStringList columns;
    {
        platform::data::detail::Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(table));
        // The sort keys are the store's own, computed from its rows by its triggers: not carried.
        while (info.step())
            if (!info.value(1).toString().startsWith(QLatin1String("sort_"), Qt::CaseInsensitive))
                columns << QStringLiteral("quote(\"%1\")").arg(info.value(1).toString());
    }
    QStringList rows;
    platform::data::detail::Statement st(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid")
                                                 .arg(columns.join(QStringLiteral("||'|'||")), table, where));
    while (st.step())
        rows << st.value(0).toString();
    return rows;
}

// Reads a table of the connection's store as an SQLite file holds it: the store file itself, or
// from the server a copy of the table with its row keys as rowids.
template <class Read> auto readTable(platform::data::Connection& conn, const QString& table, const Read& read)
{
    auto* server = serverOf(conn);
    if (!server)
        return read(conn.handle());
    QTemporaryDir dir;
    backup::SqliteFile copy(dir.filePath(QStringLiteral("copy.sqlite")), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    platform::data::copyServerSnapshot(*server, copy.get(), {table});
    return read(copy.get());
}

inline QStringList dump(platform::data::Connection& conn, const QString& table, const QString& where = QStringLiteral("1"))
{
    return readTable(conn, table, [&](sqlite3* db) { return dump(db, table, where); });
}

// The row keys of a table in order, joined by commas.
inline QString rowids(platform::data::Connection& conn, const QString& table)
{
    return readTable(conn, table, [&](sqlite3* db) {
        return platform::data::detail::scalar(
                   db, QStringLiteral("SELECT group_concat(rowid) FROM (SELECT rowid FROM %1 ORDER BY rowid)").arg(table))
            .toString();
    });
}

// Fills every column of two rows per table: codes with leading zeros, Persian text with a
// quote, numbers, and a NULL.
inline void fill(platform::data::Connection& conn, const QString& table, int rows = 2, int seed = 0)
{
    QStringList columns, types;
    if (auto* server = serverOf(conn)) {
        server->stream(QStringLiteral("SELECT column_name, data_type FROM information_schema.columns WHERE "
                                      "table_schema = $1 AND table_name = lower($2) AND column_name <> 'rowid' "
                                      "ORDER BY ordinal_position"),
                       {platform::data::serverSchemaOf(*server, table), table}, [&](const QVariantList& row) {
                           columns << row.value(0).toString();
                           const QString type = row.value(1).toString();
                           types << (type.endsWith(QLatin1String("int")) || type == QLatin1String("integer")
                                         ? QStringLiteral("INTEGER")
                                         : type);
                       });
    } else {
        platform::data::detail::Statement info(conn.handle(), QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (info.step()) {
            columns << info.value(1).toString();
            types << info.value(2).toString();
        }
    }
    for (int r = 0; r < rows; ++r) {
        QVariantList values;
        QStringList params;
        for (int c = 0; c < columns.size(); ++c) {
            params << QStringLiteral("?%1").arg(c + 1);
            const int n = seed + r;
            if (c == 3 && r == 1)
                values << QVariant();
            else if (types[c].startsWith(QLatin1String("INT"), Qt::CaseInsensitive))
                values << qlonglong(n * 100 + c);
            else if (columns[c].contains(QLatin1String("date"), Qt::CaseInsensitive))
                values << QStringLiteral("1403/0%1/1%2").arg(1 + n % 9).arg(c % 10);
            else
                values << QStringLiteral("%1%2 علی'").arg(n, 4, 10, QLatin1Char('0')).arg(c);
        }
        QStringList named;
        for (const QString& c : columns)
            named << backup::quotedName(c);
        run(conn, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, named.join(u','), params.join(u',')),
            values);
    }
}

// Unpacks a zip into `folder`; returns the names of its entries.
inline QStringList unzip(const QString& zip, const QString& folder)
{
    QStringList names;
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, QFile::encodeName(zip).constData(), 1 << 16) != ARCHIVE_OK) {
        ADD_FAILURE() << "cannot open " << zip.toStdString() << ": " << archive_error_string(a);
        archive_read_free(a);
        return names;
    }
    archive_entry* entry = nullptr;
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
        const QString name = QString::fromUtf8(archive_entry_pathname(entry));
        names << name;
        QFile out(QDir(folder).filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        char buffer[1 << 16];
        la_ssize_t n;
        while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0)
            out.write(buffer, n);
        EXPECT_EQ(n, 0) << archive_error_string(a);
    }
    archive_read_free(a);
    return names;
}

// A data folder of its own (another site, or a folder a backup is restored into), with the
// program's main connection open on it while the object lives; the folder before comes back.
// Its stores are the files, a database of its own on the test server, or either as the test's
// stores are; the program's store choice before comes back too.
class Site {
public:
    enum Stores { Files, Server, AsTheTests };
    // `seed` runs in the empty folder before the stores are completed (a restored store).
    explicit Site(const std::function<void(const QString& folder)>& seed = {}, Stores where = Files)
        : previous_(platform::data::dataFolder()), previousServer_(platform::data::serverConnection())
    {
        if (seed)
            seed(dir_.path());
        platform::data::setDataFolder(dir_.path());
        platform::data::ensureStores(dir_.path());
        if (where == Server || (where == AsTheTests && velmar_test::storesOnServer()))
            server_ = std::make_unique<velmar_test::ProgramOnServer>();
        else
            platform::data::setServerConnection({});
        conn_.Open(SqlConnStr);
    }
    explicit Site(Stores where) : Site({}, where) {}
    ~Site()
    {
        conn_.Close();
        server_.reset();
        platform::data::setServerConnection(previousServer_);
        platform::data::setDataFolder(previous_);
    }
    QString folder() const { return dir_.path(); }
    platform::data::Connection& sql() { return conn_; }
    bool onServer() const { return server_ != nullptr; }
    // The stores' owner's session on the server, for a change of their make the clerk's
    // connection may not do; null on the files.
    platform::data::ServerSession* server() { return server_ ? &server_->session() : nullptr; }

private:
    QTemporaryDir dir_;
    QString previous_;
    QString previousServer_;
    std::unique_ptr<velmar_test::ProgramOnServer> server_;
    platform::data::Connection conn_;
};

// A disk that fills after `bytes` bytes of any file written (the file-size limit of the process).
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

// A folder nobody may write in: its permissions say so, and where they do not bind (the tests
// run as root) the folder is mounted read-only onto itself. ok() is false when neither works.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(QFile::encodeName(path))
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        if (::access(path_.constData(), W_OK) == 0
            && ::mount(path_.constData(), path_.constData(), nullptr, MS_BIND, nullptr) == 0) {
            mounted_ = true;
            ::mount(nullptr, path_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        }
    }
    ~ReadOnlyFolder()
    {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
        QFile::setPermissions(QFile::decodeName(path_), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool ok() const { return ::access(path_.constData(), W_OK) != 0; }

private:
    QByteArray path_;
    bool mounted_ = false;
};

// Clicks a file of a file list as a user does, once or twice.
inline void clickItem(QListWidget* list, const QString& name, bool twice)
{
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    const QPoint at = list->visualItemRect(found[0]).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The names of the files in a folder.
inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

inline QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Windows over fresh stores, with the Access file's texts the main window sets.
class BackupTest : public velmar_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        shell::Mdb_Path = MdbPath;
        shell::Dao_Connect = DaoConnect;
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        shell::Mdb_Path.clear();
        shell::Dao_Connect.clear();
    }

    static QString today() { return shell::Persian_Date(QDate::currentDate()); }
};

} // namespace backup_test
