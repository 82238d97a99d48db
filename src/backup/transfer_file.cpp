/*
 * Writes the production rows of a date range and the buyers into a SQLite transfer file, and opens
 * a received one for counting. Writing goes to a part file that gets its marks and table
 * definitions, then its rows, and is renamed into place at the end. Opening tests the marks, the
 * integrity and the needed columns in that order before the query methods can use the connection.
 * Both directions share the phase table, whose order decides which table is production and which
 * is buyers.
 */
#include "backup/transfer_file.h"
#include "backup/backup_archive.h"
#include "backup/transfer_parts.h"
#include "backup/sqlite_file.h"

#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"
#include "platform/data/stores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVariant>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

// The transfer file's places and its writing, and a received file opened and counted; the merge
// of a received file is in transfer_merge.cpp.
namespace backup {

namespace data = platform::data;
namespace detail = platform::data::detail;
using platform::Failure;

using namespace transfer;

namespace {

// "VLRT": marks a file as a transfer file of this program.
constexpr int kTransferId = 0x564C5254;

// These texts also tell failures apart: the ReceivedFile constructor compares a caught message
// with them, so they must stay different from one another.
const QString notTransferFile = QStringLiteral("فايل انتخاب شده فايل انتقالي نيست");
const QString damagedFile = QStringLiteral("فايل انتقالي ناقص يا خراب است");
const QString newerFile = QStringLiteral("اين فايل انتقالي با نسخه جديدتري از برنامه ساخته شده است");

QString inData(const QString& relative) { return QDir(data::dataFolder()).filePath(relative); }

void removeWithJournal(const QString& file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

} // namespace

QString transferPath() { return inData(QStringLiteral("database/Reror_temp.sqlite")); }
QString incomingFolder() { return inData(QStringLiteral("HyperTerminal")); }
QString receivedFolder() { return inData(QStringLiteral("database/Recived")); }

QString filedName(const QString& persianDate, const QString& time24)
{
    // Date 1403/05/12 and time 14:03:27 give reror_temp14030512_140327.sqlite; the separators are
    // skipped by position.
    return QStringLiteral("reror_temp") + dateDigits(persianDate) + u'_' + time24.mid(0, 2) + time24.mid(3, 2)
        + time24.mid(6, 2) + QStringLiteral(".sqlite");
}

Counts writeTransferFile(data::Connection& source, const QString& path, const QString& fromDate,
                         const QString& toDate, const Progress& progress)
{
    if (!source.isOpen())
        throw Failure(QStringLiteral("The connection is closed."));
    detail::Backend& store = detail::backendOf(source.session().get());
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw Failure(QStringLiteral("پوشه ساخته نشد: ") + QDir::toNativeSeparators(folder));
    const QString part = path + QStringLiteral(".part");
    // A part left by an interrupted run would still hold its tables, and creating them again would
    // fail.
    removeWithJournal(part);
    Counts counts;
    try {
        QStringList tables;
        // Order matters: the copy below filters tables[0] by make_date and takes tables[1] whole.
        for (const Phase& p : kPhases)
            tables << p.table;
        {
            // The inner scope ends this connection before the store writes its rows into the same
            // file.
            SqliteFile out(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            detail::exec(out.get(), QStringLiteral("PRAGMA application_id = %1").arg(kTransferId));
            detail::exec(out.get(), QStringLiteral("PRAGMA user_version = %1").arg(kTransferFormat));
            for (const QString& definition : store.fileDefinitions(tables))
                detail::exec(out.get(), definition);
        }
        // The rows go over in one moment of the stores: the production of the dates, every buyer.
        const QList<int> rows = store.copyToFile(
            part, {{tables[0], QStringLiteral("make_date"), fromDate, toDate}, {tables[1], {}, {}, {}}},
            [&](int n) {
                // The callback brings a single number, which is passed on as both arguments.
                if (progress)
                    progress(n, n);
            });
        // Counts follow the order of the ranges given to the copy; a missing one reads as 0.
        counts.production = rows.value(0);
        counts.buyers = rows.value(1);
        // The part lies in the target's own folder, so the rename stays on one file system and an
        // earlier file is replaced in a single step.
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0)
            throw Failure(QString::fromLocal8Bit(std::strerror(errno)) + u'\n' + QDir::toNativeSeparators(path));
    } catch (const Failure&) {
        removeWithJournal(part);
        throw;
    }
    return counts;
}

// ---- ReceivedFile ----------------------------------------------------------------------------

ReceivedFile::ReceivedFile(const QString& path) : path_(path)
{
    if (!QFileInfo(path).isFile())
        throw Failure(notTransferFile);
    try {
        d_ = std::make_unique<Impl>(path);
    } catch (const Failure&) {
        throw Failure(notTransferFile);
    }
    QVariant id;
    try {
        // SQLite reads the file's header at the first statement rather than at opening, so a file
        // that is no database may be noticed only here.
        id = detail::scalar(d_->db(), QStringLiteral("PRAGMA application_id"));
    } catch (const Failure&) {
        // A file cut short reads as damaged from its first page on; anything else is no database.
        const bool damaged = (sqlite3_errcode(d_->db()) & 0xff) == SQLITE_CORRUPT;
        // The error code had to be read before this, since the reset ends the connection it is
        // asked of.
        d_.reset();
        throw Failure(damaged ? damagedFile : notTransferFile);
    }
    try {
        // A SQLite file that never set the mark reads as 0 and is turned away here.
        if (id.toInt() != kTransferId)
            throw Failure(notTransferFile);
        // Tested ahead of the tables, so a later format with other columns is reported as newer
        // and not as a foreign file. Equal and lower numbers pass.
        if (detail::scalar(d_->db(), QStringLiteral("PRAGMA user_version")).toInt() > kTransferFormat)
            throw Failure(newerFile);
        // Stays null if the check itself throws; its text is then not "ok", so the file counts as
        // damaged.
        QVariant check;
        try {
            check = detail::scalar(d_->db(), QStringLiteral("PRAGMA quick_check"));
        } catch (const Failure&) {
        }
        if (check.toString() != QLatin1String("ok"))
            throw Failure(damagedFile);
        for (const Phase& phase : kPhases) {
            const QStringList columns = columnsOf(d_->db(), phase.table);
            for (const QString& key : phase.keys)
                if (!columns.contains(key, Qt::CaseInsensitive))
                    throw Failure(notTransferFile);
        }
        if (!columnsOf(d_->db(), kPhases[0].table).contains(QStringLiteral("make_date"), Qt::CaseInsensitive))
            throw Failure(notTransferFile);
    } catch (const Failure& f) {
        // Every refusal closes the file first. Only the newer and damaged messages pass unchanged;
        // the rest, such as a missing table or column, become the general one.
        d_.reset();
        // A table that is missing reads as "no such table": the file is no transfer file.
        if (f.message() == newerFile || f.message() == damagedFile)
            throw;
        throw Failure(notTransferFile);
    }
}

// Defaulted here because the unique_ptr needs the complete Impl to delete it.
ReceivedFile::~ReceivedFile() = default;

void ReceivedFile::close() { d_.reset(); }


int ReceivedFile::productionRows(const QString& date) const
{
    checkOpen(d_);
    // An empty date means all dates, not rows whose date is blank.
    if (date.isEmpty())
        return detail::scalar(d_->db(), QStringLiteral("SELECT count(*) FROM daily_make")).toInt();
    return detail::scalar(d_->db(), QStringLiteral("SELECT count(*) FROM daily_make WHERE make_date = ?1"), {date})
        .toInt();
}

int ReceivedFile::buyerRows() const
{
    checkOpen(d_);
    return detail::scalar(d_->db(), QStringLiteral("SELECT count(*) FROM buy")).toInt();
}

QStringList ReceivedFile::productionDates() const
{
    checkOpen(d_);
    QStringList dates;
    // Rows dated 1403/01/02, 1403/01/01 and 1403/01/02 give two entries, 1403/01/01 first.
    detail::Statement st(d_->db(), QStringLiteral("select daily_make.make_date from daily_make group by "
                                                  "daily_make.make_date order by daily_make.make_date"));
    while (st.step())
        dates << st.value(0).toString();
    return dates;
}

} // namespace backup
