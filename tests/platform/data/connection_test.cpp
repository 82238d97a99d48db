#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/data_control.h"
#include "platform/data/recordset.h"
#include "platform/data/server_errors.h"
#include "platform/data/session.h"
#include "platform/data/store_failure.h"
#include "support/server_texts_record.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace platform::data;
using namespace Qt::StringLiterals;
using platform::Failure;
using velmar_test::StoreTest;
namespace texts = velmar_test::texts;

namespace {

TEST(Resolver, MapsEveryConnectionTextToItsStore)
{
    const std::pair<QString, Store> cases[] = {
        {texts::SqlConnStr, Store::Main},
        {u"Provider=SQLOLEDB;Data Source=other;Initial Catalog=x"_s, Store::Main},
        {texts::MdbPath, Store::Side},
        {texts::JetConnStr, Store::Side},
        {texts::DaoConnect, Store::Side},
        {texts::MdbConn, Store::Side},
    };
    for (const auto& [text, store] : cases)
        EXPECT_EQ(resolveConnectionText(text), store) << text.toStdString();
    for (const QString& text : {QString(), u"Provider=Oracle;Data Source=x"_s, u";pwd=kov7302"_s})
        EXPECT_THROW(resolveConnectionText(text), Failure) << text.toStdString();
}

TEST_F(StoreTest, ConnectionFollowsAdoStates)
{
    Connection c;
    c.Close(); // a closed connection is left alone
    EXPECT_EQ(c.State(), adStateClosed);
    EXPECT_THROW(c.execute(u"select 1"_s), Failure);
    EXPECT_THROW(c.Open(), Failure); // no provider text
    c.setProvider(texts::SqlConnStr);
    c.Open();
    EXPECT_EQ(c.State(), adStateOpen);
    EXPECT_THROW(c.Open(), Failure);
    EXPECT_NO_THROW(c.execute(u"select count(*) from daily_make"_s)); // the main store's register
    c.Close();
    c.Open(texts::MdbConn); // an explicit text wins over the provider
    EXPECT_EQ(c.store(), Store::Side);
    try {
        c.execute(u"update no_such_table set a = 1"_s);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_TRUE(f.message().contains(u"no_such_table"_s)) << f.what();
    }
}

TEST(ConnectionAtExit, AStaticConnectionStillOpenAtExitEndsCleanly)
{
    // The program's two connections are statics made before Qt's own connection registry, so
    // they would outlive it. A fresh process, so that nothing made the registry earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static Connection c;
            QTemporaryDir dir;
            setDataFolder(dir.path());
            ensureStores(dir.path());
            c.Open(texts::SqlConnStr);
            QDir(dir.path()).removeRecursively();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(StoreTest, BothStoresRunInWalMode)
{
    VELMAR_FILES_ONLY();
    for (Connection* c : {&stores.sql(), &stores.mdb()}) {
        Recordset rs;
        rs.Open(u"PRAGMA journal_mode"_s, *c);
        EXPECT_EQ(rs.Fields(0).Value().toString(), u"wal"_s);
    }
}

TEST_F(StoreTest, ARowWrittenThroughOneConnectionIsTheRowTheOtherReads)
{
    // A table every window reads: lives once, in the main store.
    Recordset side;
    side.Open(u"SELECT * FROM Daily_Make WHERE doc_no='1'"_s, stores.mdb());
    side.AddNew();
    side.Fields(u"doc_no"_s) = u"1"_s;
    side.Fields(u"order_no"_s) = u"15"_s;
    side.Update();

    Recordset main;
    main.Open(u"SELECT * FROM dbo.daily_make WHERE doc_no=N'1'"_s, stores.sql());
    ASSERT_EQ(main.RecordCount(), 1);
    EXPECT_EQ(main.Fields(u"order_no"_s).Value().toString(), u"15"_s);
    main.Fields(u"Sailled"_s) = true;
    main.Update();

    side.Requery();
    EXPECT_EQ(side.Fields(u"sailled"_s).Value().toInt(), 1);

    // The user tables of the administration live in the side store only.
    stores.mdb().execute(u"INSERT INTO password_ (username, password) VALUES ('u', 'p')"_s);
    EXPECT_THROW(stores.sql().execute(u"SELECT * FROM password_"_s), Failure);

    // A DAO data control on the Access file sees the same rows.
    DataControl data;
    data.setConnect(u";pwd=kov7302"_s);
    data.setDatabaseName(texts::MdbPath);
    data.setRecordSource(u"select * from daily_make where isnull(barname) and sailled= True"_s);
    data.Refresh();
    EXPECT_EQ(data.Recordset().RecordCount(), 1);
    data.setConnect(texts::DaoConnect);
    data.setDatabaseName({});
    data.setRecordSource(u"select * from password_"_s);
    data.Refresh();
    EXPECT_EQ(data.Recordset().Fields(u"username"_s).Value().toString(), u"u"_s);
}

// Values bound by number reach either store as they are (a quote, a NULL, a whole number),
// through a one-off statement, a statement made ready once, and a query read row by row.
TEST_F(StoreTest, BoundValuesReachTheStoreAsTheyAre)
{
    Connection& main = stores.sql();
    EXPECT_EQ(main.execute(u"insert into color (color_code, color_name) values (?1, ?2)"_s, {u"01"_s, u"it's red"_s}), 1);
    {
        Transaction tx(main);
        PreparedStatement insert(main, u"insert into daily_make (doc_no, DocInt, note) values (?1, ?2, ?3)"_s);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(insert.execute({QString::number(i), i * 10, i == 2 ? QVariant() : QVariant(u"n'"_s + QString::number(i))}), 1);
        tx.commit();
    }
    QList<QVariantList> rows;
    main.query(u"select doc_no, DocInt, note from daily_make where DocInt >= ?1 order by DocInt"_s, {20},
               [&rows](const QVariantList& row) { rows << row; });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), u"2"_s);
    EXPECT_EQ(rows[0][1].toLongLong(), 20);
    EXPECT_TRUE(rows[0][2].isNull());
    EXPECT_EQ(rows[1][2].toString(), u"n'3"_s);
    main.query(u"select color_name from color where color_code = ?1"_s, {u"01"_s},
               [](const QVariantList& row) { EXPECT_EQ(row.value(0).toString(), u"it's red"_s); });
}

// The side file's saved queries as TEMP views of its connection (the server's side schema holds
// its views as views of its own, tested with the server's stores).
TEST_F(StoreTest, SideQueriesBecomeTempViewsOverTheMainStore)
{
    VELMAR_FILES_ONLY();
    stores.insert(u"daily_make"_s, {{u"doc_no"_s, u"1"_s}});
    // What the side store's saved queries look like: Jet forms, and a DROP that must not run.
    detail::createTempViews(stores.mdb().handle(),
                            u"DROP VIEW IF EXISTS Unsold_Q;\n"
                            u"CREATE VIEW Unsold_Q AS SELECT doc_no FROM daily_make WHERE isnull(order_no) "
                            u"AND Sailled = False;"_s);
    EXPECT_EQ(stores.scalar(u"select doc_no from Unsold_Q"_s, &stores.mdb()).toString(), u"1"_s);
    EXPECT_EQ(stores.scalar(u"select type from sqlite_temp_master where name = 'Unsold_Q'"_s, &stores.mdb())
                  .toString(),
              u"view"_s);
    EXPECT_THROW(stores.sql().execute(u"select * from Unsold_Q"_s), Failure);
}

TEST_F(StoreTest, UncommittedRowsStayInvisibleToTheOtherConnection)
{
    Transaction tx(stores.sql());
    stores.sql().execute(u"INSERT INTO orderr (order_no) VALUES ('1')"_s);
    EXPECT_EQ(stores.scalar(u"select count(*) from orderr"_s, &stores.mdb()).toInt(), 0);
    tx.commit();
    EXPECT_EQ(stores.scalar(u"select count(*) from orderr"_s, &stores.mdb()).toInt(), 1);
}

// The side store's connection reaches the main store's tables too: its write waits for a
// writer of the main store as one of the main store's own does, and tells the store is busy.
TEST_F(StoreTest, AWriteThroughTheSideStoreWaitsForTheMainStoresWriter)
{
    velmar_test::OtherProgramWriting other(stores);
    try {
        Transaction tx(stores.mdb());
        ADD_FAILURE() << "the side store's write began while another program wrote the main store";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), kStoreBusyText);
    }
    EXPECT_EQ(stores.mdb().transactionDepth(), 0);
}

TEST_F(StoreTest, TransactionsRollBackUnlessCommitted)
{
    Connection& c = stores.sql();
    auto count = [&] { return stores.scalar(u"select count(*) from orderr"_s).toInt(); };
    {
        Transaction tx(c);
        c.execute(u"INSERT INTO orderr (order_no) VALUES ('1')"_s);
    }
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(c.transactionDepth(), 0);

    {
        Transaction outer(c);
        c.execute(u"INSERT INTO orderr (order_no) VALUES ('1')"_s);
        {
            Transaction inner(c); // a helper with its own guard inside a save
            c.execute(u"INSERT INTO orderr (order_no) VALUES ('2')"_s);
            inner.commit();
        }
        {
            Transaction inner(c);
            c.execute(u"INSERT INTO orderr (order_no) VALUES ('3')"_s);
        } // rolled back alone
        outer.commit();
    }
    EXPECT_EQ(stores.scalar(u"select group_concat(order_no) from orderr"_s).toString(), u"1,2"_s);

    // A failed step inside a save: everything the save wrote goes.
    try {
        Transaction tx(c);
        Recordset rs;
        rs.Open(u"select * from orderr"_s, c);
        rs.AddNew();
        rs.Fields(u"order_no"_s) = u"4"_s;
        rs.Update();
        c.execute(u"INSERT INTO no_such_table VALUES (1)"_s);
        tx.commit();
    } catch (const Failure&) {
    }
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(c.transactionDepth(), 0);

    Connection closed;
    EXPECT_THROW(Transaction tx(closed), Failure);
}

// A save is done once the store answered its outermost COMMIT, or a write outside any
// transaction: a savepoint released, a transaction rolled back, a read (also one run as a
// statement) or a write that changed nothing is none.
TEST_F(StoreTest, ASaveIsCountedDoneWhenTheStoreCommittedIt)
{
    Connection& c = stores.sql();
    const struct {
        const char* what;
        std::function<void()> run;
        quint64 saves;
    } cases[] = {
        {"a committed transaction", [&] {
             Transaction tx(c);
             c.execute(u"INSERT INTO orderr (order_no) VALUES ('1')"_s);
             tx.commit();
         }, 1},
        {"a transaction rolled back", [&] {
             Transaction tx(c);
             c.execute(u"INSERT INTO orderr (order_no) VALUES ('2')"_s);
         }, 0},
        {"savepoints inside one transaction", [&] {
             Transaction outer(c);
             for (int i = 0; i < 2; ++i) {
                 Transaction inner(c);
                 c.execute(u"INSERT INTO orderr (order_no) VALUES ('3')"_s);
                 inner.commit();
             }
             outer.commit();
         }, 1},
        {"a savepoint released, its transaction rolled back", [&] {
             Transaction outer(c);
             Transaction inner(c);
             c.execute(u"INSERT INTO orderr (order_no) VALUES ('4')"_s);
             inner.commit();
         }, 0},
        {"a statement outside a transaction", [&] { c.execute(u"UPDATE orderr SET kandid_code = '01'"_s); }, 1},
        {"a record set's row outside a transaction", [&] {
             Recordset rs;
             rs.Open(u"select * from orderr where 1=0"_s, c);
             rs.AddNew();
             rs.Fields(u"order_no"_s) = u"5"_s;
             rs.Update();
         }, 1},
        {"a statement that changed nothing", [&] { c.execute(u"DELETE FROM orderr WHERE order_no = 'none'"_s); }, 0},
        {"a read", [&] { stores.scalar(u"select count(*) from orderr"_s); }, 0},
        {"a query run as a statement, after a write", [&] {
             c.execute(u"UPDATE orderr SET kandid_code = '02'"_s);
             c.execute(u"select * from orderr"_s);
             c.execute(u"CREATE TEMP TABLE made_after (n INTEGER)"_s);
         }, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const quint64 before = savesDone();
        k.run();
        EXPECT_EQ(savesDone() - before, k.saves);
    }
}

// A statement the store refuses by a rule of its data is told alike on both stores: the clerk's
// sentence, then the store's words. A text refused as SQL is told as it was.
TEST_F(StoreTest, ARefusalByARuleOfTheDataIsToldAlikeOnBothStores)
{
    Connection& c = stores.sql();
    {
        const velmar_test::FilesOnlyStatements ownTable; // the test's own table: none of the server's texts
        c.execute(u"CREATE TEMP TABLE rules (code TEXT UNIQUE, amount INTEGER CHECK (amount >= 0), name TEXT NOT NULL)"_s);
        c.execute(u"INSERT INTO rules (code, amount, name) VALUES ('1', 1, 'a')"_s);
    }
    stores.refuseWrites(u"orderr"_s, u"the register is closed"_s, {u"INSERT"_s});
    const struct {
        const char* what;
        QString sql;
        QString words; // the store's own, as they follow the sentence
    } cases[] = {
        {"a unique key", u"INSERT INTO rules (code, amount, name) VALUES ('1', 2, 'b')"_s, {}},
        {"a check", u"INSERT INTO rules (code, amount, name) VALUES ('2', -1, 'b')"_s, {}},
        {"a value left empty", u"INSERT INTO rules (code, amount) VALUES ('3', 1)"_s, {}},
        {"a trigger's abort", u"INSERT INTO orderr (order_no) VALUES ('1')"_s, u"the register is closed"_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        try {
            c.execute(k.sql);
            ADD_FAILURE() << "the store took it";
        } catch (const StoreFailure& f) {
            EXPECT_TRUE(f.message().startsWith(kStoreConstraintText + u'\n')) << f.message().toStdString();
            EXPECT_GT(f.message().size(), kStoreConstraintText.size() + 1) << "the store's words follow";
            if (!k.words.isEmpty())
                EXPECT_EQ(f.message(), kStoreConstraintText + u'\n' + k.words);
        } catch (const Failure& f) {
            ADD_FAILURE() << "told as a refused text: " << f.message().toStdString();
        }
    }

    try {
        c.execute(u"INSERT rules SELEC code FROM rules"_s);
        ADD_FAILURE() << "the store took it";
    } catch (const Failure& f) {
        if (stores.onServer())
            EXPECT_TRUE(f.message().startsWith(kServerFailedText + u'\n')) << f.message().toStdString();
        else
            EXPECT_EQ(f.message(), u"near \"rules\": syntax error"_s);
    }
}

// The transfer window empties its transfer file's daily_make and buy row by row: a text naming
// an Access file other than the program's must never reach the stores. The backup's source, a
// copy of the program's own file, is the side store.
TEST_F(StoreTest, AnotherAccessFileIsNoStoreAndItsRowsAreNotTheRegisters)
{
    for (const QString& text : {u"x:\\database\\Reror_temp.mdb"_s, u"X:\\database\\Recived\\reror_temp1.mdb"_s,
                                u"c:\\cmprs.mdb"_s, u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x:\\database\\Reror_temp.mdb"_s})
        EXPECT_THROW(resolveConnectionText(text), Failure) << text.toStdString();
    EXPECT_EQ(resolveConnectionText(u"x:\\database\\83\\reror_varek.mdb"_s), Store::Side);

    stores.insert(u"daily_make"_s, {{u"doc_no"_s, u"1000"_s}});
    stores.insert(u"buy"_s, {{u"doc_no"_s, u"1000"_s}});
    for (const QString& table : {u"daily_make"_s, u"buy"_s}) {
        DataControl data2;
        data2.setDatabaseName(u"x:\\database\\Reror_temp.mdb"_s);
        data2.setConnect(u"Access"_s);
        data2.setRecordSource(u"select * from "_s + table);
        EXPECT_THROW(data2.Refresh(), Failure);
        EXPECT_FALSE(data2.Recordset().isOpen());
        EXPECT_EQ(stores.scalar(u"select count(*) from "_s + table).toInt(), 1);
    }
}

} // namespace
