// The worksheet's rows over the office's server: counted there after the first page, the pages
// read as the grid asks for them, in the query's own order.
#include "platform/data/session.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/paged_query.h"
#include "platform/data/server_session.h"
#include "platform/worksheet/sheet_count.h"
#include "platform/worksheet/sheet_rows.h"
#include "support/server_fixture.h"
#include "support/server_plans.h"
#include "support/store_fixture.h"
#include "support/waits.h"
#include "walk_hold.h"

#include <QMap>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace platform::worksheet;

namespace {

class SheetRowsOnServer : public velmar_test::ServerStoresTest {
protected:
    void SetUp() override
    {
        ServerStoresTest::SetUp();
        if (IsSkipped())
            return;
        server().exec(QStringLiteral("CREATE TABLE velmar_sana.t (n integer, tie text)"));
        server().exec(QStringLiteral("INSERT INTO velmar_sana.t SELECT i, 'b' || (i % 3) FROM generate_series(1, 1000) AS i"));
        platform::data::setServerConnection(serverText());
        conn.Open(velmar_test::texts::SqlConnStr);
        rows.setConnection(&conn);
    }
    void TearDown() override { platform::data::setServerConnection({}); }
    platform::data::Connection conn;
    SheetRows rows;
};

// Another workstation takes t (or `table`) in `locker`'s transaction once the grid has its first
// page, as the count sets out, so what reads it on the count's connection waits on the server.
struct LockAtCount {
    explicit LockAtCount(platform::data::ServerSession& locker, QString table = QStringLiteral("velmar_sana.t"))
    {
        setCountGate([&locker, table, locked = false]() mutable {
            if (std::exchange(locked, true))
                return;
            velmar_test::beginHeld(locker);
            locker.exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
        });
    }
    ~LockAtCount() { setCountGate({}); }
};

} // namespace

TEST_F(SheetRowsOnServer, CountsEveryRowAndReadsAnyRowInTheQueryOrder)
{
    struct Case {
        const char* sql;
        const char* unordered;
        int count;
    };
    for (const Case& c : {Case{"SELECT n, tie FROM dbo.t WHERE tie <> N'b0' ORDER BY n DESC", "", 667},
                          Case{"SELECT TOP 900 n, tie FROM t ORDER BY n DESC;", "", 900},
                          Case{"SELECT n, tie FROM t WHERE n > 500 ORDER BY n DESC", "SELECT n FROM t WHERE n > 500", 500},
                          Case{"SELECT n, tie FROM t WHERE n > 990 ORDER BY n DESC", "", 10}}) {
        SCOPED_TRACE(c.sql);
        rows.Open(QString::fromUtf8(c.sql), QString::fromUtf8(c.unordered));
        ASSERT_EQ(rows.RecordCount(), c.count);
        EXPECT_EQ(rows.FieldCount(), 2);
        EXPECT_EQ(rows.fieldName(1), QStringLiteral("tie"));
        // Every row, read back to front so pages come and go, is the query's row at that place.
        QList<int> seen;
        for (int r = rows.RecordCount() - 1; r >= 0; --r)
            seen.prepend(rows.value(r, 0).toInt());
        EXPECT_EQ(seen.first(), 1000);
        for (int r = 1; r < seen.size(); ++r)
            ASSERT_GT(seen[r - 1], seen[r]) << r;
        EXPECT_FALSE(rows.value(rows.RecordCount(), 0).isValid());
    }
}

// A first page of a broad filter, sorted on an indexed column or in the register's own order,
// stops at the page's end: the order is read from an index, never the whole match sorted.
TEST_F(SheetRowsOnServer, FirstPageOfABroadFilterReadsAnIndexInItsOrder)
{
    server().exec(QStringLiteral("INSERT INTO velmar_sana.daily_make (doc_no, motor_No, barname) "
                                 "SELECT g::text, 'm' || (g % 700), 'b' || (g % 3) FROM generate_series(1, 20000) g"));
    server().exec(QStringLiteral("ANALYZE"));
    server().exec(QStringLiteral("SET search_path TO velmar_sana, public"));
    for (const char* sql : {"SELECT * FROM Daily_Make_Q WHERE motor_no LIKE N'%1%' ORDER BY motor_no",
                            "SELECT * FROM Daily_Make_Q WHERE motor_no LIKE N'%1%' ORDER BY motor_no DESC",
                            "SELECT * FROM Daily_Make_Q WHERE motor_no LIKE N'%1%' ORDER BY barname DESC",
                            "SELECT * FROM Daily_Make_Q WHERE motor_no LIKE N'%1%' ORDER BY (order_No)",
                            "SELECT * FROM Daily_Make_Q WHERE motor_no LIKE N'%1%'"}) {
        SCOPED_TRACE(sql);
        const auto pages = platform::data::detail::backendOf(conn.session().get())
                               .pagedQuery(QString::fromUtf8(sql), platform::data::Store::Main);
        pages->first(SheetRows::kPageRows, SheetRows::kPageRows);
        const platform::data::AdaptedStatement first = pages->sent().value(0);
        QStringList plan;
        server().stream(QStringLiteral("EXPLAIN ") + first.sql, first.params,
                        [&](const QVariantList& row) { plan << row[0].toString().trimmed(); });
        const QString text = plan.join(u'\n');
        // The page's rows come straight from the register's index, even where many share a sort
        // key (three values of barname, no order at all); a look-up of the view's may sort its own row.
        ASSERT_GT(plan.size(), 2) << text.toStdString();
        EXPECT_TRUE(plan[0].startsWith(QStringLiteral("Limit"))) << text.toStdString();
        EXPECT_FALSE(plan[1].contains(QStringLiteral("Sort"))) << text.toStdString();
        // The keys read alone come from the index itself.
        EXPECT_TRUE(std::any_of(plan.begin(), plan.end(), [](const QString& node) {
            return (node.contains(QStringLiteral("Index Scan")) || node.contains(QStringLiteral("Index Only Scan")))
                   && node.contains(QStringLiteral(" on daily_make d "));
        })) << text.toStdString();
    }
}

// The count after the first page runs on the server on a connection of its own; one nobody waits
// for any more is cancelled there, not left to finish: here it waits behind another workstation's
// lock on its table, and once let go of it no longer waits while the lock still stands.
TEST_F(SheetRowsOnServer, ACountLetGoOfIsCancelledOnTheServer)
{
    // The lock is taken once the first page is read, as the count sets out.
    platform::data::ServerSession locker(serverText(), platform::data::Store::Main);
    const LockAtCount gate(locker);
    const auto waiting = [this] {
        return server()
            .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'SELECT count(*) FROM (%' "
                                   "AND state = 'active' AND pid <> pg_backend_pid()"))
            .toInt();
    };
    rows.Open(QStringLiteral("SELECT n FROM t WHERE n > 0 ORDER BY n"), QStringLiteral("SELECT n FROM t WHERE n > 0"));
    EXPECT_EQ(rows.rowsKnown(), SheetRows::kPageRows);
    ASSERT_TRUE(rows.pendingCount());
    ASSERT_TRUE(velmar_test::waitUntil([&] { return waiting() == 1; }));

    rows.Close();
    EXPECT_TRUE(velmar_test::waitUntil([&] { return waiting() == 0; }));
    locker.exec(QStringLiteral("ROLLBACK"));
}

// The count's server process walks the order for the places of far pages, the walk counting the
// rows as it goes; a grid let go of stops that walk there: here the walk of the register waits
// behind another workstation's lock on it, and once the grid is closed no longer waits while the
// lock still stands.
TEST_F(SheetRowsOnServer, AWalkLetGoOfIsStoppedOnTheServer)
{
    server().exec(QStringLiteral("INSERT INTO velmar_sana.daily_make (doc_no, DocInt) "
                                 "SELECT g::text, g FROM generate_series(1, 400) g"));
    platform::data::ServerSession locker(serverText(), platform::data::Store::Main);
    const LockAtCount gate(locker, QStringLiteral("velmar_sana.daily_make"));
    const auto walking = [this] {
        return server()
            .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE (query LIKE '%velmar_key%' OR query LIKE '%walk_places%') "
                                   "AND state = 'active' AND wait_event_type = 'Lock' AND pid <> pg_backend_pid()"))
            .toInt();
    };
    rows.Open(QStringLiteral("SELECT doc_no FROM Daily_Make_Q ORDER BY doc_no"), QStringLiteral("SELECT doc_no FROM Daily_Make_Q"));
    ASSERT_TRUE(velmar_test::waitUntil([&] { return walking() == 1; }));

    rows.Close();
    EXPECT_TRUE(velmar_test::waitUntil([&] { return walking() == 0; }));
    locker.exec(QStringLiteral("ROLLBACK"));
}

// The counts run one after the other on one server process, kept between them as the grid's
// own connection is: a count still running when a newer one comes is stopped there, so the
// newer one's number comes at once, and the older one, still waited for (another window's),
// comes after it. A connection the server ended between counts (a restart) is made again.
TEST_F(SheetRowsOnServer, CountsRunOnOneKeptServerProcess)
{
    server().exec(QStringLiteral("CREATE TABLE velmar_sana.u (n integer)"));
    server().exec(QStringLiteral("INSERT INTO velmar_sana.u SELECT i FROM generate_series(1, 300) AS i"));
    // The server processes that ran a count, each with its role.
    const auto counting = [this] {
        QMap<qint64, QString> pids;
        server().stream(QStringLiteral("SELECT pid, usename FROM pg_stat_activity WHERE datname = current_database() "
                                       "AND query LIKE 'SELECT count(*) FROM (%' AND pid <> pg_backend_pid()"),
                        {}, [&](const QVariantList& row) { pids[row[0].toLongLong()] = row[1].toString(); });
        return pids;
    };
    const QString role = server().scalar(QStringLiteral("SELECT current_user")).toString();
    const auto countOf = [this](const char* sql, const char* unordered) {
        rows.Open(QString::fromUtf8(sql), QString::fromUtf8(unordered));
        EXPECT_TRUE(rows.pendingCount());
        // Waited for by the event loop, so a count that never comes fails here rather than hangs.
        if (!velmar_test::waitUntil([&] { return !rows.pendingCount(); }))
            return -1;
        return rows.RecordCount();
    };

    EXPECT_EQ(countOf("SELECT n FROM t WHERE n > 100 ORDER BY n", "SELECT n FROM t WHERE n > 100"), 900);
    ASSERT_TRUE(velmar_test::waitUntil([&] { return counting().size() == 1; })) << counting().size();
    const qint64 kept = counting().firstKey();
    EXPECT_EQ(counting().first(), role);
    EXPECT_EQ(countOf("SELECT n FROM t WHERE n > 200 ORDER BY n DESC", ""), 800);
    EXPECT_EQ(counting().keys(), QList<qint64>{kept});

    std::shared_ptr<RowCount> older;
    {
        // Another workstation takes t once the grid has its first page: the count of it waits on
        // the server, held as by another window.
        platform::data::ServerSession locker(serverText(), platform::data::Store::Main);
        const LockAtCount gate(locker);
        struct Release {
            platform::data::ServerSession& s;
            ~Release()
            {
                try {
                    s.exec(QStringLiteral("ROLLBACK"));
                } catch (const platform::Failure&) {
                    // The session is gone (its server process ended): the lock went with it.
                }
            }
        } release{locker};
        rows.Open(QStringLiteral("SELECT n FROM t WHERE n > 300 ORDER BY n"), {});
        older = rows.pendingCount();
        ASSERT_TRUE(older);
        ASSERT_TRUE(velmar_test::waitUntil([&] {
            return server()
                       .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1 AND wait_event_type = 'Lock'"),
                               {kept})
                       .toInt() == 1;
        }));
        EXPECT_EQ(countOf("SELECT n FROM u ORDER BY n", ""), 300);
        EXPECT_EQ(counting().keys(), QList<qint64>{kept});
    }
    older->wait();
    EXPECT_TRUE(older->failure().isEmpty()) << older->failure().toStdString();
    EXPECT_EQ(older->count(), 700);
    EXPECT_EQ(counting().keys(), QList<qint64>{kept});

    {
        velmar_test::ServerRestarting restarting(server());
        restarting.back();
    }
    EXPECT_EQ(countOf("SELECT n FROM t WHERE n > 400 ORDER BY n", ""), 600);
    EXPECT_EQ(counting().size(), 1);
    EXPECT_NE(counting().firstKey(), kept);
}

// Every page the grid reads of a broad filter, the next after a known row, the one before it and
// the last, reads the register from that row on: the rows between the first one and the page,
// half the register in the middle, are never passed. At most the rows that share the known
// row's key are read whole (a small tie is read and sorted sooner than walked in order).
TEST_F(SheetRowsOnServer, EveryPageReadsTheRegisterFromItsPlace)
{
    server().exec(QStringLiteral("INSERT INTO velmar_sana.daily_make (doc_no, motor_No, barname, order_no) "
                                 "SELECT g::text, 'm' || (g % 700), 'b' || (g % 3), CASE WHEN g % 5 > 0 THEN 'o' || (g % 40) END "
                                 "FROM generate_series(1, 20000) g"));
    server().exec(QStringLiteral("VACUUM ANALYZE velmar_sana.daily_make"));
    const int page = SheetRows::kPageRows * SheetRows::kPagesPerRead;
    const struct {
        const char* sql;
        const char* key; // the sort's key in the register
    } cases[] = {{"SELECT * FROM Daily_Make_Q WHERE motor_no LIKE N'%m%' ORDER BY motor_no", "motor_no"},
                 {"SELECT * FROM Daily_Make_Q WHERE motor_no LIKE N'%m%' ORDER BY barname DESC", "barname"},
                 {"SELECT * FROM Daily_Make_Q WHERE motor_no LIKE N'%m%' ORDER BY (order_No)", "order_no"},
                 {"SELECT * FROM Daily_Make_Q WHERE motor_no LIKE N'%m%'", "rowid"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const qint64 tie = server()
                               .scalar(QStringLiteral("SELECT max(n) FROM (SELECT count(*) AS n FROM velmar_sana.daily_make "
                                                      "GROUP BY %1) AS ties")
                                           .arg(QString::fromLatin1(c.key)))
                               .toLongLong();
        const auto pages = platform::data::detail::backendOf(conn.session().get())
                               .pagedQuery(QString::fromUtf8(c.sql), platform::data::Store::Main);
        const platform::data::detail::PagedRows first = pages->first(SheetRows::kPageRows, SheetRows::kPageRows);
        ASSERT_EQ(first.size(), SheetRows::kPageRows);
        const platform::data::detail::RowKeys middle = pages->keysAt(false, 10000);
        ASSERT_FALSE(middle.isEmpty());
        QList<platform::data::AdaptedStatement> reads;
        for (const auto& [from, back] : {std::pair{first.keys.back(), false}, std::pair{middle, false},
                                         std::pair{middle, true}, std::pair{platform::data::detail::RowKeys{}, true}}) {
            EXPECT_EQ(pages->next(from, back, page).size(), page);
            reads << pages->sent();
        }
        for (const platform::data::AdaptedStatement& st : reads)
            EXPECT_LE(velmar_test::rowsTakenFrom(server(), st, QStringLiteral("daily_make")), page + 1 + tie)
                << st.sql.toStdString();
    }
}

// A pattern no index range holds matches rows scattered over the register: a page from either
// end of its order fetches its own rows only, the rows passed on the way read from the index.
TEST_F(SheetRowsOnServer, APageOfAScatteredMatchFetchesOnlyItsOwnRows)
{
    server().exec(QStringLiteral("INSERT INTO velmar_sana.daily_make (doc_no, motor_No) "
                                 "SELECT g::text, 'm' || lpad(g::text, 6, '0') || CASE WHEN g % 50 = 0 THEN 'x' ELSE '' END "
                                 "FROM generate_series(1, 20000) g"));
    server().exec(QStringLiteral("VACUUM ANALYZE velmar_sana.daily_make"));
    const int page = SheetRows::kPageRows;
    for (const char* sql : {"SELECT * FROM Daily_Make_Q WHERE motor_no LIKE N'%x%' ORDER BY motor_no",
                            "SELECT * FROM Daily_Make_Q WHERE motor_no LIKE N'%x%' ORDER BY motor_no DESC"}) {
        SCOPED_TRACE(sql);
        const auto pages = platform::data::detail::backendOf(conn.session().get())
                               .pagedQuery(QString::fromUtf8(sql), platform::data::Store::Main);
        const platform::data::detail::PagedRows first = pages->first(page, page);
        ASSERT_EQ(first.size(), page);
        EXPECT_TRUE(first.more);
        const auto engine = [&](const platform::data::detail::PagedRows& rows, int row) {
            const int column = int(pages->names().indexOf(QStringLiteral("motor_no"), 0));
            return column < 0 ? QString() : rows.cells[size_t(row) * rows.columns + column].toString().toLower();
        };
        EXPECT_TRUE(engine(first, 0).endsWith(u'x')) << engine(first, 0).toStdString();
        QList<platform::data::AdaptedStatement> reads = pages->sent();
        const platform::data::detail::PagedRows last = pages->next({}, true, page);
        ASSERT_EQ(last.size(), page);
        // The last page in the order, its last row the order's last.
        EXPECT_EQ(engine(last, last.size() - 1), QString::fromUtf8(QByteArray(sql).contains("DESC") ? "m000050x" : "m020000x"));
        reads << pages->sent();
        for (const platform::data::AdaptedStatement& st : reads)
            if (st.sql.startsWith(QStringLiteral("SELECT * ")))
                EXPECT_LE(velmar_test::rowsTakenFrom(server(), st, QStringLiteral("daily_make")), page + 1)
                    << st.sql.toStdString();
    }
}

// Every order the production worksheet sorts the register by, its date range's among them, has
// an index that gives it, ended by the row key and holding what the keys are made of: the count's
// walk of the order, and the keys passed by a drag made before the walk is done, read that index
// alone, in order, and never sort the register nor fetch its rows. (Sorting is put off for the
// plans: at this size the server would sort rather than read any index whole.)
TEST_F(SheetRowsOnServer, EveryOrderOfTheRegisterIsWalkedAlongAnIndex)
{
    server().exec(QStringLiteral("INSERT INTO velmar_sana.daily_make (doc_no, motor_No, barname, make_date) "
                                 "SELECT g::text, 'm' || g, 'b' || (g % 3), '13' || (90 + g % 10) || '/01/01' "
                                 "FROM generate_series(1, 20000) g"));
    server().exec(QStringLiteral("VACUUM ANALYZE velmar_sana.daily_make"));
    server().exec(QStringLiteral("SET enable_sort = off"));
    for (const char* order : {"ORDER BY convert(integer,doc_no)", "ORDER BY convert(integer,doc_no) DESC", "ORDER BY motor_no",
                              "ORDER BY barname DESC", "ORDER BY val(Cover_NO)", "ORDER BY val(Motor_No) DESC",
                              "WHERE make_date >='1392/01/01' And make_date <='1397/12/29' ORDER BY make_date,convert(integer,doc_no) "}) {
        SCOPED_TRACE(order);
        const auto pages = platform::data::detail::backendOf(conn.session().get())
                               .pagedQuery(QStringLiteral("SELECT doc_no, motor_no FROM Daily_Make_Q %1")
                                               .arg(QString::fromLatin1(order)),
                                           platform::data::Store::Main);
        ASSERT_EQ(pages->first(SheetRows::kPageRows, SheetRows::kPageRows).size(), SheetRows::kPageRows);
        EXPECT_FALSE(pages->keysAt(false, 10000).isEmpty());
        QList<platform::data::AdaptedStatement> reads = pages->sent();
        reads << pages->walk(SheetRows::kPageRows).st;
        for (const platform::data::AdaptedStatement& st : reads) {
            QStringList plan;
            server().stream(QStringLiteral("EXPLAIN ") + st.sql, st.params,
                            [&](const QVariantList& row) { plan << row.value(0).toString(); });
            const QString text = plan.join(u'\n');
            EXPECT_TRUE(text.contains(QStringLiteral("Index Only Scan")) && !text.contains(QStringLiteral("Sort")))
                << text.toStdString();
        }
    }
    server().exec(QStringLiteral("RESET enable_sort"));
}

// The server keeps no count of its own: counting passes every row, as the walk of the order does,
// so the count is that walk. A screen far down, dragged the moment the count shows, is then read
// after a place the walk kept, passing no row, whatever holds up a walk that would follow the count.
TEST_F(SheetRowsOnServer, TheCountIsTheWalkSoADragMadeAsItShowsPassesNoRow)
{
    server().exec(QStringLiteral("INSERT INTO velmar_sana.daily_make (doc_no, barname, make_date) "
                                 "SELECT g::text, 'b' || (g % 3), '13' || (90 + g % 10) || '/01/01' FROM generate_series(1, 20000) g"));
    WalkHold walks;
    for (const char* order : {"ORDER BY barname", "ORDER BY convert(integer,doc_no) DESC", "",
                              "WHERE make_date >='1390/01/01' And make_date <='1399/12/29' ORDER BY make_date,convert(integer,doc_no)"}) {
        SCOPED_TRACE(order);
        walks.hold(true);
        rows.Open(QStringLiteral("SELECT doc_no, barname FROM Daily_Make_Q %1").arg(QString::fromLatin1(order)));
        ASSERT_EQ(rows.RecordCount(), 20000);
        EXPECT_FALSE(rows.value(10000, 0).toString().isEmpty());
        for (const platform::data::AdaptedStatement& st : rows.sent())
            EXPECT_FALSE(st.sql.contains(QStringLiteral(" OFFSET "), Qt::CaseInsensitive)) << st.sql.toStdString();
        walks.hold(false);
        waitForCountsToEnd();
    }
}
