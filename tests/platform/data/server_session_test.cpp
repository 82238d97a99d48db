#include "platform/core/failure.h"
#include "platform/core/money.h"
#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "support/server_fixture.h"

#include <QCoreApplication>
#include <QUrl>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace platform::data;
using namespace Qt::StringLiterals;
using platform::Failure;
using velmar_test::testServer;

namespace {

QString failureOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Failure& f) {
        return f.message();
    }
    return {};
}

TEST(ServerSession, ServerThatDoesNotAnswerGivesThePersianNotice)
{
    // A socket folder where no server listens, so nothing leaves this machine.
    const QString message =
        failureOf([] { ServerSession s(u"host=/nonexistent/velmar port=1 dbname=velmar connect_timeout=2"_s); });
    EXPECT_TRUE(message.startsWith(kServerUnreachableText)) << message.toStdString();
    // The server's own words follow for whoever keeps the server.
    EXPECT_GT(message.size(), kServerUnreachableText.size() + 1);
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
// every form reaches the server with the store's schemas first and no JIT.
TEST(ServerSession, TheServerTextIsTakenAsPairsOrAsAUri)
{
    VELMAR_NEEDS_SERVER();
    const struct {
        const char* form;
        QString text;
        QString timeout; // the text's own option, kept beside the store's
    } cases[] = {
        {"pairs", testServer(), u"0"_s},
        {"pairs with options", testServer() + u" options='-c statement_timeout=7000 -c search_path=public'"_s, u"7s"_s},
        {"URI", asUri(testServer(), {}), u"0"_s},
        {"URI with options", asUri(testServer(), u"options=-c%20statement_timeout%3D7000%20-c%20jit%3Don"_s), u"7s"_s},
    };
    const QVariant database = ServerSession(testServer()).scalar(u"SELECT current_database()"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        SCOPED_TRACE(c.text.toStdString());
        ServerSession side(c.text, Store::Side);
        EXPECT_EQ(side.scalar(u"SHOW search_path"_s).toString(), u"reror_varek,velmar_sana,public"_s);
        EXPECT_EQ(side.scalar(u"SHOW jit"_s).toString(), u"off"_s);
        EXPECT_EQ(side.scalar(u"SHOW statement_timeout"_s).toString(), c.timeout);
        ServerSession main(c.text, Store::Main);
        EXPECT_EQ(main.scalar(u"SHOW search_path"_s).toString(), u"velmar_sana,public"_s);
        EXPECT_EQ(main.scalar(u"SELECT current_database()"_s), database);
    }
    // A text libpq cannot read is the server that cannot be reached, with libpq's words.
    const QString message = failureOf([] { ServerSession s(u"postgresql://[::1"_s, Store::Main); });
    EXPECT_TRUE(message.startsWith(kServerUnreachableText + u'\n')) << message.toStdString();
    EXPECT_GT(message.size(), kServerUnreachableText.size() + 1);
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
    EXPECT_TRUE(failureOf([&] { s.exec(u"COMMIT"_s); }).startsWith(kServerUnreachableText));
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
