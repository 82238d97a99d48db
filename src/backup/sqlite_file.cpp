/*
 * Finds which attached database of a connection holds a table, and reads that table's definition
 * and column names from there. The other two lookups rely on the schema search, which throws when
 * no database has the table.
 */
#include "backup/sqlite_file.h"
#include "platform/core/failure.h"
#include "platform/data/session.h"

#include <sqlite3.h>

namespace backup {

namespace detail = platform::data::detail;

QString schemaOf(sqlite3* db, const QString& table)
{
    detail::Statement list(db, QStringLiteral("PRAGMA database_list"));
    // Column 1 is the schema name. The main database is listed ahead of attached ones, so it wins
    // when both hold the table.
    while (list.step()) {
        const QString schema = list.value(1).toString();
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
    // With a schema given the search is skipped, and a table missing there yields an empty list.
    detail::Statement info(db, QStringLiteral("PRAGMA %1.table_info(%2)")
                                   .arg(quotedName(schema.isEmpty() ? schemaOf(db, table) : schema), quotedName(table)));
    while (info.step())
        columns << info.value(1).toString();
    return columns;
}

} // namespace backup
