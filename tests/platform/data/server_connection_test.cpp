#include "platform/core/failure.h"
#include "platform/data/connection.h"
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

} // namespace
