/*
 * Finds tables across the databases a SQLite connection holds, attaches further files to it, and
 * merges received rows into a store's table. Lookups without a given schema go through schemaOf,
 * which throws when no database has the table. The merge runs in a fixed order: the pairing
 * statement fills the matches table, then writeRows updates the paired rows, inserts the unpaired
 * ones and drops that table.
 */
#include "platform/data/file_tables.h"
#include "platform/core/failure.h"
#include "platform/data/sqlite_calls.h"
#include "platform/data/sql_text.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace platform::data {

QString schemaOf(sqlite3* db, const QString& table)
{
    detail::Statement list(db, QStringLiteral("PRAGMA database_list"));
    while (list.step()) {
        const QString schema = list.value(1).toString();
        // A temporary table of the same name is passed over, and so is a view, since only the
        // object type "table" counts.
        if (schema != QLatin1String("temp") && detail::objectType(db, table, schema) == QLatin1String("table"))
            return schema;
    }
    throw platform::Failure(QStringLiteral("no such table: ") + table);
}

QString createStatement(sqlite3* db, const QString& table)
{
    return detail::scalar(db,
                          QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?1 "
                                         "COLLATE NOCASE")
                              .arg(quotedName(schemaOf(db, table))),
                          {table})
        .toString();
}

QStringList columnsOf(sqlite3* db, const QString& table, const QString& schema)
{
    QStringList columns;
    detail::Statement info(db, QStringLiteral("PRAGMA %1.table_info(%2)")
                                   .arg(quotedName(schema.isEmpty() ? schemaOf(db, table) : schema), quotedName(table)));
    while (info.step())
        columns << info.value(1).toString();
    return columns;
}

Attached::Attached(sqlite3* db, const QString& path, const char* schema, bool readOnly) : db_(db), schema_(schema)
{
    QString name = path;
    // SQLite takes the read-only mode from a file: URI, so the path is made absolute and
    // percent-encoded; a "?" in a file name would otherwise begin the parameters.
    if (readOnly)
        name = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
            + QStringLiteral("?mode=ro");
    // The path is bound, but the schema name goes in unquoted, so it must be a plain identifier.
    // Its pointer is kept for the detach and must outlive the object.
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

namespace detail {

// A plain BEGIN is deferred in SQLite: the moment seen is fixed by the first read, not here.
ReadTransaction::ReadTransaction(sqlite3* db) : db_(db) { exec(db_, QStringLiteral("BEGIN")); }

ReadTransaction::~ReadTransaction()
{
    if (db_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void ReadTransaction::commit()
{
    exec(db_, QStringLiteral("COMMIT"));
    // Cleared only once COMMIT has gone through, so a throw above leaves the rollback to the
    // destructor.
    db_ = nullptr;
}

int mergeRows(const MergePlace& at, const QString& pairing, const QVariantList& bound)
{
    const int rows = at.exec(pairing, bound);
    writeRows(at);
    return rows;
}

void writeRows(const MergePlace& at)
{
    QStringList sets;
    for (const QString& c : at.columns)
        sets << QStringLiteral("%1 = r.%1").arg(quotedName(c));
    // With pairs (7, 2) and (7, 5), max picks 5, so store row 7 is written once, from the later
    // received row.
    at.exec(QStringLiteral("UPDATE %1 AS t SET %2 FROM (SELECT ours, max(theirs) AS theirs FROM %3 WHERE ours IS NOT "
                           "NULL GROUP BY ours) AS m JOIN %4 AS r ON r.%5 = m.theirs WHERE t.rowid = m.ours")
                .arg(at.ours, sets.join(u','), at.matches, at.theirs, at.order),
            {});
    // A column given to the added rows is not also taken from the received ones.
    QStringList received;
    for (const QString& c : at.columns)
        if (!at.given.contains(c, Qt::CaseInsensitive))
            received << c;
    // Names and values must keep the same order, received first: columns a, b with b given insert
    // a from r and b from its expression.
    const QString columns = columnList(received + at.given);
    QString values = columnList(received, QStringLiteral("r."));
    if (!at.given.isEmpty())
        values += (received.isEmpty() ? QString() : QStringLiteral(",")) + at.givenValues.join(u',');
    if (at.adding)
        at.adding(true);
    // Each pair without a store row adds one row; nothing here joins duplicates, so the pairing
    // decides that.
    at.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 AS m JOIN %5 AS r ON r.%6 = m.theirs %7 WHERE m.ours "
                           "IS NULL ORDER BY m.theirs")
                .arg(at.ours, columns, values, at.matches, at.theirs, at.order, at.joined),
            {});
    if (at.adding)
        at.adding(false);
    at.exec(QStringLiteral("DROP TABLE ") + at.matches, {});
}

} // namespace detail

} // namespace platform::data
