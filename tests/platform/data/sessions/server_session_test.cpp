// The server's connection: making it, what its failures tell the clerk, a silent or dropped link.
#include "platform/core/failure.h"
#include "platform/core/money.h"
#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "session_fixture.h"
#include "support/server_door.h"
#include "support/server_fixture.h"

#include <QCoreApplication>
#include <QUrl>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace platform::data;
using namespace Qt::StringLiterals;
using platform::Failure;
using velmar_test::testServer;
using velmar_test::failureOf;

using velmar_test::BehindADoor;
using velmar_test::Told;
using velmar_test::toldOf;

namespace {

// A port of this machine where nothing listens.
int closedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    ::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&at), &length);
    ::close(s);
    return ntohs(at.sin_port);
}

// A connection that cannot be made says why in Persian, and what to do, with libpq's or the
// server's words after it for whoever keeps the server. Nothing leaves this machine.
TEST(ServerSession, AConnectionThatCannotBeMadeSaysWhyInPersian)
{
    const struct {
        const char* what;
        std::function<QString()> text;
        const QString& sentence;
        bool needsServer;
    } cases[] = {
        {"no server on the socket", [] { return u"host=/nonexistent/velmar port=1 dbname=velmar"_s; },
         kServerRefusedText, false},
        {"nothing listens on the port",
         [] { return u"host=127.0.0.1 port=%1 dbname=velmar"_s.arg(closedPort()); }, kServerRefusedText, false},
        {"a text libpq cannot read", [] { return u"postgresql://[::1"_s; }, kServerSettingWrongText, false},
        {"no such database", [] { return testServer() + u" dbname=velmar_no_such_store"_s; }, kNoDatabaseText, true},
        {"no such user", [] { return testServer() + u" user=velmar_no_such_clerk"_s; }, kServerSignInText, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsServer && testServer().isEmpty())
            continue;
        const Told told = toldOf([&] { ServerSession s(c.text()); });
        EXPECT_TRUE(told.text.startsWith(c.sentence + u'\n')) << told.text.toStdString();
        EXPECT_GT(told.text.size(), c.sentence.size() + 1);
    }

    VELMAR_NEEDS_SERVER();
    // A server that takes the connection and then says nothing is waited for as long as the
    // text allows, and is then the server out of reach.
    velmar_test::ServerDoor door(testServer());
    door.hold();
    const Told silent = toldOf([&] { ServerSession s(door.through(testServer()) + u" connect_timeout=2"_s); });
    EXPECT_TRUE(silent.text.startsWith(kServerUnreachableText + u'\n')) << silent.text.toStdString();

    // A database the administrator closed to new connections.
    velmar_test::ScratchDatabase db;
    ServerSession admin(testServer());
    const QString name = ServerSession(db.text()).scalar(u"SELECT current_database()"_s).toString();
    admin.exec(u"ALTER DATABASE %1 ALLOW_CONNECTIONS false"_s.arg(name));
    const Told closed = toldOf([&] { ServerSession s(db.text()); });
    admin.exec(u"ALTER DATABASE %1 ALLOW_CONNECTIONS true"_s.arg(name));
    EXPECT_TRUE(closed.text.startsWith(kServerStoppingText + u'\n')) << closed.text.toStdString();
}

// Every kind of failure the server gives a statement or a look-up reaches the clerk as a
// Persian sentence that says what happened and what to do, the server's words after it; in a
// transaction a failure spoiled, every later statement and the COMMIT tell the first one's.
TEST(ServerSession, EveryFailureOfTheServerIsToldInPersianWithItsOwnWordsAfter)
{
    VELMAR_NEEDS_SERVER();
    ServerSession s(testServer());
    s.exec(u"CREATE FUNCTION pg_temp.fail(state text) RETURNS int LANGUAGE plpgsql AS "
           u"$$ BEGIN RAISE EXCEPTION USING MESSAGE = 'the server says ' || state, ERRCODE = state; END $$"_s);
    const struct {
        const char* state;
        const QString& sentence;
    } cases[] = {
        {"53100", kServerDiskFullText},     {"53200", kServerResourcesText},  {"53300", kServerResourcesText},
        {"57014", kServerTimeoutText},      {"40P01", kServerConflictText},   {"40001", kServerConflictText},
        {"55P03", kStoreBusyText},          {"08006", kConnectionLostText},   {"08P01", kConnectionLostText},
        {"57P01", kConnectionLostText},     {"57P02", kConnectionLostText},   {"57P03", kServerStoppingText},
        {"28P01", kServerSignInText},       {"28000", kServerSignInText},     {"42501", kServerPermissionText},
        {"3D000", kNoDatabaseText},         {"23505", kStoreConstraintText},  {"23502", kStoreConstraintText},
        {"23503", kStoreConstraintText},    {"22012", kServerFailedText},     {"P0001", kStoreConstraintText},
        {"42P01", kServerFailedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const QString state = QString::fromLatin1(c.state);
        const QString want = c.sentence + u"\nthe server says "_s + state;
        const Told statement = toldOf([&] {
            s.exec(u"DO $$ BEGIN PERFORM pg_temp.fail('%1'); END $$"_s.arg(state));
        });
        EXPECT_EQ(statement.text, want);
        EXPECT_EQ(statement.state, QByteArray(c.state));
        EXPECT_EQ(toldOf([&] { s.scalar(u"SELECT pg_temp.fail($1)"_s, {state}); }).text, want);
        EXPECT_EQ(s.scalar(u"SELECT 1"_s), qlonglong(1)); // the session goes on
    }

    s.exec(u"BEGIN"_s);
    const QString deadlock = kServerConflictText + u"\nthe server says 40P01"_s;
    EXPECT_EQ(toldOf([&] { s.scalar(u"SELECT pg_temp.fail('40P01')"_s); }).text, deadlock);
    const Told after = toldOf([&] { s.exec(u"SELECT 1"_s); });
    EXPECT_EQ(after.text, deadlock);
    EXPECT_EQ(after.state, "40P01");
    const Told commit = toldOf([&] { s.commit(); });
    EXPECT_EQ(commit.text, deadlock);
    EXPECT_EQ(commit.state, "40P01");
    EXPECT_FALSE(s.inTransaction());
}

// What the server really refuses, provoked as the office meets it: a deadlock between two
// workstations, a code saved twice.
TEST(ServerSession, RealRefusalsOfTheServerAreToldInPersian)
{
    VELMAR_NEEDS_SERVER();
    velmar_test::ScratchDatabase db;
    ServerSession a(db.text()), b(db.text());
    a.exec(u"CREATE TABLE color (code text PRIMARY KEY, name text)"_s);
    a.exec(u"INSERT INTO color VALUES ('01', 'قرمز'), ('02', 'آبي')"_s);

    const Told twice = toldOf([&] { a.exec(u"INSERT INTO color VALUES ('01', 'سبز')"_s); });
    EXPECT_TRUE(twice.text.startsWith(kStoreConstraintText + u"\nduplicate key"_s)) << twice.text.toStdString();
    EXPECT_EQ(twice.state, "23505");

    // b waits on a's row, then a on b's: the server undoes a's transaction (b waits longer
    // before it looks for a deadlock).
    a.exec(u"BEGIN"_s);
    a.exec(u"UPDATE color SET name = 'سرخ' WHERE code = '01'"_s);
    b.exec(u"BEGIN"_s);
    b.exec(u"SET LOCAL deadlock_timeout = '60s'"_s);
    b.exec(u"UPDATE color SET name = 'سبز' WHERE code = '02'"_s);
    std::thread other([&] {
        try {
            b.exec(u"UPDATE color SET name = 'سبز' WHERE code = '01'"_s);
            b.commit();
        } catch (const Failure& f) {
            ADD_FAILURE() << f.message().toStdString();
        }
    });
    ServerSession watch(db.text());
    while (watch.scalar(u"SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                        u"AND wait_event_type = 'Lock'"_s)
               .toLongLong()
           == 0) {
    }
    const Told deadlock = toldOf([&] { a.exec(u"UPDATE color SET name = 'سرخ' WHERE code = '02'"_s); });
    other.join();
    EXPECT_EQ(deadlock.text, kServerConflictText + u"\ndeadlock detected"_s);
    EXPECT_EQ(deadlock.state, "40P01");
    a.rollback();
    EXPECT_EQ(watch.scalar(u"SELECT string_agg(name, ',' ORDER BY code) FROM color"_s).toString(), u"سبز,سبز"_s);
}


// A server that stops answering while the connections stay open (a switch, the server's
// machine) is told within the program's bound, also in the middle of a save; what the save did
// is no save, and the next action connects again, as after a restart. A long statement on a
// server that still answers is waited for.
TEST(ServerSession, AServerThatStopsAnsweringIsToldAndTheNextActionConnectsAgain)
{
    VELMAR_NEEDS_SERVER();
    BehindADoor at(u"CREATE TABLE sale (n int)"_s);
    ServerSession &admin = at.admin, &s = at.session;
    velmar_test::ServerDoor& door = at.door;
    const auto sold = [&] { return admin.scalar(u"SELECT coalesce(string_agg(n::text, ','), '') FROM sale"_s).toString(); };

    EXPECT_EQ(s.scalar(u"SELECT 'waited for' FROM pg_sleep(2.5)"_s).toString(), u"waited for"_s);

    s.begin(Store::Main);
    s.exec(u"INSERT INTO sale VALUES (1)"_s);
    door.holdAt("INSERT INTO sale VALUES (2)");
    EXPECT_EQ(toldOf([&] { s.exec(u"INSERT INTO sale VALUES (2)"_s); }).text, kServerSilentText);
    EXPECT_TRUE(door.holding());
    EXPECT_TRUE(s.inTransaction()); // lost, and still to be ended
    EXPECT_TRUE(toldOf([&] { s.commit(); }).text.startsWith(kConnectionLostText));
    EXPECT_FALSE(s.inTransaction());

    door.release();
    EXPECT_EQ(s.scalar(u"SELECT count(*) FROM sale"_s), qlonglong(0));
    door.hold();
    EXPECT_EQ(toldOf([&] { s.scalar(u"SELECT count(*) FROM sale"_s); }).text, kServerSilentText);
    door.release();

    s.begin(Store::Main);
    s.exec(u"INSERT INTO sale VALUES (3)"_s);
    s.commit();
    EXPECT_EQ(sold(), u"3"_s);
}

// A server named by several addresses that stops answering is asked whether it answers on the
// address its connection is on, once: asked on each address in turn, the clerk would wait the
// whole time out again for every one.
TEST(ServerSession, ASilentServerIsAskedOnceOnTheAddressItsConnectionIsOn)
{
    VELMAR_NEEDS_SERVER();
    BehindADoor at(u"CREATE TABLE sale (n int)"_s);
    velmar_test::ServerDoor& door = at.door;
    QString text = door.through(at.db.text());
    const QString port = text.section(u"port="_s, -1);
    text.replace(u"host=127.0.0.1 port="_s + port, u"host=127.0.0.1,127.0.0.1 port=%1,%1"_s.arg(port));
    ServerSession s(text, Store::Main);
    EXPECT_EQ(s.scalar(u"SELECT count(*) FROM sale"_s), qlonglong(0));

    const int before = door.connectionsOpened();
    door.hold();
    EXPECT_EQ(toldOf([&] { s.exec(u"INSERT INTO sale VALUES (1)"_s); }).text, kServerSilentText);
    EXPECT_EQ(door.connectionsOpened() - before, 1);
    door.release();
}

// The test server's text as a postgresql:// URI, with query parameters of its own added.
QString asUri(const QString& text, const QString& extra)
{
    QString user, db;
    QStringList query;
    for (const QString& pair : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = pair.section(u'=', 0, 0), value = pair.section(u'=', 1);
        const QString coded = QString::fromUtf8(QUrl::toPercentEncoding(value));
        if (key == u"user")
            user = coded + u'@';
        else if (key == u"dbname")
            db = coded;
        else
            query << key + u'=' + coded;
    }
    if (!extra.isEmpty())
        query << extra;
    return u"postgresql://"_s + user + u'/' + db + u'?' + query.join(u'&');
}

// The office may give the server as key=value pairs or as a URI, with options of its own or none:
// every form reaches the server with the store's schemas first and no JIT, and with the server
// told to end a session left idle inside a transaction, unless the office's options say otherwise.
TEST(ServerSession, TheServerTextIsTakenAsPairsOrAsAUri)
{
    VELMAR_NEEDS_SERVER();
    const struct {
        const char* form;
        QString text;
        QString timeout; // the text's own option, kept beside the store's
        QString idle;    // idle_in_transaction_session_timeout
    } cases[] = {
        {"pairs", testServer(), u"0"_s, u"20s"_s},
        {"pairs with options",
         testServer() + u" options='-c statement_timeout=7000 -c search_path=public -c idle_in_transaction_session_timeout=60000'"_s,
         u"7s"_s, u"1min"_s},
        {"URI", asUri(testServer(), {}), u"0"_s, u"20s"_s},
        {"URI with options", asUri(testServer(), u"options=-c%20statement_timeout%3D7000%20-c%20jit%3Don"_s), u"7s"_s,
         u"20s"_s},
    };
    const QVariant database = ServerSession(testServer()).scalar(u"SELECT current_database()"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        SCOPED_TRACE(c.text.toStdString());
        ServerSession side(c.text, Store::Side);
        EXPECT_EQ(side.scalar(u"SHOW search_path"_s).toString(), u"reror_varek,velmar_sana,public"_s);
        EXPECT_EQ(side.scalar(u"SHOW jit"_s).toString(), u"off"_s);
        EXPECT_EQ(side.scalar(u"SHOW statement_timeout"_s).toString(), c.timeout);
        EXPECT_EQ(side.scalar(u"SHOW idle_in_transaction_session_timeout"_s).toString(), c.idle);
        ServerSession main(c.text, Store::Main);
        EXPECT_EQ(main.scalar(u"SHOW search_path"_s).toString(), u"velmar_sana,public"_s);
        EXPECT_EQ(main.scalar(u"SELECT current_database()"_s), database);
    }
    // A text libpq cannot read says so, with libpq's words.
    const QString message = failureOf([] { ServerSession s(u"postgresql://[::1"_s, Store::Main); });
    EXPECT_TRUE(message.startsWith(kServerSettingWrongText + u'\n')) << message.toStdString();
    EXPECT_GT(message.size(), kServerSettingWrongText.size() + 1);
}


TEST(ServerSession, ConnectionDroppedByTheServerIsMadeAgainByTheNextAction)
{
    VELMAR_NEEDS_SERVER();
    ServerSession s(testServer());
    ServerSession admin(testServer());
    const auto dropAndWait = [&](const QVariant& pid) { velmar_test::endBackend(admin, pid); };

    dropAndWait(s.scalar(u"SELECT pg_backend_pid()"_s));
    EXPECT_EQ(s.scalar(u"SELECT 1"_s), qlonglong(1));

    // Inside a transaction what it did is gone with the connection: the statement fails (nothing
    // is reported done), and the action after it starts on a fresh connection.
    const QString table = u"kept_"_s + QString::number(QCoreApplication::applicationPid());
    s.exec(u"CREATE TABLE "_s + table + u" (n integer)"_s);
    s.exec(u"BEGIN"_s);
    s.exec(u"INSERT INTO "_s + table + u" VALUES (1)"_s);
    ASSERT_TRUE(s.inTransaction());
    dropAndWait(s.scalar(u"SELECT pg_backend_pid()"_s));
    EXPECT_TRUE(failureOf([&] { s.exec(u"COMMIT"_s); }).startsWith(kConnectionLostText));
    EXPECT_FALSE(s.inTransaction());
    EXPECT_EQ(s.scalar(u"SELECT count(*) FROM "_s + table), qlonglong(0));
    s.exec(u"DROP TABLE "_s + table);
}

} // namespace
