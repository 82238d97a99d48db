#include "backup/transfer_file.h"
#include "backup/backup_archive.h"
#include "backup/transfer_parts.h"
#include "backup/sqlite_file.h"

#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "platform/data/server_snapshot.h"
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

namespace transfer {

Attached::Attached(sqlite3* db, const QString& path, const char* schema, bool readOnly) : db_(db), schema_(schema)
{
    QString name = path;
    if (readOnly)
        name = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
            + QStringLiteral("?mode=ro");
    detail::exec(db_, QStringLiteral("ATTACH DATABASE ?1 AS ") + QLatin1String(schema_), {name});
}

Attached::~Attached()
{
    const QByteArray detach = QByteArrayLiteral("DETACH DATABASE ") + schema_;
    sqlite3_exec(db_, detach.constData(), nullptr, nullptr, nullptr);
}

QString in(const char* schema, const QString& table) { return QLatin1String(schema) + u'.' + quotedName(table); }
QString in(const QString& schema, const QString& table) { return quotedName(schema) + u'.' + quotedName(table); }

QStringList sharedColumns(const QStringList& ours, const QStringList& theirs)
{
    QStringList shared;
    for (const QString& column : ours)
        if (theirs.contains(column, Qt::CaseInsensitive))
            shared << column;
    return shared;
}

QString columnList(const QStringList& columns, const QString& prefix)
{
    QStringList out;
    for (const QString& c : columns)
        out << prefix + quotedName(c);
    return out.join(u',');
}

} // namespace transfer

namespace {

// "VLRT": marks a file as a transfer file of this program.
constexpr int kTransferId = 0x564C5254;

const QString notTransferFile = QStringLiteral("فايل انتخاب شده فايل انتقالي نيست");
const QString damagedFile = QStringLiteral("فايل انتقالي ناقص يا خراب است");
const QString newerFile = QStringLiteral("اين فايل انتقالي با نسخه جديدتري از برنامه ساخته شده است");

QString inData(const QString& relative) { return QDir(data::dataFolder()).filePath(relative); }

// A read (and what it writes to attached files) that sees one moment of the stores, ended with
// the object: committed when asked, else rolled back.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db) : db_(db) { detail::exec(db_, QStringLiteral("BEGIN")); }
    ~ReadTransaction()
    {
        if (db_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        detail::exec(db_, QStringLiteral("COMMIT"));
        db_ = nullptr;
    }

private:
    sqlite3* db_;
};

// Copies the rows of `table` that `where` admits from the program's stores into the attached
// transfer file, column by column by name, in the order they were registered.
int copyRows(sqlite3* db, const QString& table, const QString& where, const QVariantList& bounds,
             const Progress& progress)
{
    const QString from = in(schemaOf(db, table), table);
    const QStringList columns = sharedColumns(columnsOf(db, table), columnsOf(db, table, QLatin1String(kFileSchema)));
    const int rows = detail::exec(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3%4 ORDER BY rowid")
                                         .arg(in(kFileSchema, table), columnList(columns), from, where),
                                  bounds);
    if (progress)
        progress(rows, rows);
    return rows;
}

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
    return QStringLiteral("reror_temp") + dateDigits(persianDate) + u'_' + time24.mid(0, 2) + time24.mid(3, 2)
        + time24.mid(6, 2) + QStringLiteral(".sqlite");
}

namespace {

// The rows go over in one moment of the stores: two statements of one transaction of the files,
// or, from the server, its rows streamed into the file under one moment of the server.
Counts copyFromFiles(sqlite3* src, const QString& part, const QString& fromDate, const QString& toDate,
                     const Progress& progress)
{
    const Attached file(src, part, kFileSchema, false);
    ReadTransaction oneMoment(src);
    Counts counts;
    counts.production = copyRows(src, QStringLiteral("daily_make"),
                                 QStringLiteral(" WHERE make_date >= ?1 AND make_date <= ?2"), {fromDate, toDate},
                                 progress);
    counts.buyers = copyRows(src, QStringLiteral("buy"), {}, {}, progress);
    oneMoment.commit();
    return counts;
}

Counts copyFromServer(data::ServerSession& server, sqlite3* out, const QString& fromDate, const QString& toDate,
                      const Progress& progress)
{
    Counts counts;
    ReadTransaction oneFile(out);
    data::ServerMoment oneMoment(server);
    int* counted[] = {&counts.production, &counts.buyers};
    int phase = 0;
    for (const Phase& p : kPhases) {
        const QString& name = p.table;
        const bool production = phase == 0;
        const int rows = data::copyServerRows(
            server, data::serverSchemaOf(server, name), out, name,
            // Compared letter by letter, as the files compare texts, whatever the server's locale.
            production ? QStringLiteral(" WHERE make_date >= $1 COLLATE \"C\" AND make_date <= $2 COLLATE \"C\"")
                       : QString(),
            production ? QVariantList{fromDate, toDate} : QVariantList{}, false);
        *counted[phase++] = rows;
        if (progress)
            progress(rows, rows);
    }
    oneMoment.commit();
    oneFile.commit();
    return counts;
}

} // namespace

Counts writeTransferFile(data::Connection& source, const QString& path, const QString& fromDate,
                         const QString& toDate, const Progress& progress)
{
    data::ServerSession* server = data::detail::serverOf(source.session().get());
    sqlite3* src = server ? nullptr : source.handle();
    if (!server && !src)
        throw Failure(QStringLiteral("The connection is closed."));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw Failure(QStringLiteral("پوشه ساخته نشد: ") + QDir::toNativeSeparators(folder));
    const QString part = path + QStringLiteral(".part");
    removeWithJournal(part);
    Counts counts;
    try {
        {
            SqliteFile out(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            detail::exec(out.get(), QStringLiteral("PRAGMA application_id = %1").arg(kTransferId));
            detail::exec(out.get(), QStringLiteral("PRAGMA user_version = %1").arg(kTransferFormat));
            if (server) {
                // The files' own definitions: a file made here reads as one made on the files.
                QStringList tables;
                for (const Phase& p : kPhases)
                    tables << p.table;
                for (const QString& definition : data::fileDefinitions(tables, false))
                    detail::exec(out.get(), definition);
                counts = copyFromServer(*server, out.get(), fromDate, toDate, progress);
            } else {
                for (const Phase& p : kPhases)
                    detail::exec(out.get(), createStatement(src, p.table));
            }
        }
        if (!server)
            counts = copyFromFiles(src, part, fromDate, toDate, progress);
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
        id = detail::scalar(d_->db(), QStringLiteral("PRAGMA application_id"));
    } catch (const Failure&) {
        // A file cut short reads as damaged from its first page on; anything else is no database.
        const bool damaged = (sqlite3_errcode(d_->db()) & 0xff) == SQLITE_CORRUPT;
        d_.reset();
        throw Failure(damaged ? damagedFile : notTransferFile);
    }
    try {
        if (id.toInt() != kTransferId)
            throw Failure(notTransferFile);
        if (detail::scalar(d_->db(), QStringLiteral("PRAGMA user_version")).toInt() > kTransferFormat)
            throw Failure(newerFile);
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
        d_.reset();
        // A table that is missing reads as "no such table": the file is no transfer file.
        if (f.message() == newerFile || f.message() == damagedFile)
            throw;
        throw Failure(notTransferFile);
    }
}

ReceivedFile::~ReceivedFile() = default;

void ReceivedFile::close() { d_.reset(); }


int ReceivedFile::productionRows(const QString& date) const
{
    checkOpen(d_);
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
    detail::Statement st(d_->db(), QStringLiteral("select daily_make.make_date from daily_make group by "
                                                  "daily_make.make_date order by daily_make.make_date"));
    while (st.step())
        dates << st.value(0).toString();
    return dates;
}

} // namespace backup
