#pragma once
// Two sites, archives and transfer files: what the backup tests share.
#include "backup/backup_archive.h"
#include "backup/sqlite_file.h"
#include "backup/transfer_file.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"
#include "platform/data/stores.h"
#include "shell/module1.h"
#include "support/window_fixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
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

// Every row of a table (those `where` admits) in rowid order, each value as SQLite quotes it
// (so 7 and '7' differ).
inline QStringList dump(sqlite3* db, const QString& table, const QString& where = QStringLiteral("1"))
{
    QStringList columns;
    {
        platform::data::detail::Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (info.step())
            columns << QStringLiteral("quote(\"%1\")").arg(info.value(1).toString());
    }
    QStringList rows;
    platform::data::detail::Statement st(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid")
                                                 .arg(columns.join(QStringLiteral("||'|'||")), table, where));
    while (st.step())
        rows << st.value(0).toString();
    return rows;
}
inline QStringList dump(platform::data::Connection& conn, const QString& table, const QString& where = QStringLiteral("1"))
{
    return dump(conn.handle(), table, where);
}

// Fills every column of two rows per table: codes with leading zeros, Persian text with a
// quote, numbers, and a NULL.
inline void fill(platform::data::Connection& conn, const QString& table, int rows = 2, int seed = 0)
{
    QStringList columns, types;
    {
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
            params << QStringLiteral("?");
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
        platform::data::detail::exec(conn.handle(),
                                     QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, params.join(u',')), values);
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
class Site {
public:
    // `seed` runs in the empty folder before the stores are completed (a restored store).
    explicit Site(const std::function<void(const QString& folder)>& seed = {})
        : previous_(platform::data::dataFolder())
    {
        if (seed)
            seed(dir_.path());
        platform::data::setDataFolder(dir_.path());
        platform::data::ensureStores(dir_.path());
        conn_.Open(SqlConnStr);
    }
    ~Site()
    {
        conn_.Close();
        platform::data::setDataFolder(previous_);
    }
    QString folder() const { return dir_.path(); }
    platform::data::Connection& sql() { return conn_; }

private:
    QTemporaryDir dir_;
    QString previous_;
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
