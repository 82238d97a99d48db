#include "backup/backup_archive.h"
#include "backup/sqlite_file.h"

#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/server_snapshot.h"
#include "platform/data/session.h"
#include "platform/data/stores.h"
#include "platform/toolkit/folder_lists.h"
#include "platform/toolkit/steps.h"
#include "shell/main_window.h"
#include "shell/module1.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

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

QString dateDigits(const QString& persianDate)
{
    return persianDate.mid(0, 4) + persianDate.mid(5, 2) + persianDate.mid(8, 2);
}

QString archivePath(const QString& folder, const QString& persianDate)
{
    return platform::toolkit::withSeparator(folder) + QStringLiteral("Reror") + dateDigits(persianDate) + QStringLiteral(".zip");
}

QString todayPersian() { return shell::Persian_Date(shell::shortDate(QDate::currentDate())); }

namespace {

// What stopped a write, told in the office's words: the cause, then the folder.
[[noreturn]] void failWriting(int err, const QString& folder, const QString& detail = {})
{
    QString cause;
    switch (err) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        cause = QStringLiteral("فضاي خالي ديسك كافي نيست.");
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        cause = QStringLiteral("اجازه نوشتن در اين پوشه نيست.");
        break;
    case ENOENT:
    case ENOTDIR:
        cause = QStringLiteral("اين پوشه وجود ندارد.");
        break;
    default:
        cause = detail.isEmpty() ? QString::fromLocal8Bit(std::strerror(err)) : detail;
    }
    throw Failure(cause + QStringLiteral("\nپوشه: ") + QDir::toNativeSeparators(folder));
}

// A failed SQLite step on a file being written: the system's error behind it when there is one.
[[noreturn]] void failWriting(sqlite3* db, const QString& folder)
{
    int err = sqlite3_system_errno(db);
    if (!err) // the error of the statement is gone by the time the transaction ends: the file keeps it
        sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &err);
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_FULL)
        err = ENOSPC;
    else if (code == SQLITE_READONLY && !err)
        err = EROFS;
    failWriting(err, folder, QString::fromUtf8(sqlite3_errmsg(db)));
}

// The files a backup writes beside its archive before the archive is whole carry the writing
// process's id: "<archive>.part<pid>" and its work store "<archive>.part<pid>.sqlite".
QString partName(const QString& archive) { return archive + QStringLiteral(".part") + QString::number(::getpid()); }
QString workName(const QString& archive) { return partName(archive) + QStringLiteral(".sqlite"); }

void removeWork(const QString& archive)
{
    for (const QString& file : {workName(archive), workName(archive) + QStringLiteral("-journal"), partName(archive)})
        QFile::remove(file);
}

// Removes what a backup killed in mid-write left in `folder`: the part files of a process that
// is gone (or of this one). Those of a live program may still be growing, and stay.
void removeLeftovers(const QString& folder)
{
    static const QRegularExpression part(QStringLiteral("^Reror.*\\.zip\\.part(\\d+)(\\.sqlite(-journal)?)?$"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = part.match(name);
        if (!m.hasMatch())
            continue;
        const pid_t pid = pid_t(m.captured(1).toLongLong());
        if (pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH))
            QFile::remove(dir.filePath(name));
    }
}

// The errno behind a failed write of the work file, told by SQLite's own words when the
// failure came from a connection other than the work file's (the store's, which writes it
// attached); 0 for a failure that is no write's.
int writeErrno(const Failure& failure)
{
    static const struct {
        int code, err;
    } causes[] = {{SQLITE_FULL, ENOSPC}, {SQLITE_READONLY, EROFS}, {SQLITE_CANTOPEN, EACCES}};
    for (const auto& c : causes)
        if (failure.message() == QString::fromUtf8(sqlite3_errstr(c.code)))
            return c.err;
    return 0;
}

// Writes the work file the archive packs: the backed-up tables of the main store, wherever it
// lies, as the main store file holds them (each row with its rowid), so an archive restores onto
// either store. Their indexes are left out: building them took the server's backup most of its
// time at every exit, and the program makes them again when it opens a restored store, as it
// makes its search indexes. The store copies the rows in one moment of it, whatever the program
// writes meanwhile, and checks itself through on the way where it can (a start checks only the
// first pages).
void snapshot(const QString& work, const QString& folder)
{
    // Reached first, so that a store that cannot be reached is told as such and not as the folder's fault.
    data::Connection store;
    store.Open(QStringLiteral("SQLOLEDB.1;Initial Catalog=Velmar_Sana"));
    detail::Backend& backend = detail::backendOf(store.session().get());
    // Made here first, so that a folder that refuses it says why in the system's own terms.
    const int fd = ::open(QFile::encodeName(work).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        failWriting(errno, folder);
    ::close(fd);
    SqliteFile made(work, SQLITE_OPEN_READWRITE);
    sqlite3* copy = made.get();
    try {
        {
            // A new file that is thrown away unless whole needs no journal of its own.
            detail::exec(copy, QStringLiteral("PRAGMA journal_mode=OFF"));
            for (const QString& definition : backend.fileDefinitions(backedUpTables()))
                detail::exec(copy, definition);
        }
        QList<detail::RowRange> ranges;
        for (const QString& table : backedUpTables())
            ranges << detail::RowRange{table, {}, {}, {}};
        backend.copyToFile(work, ranges, {});
    } catch (const Failure& f) {
        // What the work file refused is told by its cause and folder; what the server said, as it
        // said it; a damaged store as a damaged store.
        const int code = sqlite3_errcode(copy) & 0xff;
        if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
            failWriting(copy, folder);
        if (const int err = writeErrno(f))
            failWriting(err, folder);
        throw;
    }
}

struct ArchiveFree {
    void operator()(archive* a) const { archive_write_free(a); }
};

// The archive file being written: its descriptor and the error that stopped a write.
struct Output {
    int fd = -1;
    int error = 0;
};

la_ssize_t writeOut(archive* a, void* client, const void* buffer, size_t length)
{
    auto* out = static_cast<Output*>(client);
    const char* at = static_cast<const char*>(buffer);
    size_t left = length;
    while (left > 0) {
        const ssize_t n = ::write(out->fd, at, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            out->error = n < 0 ? errno : ENOSPC;
            archive_set_error(a, out->error, "%s", std::strerror(out->error));
            return -1;
        }
        at += n;
        left -= size_t(n);
    }
    return la_ssize_t(length);
}

void pack(const QString& work, const QString& part, const QString& folder, int level)
{
    QFile in(work);
    if (!in.open(QIODevice::ReadOnly))
        throw Failure(in.errorString());
    Output out;
    out.fd = ::open(QFile::encodeName(part).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out.fd < 0)
        failWriting(errno, folder);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{out.fd};
    auto check = [&](archive* a, int rc) {
        if (rc >= ARCHIVE_WARN)
            return;
        if (out.error)
            failWriting(out.error, folder);
        throw Failure(QString::fromUtf8(archive_error_string(a) ? archive_error_string(a) : "archive error"));
    };
    {
        std::unique_ptr<archive, ArchiveFree> zip(archive_write_new());
        archive* a = zip.get();
        check(a, archive_write_set_format_zip(a));
        check(a, archive_write_set_format_option(a, "zip", "compression-level", QByteArray::number(level).constData()));
        check(a, archive_write_open2(a, &out, nullptr, writeOut, nullptr, nullptr));
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
        // The one entry is named as the main store, so that an archive unpacked into an empty
        // data folder is that folder's main store.
        archive_entry_set_pathname(entry.get(), data::kMainStoreFile);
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
    if (::fsync(out.fd) != 0)
        failWriting(errno, folder);
}

} // namespace

void writeArchive(const QString& path, int compressionLevel)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        failWriting(ENOENT, folder);
    removeLeftovers(folder);
    // Everything is written beside the archive, so the rename that makes it whole cannot cross
    // disks, and a backup killed on the way leaves its parts where the next one clears them.
    try {
        snapshot(workName(path), folder);
        pack(workName(path), partName(path), folder, compressionLevel);
        if (std::rename(QFile::encodeName(partName(path)).constData(), QFile::encodeName(path).constData()) != 0)
            failWriting(errno, folder);
    } catch (const Failure&) {
        removeWork(path);
        throw;
    }
    removeWork(path);
}

bool backUpInto(const QString& folder, const QString& persianDate, bool makeFolder)
{
    return platform::toolkit::readOrTell(
        [&] {
            if (makeFolder && !QDir().mkpath(folder))
                failWriting(errno ? errno : EACCES, folder);
            writeArchive(archivePath(folder, persianDate));
        },
        {}, QStringLiteral("تهيه نسخه پشتيبان انجام نشد:"));
}

void BackUp_Reror()
{
    QString today;
    try {
        today = todayPersian();
    } catch (const Failure&) {
        return;
    }
    backUpInto(QDir(data::dataFolder()).filePath(QString::fromLatin1(data::kExitBackupFolder)), today);
}

namespace {
// The main window runs the exit backup at every end of the program.
[[maybe_unused]] const bool installed = [] {
    shell::MDIForm1::setBackupRoutine([] { BackUp_Reror(); });
    return true;
}();
} // namespace

} // namespace backup
