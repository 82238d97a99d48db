// Rows streamed from the server and copied into it, with their kinds, and statements prepared once.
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

} // namespace
