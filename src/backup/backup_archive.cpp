#include "backup/backup_archive.h"
#include "backup/sqlite_file.h"

#include "platform/core/failure.h"
#include "platform/data/session.h"
#include "platform/data/stores.h"
#include "platform/toolkit/window_parts.h"
#include "shell/main_window.h"
#include "shell/module1.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <sqlite3.h>

namespace backup {

namespace data = platform::data;
namespace detail = platform::data::detail;
using platform::Failure;

const QStringList& backedUpTables()
{
    static const QStringList tables = {
        QStringLiteral("buy"),     QStringLiteral("color"),        QStringLiteral("daily_make"),
        QStringLiteral("design"),  QStringLiteral("garanty"),      QStringLiteral("kandid"),
        QStringLiteral("majore2"), QStringLiteral("order_bar"),    QStringLiteral("order_detail"),
        QStringLiteral("orderr"),  QStringLiteral("payment"),      QStringLiteral("produce"),
        QStringLiteral("rahvar"),  QStringLiteral("serial"),
    };
    return tables;
}

QString archiveEntryName() { return QString::fromLatin1(data::kMainStoreFile); }

QString dateDigits(const QString& persianDate)
{
    return persianDate.mid(0, 4) + persianDate.mid(5, 2) + persianDate.mid(8, 2);
}

QString archivePath(const QString& folder, const QString& persianDate)
{
    const QString dir = folder.endsWith(u'/') ? folder : folder + u'/';
    return dir + QStringLiteral("Reror") + dateDigits(persianDate) + QStringLiteral(".zip");
}

QString exitFolder() { return QDir(data::dataFolder()).filePath(QString::fromLatin1(data::kExitBackupFolder)); }

namespace {

// Copies the main store page by page into `work` (one read, so one moment of the store), then
// keeps only the backed-up tables and their indexes.
void snapshot(const QString& work)
{
    const QString store = data::storePath(data::Store::Main);
    if (!QFileInfo::exists(store))
        throw Failure(QStringLiteral("پرونده داده پيدا نشد: ") + QDir::toNativeSeparators(store));
    // Only read from; opened for writing so that SQLite may make the log files a reader needs.
    SqliteFile source(store, SQLITE_OPEN_READWRITE);
    SqliteFile copy(work, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* job = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
    if (!job)
        detail::fail(copy.get());
    const int rc = sqlite3_backup_step(job, -1);
    sqlite3_backup_finish(job);
    if (rc != SQLITE_DONE)
        throw Failure(QString::fromUtf8(sqlite3_errstr(rc)));

    // A file that stands alone: no write-ahead log beside it in the archive.
    detail::exec(copy.get(), QStringLiteral("PRAGMA journal_mode=DELETE"));
    QStringList drops;
    {
        // Triggers go too: the search indexes they write are not backed up, and the program
        // makes both again when it opens a store that lacks them.
        detail::Statement objects(copy.get(), QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN "
                                                             "('table', 'view', 'trigger') AND name NOT LIKE 'sqlite%'"));
        while (objects.step()) {
            const QString type = objects.value(0).toString(), name = objects.value(1).toString();
            if (type != QLatin1String("table") || !backedUpTables().contains(name, Qt::CaseInsensitive))
                drops << QStringLiteral("DROP %1 IF EXISTS %2").arg(type.toUpper(), quoted(name));
        }
    }
    detail::exec(copy.get(), QStringLiteral("BEGIN"));
    for (const QString& drop : drops)
        detail::exec(copy.get(), drop);
    detail::exec(copy.get(), QStringLiteral("COMMIT"));
    detail::exec(copy.get(), QStringLiteral("VACUUM"));
}

struct ArchiveFree {
    void operator()(archive* a) const { archive_write_free(a); }
};

la_ssize_t writeOut(archive* a, void* file, const void* buffer, size_t length)
{
    auto* out = static_cast<QSaveFile*>(file);
    const qint64 written = out->write(static_cast<const char*>(buffer), qint64(length));
    if (written != qint64(length)) {
        archive_set_error(a, EIO, "%s", qPrintable(out->errorString()));
        return -1;
    }
    return la_ssize_t(written);
}

void check(archive* a, int rc)
{
    if (rc < ARCHIVE_WARN)
        throw Failure(QString::fromUtf8(archive_error_string(a) ? archive_error_string(a) : "archive error"));
}

void pack(const QString& work, const QString& path)
{
    QFile in(work);
    if (!in.open(QIODevice::ReadOnly))
        throw Failure(in.errorString());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw Failure(out.errorString() + u'\n' + QDir::toNativeSeparators(path));
    {
        std::unique_ptr<archive, ArchiveFree> zip(archive_write_new());
        archive* a = zip.get();
        check(a, archive_write_set_format_zip(a));
        check(a, archive_write_open2(a, &out, nullptr, writeOut, nullptr, nullptr));
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(entry.get(), archiveEntryName().toUtf8().constData());
        archive_entry_set_size(entry.get(), in.size());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_mtime(entry.get(), QDateTime::currentSecsSinceEpoch(), 0);
        check(a, archive_write_header(a, entry.get()));
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        for (;;) {
            const qint64 n = in.read(chunk.data(), chunk.size());
            if (n < 0)
                throw Failure(in.errorString());
            if (n == 0)
                break;
            if (archive_write_data(a, chunk.constData(), size_t(n)) != la_ssize_t(n))
                check(a, ARCHIVE_FATAL);
        }
        check(a, archive_write_close(a));
    }
    if (!out.commit())
        throw Failure(out.errorString() + u'\n' + QDir::toNativeSeparators(path));
}

} // namespace

void writeArchive(const QString& path)
{
    QTemporaryDir work;
    if (!work.isValid())
        throw Failure(work.errorString());
    const QString file = work.filePath(archiveEntryName());
    snapshot(file);
    pack(file, path);
}

bool backUpInto(const QString& folder, const QString& persianDate)
{
    try {
        if (!QDir().mkpath(folder))
            throw Failure(QStringLiteral("پوشه ساخته نشد: ") + QDir::toNativeSeparators(folder));
        writeArchive(archivePath(folder, persianDate));
        return true;
    } catch (const Failure& f) {
        platform::toolkit::notice(QStringLiteral("تهيه نسخه پشتيبان انجام نشد:\n") + f.message());
        return false;
    }
}

void BackUp_Reror()
{
    QString today;
    try {
        today = shell::Persian_Date(shell::shortDate(QDate::currentDate()));
    } catch (const Failure&) {
        return;
    }
    backUpInto(exitFolder(), today);
}

namespace {
// The main window runs the exit backup at every end of the program.
[[maybe_unused]] const bool installed = [] {
    shell::MDIForm1::setBackupRoutine([] { BackUp_Reror(); });
    return true;
}();
} // namespace

} // namespace backup
