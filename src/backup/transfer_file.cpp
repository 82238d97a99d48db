#include "backup/transfer_file.h"
#include "backup/sqlite_file.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"
#include "platform/data/stores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A read of the source that sees one moment of the stores, ended with the object.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db) : db_(db) { detail::exec(db_, QStringLiteral("BEGIN")); }
    ~ReadTransaction()
    {
        try {
            detail::exec(db_, QStringLiteral("COMMIT"));
        } catch (const Failure&) {
        }
    }

private:
    sqlite3* db_;
};

void bindRow(sqlite3_stmt* target, sqlite3_stmt* row, int columns, int firstParam = 1)
{
    for (int j = 0; j < columns; ++j)
        if (sqlite3_bind_value(target, firstParam + j, sqlite3_column_value(row, j)) != SQLITE_OK)
            detail::fail(sqlite3_db_handle(target));
}

void runOnce(detail::Statement& st)
{
    st.step();
    sqlite3_reset(st.get());
    sqlite3_clear_bindings(st.get());
}

int copyRows(sqlite3* source, sqlite3* target, const QString& table, const QString& where,
             const QVariantList& bounds, const Progress& progress)
{
    const QString from = quoted(schemaOf(source, table)) + u'.' + quoted(table);
    const int columns = int(columnsOf(source, table).size());
    const int rows = detail::scalar(source, QStringLiteral("SELECT count(*) FROM ") + from + where, bounds).toInt();
    detail::Statement read(source, QStringLiteral("SELECT * FROM ") + from + where + QStringLiteral(" ORDER BY rowid"));
    read.bindAll(bounds);
    QStringList params;
    for (int j = 1; j <= columns; ++j)
        params << u'?' + QString::number(j);
    detail::Statement write(target, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted(table), params.join(u',')));
    int done = 0;
    while (read.step()) {
        bindRow(write.get(), read.get(), columns);
        runOnce(write);
        ++done;
        if (progress)
            progress(done, rows);
    }
    return done;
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
            detail::exec(out.get(), QStringLiteral("BEGIN"));
            const ReadTransaction oneMoment(src);
            for (const char* table : {"daily_make", "buy"})
                detail::exec(out.get(), createStatement(src, QLatin1String(table)));
            counts.production = copyRows(src, out.get(), QStringLiteral("daily_make"),
                                         QStringLiteral(" WHERE make_date >= ?1 AND make_date <= ?2"),
                                         {fromDate, toDate}, progress);
            counts.buyers = copyRows(src, out.get(), QStringLiteral("buy"), {}, {}, progress);
            detail::exec(out.get(), QStringLiteral("COMMIT"));
            out.close();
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

int mergeTable(sqlite3* received, sqlite3* target, const Phase& phase, const QString& date,
               const ReceivedFile::RowShown& shown, const Progress& progress)
{
    const QStringList theirs = columnsOf(received, phase.table);
    const QStringList ours = columnsOf(target, phase.table);
    // Columns go by position; columns past the end of this site's table are left out.
    const int columns = int(std::min(theirs.size(), ours.size()));
    const QString table = quoted(schemaOf(target, phase.table)) + u'.' + quoted(phase.table);
    QStringList names, params, sets, match;
    for (int j = 0; j < columns; ++j) {
        names << quoted(ours[j]);
        params << u'?' + QString::number(j + 1);
        sets << quoted(ours[j]) + QStringLiteral(" = ?") + QString::number(j + 1);
    }
    for (int k = 0; k < phase.keys.size(); ++k)
        match << quoted(phase.keys[k]) + QStringLiteral(" IS ?") + QString::number(k + 1);
    detail::Statement find(target, QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT 1")
                                       .arg(table, match.join(QStringLiteral(" AND "))));
    detail::Statement add(target, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table, names.join(u','), params.join(u',')));
    detail::Statement update(target, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                         .arg(table, sets.join(u','), QString::number(columns + 1)));

    auto at = [&theirs](const QString& name) {
        for (int j = 0; j < theirs.size(); ++j)
            if (theirs[j].compare(name, Qt::CaseInsensitive) == 0)
                return j;
        return -1;
    };
    QList<int> keyAt;
    for (const QString& key : phase.keys)
        keyAt << at(key);
    const int dateAt = at(QStringLiteral("make_date"));
    const int docAt = at(QStringLiteral("doc_no"));
    const bool oneDate = !date.isEmpty() && phase.table == QLatin1String("daily_make");
    const QString where = oneDate ? QStringLiteral(" WHERE make_date = ?1") : QString();
    const QVariantList bound = oneDate ? QVariantList{date} : QVariantList{};
    const int rows = detail::scalar(received, QStringLiteral("SELECT count(*) FROM ") + quoted(phase.table) + where,
                                    bound)
                         .toInt();
    detail::Statement read(received, QStringLiteral("SELECT * FROM ") + quoted(phase.table) + where
                                         + QStringLiteral(" ORDER BY rowid"));
    read.bindAll(bound);
    int done = 0;
    while (read.step()) {
        for (int k = 0; k < keyAt.size(); ++k)
            if (sqlite3_bind_value(find.get(), k + 1, sqlite3_column_value(read.get(), keyAt[k])) != SQLITE_OK)
                detail::fail(target);
        const bool found = find.step();
        const qlonglong rowid = found ? sqlite3_column_int64(find.get(), 0) : 0;
        sqlite3_reset(find.get());
        if (found) {
            bindRow(update.get(), read.get(), columns);
            sqlite3_bind_int64(update.get(), columns + 1, rowid);
            runOnce(update);
        } else {
            bindRow(add.get(), read.get(), columns);
            runOnce(add);
        }
        if (shown)
            shown(dateAt >= 0 ? read.value(dateAt) : QVariant(), docAt >= 0 ? read.value(docAt) : QVariant());
        ++done;
        if (progress)
            progress(done, rows);
    }
    return done;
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
    data::Transaction tx(target);
    const ReadTransaction oneMoment(d_->db());
    counts.production = mergeTable(d_->db(), db, {QStringLiteral("daily_make"),
                                                  {QStringLiteral("motor_No"), QStringLiteral("Cover_No"),
                                                   QStringLiteral("doc_no")}},
                                   date, shown, production);
    counts.buyers = mergeTable(d_->db(), db, {QStringLiteral("buy"), {QStringLiteral("doc_no")}}, date, shown, buyers);
    tx.commit();
    return counts;
}

} // namespace backup
