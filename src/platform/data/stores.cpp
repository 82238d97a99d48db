#include "platform/data/stores.h"
#include "platform/core/failure.h"
#include "platform/data/store_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

// The data folder, the store files in it, checked before use, and the connection texts that
// name them. Missing stores are made in store_make.cpp, older ones brought up to date in
// store_upgrade.cpp.
namespace platform::data {

using namespace Qt::StringLiterals;

namespace {

QString& folderSetting()
{
    static QString folder;
    return folder;
}

} // namespace

QString defaultDataFolder()
{
    const QString env = qEnvironmentVariable("VELMAR_DATA");
    if (!env.isEmpty())
        return env;
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + u"/.local/share"_s;
    return base + u"/velmar"_s;
}

void setDataFolder(const QString& folder) { folderSetting() = folder; }


QString dataFolder()
{
    return folderSetting().isEmpty() ? defaultDataFolder() : folderSetting();
}

QString storePath(Store store, const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(store == Store::Main ? kMainStoreFile : kSideStoreFile));
}

Store resolveConnectionText(const QString& text)
{
    const QString t = text.toLower();
    // The SQL Server texts name the catalog or the SQL Server provider.
    if (t.contains(u"velmar_sana"_s) || t.contains(u"sqloledb"_s))
        return Store::Main;
    // The Access texts: ODBC (MSDASQL), Jet, a DAO connect text, or the file itself, each naming
    // the program's Access file. Another Access file (the transfer file, the backup's work file)
    // is not the side store: reaching the side store through it would empty the production
    // register where the transfer window empties its own copy.
    if (t.contains(u"reror_varek"_s))
        return Store::Side;
    if (t.contains(u".mdb"_s) || t.contains(u"msdasql"_s) || t.contains(u"microsoft.jet"_s))
        throw Failure(u"The connection text names an Access file that is not the program's: "_s + text);
    throw Failure(u"The connection text names no known database: "_s + text);
}

void checkStoreFile(const QString& path)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists() || !info.isFile())
        throw StoreFailure(u"پرونده داده پيدا نشد:\n"_s + shown, {});
    // Write bits, not only access(): a file marked read-only stays untouched even for root.
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!info.isWritable() || !(info.permissions() & writeBits))
        throw StoreFailure(u"پرونده داده فقط خواندني است و نمي توان در آن نوشت:\n"_s + shown, {});
    const QFileInfo dir(info.absolutePath());
    if (!dir.isWritable())
        throw StoreFailure(u"پوشه داده فقط خواندني است و نمي توان در آن نوشت:\n"_s
                               + QDir::toNativeSeparators(info.absolutePath()),
                           {});
    if (info.size() > 0) {
        // Read through SQLite, never through a descriptor of our own: closing one would drop
        // every lock this process's open connections hold on the file.
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);
            rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        const QString words = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        if (rc == SQLITE_NOTADB)
            throw StoreFailure(u"اين پرونده، پرونده داده اين برنامه نيست (پايگاه داده SQLite نيست):\n"_s + shown, "XX001");
        // Told as a statement's failure of the same kind is told.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw StoreFailure(kStoreBusyText, "55P03");
        if ((rc & 0xff) == SQLITE_IOERR)
            throw StoreFailure(kStoreReadWriteText + u'\n' + words, "58030");
        if (rc != SQLITE_OK)
            throw StoreFailure(u"پرونده داده را نمي توان خواند:\n"_s + shown, {});
    }
}

QString damagedStoreNotice(const QString& path)
{
    const QDir backups(QDir(QFileInfo(path).absolutePath()).filePath(QString::fromLatin1(kExitBackupFolder)));
    const QStringList archives = backups.entryList({u"Reror*.zip"_s}, QDir::Files, QDir::Time);
    const QString last = archives.isEmpty()
        ? u"نسخه پشتيباني در اين پوشه پيدا نشد:\n"_s + QDir::toNativeSeparators(backups.absolutePath())
        : u"آخرين نسخه پشتيبان:\n"_s + QDir::toNativeSeparators(backups.absoluteFilePath(archives.first()));
    return u"پرونده داده آسيب ديده است و نمي توان با آن كار كرد:\n"_s + QDir::toNativeSeparators(path)
           + u"\n"_s + last;
}

} // namespace platform::data
