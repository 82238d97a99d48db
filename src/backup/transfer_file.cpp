#include "backup/transfer_file.h"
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
#include <optional>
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

// The tables a transfer file carries, in the order they are written and merged.
constexpr const char* transferTables[] = {"daily_make", "buy"};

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
    for (const char* table : transferTables) {
        const QString name = QLatin1String(table);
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
                for (const char* table : transferTables)
                    tables << QLatin1String(table);
                for (const QString& definition : data::fileDefinitions(tables, false))
                    detail::exec(out.get(), definition);
                counts = copyFromServer(*server, out.get(), fromDate, toDate, progress);
            } else {
                for (const char* table : transferTables)
                    detail::exec(out.get(), createStatement(src, QLatin1String(table)));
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
    QStringList keys; // matched as IS does, so an empty key matches an empty key
};

// Where one table's merge runs: this site's table, the received rows (the attached file's table,
// or the server's copy of them) with their order in the file, and a runner of statements.
struct MergePlace {
    QString ours;
    QString theirs;
    QString order; // the received rows' place in the file
    QString matches; // the temporary table pairing received rows with this site's
    QStringList columns; // shared by both, in our spelling
    std::function<int(const QString&, const QVariantList&)> exec;
};

// Merges the received rows of one table into the stores: each chosen received row finds this
// site's first row with its key (`pairing` fills the matches table); the rows found are
// written over and the others added. Of received rows sharing a key the last one counts, as if
// each were merged in turn. Columns are matched by name; a column of the file this site lacks
// is left out, and a column the file lacks keeps this site's value. Returns the rows chosen.
int mergeRows(const MergePlace& at, const QString& pairing, const QVariantList& bound)
{
    QStringList sets;
    for (const QString& c : at.columns)
        sets << QStringLiteral("%1 = r.%1").arg(quoted(c));
    const int rows = at.exec(pairing, bound);
    at.exec(QStringLiteral("UPDATE %1 AS t SET %2 FROM (SELECT ours, max(theirs) AS theirs FROM %3 WHERE ours IS NOT "
                           "NULL GROUP BY ours) AS m JOIN %4 AS r ON r.%5 = m.theirs WHERE t.rowid = m.ours")
                .arg(at.ours, sets.join(u','), at.matches, at.theirs, at.order),
            {});
    at.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 AS m JOIN %5 AS r ON r.%6 = m.theirs WHERE m.ours "
                           "IS NULL ORDER BY m.theirs")
                .arg(at.ours, columnList(at.columns), columnList(at.columns, QStringLiteral("r.")), at.matches,
                     at.theirs, at.order),
            {});
    at.exec(QStringLiteral("DROP TABLE ") + at.matches, {});
    return rows;
}

// The production rows of one date ("" for all): the file's condition.
QString dateCondition(const Phase& phase, const QString& date, const QString& place)
{
    return !date.isEmpty() && phase.table == QLatin1String("daily_make") ? QStringLiteral(" WHERE make_date = ") + place
                                                                           : QString();
}

// The boxes show the last row merged, read from the file itself.
void showLast(sqlite3* file, const Phase& phase, const QString& date, const ReceivedFile::RowShown& shown)
{
    if (!shown)
        return;
    const QString where = dateCondition(phase, date, QStringLiteral("?1"));
    const bool hasDate = columnsOf(file, phase.table).contains(QStringLiteral("make_date"), Qt::CaseInsensitive);
    detail::Statement last(file, QStringLiteral("SELECT %1, doc_no FROM %2%3 ORDER BY rowid DESC LIMIT 1")
                                     .arg(hasDate ? QStringLiteral("make_date") : QStringLiteral("NULL"),
                                          quoted(phase.table), where));
    if (!where.isEmpty())
        last.bind(1, date);
    if (last.step())
        shown(last.value(0), last.value(1));
}

// The files: the received file attached to the connection, rows paired in one statement.
int mergeTable(sqlite3* db, const Phase& phase, const QString& date)
{
    MergePlace at;
    at.theirs = in(kFileSchema, phase.table);
    at.ours = in(schemaOf(db, phase.table), phase.table);
    at.order = QStringLiteral("rowid");
    at.matches = QStringLiteral("temp.transfer_match");
    at.columns = sharedColumns(columnsOf(db, phase.table), columnsOf(db, phase.table, QLatin1String(kFileSchema)));
    at.exec = [db](const QString& sql, const QVariantList& params) { return detail::exec(db, sql, params); };
    const QString where = dateCondition(phase, date, QStringLiteral("?1"));
    QStringList match;
    for (const QString& key : phase.keys)
        match << QStringLiteral("t.%1 IS r.%1").arg(quoted(key));
    at.exec(QStringLiteral("DROP TABLE IF EXISTS temp.transfer_match; "
                           "CREATE TEMP TABLE transfer_match (theirs INTEGER PRIMARY KEY, ours INTEGER)"),
            {});
    return mergeRows(at,
                     QStringLiteral("INSERT INTO temp.transfer_match SELECT r.rowid, (SELECT t.rowid FROM %1 AS t WHERE "
                                    "%2 ORDER BY t.rowid LIMIT 1) FROM %3 AS r WHERE r.rowid IN (SELECT max(rowid) "
                                    "FROM %3%4 GROUP BY %5)")
                         .arg(at.ours, match.join(QStringLiteral(" AND ")), at.theirs, where, columnList(phase.keys)),
                     where.isEmpty() ? QVariantList{} : QVariantList{date});
}

// The server: the received rows go over into a temporary table of the session first, in
// batches of many rows a statement, then pair up with this site's rows in one join.
int mergeTable(data::ServerSession& server, sqlite3* file, const Phase& phase, const QString& date)
{
    const QString schema = data::serverSchemaOf(server, phase.table);
    MergePlace at;
    at.ours = quoted(schema) + u'.' + quoted(phase.table.toLower());
    at.theirs = QStringLiteral("pg_temp.transfer_rows");
    at.order = QStringLiteral("theirs");
    at.matches = QStringLiteral("pg_temp.transfer_match");
    at.columns = sharedColumns(data::serverColumnsOf(server, schema, phase.table), columnsOf(file, phase.table));
    at.exec = [&server](const QString& sql, const QVariantList& params) { return server.exec(sql, params); };
    if (at.columns.isEmpty())
        return 0;

    at.exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.transfer_rows"), {});
    at.exec(QStringLiteral("CREATE TEMP TABLE transfer_rows AS SELECT 0::bigint AS theirs, %1 FROM %2 WITH NO DATA")
                .arg(columnList(at.columns), at.ours),
            {});
    const int perStatement = qMax(1, 30000 / int(at.columns.size() + 1));
    const QString into = QStringLiteral("INSERT INTO pg_temp.transfer_rows (theirs, %1) VALUES ").arg(columnList(at.columns));
    QVariantList values;
    QStringList tuples;
    auto flush = [&] {
        if (tuples.isEmpty())
            return;
        at.exec(into + tuples.join(u','), values);
        values.clear();
        tuples.clear();
    };
    const QString where = dateCondition(phase, date, QStringLiteral("?1"));
    detail::Statement rows(file, QStringLiteral("SELECT rowid, %1 FROM %2%3 ORDER BY rowid")
                                     .arg(columnList(at.columns), quoted(phase.table), where));
    if (!where.isEmpty())
        rows.bind(1, date);
    const int width = int(at.columns.size()) + 1;
    while (rows.step()) {
        QStringList places;
        for (int c = 0; c < width; ++c) {
            values << rows.value(c);
            places << u'$' + QString::number(values.size());
        }
        tuples << u'(' + places.join(u',') + u')';
        if (tuples.size() == perStatement)
            flush();
    }
    flush();

    // A key matches as IS does: equal, or both empty. The join on the filled-in values lets
    // the server hash this site's rows once instead of looking each received row up.
    QStringList match, keys;
    for (const QString& key : phase.keys) {
        const QString k = quoted(key.toLower());
        match << QStringLiteral("coalesce(t.%1, '') = coalesce(r.%1, '') AND (t.%1 IS NULL) = (r.%1 IS NULL)").arg(k);
        keys << k;
    }
    at.exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.transfer_match"), {});
    const int chosen = mergeRows(
        at,
        QStringLiteral("CREATE TEMP TABLE transfer_match AS SELECT DISTINCT ON (r.theirs) r.theirs, t.rowid AS ours "
                       "FROM pg_temp.transfer_rows AS r LEFT JOIN %1 AS t ON %2 WHERE r.theirs IN (SELECT "
                       "max(theirs) FROM pg_temp.transfer_rows GROUP BY %3) ORDER BY r.theirs, t.rowid")
            .arg(at.ours, match.join(QStringLiteral(" AND ")), keys.join(u',')),
        {});
    at.exec(QStringLiteral("DROP TABLE pg_temp.transfer_rows"), {});
    return chosen;
}

const Phase phases[] = {
    {QStringLiteral("daily_make"), {QStringLiteral("motor_No"), QStringLiteral("Cover_No"), QStringLiteral("doc_no")}},
    {QStringLiteral("buy"), {QStringLiteral("doc_no")}},
};

} // namespace

Counts ReceivedFile::mergeInto(data::Connection& target, const QString& date, const RowShown& shown,
                               const Progress& production, const Progress& buyers)
{
    checkOpen(d_);
    data::ServerSession* server = data::detail::serverOf(target.session().get());
    sqlite3* db = server ? nullptr : target.handle();
    if (!server && !db)
        throw Failure(QStringLiteral("The connection is closed."));
    std::optional<Attached> file;
    if (db)
        file.emplace(db, path_, kFileSchema, true);
    data::Transaction tx(target);
    Counts counts;
    int* counted[] = {&counts.production, &counts.buyers};
    const Progress* told[] = {&production, &buyers};
    for (int i = 0; i < 2; ++i) {
        const Phase& phase = phases[i];
        const int rows = server ? mergeTable(*server, d_->db(), phase, date) : mergeTable(db, phase, date);
        showLast(d_->db(), phase, date, shown);
        if (*told[i])
            (*told[i])(rows, rows);
        *counted[i] = rows;
    }
    tx.commit();
    return counts;
}

} // namespace backup
