#include "platform/data/session.h"
#include "platform/core/failure.h"
#include "platform/data/sql_text.h"
#include "platform/data/store_failure.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace platform::data::detail {

using namespace Qt::StringLiterals;

Session::Session() = default;
Session::~Session() = default;

namespace {

QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return u"velmar_connection_"_s + QString::number(counter.fetchAndAddRelaxed(1) + 1);
}

sqlite3* rawHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

void removeDriverConnection(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The store file through Qt's driver, as the program's connections reach it: the side store
// with the main store attached and the side's saved queries as TEMP views.
void openFiles(Session& session)
{
    const QString path = storePath(session.store);
    const QString mainPath = storePath(Store::Main);
    checkStoreFile(path);
    if (session.store == Store::Side)
        checkStoreFile(mainPath);
    session.connectionName = uniqueConnectionName();
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, session.connectionName);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
        if (!db.open())
            throw StoreFailure(kStoreFailedText + u'\n' + db.lastError().text(), {});
        sqlite3* h = rawHandle(db);
        if (!h)
            throw Failure(u"The SQLite driver gives no database handle."_s);
        sqlite3_busy_timeout(h, 5000);
        exec(h, u"PRAGMA journal_mode=WAL"_s);
        registerFunctions(h);
        if (session.store == Store::Side) {
            exec(h, u"ATTACH DATABASE ?1 AS "_s + QLatin1String(kMainSchema), {mainPath});
            exec(h, u"PRAGMA "_s + QLatin1String(kMainSchema) + u".journal_mode=WAL"_s);
            createTempViews(h, fileText(u":/db/side/views.sql"_s));
        }
        session.db = h;
        session.backend = sqliteBackend(h, session.store);
    } catch (const Failure&) {
        removeDriverConnection(session.connectionName);
        throw;
    }
}

} // namespace

std::shared_ptr<Session> openSession(Store store, const QString& server)
{
    auto session = std::make_shared<Session>();
    session->store = store;
    if (server.isEmpty())
        openFiles(*session);
    else
        session->backend = serverBackend(server, store);
    return session;
}

// Ends the driver's connection once. Qt's connection registry is itself a static that dies at
// exit, before a static Connection would: connections still open then are ended by an exit
// handler registered after the registry came to be, so it runs while the registry lives.
void closeSession(Session& s)
{
    if (s.released)
        return;
    s.released = true;
    if (s.backend && s.txDepth > 0) {
        try {
            s.backend->rollback();
        } catch (...) {
        }
    }
    s.backend.reset();
    s.db = nullptr; // record sets on this connection now fail cleanly
    s.txDepth = 0;
    if (s.connectionName.isEmpty())
        return; // a server connection has no driver connection
    removeDriverConnection(s.connectionName);
}

Backend& backendOf(const Session* session)
{
    if (!session || !session->backend)
        throw Failure(u"Operation is not allowed when the object is closed."_s);
    return *session->backend;
}

} // namespace platform::data::detail
