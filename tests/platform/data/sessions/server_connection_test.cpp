#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/row_stream.h"
#include "support/own_words.h"
#include "support/server_fixture.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

using namespace platform::data;
using namespace Qt::StringLiterals;
using platform::Failure;
namespace texts = velmar_test::texts;

namespace {

// Connections opened with the program's own texts while a server is named go to the server.
class ServerConnection : public velmar_test::ServerStoresTest {
protected:
    void SetUp() override
    {
        ServerStoresTest::SetUp();
        if (IsSkipped())
            return;
        setServerConnection(serverText());
    }
    void TearDown() override { setServerConnection({}); }

    qlonglong count(const QString& where)
    {
        return server().scalar(u"SELECT count(*) FROM velmar_sana.daily_make WHERE "_s + where).toLongLong();
    }
};

TEST_F(ServerConnection, StatementsAndTransactionsOfTheProgramReachTheServer)
{
    Connection main;
    main.Open(texts::SqlConnStr);
    ASSERT_TRUE(main.isOpen());
    EXPECT_EQ(main.store(), Store::Main);
    EXPECT_EQ(main.handle(), nullptr); // no store file is touched

    // The program's T-SQL text, adapted for the server.
    EXPECT_EQ(main.execute(u"insert into dbo.daily_make (doc_no, order_no) values (N'1', N'15')"_s), 1);
    EXPECT_EQ(count(u"doc_no = '1' AND order_no = '15'"_s), 1);

    {
        Transaction tx(main);
        main.execute(u"insert into daily_make (doc_no) values (N'2')"_s);
        {
            Transaction inner(main);
            main.execute(u"insert into daily_make (doc_no) values (N'3')"_s);
            EXPECT_EQ(main.transactionDepth(), 2);
        } // the inner level undone alone
        EXPECT_EQ(main.transactionDepth(), 1);
        tx.commit();
    }
    EXPECT_EQ(count(u"doc_no = '2'"_s), 1);
    EXPECT_EQ(count(u"doc_no = '3'"_s), 0);

    {
        Transaction tx(main);
        main.execute(u"delete from daily_make"_s);
        EXPECT_THROW(main.execute(u"update no_such_table set a = 1"_s), Failure);
    } // a failed statement inside: nothing of the transaction stays
    EXPECT_EQ(count(u"true"_s), 2);
    EXPECT_EQ(main.transactionDepth(), 0);

    // The side store reads the main store's tables, as the attached file does.
    Connection side;
    side.Open(texts::MdbConn);
    EXPECT_EQ(side.store(), Store::Side);
    EXPECT_EQ(side.execute(u"update daily_make set order_no = '16' where doc_no = '1'"_s), 1);
    EXPECT_EQ(count(u"order_no = '16'"_s), 1);
}

// A register written out (the Excel export) reads the server's rows through a cursor, batch by
// batch, in the order a record set gives them, without the server's own rowid column.
TEST_F(ServerConnection, RowStreamReadsEveryRowOfTheServerInRecordsetOrder)
{
    server().exec(u"INSERT INTO velmar_sana.daily_make (doc_no, order_no) "
                  u"SELECT lpad(n::text, 5, '0'), CASE WHEN n % 2 = 0 THEN 'زوج' END "
                  u"FROM generate_series(4500, 1, -1) AS n"_s);
    Connection main;
    main.Open(texts::SqlConnStr);

    const QString all = u"SELECT * FROM dbo.daily_make"_s;
    EXPECT_EQ(RowStream::countRows(main, all), 4500);
    {
        RowStream rows(main, all);
        ASSERT_FALSE(rows.fieldNames().contains(u"rowid"_s, Qt::CaseInsensitive));
        const int doc = int(rows.fieldNames().indexOf(u"doc_no"_s));
        const int order = int(rows.fieldNames().indexOf(u"order_no"_s));
        ASSERT_GE(doc, 0);
        int n = 0;
        while (rows.next()) {
            const QString want = QString::number(4500 - n).rightJustified(5, u'0');
            ASSERT_EQ(QString::fromUtf8(rows.text(doc)), want) << n; // rowid order: as inserted
            ASSERT_EQ(rows.kind(order), n % 2 == 0 ? RowStream::Kind::Text : RowStream::Kind::Null) << n;
            ++n;
        }
        EXPECT_EQ(n, 4500);
        EXPECT_FALSE(rows.next());
    }
    // The stream's own transaction ended with it: the connection writes on.
    EXPECT_EQ(main.execute(u"delete from daily_make where doc_no like N'%9'"_s), 450);

    // T-SQL with a value and a count of a query with a trailing ';'.
    const QString some = u"SELECT TOP 3 doc_no, isnull(order_no, N'-') AS o FROM daily_make "
                         u"WHERE doc_no like N'0000%' ORDER BY doc_no;"_s;
    EXPECT_EQ(RowStream::countRows(main, some), 3);
    RowStream rows(main, some);
    EXPECT_EQ(rows.fieldNames(), (QStringList{u"doc_no"_s, u"o"_s}));
    QStringList got;
    while (rows.next())
        got << rows.value(0).toString() + u'=' + rows.value(1).toString();
    EXPECT_EQ(got, (QStringList{u"00001=-"_s, u"00002=زوج"_s, u"00003=-"_s}));
}

TEST_F(ServerConnection, RecordSetReadsAndWritesBackRowsOfTheServer)
{
    Connection conn;
    conn.Open(texts::SqlConnStr);
    conn.execute(u"insert into daily_make (doc_no, order_no, motor_no) values ('1', '15', 'M1'), ('2', '15', 'M2')"_s);

    Recordset rs;
    rs.Open(u"SELECT * FROM dbo.Daily_Make WHERE order_no = N'15' ORDER BY doc_no"_s, conn);
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_FALSE(rs.hasField(u"rowid"_s)); // the server's row key is not a field, as on the files
    EXPECT_EQ(rs.Fields(u"Motor_No"_s).Value().toString(), u"M1"_s);

    rs.Fields(u"motor_no"_s) = u"M1-b"_s;
    rs.Update();
    rs.MoveNext();
    rs.Delete();
    rs.AddNew();
    rs.Fields(u"doc_no"_s) = u"3"_s;
    rs.Fields(u"order_no"_s) = u"15"_s;
    rs.Update();
    rs.Fields(u"motor_no"_s) = u"M3"_s; // the added row is found again by its new key
    rs.Update();
    EXPECT_EQ(rs.Fields(u"doc_no"_s).Value().toString(), u"3"_s);

    QStringList rows;
    server().stream(u"SELECT doc_no || ':' || coalesce(motor_no, '') FROM velmar_sana.daily_make ORDER BY doc_no"_s, {},
                    [&](const QVariantList& row) { rows << row[0].toString(); });
    EXPECT_EQ(rows, (QStringList{u"1:M1-b"_s, u"3:M3"_s}));

    // Another program's delete under the set: the write says the row is gone, nothing else changes.
    server().exec(u"DELETE FROM velmar_sana.daily_make WHERE doc_no = '3'"_s);
    rs.Fields(u"motor_no"_s) = u"M4"_s;
    EXPECT_THROW(rs.Update(), Failure);

    // A join has no one table to write to.
    Recordset joined;
    joined.Open(u"SELECT d.doc_no, b.doc_no AS other FROM daily_make d JOIN daily_make b ON b.doc_no = d.doc_no"_s, conn);
    ASSERT_EQ(joined.RecordCount(), 1);
    EXPECT_THROW(joined.Fields(u"doc_no"_s) = u"9"_s, Failure);

    // A write target declared for a view or join writes by its key columns.
    Recordset keyed;
    keyed.setWriteTarget(u"daily_make"_s, {u"doc_no"_s});
    keyed.Open(u"SELECT d.doc_no, d.motor_no FROM daily_make d JOIN daily_make b ON b.doc_no = d.doc_no"_s, conn);
    keyed.Fields(u"motor_no"_s) = u"M5"_s;
    keyed.Update();
    EXPECT_EQ(count(u"doc_no = '1' AND motor_no = 'M5'"_s), 1);

    // A statement that returns no rows runs and leaves the set closed.
    Recordset command;
    command.Open(u"UPDATE daily_make SET order_no = '16'"_s, conn);
    EXPECT_FALSE(command.isOpen());
    EXPECT_EQ(count(u"order_no = '16'"_s), 1);
}

TEST_F(ServerConnection, WriterWaitingPastTheTimeoutGetsTheBusyNoticeAndNothingOpen)
{
    Connection first, second;
    first.Open(texts::SqlConnStr);
    second.Open(texts::SqlConnStr);
    Transaction holding(first);
    try {
        Transaction waiting(second);
        ADD_FAILURE() << "a second writer got the store's lock";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), kStoreBusyText);
    }
    EXPECT_EQ(second.transactionDepth(), 0);
    holding.commit();
    Transaction after(second); // free again once the first is done
    after.commit();
}

TEST_F(ServerConnection, ClosingRollsBackWhatIsUncommitted)
{
    auto conn = std::make_unique<Connection>();
    conn->Open(texts::SqlConnStr);
    Transaction tx(*conn);
    conn->execute(u"insert into daily_make (doc_no) values (N'9')"_s);
    conn->Close();
    EXPECT_FALSE(conn->isOpen());
    EXPECT_EQ(count(u"doc_no = '9'"_s), 0);
    EXPECT_THROW(conn->execute(u"select 1"_s), Failure);
}

// A save whose transaction went wrong on the way is never taken as committed, also where a step
// of it passed over a failure (as a record set's read-back after its write does): the server
// dropped the connection (a restart), or refused a statement. The save fails, nothing of it is
// stored, and the next action works.
TEST_F(ServerConnection, ASaveWhoseTransactionWentWrongIsNeverTakenAsCommitted)
{
    for (const bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "connection dropped" : "statement refused");
        Connection main;
        main.Open(texts::SqlConnStr);
        const QString doc = dropped ? u"41"_s : u"42"_s;
        QVariant pid;
        {
            velmar_test::InOneStoresWords own;
            main.query(u"select pg_backend_pid()"_s, {}, [&](const QVariantList& row) { pid = row.value(0); });
        }
        QString told;
        try {
            Transaction tx(main);
            main.execute(u"insert into daily_make (doc_no) values (?1)"_s, {doc});
            if (dropped)
                velmar_test::endBackend(server(), pid);
            try {
                main.execute(u"select * from no_such_table"_s);
            } catch (const Failure&) {
            }
            if (dropped) // nothing more of the save goes out on a new connection on its own
                EXPECT_THROW(main.execute(u"insert into daily_make (doc_no) values (N'43')"_s), Failure);
            tx.commit();
        } catch (const Failure& f) {
            told = f.message();
        }
        EXPECT_TRUE(dropped ? told.startsWith(kConnectionLostText) : told.contains(u"no_such_table"_s))
            << told.toStdString();
        EXPECT_EQ(count(u"doc_no IN ('%1', '43')"_s.arg(doc)), 0);
        EXPECT_EQ(main.transactionDepth(), 0);

        EXPECT_EQ(main.execute(u"insert into daily_make (doc_no) values (?1)"_s, {doc}), 1);
        EXPECT_EQ(count(u"doc_no = '%1'"_s.arg(doc)), 1);
    }
}

} // namespace
