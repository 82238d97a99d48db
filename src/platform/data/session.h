#pragma once
#include "platform/data/backend.h"
#include "platform/data/sqlite_calls.h"
#include "platform/data/stores.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace platform::data {
class ServerSession;
}

// An open connection's own state, on either store, and the one way it is opened and closed.
namespace platform::data::detail {

struct Session {
    Session();
    ~Session();
    QString connectionName; // the Qt driver's, on the files
    std::unique_ptr<Backend> backend; // null once the connection is closed
    sqlite3* db = nullptr; // on the files; null on the server and once the connection is closed
    Store store = Store::Main;
    int txDepth = 0;
    bool released = false; // the driver's connection has been ended
};

// Opens a session on `store`: on the office's server named by `server`, else on the store
// files. Throws StoreFailure when the store cannot be reached.
std::shared_ptr<Session> openSession(Store store, const QString& server);
// Ends the session's connection once, rolling back what is uncommitted.
void closeSession(Session& session);

// A write through `session` changed `changed` rows: outside any transaction the store committed
// it as it answered, a save done (savesDone()).
void noteWritten(const Session& session, int changed);
// The outermost transaction of a session committed.
void noteCommitted();

// The backend of an open connection; throws platform::Failure for a closed one.
Backend& backendOf(const Session* session);
// The server's session behind an open connection to the server; null on the files or once
// closed. For tests that set the program's session up as an administrator would: the program's
// own code asks the backend.
ServerSession* serverSessionOf(const Session* session);

} // namespace platform::data::detail
