#pragma once
#include "platform/data/sql_text.h"
#include "platform/data/sqlite_file.h"

#include <QString>
#include <QStringList>

struct sqlite3;

// What the backup and the transfer files need of SQLite beyond the program's connections: the
// definitions of tables found wherever a connection holds them.
namespace backup {

using platform::data::quotedName;
using platform::data::SqliteFile;

// The schema ("main", "main_store", ...) of the first database of the connection that holds
// table `table`; throws platform::Failure when none does.
QString schemaOf(sqlite3* db, const QString& table);
// The statement that created the table, and its columns in order.
QString createStatement(sqlite3* db, const QString& table);
// The columns of the table in `schema` ("" for the schema schemaOf finds).
QStringList columnsOf(sqlite3* db, const QString& table, const QString& schema = {});

} // namespace backup
