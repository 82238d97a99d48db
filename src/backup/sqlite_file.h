#pragma once
#include "platform/data/file_tables.h"
#include "platform/data/sql_text.h"
#include "platform/data/sqlite_file.h"

// What the backup and the transfer files need of SQLite beyond the program's connections: the
// definitions of tables found wherever a connection holds them.
namespace backup {

using platform::data::columnsOf;
using platform::data::createStatement;
using platform::data::quotedName;
using platform::data::schemaOf;
using platform::data::SqliteFile;

} // namespace backup
