#include "platform/core/failure.h"
#include "platform/core/money.h"
#include "platform/data/connection.h"
#include "platform/data/server_session.h"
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

namespace {

// The failure a server gave: the clerk's text and the SQLSTATE under it.
struct Told {
    QString text;
    QByteArray state;
};
Told toldOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const ServerFailure& f) {
        return {f.message(), f.state()};
    } catch (const Failure& f) {
        return {f.message(), "not a failure of the server"};
    }
    return {};
}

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
        {"3D000", kNoDatabaseText},         {"23505", kServerConstraintText}, {"23502", kServerConstraintText},
        {"23503", kServerConstraintText},   {"22012", kServerFailedText},     {"P0001", kServerFailedText},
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
    EXPECT_TRUE(twice.text.startsWith(kServerConstraintText + u"\nduplicate key"_s)) << twice.text.toStdString();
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

// A scratch database with a table made by `definition`, and a session of the main store that
// reaches it through a door that can hold its bytes, given up on after a second's silence.
struct BehindADoor {
    explicit BehindADoor(const QString& definition) { admin.exec(definition); }
    velmar_test::ScratchDatabase db;
    ServerSession admin{db.text()};
    velmar_test::ServerDoor door{testServer()};
    velmar_test::ShortSilence limit{1000};
    ServerSession session{door.through(db.text()), Store::Main};
};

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

TEST(ServerSession, StreamsRowsWithTheirTypesAndKeepsTypedTextAsValues)
{
    VELMAR_NEEDS_SERVER();
    ServerSession s(testServer());
    s.exec(u"CREATE TEMP TABLE t (n integer, name text, price bigint, f boolean)"_s);
    const QString typed = u"O'Neil; DROP TABLE t; --"_s;
    s.exec(u"INSERT INTO t VALUES ($1, $2, $3, $4)"_s, {1, u"موتور ۱۲۵"_s, qlonglong(12'500'000'000), true});
    s.exec(u"INSERT INTO t VALUES ($1, $2, $3, $4)"_s, {2, typed, QVariant(), false});
    EXPECT_EQ(s.exec(u"UPDATE t SET price = price WHERE n >= $1"_s, {1}), 2);

    QStringList columns;
    QList<QVariantList> rows;
    s.stream(u"SELECT n, name, price, f FROM t ORDER BY n"_s, {},
             [&](const QVariantList& row) { rows << row; }, &columns);
    EXPECT_EQ(columns, (QStringList{u"n"_s, u"name"_s, u"price"_s, u"f"_s}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QVariantList{qlonglong(1), u"موتور ۱۲۵"_s, qlonglong(12'500'000'000), qlonglong(1)}));
    EXPECT_EQ(rows[1][1], typed);
    EXPECT_TRUE(rows[1][2].isNull());
    EXPECT_EQ(rows[1][3], qlonglong(0));
    EXPECT_EQ(s.scalar(u"SELECT count(*) FROM t"_s), qlonglong(2));
    EXPECT_TRUE(s.scalar(u"SELECT n FROM t WHERE n > 5"_s).isNull()); // no row reads as null
}

// What reads a whole register takes libpq's cells as they come: each kind as value() gives it.
TEST(ServerSession, CellsReadStraightFromLibpqKeepTheKindsOfTheirValues)
{
    VELMAR_NEEDS_SERVER();
    ServerSession s(testServer());
    using K = ServerRows::Kind;
    const struct {
        const char* expr;
        K kind;
        QVariant value;
    } cases[] = {
        {"12500000000::bigint", K::Integer, qlonglong(12'500'000'000)},
        {"-7::smallint", K::Integer, qlonglong(-7)},
        {"sum(x) FROM (VALUES (9000000000000000000::bigint), (1)) v(x)", K::Integer, qlonglong(9'000'000'000'000'000'001)},
        {"2.50::numeric", K::Real, 2.5},
        {"1.25::float8", K::Real, 1.25},
        {"true", K::Integer, qlonglong(1)},
        {"false", K::Integer, qlonglong(0)},
        {"'۰۱۰۱ موتور'::text", K::Text, u"۰۱۰۱ موتور"_s},
        {"'0101'::varchar", K::Text, u"0101"_s},
        {"NULL::integer", K::Null, QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        const ServerRows rows = s.fetch(u"SELECT "_s + QString::fromUtf8(c.expr));
        ASSERT_EQ(rows.rows(), 1);
        EXPECT_EQ(rows.kind(0, 0), c.kind);
        EXPECT_EQ(rows.value(0, 0), c.value);
        if (c.kind == K::Integer)
            EXPECT_EQ(rows.integer(0, 0), c.value.toLongLong());
        if (c.kind == K::Integer || c.kind == K::Real)
            EXPECT_EQ(rows.real(0, 0), c.value.toDouble());
        if (c.kind == K::Text)
            EXPECT_EQ(QString::fromUtf8(rows.text(0, 0), rows.length(0, 0)), c.value.toString());
    }
    // A sum past 64 bits is the files' overflow, not a rounded figure.
    const ServerRows big = s.fetch(u"SELECT sum(x) FROM (VALUES (9000000000000000000::bigint), (9e18::bigint)) v(x)"_s);
    EXPECT_THROW(big.kind(0, 0), platform::SumTooLarge);
    // The row by row stream hands the same cells.
    QList<QVariant> streamed;
    s.streamCells(u"SELECT g, g::text || 'x' FROM generate_series(1, 3) g"_s, {}, [&](const ServerRows& row) {
        ASSERT_EQ(row.rows(), 1);
        streamed << row.value(0, 0) << row.value(0, 1);
    });
    EXPECT_EQ(streamed, (QList<QVariant>{qlonglong(1), u"1x"_s, qlonglong(2), u"2x"_s, qlonglong(3), u"3x"_s}));
}

// A query's text is parsed and its plan made once per connection: run again it skips both; a
// connection made again after the server dropped it, or a table that gained a column under a
// kept "SELECT *", still reads right.
TEST(ServerSession, AQueryRunAgainUsesItsStatementPreparedOnTheConnection)
{
    VELMAR_NEEDS_SERVER();
    velmar_test::ScratchDatabase db;
    ServerSession s(db.text());
    ServerSession admin(testServer());
    s.exec(u"CREATE TABLE engines (motor_no text, made int)"_s);
    s.exec(u"INSERT INTO engines VALUES ('AB1234', 1), ('CD5678', 2)"_s);
    const QString search = u"SELECT * FROM engines WHERE motor_no ILIKE '%1234%'"_s;
    const auto kept = [&] {
        return s.scalar(u"SELECT count(*) FROM pg_prepared_statements WHERE statement = $1"_s, {search}).toLongLong();
    };
    const auto found = [&] {
        QStringList columns;
        QList<QVariantList> rows;
        s.stream(search, {}, [&](const QVariantList& row) { rows << row; }, &columns);
        return std::make_pair(columns, rows);
    };

    EXPECT_EQ(found().second, (QList<QVariantList>{{u"AB1234"_s, qlonglong(1)}}));
    EXPECT_EQ(kept(), 1);
    EXPECT_EQ(found().second.size(), 1);
    EXPECT_EQ(kept(), 1); // the same statement, not a second one

    velmar_test::endBackend(admin, s.scalar(u"SELECT pg_backend_pid()"_s));
    EXPECT_EQ(found().second, (QList<QVariantList>{{u"AB1234"_s, qlonglong(1)}}));
    EXPECT_EQ(kept(), 1);

    s.exec(u"ALTER TABLE engines ADD COLUMN colour text DEFAULT 'red'"_s);
    const auto [columns, rows] = found();
    EXPECT_EQ(columns, (QStringList{u"motor_no"_s, u"made"_s, u"colour"_s}));
    EXPECT_EQ(rows, (QList<QVariantList>{{u"AB1234"_s, qlonglong(1), u"red"_s}}));
    EXPECT_EQ(s.exec(u"UPDATE engines SET made = made + 1 WHERE made = $1"_s, {2}), 1);
}

TEST(ServerSession, FailureAfterSomeRowsIsReportedAndTheSessionGoesOn)
{
    VELMAR_NEEDS_SERVER();
    ServerSession s(testServer());
    QList<qlonglong> seen;
    const QString message = failureOf([&] {
        s.stream(u"SELECT 6 / (3 - g) FROM generate_series(1, 5) g"_s, {},
                 [&](const QVariantList& row) { seen << row[0].toLongLong(); });
    });
    EXPECT_FALSE(message.isEmpty()); // division by zero at the third row, not a short result
    EXPECT_EQ(seen, (QList<qlonglong>{3, 6}));
    // A sink that gives up stops nothing half read: the next statement runs.
    EXPECT_THROW(s.stream(u"SELECT g FROM generate_series(1, 1000) g"_s, {},
                          [](const QVariantList&) { throw Failure(u"stop"_s); }),
                 Failure);
    EXPECT_EQ(s.scalar(u"SELECT 7"_s), qlonglong(7));
}

// Rows copied in arrive as the same values bound to a statement do: texts with the copy's own
// signs in them (tab, newline, carriage return, backslash, its NULL and end marks), empty text
// apart from NULL, Persian, numbers and flags.
TEST(ServerSession, RowsCopiedInArriveAsTheSameValuesBoundDo)
{
    VELMAR_NEEDS_SERVER();
    ServerSession s(testServer());
    s.exec(u"CREATE TEMP TABLE bound (n bigint, t text, r double precision, f bigint)"_s);
    s.exec(u"CREATE TEMP TABLE copied (n bigint, t text, r double precision, f bigint)"_s);
    const QVariantList rows[] = {
        {qlonglong(1), u"ساري\tتهران"_s, 0.1, true},
        {qlonglong(2), u"سطر اول\nسطر دوم\r\n"_s, 1e20, false},
        {qlonglong(3), u"C:\\dealers\\new\\"_s, -2.5, QVariant()},
        {qlonglong(4), u"\\N"_s, 1.0 / 3, 1},
        {qlonglong(5), u"\\."_s, QVariant(), 0},
        {qlonglong(6), u""_s, 0.30000000000000004, true},
        {qlonglong(7), QVariant(), 12500000000.0, false},
        {qlonglong(-8), u"\t\\t\n"_s, 1e-300, true},
        {QVariant(), u"'quoted' \"twice\" ۰۱۲"_s, 0.0, QVariant()},
    };
    for (const QVariantList& row : rows)
        s.exec(u"INSERT INTO bound VALUES ($1, $2, $3, $4)"_s, row);
    int next = 0;
    const int copied = s.copyIn(u"COPY copied (n, t, r, f) FROM STDIN"_s, [&](CopyRows& out) {
        for (const QVariant& v : rows[next])
            out.add(v);
        out.endRow();
        return ++next < int(std::size(rows));
    });
    EXPECT_EQ(copied, int(std::size(rows)));
    const QString all = u"SELECT coalesce(string_agg(format('%s|%s|%s|%s', quote_nullable(n), quote_nullable(t), "
                        u"quote_nullable(r), quote_nullable(f)), E'\n' ORDER BY n), '') FROM "_s;
    EXPECT_EQ(s.scalar(all + u"copied"_s).toString(), s.scalar(all + u"bound"_s).toString());
}

// A copy that fails anywhere leaves none of its rows, says why as any statement does, and the
// session goes on: a value the table refuses after many rows were sent, rows that cannot be read
// (their own failure), a table that is not there; inside a transaction the failure spoils it, as
// a statement's does. A server that stops answering mid-copy loses the transaction, and the next
// action connects again.
TEST(ServerSession, ACopyThatFailsLeavesNoRowsAndTheSessionGoesOn)
{
    VELMAR_NEEDS_SERVER();
    BehindADoor at(u"CREATE TABLE received (n bigint, t text)"_s);
    ServerSession &admin = at.admin, &s = at.session;
    velmar_test::ServerDoor& door = at.door;
    // 20,000 rows, more than the network holds at once; from row 15,000 on a hundred marked
    // ones, the first of them refused by the table or failing to be read.
    enum class At { Nothing, Refused, Unread, Marked };
    const auto copy = [&](At at, const QString& into = u"received"_s) {
        int n = 0;
        return s.copyIn(u"COPY %1 (n, t) FROM STDIN"_s.arg(into), [&](CopyRows& out) {
            for (int i = 0; i < 1000; ++i, ++n) {
                const bool marked = at != At::Nothing && n >= 15000 && n < 15100;
                if (n == 15000 && at == At::Unread)
                    throw Failure(u"the file could not be read"_s);
                out.add(n == 15000 && at == At::Refused ? QVariant(u"x"_s) : QVariant(n));
                out.add(marked ? u"marked row"_s : u"ردیف %1\t"_s.arg(n));
                out.endRow();
            }
            return n < 20000;
        });
    };
    const auto count = [&] { return admin.scalar(u"SELECT count(*) FROM received"_s).toLongLong(); };

    EXPECT_EQ(copy(At::Nothing), 20000);
    admin.exec(u"TRUNCATE received"_s);

    const Told refused = toldOf([&] { copy(At::Refused); });
    EXPECT_TRUE(refused.text.startsWith(kServerFailedText + u'\n')) << refused.text.toStdString();
    EXPECT_TRUE(refused.text.contains(u"bigint"_s)) << refused.text.toStdString();
    EXPECT_EQ(refused.state, "22P02");
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(s.scalar(u"SELECT 1"_s), qlonglong(1));

    const Told unread = toldOf([&] { copy(At::Unread); });
    EXPECT_EQ(unread.text, u"the file could not be read"_s);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(s.scalar(u"SELECT 1"_s), qlonglong(1));

    const Told missing = toldOf([&] { copy(At::Nothing, u"no_such_table"_s); });
    EXPECT_TRUE(missing.text.startsWith(kServerFailedText + u'\n')) << missing.text.toStdString();
    EXPECT_EQ(missing.state, "42P01");
    EXPECT_EQ(s.scalar(u"SELECT 1"_s), qlonglong(1));

    s.begin(Store::Main);
    s.exec(u"INSERT INTO received VALUES (-1, 'before')"_s);
    EXPECT_EQ(toldOf([&] { copy(At::Refused); }).state, "22P02");
    const Told commit = toldOf([&] { s.commit(); });
    EXPECT_EQ(commit.state, "22P02");
    EXPECT_FALSE(s.inTransaction());
    EXPECT_EQ(count(), 0);

    s.begin(Store::Main);
    door.holdAt("marked row");
    EXPECT_EQ(toldOf([&] { copy(At::Marked); }).text, kServerSilentText);
    EXPECT_TRUE(toldOf([&] { s.commit(); }).text.startsWith(kConnectionLostText));
    door.release();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(copy(At::Nothing), 20000);
    EXPECT_EQ(count(), 20000);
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

namespace {

// The write lock of a store: a workstation that reads the next number inside its write keeps
// it from every other until it commits; a wait past the limit gives the store-busy notice.
TEST(ServerSession, WriteTransactionsOfOneStoreTakeTurns)
{
    VELMAR_NEEDS_SERVER();
    velmar_test::ScratchDatabase db;
    ServerSession a(db.text()), b(db.text()), watch(db.text());
    a.exec(u"CREATE TABLE waybill (bar_no bigint)"_s);
    const QString next = u"SELECT coalesce(max(bar_no), 0) + 1 FROM waybill"_s;

    a.begin(Store::Main);
    EXPECT_EQ(failureOf([&] { b.begin(Store::Main, 50); }), kStoreBusyText);
    EXPECT_FALSE(b.inTransaction());
    // The side store's connection reaches the main store's tables too: it waits as well.
    EXPECT_EQ(failureOf([&] { b.begin(Store::Side, 50); }), kStoreBusyText);
    EXPECT_FALSE(b.inTransaction());

    QVariant taken;
    std::atomic<bool> done = false;
    std::thread other([&] {
        b.begin(Store::Main, 60'000);
        taken = b.scalar(next);
        b.exec(u"INSERT INTO waybill VALUES ($1)"_s, {taken});
        b.commit();
        done = true;
    });
    // The other workstation waits on the lock before a's number is written.
    while (!done
           && watch.scalar(u"SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"_s)
                      .toLongLong()
                  == 0) {
    }
    const QVariant mine = a.scalar(next);
    a.exec(u"INSERT INTO waybill VALUES ($1)"_s, {mine});
    a.commit();
    other.join();
    EXPECT_EQ(mine, qlonglong(1));
    EXPECT_EQ(taken, qlonglong(2));
}

// A write transaction costs two round trips before its own statements: BEGIN, then the store's
// write lock (the main store's first for the side store) taken under the program's wait, with
// the office's own wait back in force and the transaction's number read, all in one statement.
TEST(ServerSession, AWriteTransactionTakesItsLocksInOneStatement)
{
    VELMAR_NEEDS_SERVER();
    velmar_test::ScratchDatabase db;
    ServerSession s(db.text());
    s.exec(u"SET lock_timeout = '7s'"_s);
    for (const auto& [store, locks] : {std::pair{Store::Main, 1}, std::pair{Store::Side, 2}}) {
        SCOPED_TRACE(int(store));
        s.begin(store); // its statements parsed once on the connection
        s.rollback();
        const quint64 before = s.roundTrips();
        s.begin(store);
        EXPECT_EQ(s.roundTrips() - before, 2u);
        EXPECT_EQ(s.scalar(u"SELECT current_setting('lock_timeout')"_s), u"7s"_s);
        EXPECT_EQ(s.scalar(u"SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted "
                           u"AND pid = pg_backend_pid()"_s),
                  qlonglong(locks));
        s.rollback();
    }
}

} // namespace

namespace {

// Four workstations saving waybills at once: every save reported done is there, and no number
// is given twice.
TEST(ServerSession, FourWorkstationsSavingAtOnceNeverShareANumber)
{
    VELMAR_NEEDS_SERVER();
    velmar_test::ScratchDatabase db;
    ServerSession(db.text()).exec(u"CREATE TABLE waybill (bar_no bigint, station int)"_s);
    constexpr int kStations = 4, kSaves = 25;
    std::atomic<int> done = 0;
    std::vector<std::thread> stations;
    for (int station = 0; station < kStations; ++station)
        stations.emplace_back([&, station] {
            ServerSession s(db.text());
            for (int i = 0; i < kSaves; ++i) {
                s.begin(Store::Main, 60'000);
                const QVariant next = s.scalar(u"SELECT coalesce(max(bar_no), 0) + 1 FROM waybill"_s);
                s.exec(u"INSERT INTO waybill VALUES ($1, $2)"_s, {next, station});
                s.commit();
                ++done;
            }
        });
    for (std::thread& t : stations)
        t.join();
    ServerSession check(db.text());
    EXPECT_EQ(check.scalar(u"SELECT count(*) FROM waybill"_s), qlonglong(done.load()));
    EXPECT_EQ(check.scalar(u"SELECT count(DISTINCT bar_no) FROM waybill"_s), qlonglong(kStations * kSaves));
    EXPECT_EQ(check.scalar(u"SELECT max(bar_no) FROM waybill"_s), qlonglong(kStations * kSaves));
}

} // namespace
