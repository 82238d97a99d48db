#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3;

namespace platform::data {

class ServerSession;

// Writes tables of the server's main store into a new SQLite file at path, with the files'
// definitions (db/main/tables.sql: the tables named and their indexes), every row keeping its
// row key as its rowid, so the file is what a snapshot of the main store file holds and
// restores onto either store. All tables are read in one transaction that sees one moment of
// the server. Throws platform::Failure; a file that exists is not touched.
void writeServerSnapshot(ServerSession& server, const QString& path, const QStringList& tables);

// The same into an SQLite file opened by the caller and still empty, in one transaction on it.
// A failure leaves that transaction open and the file's error code as the file gave it (a full
// disk), for the caller to tell and to throw the file away.
void copyServerSnapshot(ServerSession& server, sqlite3* file, const QStringList& tables);

// The files' definitions (db/main/tables.sql) of the tables named, in the file's order, with
// their indexes when `indexes`.
QStringList fileDefinitions(const QStringList& tables, bool indexes = true);

// While it lives, every read of the session sees one moment of the server (a read-only
// transaction of repeatable read); rolled back unless ended by commit().
class ServerMoment {
public:
    explicit ServerMoment(ServerSession& server);
    ~ServerMoment();
    ServerMoment(const ServerMoment&) = delete;
    ServerMoment& operator=(const ServerMoment&) = delete;
    void commit();

private:
    ServerSession* server_;
};

// The schema of the server's table as the session's search path finds it first (the side
// store's, then the main store's); throws platform::Failure when none holds it.
QString serverSchemaOf(ServerSession& server, const QString& table);

// Copies the rows of the server's table that `where` (" WHERE ...", its values as $1, ...)
// admits into the table of that name of an open SQLite file, every column of the file's table
// that the server's has, in the order the rows were registered; each keeps its row key as its
// rowid when keepRowids, else the file numbers them anew. The caller holds the transactions.
// Returns the rows copied.
int copyServerRows(ServerSession& server, const QString& schema, sqlite3* file, const QString& table,
                   const QString& where = {}, const QVariantList& params = {}, bool keepRowids = true);

// The columns of the server's table in their order, as the server names them (folded).
QStringList serverColumnsOf(ServerSession& server, const QString& schema, const QString& table);

} // namespace platform::data
