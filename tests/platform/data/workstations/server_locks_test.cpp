// The stores' write locks on the server: writers take turns and never share a number.
#include "platform/core/failure.h"
#include "platform/core/money.h"
#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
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


// A connection's first write has the server plan the register's triggers before it asks for the
// store's lock, so no other workstation's save waits behind that planning, and nothing of it
// stays, not even a row key: here, as a clerk, while another workstation holds the lock.
TEST(ServerSession, AConnectionsFirstWritePlansTheRegistersTriggersBeforeTheLock)
{
    VELMAR_NEEDS_SERVER();
    velmar_test::ScratchDatabase db;
    {
        ServerSession owner(db.ownerText(), Store::Main);
        ensureServerStores(owner);
    }
    ServerSession watch(db.text(), Store::Main);
    // What the triggers run, counted where no undoing reaches: a sequence.
    for (const QString& sql :
         {u"CREATE SEQUENCE written"_s, u"GRANT USAGE ON SEQUENCE written TO PUBLIC"_s,
          u"CREATE FUNCTION count_written() RETURNS trigger LANGUAGE plpgsql AS "
          u"'BEGIN PERFORM nextval(''written''); RETURN NEW; END'"_s,
          u"CREATE TRIGGER count_written BEFORE INSERT ON daily_make FOR EACH ROW EXECUTE FUNCTION count_written()"_s,
          u"CREATE TRIGGER count_written BEFORE INSERT ON buy FOR EACH ROW EXECUTE FUNCTION count_written()"_s})
        watch.exec(sql);
    const auto written = [&] {
        return watch.scalar(u"SELECT coalesce(pg_sequence_last_value('written'), 0)"_s).toLongLong();
    };
    ServerSession holder(db.clerkText(), Store::Main), late(db.clerkText(), Store::Main);
    holder.begin(Store::Main);
    const qlonglong before = written();
    EXPECT_EQ(failureOf([&] { late.begin(Store::Main, 50); }), kStoreBusyText);
    EXPECT_EQ(written(), before + 2) << "a row written into each table while another held the lock";
    holder.rollback();

    late.begin(Store::Main);
    late.exec(u"INSERT INTO daily_make (doc_no, motor_no) VALUES ('77', 'E1')"_s);
    late.commit();
    EXPECT_EQ(written(), before + 3) << "planned once a connection";
    EXPECT_EQ(watch.scalar(u"SELECT string_agg(doc_no || '/' || motor_no || '/' || rowid, ',') FROM daily_make"_s),
              u"77/E1/1"_s);
    EXPECT_EQ(watch.scalar(u"SELECT count(*) FROM buy"_s), qlonglong(0));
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
