#pragma once
#include "platform/data/dialect.h"
#include "platform/data/stores.h"

#include <QString>
#include <QVariantList>

#include <memory>

struct sqlite3;

namespace platform::data {
class ServerSession;
}

// What a connection asks of the database behind it, the store files or the office's server, so
// the connection and its transactions read the same on either.
namespace platform::data::detail {

class Backend {
public:
    virtual ~Backend() = default;

    // The dialect texts are adapted into before exec().
    virtual SqlTarget target() const = 0;
    // Runs adapted text with its values bound in order; returns the rows it changed.
    virtual int exec(const QString& sql, const QVariantList& params = {}) = 0;

    // The outermost write transaction, taking the store's write lock at once, so a number read
    // inside it cannot be taken by another writer until it ends. Savepoints inside it are plain
    // SQL, the same on both.
    virtual void begin(Store store) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // False once the database itself ended the transaction (SQLite does after some errors).
    virtual bool inTransaction() const = 0;

    // The server's session, for what reads rows from it directly (record sets); null on the files.
    virtual ServerSession* server() { return nullptr; }
};

struct Session;

std::unique_ptr<Backend> sqliteBackend(sqlite3* db);
// The SQLite handle of an open connection to the files, for what reads them directly (a row
// stream); throws platform::Failure for a closed connection or one to the server.
sqlite3* filesHandle(const Session* session);
// The server's session of an open connection to the server; null on the files or once closed.
ServerSession* serverOf(const Session* session);
// A program's text as the server runs it, with its bound values; a crosstab's pivot values are
// read from the server first. crosstab, when given, says whether the text was one.
AdaptedStatement adaptForServer(ServerSession& srv, const QString& sql, bool* crosstab = nullptr);
// What carries a rowid column on the server by that name: 'r' a table, 'v' a view that carries
// its leading table's rowid last; empty for anything else.
QString rowidCarrier(ServerSession& srv, const QString& relation);

// A SELECT as a reader runs it (adapted for its store): its order ended by its leading source's
// row key where that source carries one, so rows of equal sort keys come in one order on both
// stores. On the files, `carried` says whether its last column is the rowid a view carries and
// "*" brings, which the reader leaves unshown, as the server's readers do.
QString withTotalOrder(sqlite3* db, const QString& sql, bool* carried = nullptr);
QString withTotalOrder(ServerSession& srv, const QString& sql);
// Throws ServerFailure saying why (connectFailureText) when the server cannot be reached.
std::unique_ptr<Backend> serverBackend(const QString& connectionText, Store store);

} // namespace platform::data::detail
