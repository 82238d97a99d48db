// A workstation killed, gone silent or under a restarted server in the middle of a save leaves no half of it.
#include "workstations_fixture.h"

#include "support/server_door.h"
#include "support/ui.h"

#include <QDir>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

#include <unistd.h>

using namespace workstations_test;

namespace {

// Waits until the server shows a session in this wait (false for a hang).
bool waitForWait(ServerSession& s, const QString& condition)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < velmar_test::kHangMs) {
        if (count(s, u"SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "_s + condition) > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

// A program killed inside its save's transaction (the server holds it there) leaves neither the
// waybill nor the motorcycle's marks, and the program waiting behind it saves on; programs
// killed at random moments leave nothing half-saved either.
TEST_F(Workstations, AProgramKilledInTheMiddleOfASaveLeavesNoHalf)
{
    velmar_test::ScratchDatabase db;
    ServerSession s(db.text(), Store::Main);
    office(s);
    ASSERT_EQ(atOnce(db.text(), {u"K"_s, u"L"_s}, u"production"_s, 4).done.size(), 8);
    // A save that marks a motorcycle stalls as long as the flag stands; a session whose program
    // is gone ends at once instead of stalling on.
    s.exec(u"CREATE TABLE stall_flag (up boolean)"_s);
    s.exec(u"CREATE FUNCTION stall() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
           "WHILE EXISTS (SELECT 1 FROM stall_flag) LOOP PERFORM pg_sleep(0.05); END LOOP; RETURN NEW; END $$"_s);
    s.exec(u"CREATE TRIGGER stall AFTER UPDATE ON daily_make FOR EACH ROW "
           "WHEN (NEW.barname IS DISTINCT FROM OLD.barname) EXECUTE FUNCTION stall()"_s);
    s.exec(u"ALTER DATABASE "_s + s.scalar(u"SELECT current_database()"_s).toString()
           + u" SET client_connection_check_interval = '100ms'"_s);
    s.exec(u"INSERT INTO stall_flag VALUES (true)"_s);

    Workstation killed(db.text(), u"K"_s, u"waybill"_s, 4, 0, u"100"_s);
    ASSERT_TRUE(waitForWait(s, u"wait_event = 'PgSleep'"_s)); // its waybill written, the motorcycle marked
    Workstation waiting(db.text(), u"L"_s, u"waybill"_s, 4, 0, u"200"_s);
    ASSERT_TRUE(waitForWait(s, u"wait_event = 'advisory'"_s)); // behind the killed one's lock
    killed.kill();
    s.exec(u"DELETE FROM stall_flag"_s);
    waiting.finish();

    EXPECT_EQ(killed.done(), QStringList());
    EXPECT_EQ(waiting.done().size(), 4) << waiting.lines().join(u'\n').toStdString();
    EXPECT_EQ(count(s, u"SELECT count(*) FROM order_bar WHERE order_no = '100'"_s), 0);
    EXPECT_EQ(count(s, u"SELECT count(*) FROM daily_make WHERE order_no = '100'"_s), 0);
    EXPECT_EQ(count(s, u"SELECT count(*) FROM daily_make WHERE order_no = '200'"_s), 4);
    expectNoHalfRecord(s);

    // Killed at random moments, registering motorcycles or putting them on waybills: each round
    // its own motorcycles, all in the register and on no waybill yet (a waybill saved without a
    // motorcycle is a header on its own, and the clerk is told so).
    QStringList waybillTags;
    for (int round = 0; round < 6; ++round)
        waybillTags << u"W"_s + QChar(u'A' + round);
    ASSERT_EQ(atOnce(db.text(), waybillTags, u"production"_s, 4).done.size(), 6 * 4);
    QStringList reported;
    for (int round = 0; round < 6; ++round) {
        for (const auto& [tag, mode] : {std::pair{u"R"_s + QChar(u'A' + round), u"production"_s},
                                        std::pair{u"W"_s + QChar(u'A' + round), u"waybill"_s}}) {
            Workstation w(db.text(), tag, mode, 4, 0, u"100"_s);
            w.waitForLines(1);
            QThread::msleep(QRandomGenerator::global()->bounded(150));
            w.kill();
            reported << w.done();
        }
    }
    for (const QString& line : reported) {
        SCOPED_TRACE(line.toStdString());
        const QString engine = field(line, u"engine"_s);
        EXPECT_EQ(count(s, u"SELECT count(*) FROM daily_make WHERE motor_no = '%1'%2"_s.arg(
                               engine, line.startsWith(u"done waybill"_s) ? u" AND order_no = '100'"_s : QString())),
                  1);
    }
    expectNoHalfRecord(s);
}

// A workstation whose link goes silent inside its save (its machine or its switch died, the
// connection left open) does not keep the store from the office: the server ends the session it
// left inside the transaction, and the store's write lock with it, so another workstation saves
// while the silent one's link is still held, whether the link went silent as the save's row went
// out or after it; of the silent one's save nothing stays.
TEST_F(Workstations, AWorkstationSilentInsideASaveFreesTheStoreForTheOthers)
{
    velmar_test::ScratchDatabase db;
    ServerSession s(db.text(), Store::Main);
    office(s);
    velmar_test::ServerDoor door(velmar_test::testServer());
    for (const char* at : {"INSERT INTO", "COMMIT"}) {
        SCOPED_TRACE(at);
        const QString tag = u"S"_s + QLatin1String(at).left(1);
        Workstation silent(door.through(db.text()), tag, u"production"_s, 100, 100);
        ASSERT_TRUE(silent.waitForLines(2)) << silent.lines().join(u'\n').toStdString();
        door.holdAt(at);
        QElapsedTimer held;
        held.start();
        while (!door.holding() && held.elapsed() < velmar_test::kHangMs)
            QThread::msleep(5);
        ASSERT_TRUE(door.holding());
        held.restart();

        // The silent one stays silent, its lock held, until the other has saved: only the server
        // ending its session lets the other through.
        Workstation other(db.text(), u"O"_s + QLatin1String(at).left(1), u"production"_s, -1);
        const bool saved = other.waitForLine([](const QString& line) { return line.startsWith(u"done "_s); });
        const qint64 after = held.elapsed();
        other.stop();
        other.finish();
        EXPECT_TRUE(saved) << other.lines().join(u'\n').toStdString();
        EXPECT_TRUE(door.holding());
        for (const QString& box : other.boxes())
            EXPECT_TRUE(box.contains(kStoreBusyText)) << box.toStdString();
        if (saved)
            std::printf("held at %s: another workstation saved %.1f s after\n", at, after / 1000.0);
        silent.kill();
        door.release();
        // Of the silent workstation's save nothing stayed: its rows are those it was told were saved.
        EXPECT_EQ(count(s, u"SELECT count(*) FROM daily_make WHERE motor_no LIKE '%"_s + tag + u"E%'"_s), silent.done().size());
        expectNoHalfRecord(s);
    }
}

namespace {

// A server of this test's own (scripts/pg_cluster), so restarting it disturbs no other test.
class OwnServer {
public:
    OwnServer()
    {
        QProcess p;
        p.start(script(), {u"start"_s});
        velmar_test::finished(p);
        const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\n');
        if (p.exitCode() == 0 && out.size() == 2)
            folder_ = out[0], text_ = out[1];
        else
            ADD_FAILURE() << p.readAllStandardError().constData();
    }
    ~OwnServer()
    {
        if (!folder_.isEmpty())
            QProcess::execute(script(), {u"stop"_s, folder_});
    }
    QString text() const { return text_; }

    // Stops the server and starts it again, as an administrator does (pg_ctl restart).
    bool restart()
    {
        QStringList bins = QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(bins.begin(), bins.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        if (bins.isEmpty())
            return false;
        const QString pgCtl = u"/usr/lib/postgresql/"_s + bins.last() + u"/bin/pg_ctl"_s;
        const QStringList args{u"-D"_s, folder_ + u"/data"_s, u"-l"_s, folder_ + u"/server.log"_s,
                               u"-m"_s, u"fast"_s, u"-w"_s, u"-s"_s, u"restart"_s};
        // As root the script made the cluster for the user nobody.
        if (::getuid() == 0)
            return QProcess::execute(u"runuser"_s, QStringList{u"-u"_s, u"nobody"_s, u"--"_s, pgCtl} + args) == 0;
        return QProcess::execute(pgCtl, args) == 0;
    }

private:
    static QString script() { return qEnvironmentVariable("VELMAR_SOURCE_DIR") + u"/scripts/pg_cluster"_s; }
    QString folder_, text_;
};

} // namespace

// The server restarted under two programs that keep saving: each saves again once it is back,
// every save told done is stored whole, and a save caught by the restart is told as failed.
TEST_F(Workstations, AServerRestartedUnderRunningProgramsLosesNothingToldDone)
{
    OwnServer server;
    ASSERT_FALSE(server.text().isEmpty());
    ServerSession s(server.text(), Store::Main);
    office(s);
    // Both save on until each has saved once more after the restart, however long that takes.
    Workstation a(server.text(), u"A"_s, u"production"_s, -1, 40);
    Workstation b(server.text(), u"B"_s, u"production"_s, -1, 40);
    ASSERT_TRUE(a.waitForLines(5) && b.waitForLines(5));
    const qsizetype beforeA = a.lines().size(), beforeB = b.lines().size();
    ASSERT_TRUE(server.restart());
    // A document numbered past every one stored when the server was back was saved after it.
    ServerSession back(server.text(), Store::Main);
    const qlonglong last = count(back, u"SELECT coalesce(max(cast(doc_no AS bigint)), 0) FROM daily_make"_s);
    const auto savedAfter = [last](const QString& line) {
        return line.startsWith(u"done "_s) && field(line, u"doc"_s).toLongLong() > last;
    };
    EXPECT_TRUE(a.waitForLine(savedAfter));
    EXPECT_TRUE(b.waitForLine(savedAfter));
    a.stop(), b.stop();
    a.finish();
    b.finish();

    const QStringList done = a.done() + b.done(), failed = a.boxes() + b.boxes();
    // Each went on saving after the restart: its next actions reached the server again.
    EXPECT_GT(a.done().size(), a.lines().mid(0, beforeA).filter(u"done "_s).size());
    EXPECT_GT(b.done().size(), b.lines().mid(0, beforeB).filter(u"done "_s).size());
    EXPECT_TRUE(a.lines().last().startsWith(u"done "_s)) << a.lines().join(u'\n').toStdString();
    EXPECT_TRUE(b.lines().last().startsWith(u"done "_s)) << b.lines().join(u'\n').toStdString();
    for (const QString& line : done) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(column(s, u"SELECT doc_no FROM daily_make WHERE motor_no = '%1'"_s.arg(field(line, u"engine"_s))),
                  QStringList{field(line, u"doc"_s)});
    }
    // A save told as failed may have reached the server whole before the connection went.
    EXPECT_GE(count(s, u"SELECT count(*) FROM daily_make"_s), done.size());
    EXPECT_LE(count(s, u"SELECT count(*) FROM daily_make"_s), done.size() + failed.size());
    EXPECT_EQ(count(s, u"SELECT count(DISTINCT doc_no) FROM daily_make"_s), count(s, u"SELECT count(*) FROM daily_make"_s));
    expectNoHalfRecord(s);
    std::printf("restart: %lld saves told done, %lld told as failed:\n%s\n", qlonglong(done.size()),
                qlonglong(failed.size()), qPrintable(failed.join(u'\n')));
}
