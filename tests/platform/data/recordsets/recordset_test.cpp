#include <memory>
#include "platform/core/failure.h"
#include "platform/data/recordset.h"
#include "platform/data/recordset_model.h"
#include "platform/data/server_session.h"
#include "platform/data/backend.h"
#include "platform/data/session.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

using namespace platform::data;
using namespace Qt::StringLiterals;
using platform::Failure;

namespace {

class RecordsetTest : public velmar_test::StoreTest {
protected:
    void SetUp() override
    {
        // Two identical rows on purpose: no key tells them apart, only their rowids do.
        for (const char* user : {"c", "a", "a", "b"})
            stores.insert(u"password"_s, {{u"username"_s, QString::fromLatin1(user)}, {u"password"_s, u"x"_s}});
    }
    QStringList all(const QString& sql, const QString& column)
    {
        Recordset rs;
        rs.Open(sql, stores.sql());
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << (rs.Fields(column).isNull() ? u"NULL"_s : rs.Fields(column).Value().toString());
        return out;
    }
};

TEST_F(RecordsetTest, NavigatesAllRowsWithExactCount)
{
    Recordset rs;
    rs.setCursorLocation(adUseClient);
    rs.setCursorType(adOpenDynamic);
    rs.setLockType(adLockOptimistic);
    rs.setActiveConnection(stores.sql());
    rs.Open(u"select * from password"_s);
    ASSERT_EQ(rs.RecordCount(), 4);
    EXPECT_FALSE(rs.BOF());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(rs.Fields(u"USERNAME"_s).Value().toString(), u"c"_s);
    rs.MoveLast();
    EXPECT_EQ(rs.Fields(0).Value().toString(), u"b"_s);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), adPosEOF);
    EXPECT_THROW(rs.MoveNext(), Failure);
    EXPECT_THROW(rs.Fields(u"username"_s).Value(), Failure);
    rs.MovePrevious();
    EXPECT_EQ(rs.AbsolutePosition(), 4);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    EXPECT_THROW(rs.MovePrevious(), Failure);
    // rowid is fetched for writing but is no field of the set.
    EXPECT_EQ(rs.FieldCount(), 3);
    EXPECT_FALSE(rs.hasField(u"rowid"_s));
}

TEST_F(RecordsetTest, EmptySetIsBothBofAndEof)
{
    Recordset rs;
    rs.Open(u"select * from password where username = 'nobody'"_s, stores.sql());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.MoveFirst(), Failure);
    EXPECT_THROW(rs.MoveLast(), Failure);
    EXPECT_THROW(rs.Fields(u"username"_s) = u"x"_s, Failure);
}

TEST_F(RecordsetTest, RowsComeInRowidOrderWhenNoOrderIsGiven)
{
    // The username index would hand them over sorted; the first row must be the oldest.
    EXPECT_EQ(all(u"select * from password where username > ''"_s, u"username"_s),
              QStringList({u"c"_s, u"a"_s, u"a"_s, u"b"_s}));
    EXPECT_EQ(all(u"select * from password where username > '' order by username desc"_s, u"username"_s),
              QStringList({u"c"_s, u"b"_s, u"a"_s, u"a"_s}));
    EXPECT_EQ(all(u"select top 2 username from password where username > ''"_s, u"username"_s),
              QStringList({u"c"_s, u"a"_s}));
    // The key is a field where the text names it, and only there.
    EXPECT_EQ(all(u"select rowid, username from password where username = 'b'"_s, u"rowid"_s), QStringList(u"4"_s));
    Recordset rs;
    rs.Open(u"select * from password"_s, stores.sql());
    EXPECT_THROW(rs.Fields(u"rowid"_s), Failure);
}

// A view of one table read with no order lists its rows in the order they were entered, a
// changed one too; the server's key behind them is no field.
TEST_F(RecordsetTest, ViewRowsComeInEntryOrderWhenNoOrderIsGiven)
{
    for (const char* doc : {"3", "1", "2"})
        stores.insert(u"daily_make"_s, {{u"doc_no"_s, QString::fromLatin1(doc)}, {u"motor_No"_s, u"m"_s + QString::fromLatin1(doc)}});
    stores.sql().execute(u"UPDATE daily_make SET Note = 'changed' WHERE doc_no = '3'"_s);
    EXPECT_EQ(all(u"select * from Daily_Make_Q"_s, u"doc_no"_s), QStringList({u"3"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(all(u"select top 2 * from Daily_Make_Q"_s, u"doc_no"_s),
              QStringList({u"3"_s, u"1"_s}));
    EXPECT_EQ(all(u"select * from Daily_Make_Q order by doc_no"_s, u"doc_no"_s), QStringList({u"1"_s, u"2"_s, u"3"_s}));
    Recordset rs;
    rs.Open(u"select * from Daily_Make_Q"_s, stores.sql());
    EXPECT_FALSE(rs.hasField(u"rowid"_s));
}

// Opened again on the server, a record set sends its query alone: what its table is and which
// columns it has were asked once on the connection.
TEST_F(RecordsetTest, OpenedAgainOnTheServerItSendsOnlyItsQuery)
{
    ServerSession* server = detail::serverSessionOf(stores.sql().session().get());
    if (!server)
        GTEST_SKIP() << "a test of the server";
    const auto tripsOfOpening = [&] {
        const quint64 before = server->roundTrips();
        Recordset rs;
        rs.Open(u"SELECT * FROM password WHERE username='a'"_s, stores.sql());
        return server->roundTrips() - before;
    };
    tripsOfOpening();
    EXPECT_EQ(tripsOfOpening(), 1u);
}

TEST_F(RecordsetTest, UpdateWritesOnlyTheCurrentRow)
{
    Recordset rs;
    rs.Open(u"SELECT * FROM password WHERE username='a'"_s, stores.sql());
    rs.MoveLast();
    rs.Fields(u"Password"_s) = u"new"_s;
    EXPECT_EQ(rs.Fields(u"password"_s).Value().toString(), u"new"_s); // pending, already visible
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    rs.Update();
    EXPECT_EQ(all(u"select password from password where username='a'"_s, u"password"_s),
              QStringList({u"x"_s, u"new"_s}));

    // Moving away stores a pending change, as ADO does; CancelUpdate drops one.
    rs.MoveFirst();
    rs.Fields(u"password"_s) = u"moved"_s;
    rs.MoveNext();
    rs.Fields(u"password"_s) = u"dropped"_s;
    rs.CancelUpdate();
    EXPECT_EQ(rs.Fields(u"password"_s).Value().toString(), u"new"_s);
    EXPECT_EQ(all(u"select password from password where username='a'"_s, u"password"_s),
              QStringList({u"moved"_s, u"new"_s}));
}

TEST_F(RecordsetTest, NullStaysApartFromEmptyText)
{
    Recordset rs;
    rs.Open(u"select * from password where username='b'"_s, stores.sql());
    EXPECT_TRUE(rs.Fields(u"vaziat"_s).isNull());
    rs.Fields(u"vaziat"_s) = QString(u""_s);
    rs.Update();
    EXPECT_FALSE(rs.Fields(u"vaziat"_s).isNull());
    EXPECT_EQ(stores.scalar(u"select count(*) from password where vaziat = ''"_s).toInt(), 1);
    rs.Fields(u"vaziat"_s) = QVariant();
    rs.Update();
    EXPECT_TRUE(rs.Fields(u"vaziat"_s).isNull());
    EXPECT_EQ(stores.scalar(u"select count(*) from password where vaziat is null"_s).toInt(), 4);
}

TEST_F(RecordsetTest, AddNewStoresARowAndCancelLeavesNone)
{
    Recordset rs;
    rs.Open(u"select * from daily_make"_s, stores.sql());
    rs.AddNew();
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.Fields(u"doc_no"_s) = u"0007"_s;
    rs.Fields(u"DocInt"_s) = 7;
    rs.Update();
    // Read back as stored: the column default shows, the code keeps its zeros.
    EXPECT_EQ(rs.Fields(u"Sailled"_s).Value().toInt(), 0);
    EXPECT_EQ(rs.Fields(u"doc_no"_s).Value().toString(), u"0007"_s);
    EXPECT_EQ(stores.scalar(u"select DocInt from daily_make where doc_no='0007'"_s).toInt(), 7);

    rs.AddNew();
    rs.Fields(u"doc_no"_s) = u"8"_s;
    rs.CancelUpdate();
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(u"doc_no"_s).Value().toString(), u"0007"_s);
    EXPECT_EQ(stores.scalar(u"select count(*) from daily_make"_s).toInt(), 1);
}

// A row the set adds is written again by the key its store gave it at the insert: changed and
// then deleted through the set, it is that row and none of its twins.
TEST_F(RecordsetTest, AnAddedRowIsWrittenAgainByTheKeyItsStoreGaveIt)
{
    Recordset rs;
    rs.Open(u"select * from password"_s, stores.sql());
    rs.AddNew();
    rs.Fields(u"username"_s) = u"a"_s; // as two rows already stored
    rs.Fields(u"password"_s) = u"x"_s;
    rs.Update();
    rs.Fields(u"password"_s) = u"y"_s;
    rs.Update();
    EXPECT_EQ(all(u"select * from password"_s, u"password"_s), QStringList({u"x"_s, u"x"_s, u"x"_s, u"x"_s, u"y"_s}));
    rs.Delete();
    EXPECT_EQ(all(u"select * from password"_s, u"username"_s), QStringList({u"c"_s, u"a"_s, u"a"_s, u"b"_s}));
    EXPECT_EQ(all(u"select * from password"_s, u"password"_s), QStringList({u"x"_s, u"x"_s, u"x"_s, u"x"_s}));
}

TEST_F(RecordsetTest, DeleteRemovesTheRowAndMoveNextGoesOn)
{
    Recordset rs;
    rs.Open(u"select * from password"_s, stores.sql());
    rs.MoveNext(); // the first "a"
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_THROW(rs.Fields(u"username"_s).Value(), Failure);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(u"username"_s).Value().toString(), u"a"_s);
    EXPECT_EQ(all(u"select * from password"_s, u"username"_s), QStringList({u"c"_s, u"a"_s, u"b"_s}));

    // Deleting every row in a loop, as the windows do.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        rs.Delete();
    EXPECT_EQ(stores.scalar(u"select count(*) from password"_s).toInt(), 0);
}

TEST_F(RecordsetTest, MisuseThrows)
{
    Recordset rs;
    EXPECT_THROW(rs.Open(u"select * from password"_s), Failure); // no connection yet
    EXPECT_THROW(rs.RecordCount(), Failure);
    rs.Open(u"select * from password"_s, stores.sql());
    EXPECT_THROW(rs.Fields(u"no_such_field"_s), Failure);
    EXPECT_THROW(rs.Fields(3), Failure);
    rs.Close();
    EXPECT_THROW(rs.Fields(u"username"_s), Failure);
    EXPECT_THROW(rs.MoveFirst(), Failure);
    rs.Close(); // closing a closed set is harmless

    // A failed open leaves the set closed, the old rows gone.
    rs.Open(u"select * from password"_s, stores.sql());
    try {
        rs.Open(u"select * from no_such_table"_s);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_TRUE(f.message().contains(u"no_such_table"_s)) << f.what();
    }
    EXPECT_FALSE(rs.isOpen());
    EXPECT_THROW(rs.RecordCount(), Failure);

    // A join cannot be written without a declared target.
    rs.Open(u"select p.username, a.mnusubname from password p left join user_Access a on 1"_s);
    EXPECT_THROW(rs.Fields(u"username"_s) = u"z"_s, Failure);
    EXPECT_THROW(rs.AddNew(), Failure);
    EXPECT_THROW(rs.Delete(), Failure);

    // A connection closed under an open set.
    velmar_test::Stores other;
    Recordset onOther;
    onOther.Open(u"select * from password"_s, other.sql());
    other.sql().Close();
    EXPECT_THROW(onOther.Open(u"select * from password"_s), Failure);
}

// A grouped or aggregate read is one figure, not rows of a table: it reads, and takes no edits.
TEST_F(RecordsetTest, AnAggregateReadsItsFigureAndTakesNoEdits)
{
    const QString texts[] = {u"select coalesce(max(rowid), 0) as n from password"_s,
                             u"select ifnull(count(*), 0) + 0 as n from password where password = 'x'"_s,
                             u"select count(*) as n from password group by password"_s};
    for (const QString& text : texts) {
        Recordset rs;
        rs.Open(text, stores.sql());
        ASSERT_EQ(rs.RecordCount(), 1) << text.toStdString();
        EXPECT_EQ(rs.Fields(u"n"_s).Value().toInt(), 4) << text.toStdString();
        EXPECT_THROW(rs.Fields(u"n"_s) = 5, Failure) << text.toStdString();
    }
    // A subquery's aggregate leaves the rows of the table writable.
    Recordset rs;
    rs.Open(u"select username, (select count(*) from password) as n from password where username = 'b'"_s,
            stores.sql());
    EXPECT_EQ(rs.Fields(u"n"_s).Value().toInt(), 4);
    rs.Fields(u"username"_s) = u"bb"_s;
    rs.Update();
    EXPECT_EQ(stores.scalar(u"select count(*) from password where username = 'bb'"_s).toInt(), 1);
}

// Fields carry an alias as the text writes it, a column as the store's own definition of the
// table or view writes it (one name, two views: each store its own), on either store.
TEST_F(RecordsetTest, FieldNamesAreSpelledAsTheTextAndTheStoresDefinitionsWriteThem)
{
    struct Case { QString text; Connection* conn; QStringList names; };
    const Case cases[] = {
        {u"select USERNAME, Password as PW from password"_s, &stores.sql(), {u"username"_s, u"PW"_s}},
        {u"select * from Sale_Permision_Q"_s, &stores.mdb(),
         {u"Order_No"_s, u"Order_Date"_s, u"Kandid_Name"_s, u"Amount"_s}},
        {u"select * from dbo.Sale_Permision_Q"_s, &stores.sql(), {u"order_no"_s, u"Row"_s, u"order_date"_s}},
    };
    for (const Case& c : cases) {
        Recordset rs;
        rs.Open(c.text, *c.conn);
        QStringList names;
        for (int i = 0; i < rs.FieldCount() && i < c.names.size(); ++i)
            names << rs.fieldName(i);
        EXPECT_EQ(names, c.names) << c.text.toStdString();
    }
}

TEST_F(RecordsetTest, ViewWritesGoToTheDeclaredTable)
{
    stores.sql().execute(u"CREATE TEMP VIEW users_v AS SELECT username, password AS pw, "
                         u"upper(username) AS shout FROM password"_s);
    Recordset rs;
    rs.Open(u"select * from users_v where username='b'"_s, stores.sql());
    EXPECT_THROW(rs.Fields(u"username"_s) = u"z"_s, Failure);

    rs.setWriteTarget(u"password"_s, {u"username"_s});
    rs.Open(u"select * from users_v where username='b'"_s, stores.sql());
    EXPECT_THROW(rs.Fields(u"pw"_s) = u"z"_s, Failure); // no such column in the table
    rs.Fields(u"username"_s) = u"bb"_s;
    rs.Update();
    EXPECT_EQ(rs.Fields(u"shout"_s).Value().toString(), u"BB"_s); // the view's row read again
    EXPECT_EQ(all(u"select username from password"_s, u"username"_s),
              QStringList({u"c"_s, u"a"_s, u"a"_s, u"bb"_s}));
    rs.Delete();
    EXPECT_EQ(stores.scalar(u"select count(*) from password"_s).toInt(), 3);
}

TEST_F(RecordsetTest, ModelShowsTheSetAndWritesEditsThrough)
{
    Recordset rs;
    RecordsetModel model(rs);
    rs.Open(u"select username, password from password"_s, stores.sql());
    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), u"password"_s);
    EXPECT_EQ(model.data(model.index(3, 0)).toString(), u"b"_s);
    EXPECT_FALSE(model.setData(model.index(0, 1), u"z"_s)); // not editable yet

    model.setEditable(true);
    EXPECT_TRUE(model.setData(model.index(0, 1), u"z"_s));
    EXPECT_EQ(stores.scalar(u"select password from password where username='c'"_s).toString(), u"z"_s);

    rs.AddNew();
    EXPECT_EQ(model.rowCount(), 5);
    rs.CancelUpdate();
    rs.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace

TEST_F(RecordsetTest, ModelOutlivingItsSetIsEmpty)
{
    auto rs = std::make_unique<Recordset>();
    RecordsetModel model(*rs);
    rs->Open(u"select username from password"_s, stores.sql());
    ASSERT_EQ(model.rowCount(), 4);
    rs.reset(); // a window's members go before the grid that shows them
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());
}

// Bracketed joins, as the dealer letters write them: every field keeps its column's own name,
// also where two joined tables carry a column of that name.
TEST_F(RecordsetTest, FieldsOfBracketedJoinsKeepTheirColumnNames)
{
    stores.insert(u"kandid"_s, {{u"kandid_code"_s, u"0101"_s}, {u"Kandid_Name"_s, u"A"_s}});
    stores.insert(u"orderr"_s, {{u"order_no"_s, u"501"_s}, {u"kandid_code"_s, u"0101"_s}});
    stores.insert(u"daily_make"_s, {{u"doc_no"_s, u"1000"_s}, {u"order_no"_s, u"501"_s}, {u"motor_No"_s, u"M1"_s}});
    stores.insert(u"buy"_s, {{u"doc_no"_s, u"1000"_s}, {u"Buy_Name"_s, u"x"_s}});
    const QString from = u" FROM (kandid RIGHT JOIN ((daily_make RIGHT JOIN Buy ON daily_make.doc_no = Buy.Doc_No)"
                         u" LEFT JOIN Orderr ON daily_make.order_no = Orderr.order_no)"
                         u" ON kandid.kandid_code = Orderr.kandid_code)"_s;
    struct Case { QString select; QStringList names; QString after = {}; };
    const Case cases[] = {
        {u"SELECT Buy.Doc_No, Buy.Buy_Name, daily_make.motor_no, Orderr.kandid_code, kandid.kandid_name"_s,
         {u"doc_no"_s, u"buy_name"_s, u"motor_no"_s, u"kandid_code"_s, u"kandid_name"_s}},
        {u"SELECT Count(Buy.Doc_No) AS CountOfDoc_No, Orderr.kandid_code"_s, {u"countofdoc_no"_s, u"kandid_code"_s},
         u" GROUP BY Orderr.kandid_code"_s},
        {u"SELECT 1 AS [a:1], daily_make.doc_no"_s, {u"a:1"_s, u"doc_no"_s}}, // a name given is kept
    };
    for (const Case& c : cases) {
        Recordset rs;
        rs.Open(c.select + from + c.after, stores.sql());
        QStringList names;
        for (int i = 0; i < rs.FieldCount(); ++i)
            names << rs.fieldName(i).toLower();
        EXPECT_EQ(names.join(u','), c.names.join(u',')) << c.select.toStdString();
    }
    Recordset rs;
    rs.Open(u"SELECT Buy.Doc_No, Orderr.kandid_code"_s + from + u" GROUP BY Buy.Doc_No, Orderr.kandid_code"_s,
            stores.mdb());
    EXPECT_EQ(rs.Fields(u"Doc_No"_s).Value().toString(), u"1000"_s);
    EXPECT_EQ(rs.Fields(u"kandid_code"_s).Value().toString(), u"0101"_s);
}

// The numbering queries read alike on both stores: an aggregate inside a function makes the set
// one row of the aggregate (no row key of its own), and typeof names a value's storage class.
TEST_F(RecordsetTest, NumberingQueriesReadAlikeOnBothStores)
{
    for (const char* bar : {"7", "A9", "12"})
        stores.insert(u"order_bar"_s, {{u"order_no"_s, u"1"_s}, {u"bar_no"_s, QString::fromLatin1(bar)}});
    stores.insert(u"daily_make"_s, {{u"doc_no"_s, u"5"_s}, {u"DocInt"_s, 5}});
    stores.insert(u"daily_make"_s, {{u"doc_no"_s, u"8"_s}, {u"DocInt"_s, 8}});
    EXPECT_EQ(all(u"select ifnull(max(cast(bar_no as integer)),0)+1 AS next from order_bar"
                  " where bar_no <> '' and bar_no NOT GLOB '*[^0-9]*'"_s,
                  u"next"_s),
              QStringList{u"13"_s});
    EXPECT_EQ(all(u"SELECT MAX(DocInt) AS doc_no FROM dbo.daily_make WHERE typeof(DocInt) = 'integer'"_s, u"doc_no"_s),
              QStringList{u"8"_s});
    EXPECT_EQ(all(u"SELECT typeof(doc_no) || ' ' || typeof(DocInt) || ' ' || typeof(Pelak) AS t FROM daily_make"
                  " WHERE doc_no = '5'"_s,
                  u"t"_s),
              QStringList{u"text integer null"_s});
}
