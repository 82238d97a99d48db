#pragma once
#include <QString>

// The two stores on the office's database server: one PostgreSQL database, the main store and
// the side store as two schemas, made from the same definitions in db/ as the files.
namespace platform::data {

class ServerSession;

inline constexpr auto kMainServerSchema = "velmar_sana";
inline constexpr auto kSideServerSchema = "reror_varek";

// Creates what the server's database lacks of the two stores, by name: the schemas, the tables
// (each with a row key "rowid", as the files' tables have one), their indexes, the functions
// of VB's meaning and the fixed rows. No table or row that exists is dropped or rewritten. Runs
// in one transaction under a lock, so two programs starting at once do not trip over each other.
// An index or a view an earlier version made otherwise than db/ defines it now (they hold no
// rows of their own) is made again under its name. Throws platform::Failure with the server's
// message.
void ensureServerStores(ServerSession& session);

// Has the server look at the stores' rows again, after a start or a fill that made many, so its
// plans fit them from the first window on.
void analyzeServerStores(ServerSession& session);

// A statement of db/'s table files as the server takes it: codes that ignore case become
// citext, whole numbers 64-bit, a table gains its row key; a search table (FTS5, kept by
// triggers) becomes a trigram index of its column, and the triggers nothing. Exposed for tests.
QString serverTableDefinition(const QString& statement);

} // namespace platform::data
