// The stores' own functions on the server stand alone: a row any session writes, whatever path
// it searches, behaves as one the program writes; and making the stores sends nothing the server
// refuses, so an office reading its server's log finds no error there.
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "support/server_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform::data;
using namespace Qt::StringLiterals;

namespace {

TEST(ServerStoreFunctions, ARowAnySessionWritesGetsTheKeysTheProgramGives)
{
    VELMAR_NEEDS_SERVER();
    velmar_test::ScratchDatabase db;
    {
        ServerSession owner(db.ownerText(), Store::Main);
        ensureServerStores(owner);
    }
    // An office's own tool, as a clerk, searching no schema at all.
    ServerSession tool(db.clerkText());
    tool.exec(u"SET search_path = ''"_s);
    for (const char* st : {
             "INSERT INTO velmar_sana.produce (pro_code, Pro_Name) VALUES ('p1', 'Pro')",
             "INSERT INTO velmar_sana.color (color_code, color_name) VALUES ('c1', 'Red')",
             "INSERT INTO velmar_sana.design (design_code, Design_Name) VALUES ('g1', 'Sport')",
             "INSERT INTO velmar_sana.kandid (kandid_code, Kandid_Name) VALUES ('k1', 'Dealer')",
             "INSERT INTO velmar_sana.orderr (order_no, kandid_code) VALUES ('o1', 'k1')",
             "INSERT INTO velmar_sana.daily_make (doc_no, pro_code, Color, design, order_no, motor_No) "
             "VALUES ('d1', 'P1', 'C1', 'G1', 'O1', 'm1')",
             "INSERT INTO velmar_sana.buy (doc_no, completed_sanad) VALUES ('d1', 1)",
             "UPDATE velmar_sana.produce SET Pro_Name = 'Pro 2'",
             "UPDATE velmar_sana.kandid SET Kandid_Name = 'Dealer 2'",
             "UPDATE reror_varek.buy_order_Q SET print = 1 WHERE doc_no = 'd1'",
         })
        tool.exec(QString::fromUtf8(st));
    ServerSession program(db.clerkText(), Store::Main);
    EXPECT_EQ(program.scalar(u"SELECT concat_ws('|', sort_pro_name, sort_color_name, sort_design_name, sort_kandid_code, "
                             u"sort_kandid_name, sort_completed_sanad, print) FROM daily_make"_s)
                  .toString(),
              u"Pro 2|Red|Sport|k1|Dealer 2|1|1"_s);
    EXPECT_EQ(program.scalar(u"SELECT concat_ws('|', sort_order_no, sort_motor_no, sort_kandid_code) FROM buy"_s).toString(),
              u"O1|m1|k1"_s);
}

// The lines the server logged for one of its sessions that say ERROR.
QStringList loggedErrors(const QString& logPath, qlonglong pid)
{
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return {u"no log at "_s + logPath};
    const QRegularExpression error(u"\\[%1\\] ERROR:"_s.arg(pid));
    QStringList found;
    while (!log.atEnd())
        if (const QString line = QString::fromUtf8(log.readLine()); error.match(line).hasMatch())
            found << line.trimmed();
    return found;
}

TEST(ServerStoreFunctions, MakingTheStoresLogsNoError)
{
    VELMAR_NEEDS_SERVER();
    // scripts/pg_cluster keeps the server's log beside its socket.
    const QString host = QRegularExpression(u"host=(\\S+)"_s).match(velmar_test::testServer()).captured(1);
    if (!QFile::exists(host + u"/server.log"_s))
        GTEST_SKIP() << "the test server's log is not at hand";
    velmar_test::ScratchDatabase db;
    ServerSession owner(db.ownerText(), Store::Main);
    const qlonglong pid = owner.scalar(u"SELECT pg_backend_pid()"_s).toLongLong();
    ensureServerStores(owner);
    EXPECT_EQ(loggedErrors(host + u"/server.log"_s, pid), QStringList{});
}

} // namespace
