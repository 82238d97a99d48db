// A register read from the server through a cursor, batch by batch, while the next batch is on
// its way: what the reader does between rows, stopping early, a failure in a later batch and a
// server that goes silent or away in the middle all leave the reader and the session as they
// would be had each batch been asked for only when needed.
#include "platform/core/failure.h"
#include "platform/data/backend_impl.h"
#include "platform/data/server_session.h"
#include "support/server_door.h"
#include "support/server_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using namespace platform::data;
using detail::ServerBackend;
using platform::Failure;
using velmar_test::testServer;
using velmar_test::failureOf;

constexpr int kRows = 41500; // many batches, the last one short
const QString kSeries = u"SELECT g FROM generate_series(1, $1) g"_s;

// The rows at the edges of every batch, and a few within.
bool atAnEdge(int n) { return n % 1000 == 0 || n % 1000 == 1 || n % 1000 == 999; }

TEST(ServerCursor, StatementsBetweenItsRowsLeaveTheStreamWhole)
{
    VELMAR_NEEDS_SERVER();
    velmar_test::ScratchDatabase db;
    ServerSession(db.text()).exec(u"CREATE TABLE public.seen (n int)"_s);
    ServerBackend b(db.text(), Store::Main);

    struct Case {
        const char* what;
        bool ownTransaction; // else the reader's, which it commits after the last row
        std::function<void(int n)> between;
    };
    int written = 0;
    const QList<Case> cases{
        {"a value looked up", true,
         [&](int n) { ASSERT_EQ(b.scalar(u"SELECT $1::int + 1"_s, {n}).toInt(), n + 1); }},
        {"another query's rows read", true,
         [&](int n) {
             QList<int> got;
             b.query(u"SELECT $1::int + g FROM generate_series(1, 3) g"_s, {n},
                     [&](const QVariantList& row) { got << row[0].toInt(); }, nullptr);
             ASSERT_EQ(got, (QList<int>{n + 1, n + 2, n + 3}));
         }},
        {"a row written in the reader's transaction", false,
         [&](int n) {
             ASSERT_EQ(b.exec(u"INSERT INTO public.seen VALUES ($1)"_s, {n}), 1);
             ++written;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        written = 0;
        b.exec(u"DELETE FROM public.seen"_s, {});
        if (!c.ownTransaction)
            b.begin(Store::Main);
        {
            const auto rows = b.cursor(kSeries, {kRows});
            int n = 0;
            while (rows->next()) {
                ASSERT_EQ(rows->row().integer(0), n + 1) << n;
                if (atAnEdge(n))
                    c.between(n);
                if (testing::Test::HasFatalFailure())
                    return;
                ++n;
            }
            EXPECT_EQ(n, kRows);
            EXPECT_EQ(rows->names(), QStringList{u"g"_s});
        }
        EXPECT_EQ(b.inTransaction(), !c.ownTransaction);
        if (!c.ownTransaction)
            b.commit();
        EXPECT_EQ(b.scalar(u"SELECT count(*) FROM public.seen"_s, {}).toInt(), written);
    }
}

// A cell's text is its value's, whatever the column's type: a whole number is read as the
// server wrote it, a flag and a real number as the value reads.
TEST(ServerCursor, ACellsTextIsItsValuesText)
{
    VELMAR_NEEDS_SERVER();
    ServerBackend b(testServer(), Store::Main);
    struct Case {
        const char* cell;
        const char* text;
    };
    const QList<Case> cases{
        {"42::int4", "42"}, {"(-9000000000)::int8", "-9000000000"}, {"(-7)::int2", "-7"},
        {"true", "1"}, {"false", "0"}, {"sum(x)", "12"}, {"1.50::numeric", "1.5"}, {"2.5::float8", "2.5"},
        {"'سلام'::text", "سلام"}, {"NULL::int4", ""}, {"''::text", ""},
    };
    QStringList cells;
    for (const Case& c : cases)
        cells << QString::fromUtf8(c.cell);
    const auto rows = b.cursor(u"SELECT "_s + cells.join(u", "_s) + u" FROM (VALUES (5), (7)) v(x)"_s, {});
    ASSERT_TRUE(rows->next());
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(cases[i].cell);
        const QByteArray text(rows->row().text(i), rows->row().length(i));
        EXPECT_EQ(text, QByteArray(cases[i].text));
        EXPECT_EQ(QString::fromUtf8(text), rows->row().value(i).toString());
    }
}

// A reader that stops (a window closed halfway, a search that found its row) leaves a batch on
// its way: it is read and dropped, and the session goes on as if the stream had never been.
TEST(ServerCursor, AStreamLeftPartwayLeavesTheSessionAsItWas)
{
    VELMAR_NEEDS_SERVER();
    velmar_test::ScratchDatabase db;
    ServerSession(db.text()).exec(u"CREATE TABLE public.seen (n int)"_s);
    ServerBackend b(db.text(), Store::Main);
    for (const bool own : {true, false}) {
        for (const int stop : {1, 2000, 2001, 7000, kRows}) {
            SCOPED_TRACE(QString(u"%1 rows read, %2 transaction"_s).arg(stop).arg(own ? u"own"_s : u"reader's"_s).toStdString());
            if (!own)
                b.begin(Store::Main);
            {
                const auto rows = b.cursor(kSeries, {kRows});
                for (int n = 0; n < stop; ++n)
                    ASSERT_TRUE(rows->next());
                EXPECT_EQ(rows->row().integer(0), stop);
            }
            EXPECT_EQ(b.scalar(u"SELECT count(*) FROM pg_cursors WHERE name <> ''"_s, {}).toInt(), 0);
            EXPECT_EQ(b.inTransaction(), !own);
            if (!own) {
                b.exec(u"INSERT INTO public.seen VALUES ($1)"_s, {stop});
                b.commit();
            }
            // A stream opened anew reads its own rows, each once, in order.
            const auto again = b.cursor(kSeries, {kRows});
            int n = 0;
            while (again->next())
                ASSERT_EQ(again->row().integer(0), ++n);
            EXPECT_EQ(n, kRows);
        }
    }
    EXPECT_EQ(b.scalar(u"SELECT string_agg(n::text, ',' ORDER BY n) FROM public.seen"_s, {}).toString(),
              u"1,2000,2001,7000,"_s + QString::number(kRows));
}

// A statement that fails past the first batch fails the reader with the server's words, the
// same whether it shows at the end of the rows it has or at a lookup between them; every row
// before it was right, and the session goes on.
TEST(ServerCursor, AFailureInALaterBatchReachesTheReader)
{
    VELMAR_NEEDS_SERVER();
    velmar_test::ScratchDatabase db;
    ServerBackend b(db.text(), Store::Main);
    const QString divided = failureOf([&] { b.scalar(u"SELECT 1 / (2 - $1::int)"_s, {2}); });
    ASSERT_FALSE(divided.isEmpty());
    for (const bool lookups : {false, true}) {
        SCOPED_TRACE(lookups ? "looked up between rows" : "read alone");
        int n = 0;
        const QString told = failureOf([&] {
            const auto rows = b.cursor(u"SELECT g, 1 / (25000 - g) FROM generate_series(1, $1) g"_s, {kRows});
            while (rows->next()) {
                ASSERT_EQ(rows->row().integer(0), n + 1);
                if (lookups && atAnEdge(n))
                    b.scalar(u"SELECT $1::int"_s, {n});
                ++n;
            }
        });
        EXPECT_EQ(told, divided);
        EXPECT_GT(n, 0);
        EXPECT_LT(n, 24999);
        EXPECT_FALSE(b.inTransaction());
        EXPECT_EQ(b.scalar(u"SELECT 7"_s, {}).toInt(), 7);
    }
}

// The server stops answering, or drops the connection, while the next batch is on its way: the
// reader is told as any statement is (also at a lookup between rows), and the next action
// connects again.
TEST(ServerCursor, AServerLostInTheMiddleOfAStreamIsTold)
{
    VELMAR_NEEDS_SERVER();
    velmar_test::ScratchDatabase db;
    velmar_test::ServerDoor door(testServer());
    velmar_test::ShortSilence limit(1000);
    ServerSession admin(db.text());
    struct Case {
        const char* what;
        bool silent; // else dropped
        bool lookup; // a statement between the rows, after the next batch was asked for
    };
    for (const Case& c : {Case{"silent", true, false}, Case{"silent, a lookup between", true, true},
                          Case{"dropped", false, false}, Case{"dropped, a lookup between", false, true}}) {
        SCOPED_TRACE(c.what);
        ServerBackend b(door.through(db.text()), Store::Main);
        const QVariant pid = b.scalar(u"SELECT pg_backend_pid()"_s, {});
        QStringList told;
        int n = 0;
        {
            const auto rows = b.cursor(kSeries, {kRows});
            if (c.silent)
                door.holdAt("FETCH"); // the next batch's request never reaches the server
            const auto tell = [&](const std::function<void()>& step) {
                const QString f = failureOf(step);
                if (!f.isEmpty())
                    told << f;
                return f.isEmpty();
            };
            while (tell([&] {
                if (!rows->next())
                    throw Failure(u"ended"_s);
                ASSERT_EQ(rows->row().integer(0), n + 1);
                ++n;
            })) {
                if (n == 1 && !c.silent)
                    velmar_test::endBackend(admin, pid);
                if (n == 2 && c.lookup)
                    tell([&] { b.scalar(u"SELECT 1"_s, {}); });
            }
        }
        ASSERT_FALSE(told.isEmpty());
        for (const QString& t : told) {
            if (c.silent)
                EXPECT_EQ(t, kServerSilentText);
            else
                EXPECT_TRUE(t.startsWith(kConnectionLostText)) << t.toStdString();
        }
        EXPECT_EQ(told.size(), c.lookup ? 2 : 1);
        EXPECT_LT(n, kRows);
        door.release();
        EXPECT_FALSE(b.inTransaction());
        EXPECT_EQ(b.scalar(u"SELECT 7"_s, {}).toInt(), 7);
    }
}

} // namespace
