/*
 * Gives a test its own stores in a temporary folder, and on the database server when the run uses
 * it, with two open connections and helpers to alter, fill and read them. Helpers that change the
 * schema ask ownersSession which case holds: null means the files, and the statement runs on the
 * connection itself under FilesOnlyStatements; otherwise it runs on the test's server session in
 * the owner's role until leaveOwnersSession. OtherProgramWriting and anotherWorkstation act as a
 * second program on the same main store.
 */
#include "support/store_fixture.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"
#include "platform/data/recordset.h"
#include "platform/data/server_session.h"
#include "platform/data/sql_text.h"
#include "platform/data/stores.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringList>

#include <sqlite3.h>

#include <thread>

namespace velmar_test {

namespace data = platform::data;

Stores::Stores() : previousFolder_(data::dataFolder())
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    data::setDataFolder(dir_.path());
    data::ensureStores(dir_.path());
    // Comes before the connections open, since it is what points them at the scratch database.
    if (storesOnServer())
        server_ = std::make_unique<ProgramOnServer>();
    sql_.setProvider(texts::SqlConnStr);
    sql_.Open();
    mdb_.setProvider(texts::MdbConn);
    mdb_.Open();
}

Stores::~Stores()
{
    // The connections close before the server's database is dropped, and the earlier data folder
    // comes back last.
    mdb_.Close();
    sql_.Close();
    server_.reset();
    data::setDataFolder(previousFolder_);
}

void Stores::changeMake(const QString& sql, data::Connection* conn)
{
    data::Connection& c = conn ? *conn : sql_;
    data::ServerSession* srv = ownersSession(c);
    if (!srv) {
        const FilesOnlyStatements ownMake; // the server run changes it as the owner
        c.execute(sql);
        return;
    }
    // Runs when exec throws as well, so a refused statement does not leave the session in the
    // owner's role.
    const auto leave = qScopeGuard([this] { leaveOwnersSession(); });
    srv->exec(sql);
}

void Stores::insert(const QString& table, const QVariantMap& row)
{
    data::Recordset rs;
    // Matches no row: only the columns are wanted, for AddNew to fill.
    rs.Open(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table), sql_);
    rs.AddNew();
    for (auto it = row.begin(); it != row.end(); ++it)
        rs.Fields(it.key()) = it.value();
    rs.Update();
}

QVariant Stores::scalar(const QString& sql, data::Connection* conn)
{
    data::Recordset rs;
    rs.Open(sql, conn ? *conn : sql_);
    if (rs.Eof() || rs.FieldCount() == 0)
        return {};
    return rs.Fields(0).Value();
}

namespace {
// The trigger's name, which refuseWrites and allowWrites must both arrive at whatever the case of
// the event: table Items and event INSERT give refuse_items_insert.
QString refusal(const QString& table, const QString& event)
{
    return QStringLiteral("refuse_%1_%2").arg(table.toLower(), event.toLower());
}
} // namespace

// Null for a connection to the files. Otherwise the session keeps the changed role and search_path
// until leaveOwnersSession, which the caller must see to.
data::ServerSession* Stores::ownersSession(data::Connection& c)
{
    data::ServerSession* clerk = data::detail::serverSessionOf(c.session().get());
    if (!clerk)
        return nullptr;
    // The program's connections are a clerk's, who may not make a trigger or a table: the
    // test's own session does, as the owner (what it makes the clerks may then use), on the
    // schemas the connection reads.
    server()->exec(QStringLiteral("SELECT set_config('search_path', $1, false)"),
                   {clerk->scalar(QStringLiteral("SELECT current_setting('search_path')"))});
    server()->exec(QStringLiteral("SET ROLE %1").arg(ScratchDatabase::kOwnerRole));
    return server();
}

void Stores::leaveOwnersSession()
{
    server()->exec(QStringLiteral("RESET ROLE"));
    server()->exec(QStringLiteral("RESET search_path"));
}

void Stores::refuseWrites(const QString& table, const QString& message, const QStringList& events,
                          data::Connection* conn)
{
    data::Connection& c = conn ? *conn : sql_;
    data::ServerSession* srv = ownersSession(c);
    const auto leave = qScopeGuard([&] {
        if (srv)
            leaveOwnersSession();
    });
    for (const QString& event : events) {
        const QString name = refusal(table, event);
        if (!srv) {
            const FilesOnlyStatements ownMake;
            c.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, %4); END")
                          .arg(name, event, table, data::sqlText(message)));
            continue;
        }
        // OR REPLACE because allowWrites drops the trigger but leaves this function behind.
        srv->exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN RAISE EXCEPTION %2; END $$")
                      .arg(name, data::sqlText(message)));
        // Fires for each row, as SQLite's triggers do, so a statement that touches no row is not
        // refused.
        srv->exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                      .arg(name, event, table));
    }
}

void Stores::allowWrites(const QString& table, data::Connection* conn)
{
    data::Connection& c = conn ? *conn : sql_;
    data::ServerSession* srv = ownersSession(c);
    const auto leave = qScopeGuard([&] {
        if (srv)
            leaveOwnersSession();
    });
    // Tries all three events, so the caller need not say which were refused; IF EXISTS passes over
    // the rest.
    for (const char* event : {"insert", "update", "delete"}) {
        const QString name = refusal(table, QString::fromLatin1(event));
        if (srv)
            srv->exec(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, table));
        else {
            const FilesOnlyStatements ownMake;
            c.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
        }
    }
}

// Just one of the two is set, by where the stores are, and the destructor ends the one it finds.
struct OtherProgramWriting::Held {
    sqlite3* file = nullptr;
    std::unique_ptr<data::ServerSession> server;
};

void anotherWorkstation(const QString& sql)
{
    // Joined at once, so the statement has run when this returns and the captured reference stays
    // valid.
    std::thread([&] {
        data::Connection other;
        other.Open(texts::SqlConnStr);
        other.execute(sql);
    }).join();
}

OtherProgramWriting::OtherProgramWriting(Stores& stores) : held_(std::make_unique<Held>())
{
    if (stores.onServer()) {
        held_->server = std::make_unique<data::ServerSession>(data::serverConnection(), data::Store::Main);
        held_->server->begin(data::Store::Main);
        return;
    }
    const QByteArray path = QFile::encodeName(QDir(stores.folder()).filePath(QStringLiteral("velmar_sana.sqlite")));
    // IMMEDIATE takes the write lock now, not at a first write, so other writers are kept out from
    // here on.
    if (sqlite3_open(path.constData(), &held_->file) != SQLITE_OK
        || sqlite3_exec(held_->file, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error("the other program could not take the store");
}

OtherProgramWriting::~OtherProgramWriting()
{
    if (held_->server)
        held_->server->rollback();
    if (held_->file) {
        sqlite3_exec(held_->file, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(held_->file);
    }
}

} // namespace velmar_test
