#include "backup/transfer_file.h"
#include "backup/sqlite_file.h"

#include "platform/core/failure.h"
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

namespace backup {

namespace data = platform::data;
namespace detail = platform::data::detail;
using platform::Failure;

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

// Another SQLite file attached to a connection of the program while the object lives, so that
// rows move between the two in whole statements.
class Attached {
public:
    Attached(sqlite3* db, const QString& path, const char* schema, bool readOnly) : db_(db), schema_(schema)
    {
        QString name = path;
        if (readOnly)
            name = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                + QStringLiteral("?mode=ro");
        detail::exec(db_, QStringLiteral("ATTACH DATABASE ?1 AS ") + QLatin1String(schema_), {name});
    }
    ~Attached()
    {
        const QByteArray detach = QByteArrayLiteral("DETACH DATABASE ") + schema_;
        sqlite3_exec(db_, detach.constData(), nullptr, nullptr, nullptr);
    }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    sqlite3* db_;
    const char* schema_;
};

// The transfer file's schema while it is attached.
constexpr const char* kFileSchema = "transfer_file";

QString in(const char* schema, const QString& table) { return QLatin1String(schema) + u'.' + quoted(table); }
QString in(const QString& schema, const QString& table) { return quoted(schema) + u'.' + quoted(table); }

// The columns of `theirs` that `ours` has too, in our order and with our spelling; a column is
// matched by its name (letter case aside), wherever it stands.
QStringList sharedColumns(const QStringList& ours, const QStringList& theirs)
{
    QStringList shared;
    for (const QString& column : ours)
        if (theirs.contains(column, Qt::CaseInsensitive))
            shared << column;
    return shared;
}

QString columnList(const QStringList& columns, const QString& prefix = {})
{
    QStringList out;
    for (const QString& c : columns)
        out << prefix + quoted(c);
    return out.join(u',');
}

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
    return QStringLiteral("reror_temp") + persianDate.mid(0, 4) + persianDate.mid(5, 2) + persianDate.mid(8, 2)
        + u'_' + time24.mid(0, 2) + time24.mid(3, 2) + time24.mid(6, 2) + QStringLiteral(".sqlite");
}

Counts writeTransferFile(data::Connection& source, const QString& path, const QString& fromDate,
                         const QString& toDate, const Progress& progress)
{
    sqlite3* src = source.handle();
    if (!src)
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
            for (const char* table : {"daily_make", "buy"})
                detail::exec(out.get(), createStatement(src, QLatin1String(table)));
        }
        {
            // The rows go over in two statements of one transaction: one moment of the stores.
            const Attached file(src, part, kFileSchema, false);
            ReadTransaction oneMoment(src);
            counts.production = copyRows(src, QStringLiteral("daily_make"),
                                         QStringLiteral(" WHERE make_date >= ?1 AND make_date <= ?2"),
                                         {fromDate, toDate}, progress);
            counts.buyers = copyRows(src, QStringLiteral("buy"), {}, {}, progress);
            oneMoment.commit();
        }
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0)
            throw Failure(QString::fromLocal8Bit(std::strerror(errno)) + u'\n' + QDir::toNativeSeparators(path));
    } catch (const Failure&) {
        removeWithJournal(part);
        throw;
    }
    return counts;
}

// ---- ReceivedFile ----------------------------------------------------------------------------

struct ReceivedFile::Impl {
    explicit Impl(const QString& path) : file(path, SQLITE_OPEN_READONLY) {}
    SqliteFile file;
    sqlite3* db() const { return file.get(); }
};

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
        const QStringList production = columnsOf(d_->db(), QStringLiteral("daily_make"));
        const QStringList buyers = columnsOf(d_->db(), QStringLiteral("buy"));
        for (const char* key : {"motor_No", "Cover_No", "doc_no", "make_date"})
            if (!production.contains(QLatin1String(key), Qt::CaseInsensitive))
                throw Failure(notTransferFile);
        if (!buyers.contains(QStringLiteral("doc_no"), Qt::CaseInsensitive))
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

namespace {
template <class P> void checkOpen(const P& d)
{
    if (!d)
        throw Failure(QStringLiteral("The transfer file is closed."));
}
} // namespace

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

namespace {

struct Phase {
    QString table;
    QStringList keys; // matched with IS, so an empty key matches an empty key
};

// Merges one table of the attached file into the stores in three statements: each chosen
// received row finds this site's first row with its key; the rows found are written over and
// the others added. Of received rows sharing a key the last one counts, as if each were merged
// in turn. Columns are matched by name; a column of the file this site lacks is left out, and a
// column the file lacks keeps this site's value.
int mergeTable(sqlite3* db, const Phase& phase, const QString& date, const ReceivedFile::RowShown& shown,
               const Progress& progress)
{
    const QString theirs = in(kFileSchema, phase.table);
    const QString ours = in(schemaOf(db, phase.table), phase.table);
    const QStringList columns =
        sharedColumns(columnsOf(db, phase.table), columnsOf(db, phase.table, QLatin1String(kFileSchema)));
    const bool oneDate = !date.isEmpty() && phase.table == QLatin1String("daily_make");
    const QString where = oneDate ? QStringLiteral(" WHERE make_date = ?1") : QString();
    const QVariantList bound = oneDate ? QVariantList{date} : QVariantList{};

    QStringList match, sets;
    for (const QString& key : phase.keys)
        match << QStringLiteral("t.%1 IS r.%1").arg(quoted(key));
    for (const QString& c : columns)
        sets << QStringLiteral("%1 = r.%1").arg(quoted(c));

    detail::exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.transfer_match; "
                                    "CREATE TEMP TABLE transfer_match (theirs INTEGER PRIMARY KEY, ours INTEGER)"));
    const int rows = detail::exec(
        db,
        QStringLiteral("INSERT INTO temp.transfer_match SELECT r.rowid, (SELECT t.rowid FROM %1 AS t WHERE %2 "
                       "ORDER BY t.rowid LIMIT 1) FROM %3 AS r WHERE r.rowid IN (SELECT max(rowid) FROM %3%4 "
                       "GROUP BY %5)")
            .arg(ours, match.join(QStringLiteral(" AND ")), theirs, where, columnList(phase.keys)),
        bound);
    detail::exec(db, QStringLiteral("UPDATE %1 AS t SET %2 FROM (SELECT ours, max(theirs) AS theirs FROM "
                                    "temp.transfer_match WHERE ours IS NOT NULL GROUP BY ours) AS m JOIN %3 AS r "
                                    "ON r.rowid = m.theirs WHERE t.rowid = m.ours")
                         .arg(ours, sets.join(u','), theirs));
    detail::exec(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM temp.transfer_match AS m JOIN %4 AS r "
                                    "ON r.rowid = m.theirs WHERE m.ours IS NULL ORDER BY m.theirs")
                         .arg(ours, columnList(columns), columnList(columns, QStringLiteral("r.")), theirs));
    detail::exec(db, QStringLiteral("DROP TABLE temp.transfer_match"));

    if (shown) {
        // The boxes show the last row merged.
        const bool hasDate = columns.contains(QStringLiteral("make_date"), Qt::CaseInsensitive);
        detail::Statement last(db, QStringLiteral("SELECT %1, doc_no FROM %2%3 ORDER BY rowid DESC LIMIT 1")
                                       .arg(hasDate ? QStringLiteral("make_date") : QStringLiteral("NULL"), theirs, where));
        last.bindAll(bound);
        if (last.step())
            shown(last.value(0), last.value(1));
    }
    if (progress)
        progress(rows, rows);
    return rows;
}

} // namespace

Counts ReceivedFile::mergeInto(data::Connection& target, const QString& date, const RowShown& shown,
                               const Progress& production, const Progress& buyers)
{
    checkOpen(d_);
    sqlite3* db = target.handle();
    if (!db)
        throw Failure(QStringLiteral("The connection is closed."));
    Counts counts;
    const Attached file(db, path_, kFileSchema, true);
    data::Transaction tx(target);
    counts.production = mergeTable(db, {QStringLiteral("daily_make"),
                                        {QStringLiteral("motor_No"), QStringLiteral("Cover_No"), QStringLiteral("doc_no")}},
                                   date, shown, production);
    counts.buyers = mergeTable(db, {QStringLiteral("buy"), {QStringLiteral("doc_no")}}, date, shown, buyers);
    tx.commit();
    return counts;
}

} // namespace backup
