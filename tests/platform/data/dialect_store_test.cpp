// The forms of SQL the program writes, run on the store itself: read alike on both, or refused on both.
#include "platform/core/failure.h"
#include "platform/core/money.h"
#include "platform/data/dialect.h"
#include "platform/data/recordset.h"
#include "platform/data/sql_text.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "support/server_fixture.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

using namespace platform::data;
using platform::Failure;
using velmar_test::StoreTest;
using namespace Qt::StringLiterals;

namespace {

// Runs short SQL texts on a test store that holds three payments and compares what comes back, row
// by row, as text. The tests open their statements through stores.sql(), or stores.mdb() for the
// crosstab, so a text goes through the same adapting and reading as the program's own. Procedures
// builds on this fixture and adds a procedure body. The counts expected in the tests rest on
// exactly these three rows, so a row added to the set-up changes many of them.
class DialectOnStore : public StoreTest {
protected:
    void SetUp() override
    {
        // The order of insertion matters: 10, 9, 100 is neither the order by number (9, 10, 100)
        // nor the order by text (10, 100, 9). A statement whose ORDER BY is lost or compares text
        // therefore cannot pass by luck.
        for (const char* no : {"10", "9", "100"})
            stores.insert(u"payment"_s, {{u"order_no"_s, QString::fromLatin1(no)}, {u"Price_Payment"_s, 1}});
    }
    // Gives the first field of each row in the order read, with a NULL written as the word NULL.
    // That keeps it apart from an empty text, but a stored text 'NULL' would look the same. No
    // rows give an empty list.
    QStringList column(const QString& sql, Connection& conn)
    {
        Recordset rs;
        rs.Open(sql, conn);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << (rs.Fields(0).isNull() ? u"NULL"_s : rs.Fields(0).Value().toString());
        return out;
    }
};

TEST_F(DialectOnStore, SqlFunctionsFollowVb)
{
    Connection& c = stores.sql();
    // Sorted as text the codes would come 10, 100, 9, so this order shows that val() compares them
    // as numbers. Order_No against order_no also shows that the case of a column name does not
    // matter.
    EXPECT_EQ(column(u"SELECT order_no FROM Payment order by val(Order_No)"_s, c),
              QStringList({u"9"_s, u"10"_s, u"100"_s}));
    // val() skips blanks and stops at the first letter, so ' 1 2abc' reads as 12; a text with no
    // leading number is 0, while NULL stays NULL. isnull() has two meanings: with one argument it
    // tests and gives 1, with two it puts the second in place of a NULL.
    const struct {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"val(' 1 2abc')", "12"},   {"val('abc')", "0"},       {"val(NULL)", "NULL"},
        {"left('1403/07/16', 4)", "1403"}, {"right('1403/07/16', 2)", "16"}, {"len('علي')", "3"},
        {"left(NULL, 2)", "NULL"}, {"isnull(NULL)", "1"},     {"isnull(NULL, 'x')", "x"},
        {"convert(integer, '0012')", "12"}, {"'a' + 'b'", "ab"},
    };
    // The texts must be read as UTF-8. The three letters given to len() take six bytes, so reading
    // them as Latin-1 would make the count 6.
    for (const auto& e : cases)
        EXPECT_EQ(column(u"SELECT "_s + QString::fromUtf8(e.expr), c), QStringList(QString::fromUtf8(e.expected)))
            << e.expr;
}

TEST_F(DialectOnStore, TopPercentKeepsAShareRoundedUp)
{
    // Half of three rows is 1.5, which is rounded up to 2. The rows are sorted by number before
    // the cut, so 9 and 10 stay and 100 goes.
    EXPECT_EQ(column(u"SELECT TOP 50 PERCENT order_no FROM payment ORDER BY val(order_no)"_s, stores.sql()),
              QStringList({u"9"_s, u"10"_s}));
    EXPECT_EQ(column(u"SELECT TOP 100 PERCENT order_no FROM payment"_s, stores.sql()).size(), 3);
}

// sqlText() must turn whatever was typed into one SQL text, with the quotes inside it doubled, so
// the typed words can only be compared with a username.
TEST_F(DialectOnStore, TypedQuoteNeverChangesTheStatement)
{
    stores.insert(u"password"_s, {{u"username"_s, u"O'Neil"_s}, {u"password"_s, u"x"_s}});
    stores.insert(u"password"_s, {{u"username"_s, u"admin"_s}, {u"password"_s, u"y"_s}});
    // Without the doubling, the first text would match both users, the second would cut off the
    // rest of the line and find admin, and the third would empty the table.
    for (const QString& typed : {u"x' OR '1'='1"_s, u"admin' --"_s, u"'; DELETE FROM password; --"_s}) {
        EXPECT_TRUE(column(u"select * from password where username="_s + sqlText(typed), stores.sql()).isEmpty())
            << typed.toStdString();
    }
    // The doubling must not reach the data: O'Neil is found by his real name and comes back with a
    // single quote. The N prefix in front of the text changes nothing.
    EXPECT_EQ(column(u"select username from password where username=N"_s + sqlText(u"O'Neil"_s), stores.sql()),
              QStringList(u"O'Neil"_s));
    // An empty result above does not prove that no DELETE ran, so the two rows are counted at the
    // end.
    EXPECT_EQ(stores.scalar(u"SELECT count(*) FROM password"_s).toInt(), 2);
}

// ---- the forms both stores read alike --------------------------------------------------------

// Each form on the store of this run (the files, or the server in the server run), read to the
// same figures.
TEST_F(DialectOnStore, FormsReadAlikeOnEitherStore)
{
    // doc_no, order_no (codes), Sailled, print (flags), Price
    const struct {
        // The rows are chosen for their edges: x1 and X1 differ only in case, the third row has
        // neither an order nor a price, and the flags cover all four pairs of 0 and 1.
        const char *doc, *order;
        int sold, printed;
        QVariant price;
    } rows[] = {{"aBb", "x1", 1, 0, 100}, {"2", "X1", 0, 1, 50}, {"3", nullptr, 1, 1, QVariant()}, {"4", "y", 0, 0, 7}};
    // A null pointer becomes an empty QVariant, which is stored as NULL and not as an empty text.
    // The instr() and group_concat() cases depend on that.
    for (const auto& r : rows)
        stores.insert(u"daily_make"_s, {{u"doc_no"_s, QString::fromLatin1(r.doc)},
                                        {u"order_no"_s, r.order ? QVariant(QString::fromLatin1(r.order)) : QVariant()},
                                        {u"Sailled"_s, r.sold}, {u"print"_s, r.printed}, {u"Price"_s, r.price}});
    // Codes compare without regard to case, but instr() does not: 'ABB' finds the row aBb, and 'b'
    // is then at 3, not at the B in 2. NULL > 60 is not true, so the third price falls to the
    // inner iif and gives '-'. total() skips the NULL, 100 + 50 + 7 = 157, and gives 0 for no
    // rows, where group_concat() gives NULL. Read from the last row up, the orders are y, NULL,
    // X1, x1; DISTINCT keeps the first spelling met, hence y,X1.
    const struct {
        const char* text;
        const char* rows; // the first column of each row, joined by '|'
    } cases[] = {
        {"SELECT iif(Sailled, 'sold', 'not') FROM daily_make ORDER BY rowid", "sold|not|sold|not"},
        {"SELECT iif(Price > 60, 'dear', iif(Price IS NULL, '-', 'cheap')) FROM daily_make ORDER BY rowid",
         "dear|cheap|-|cheap"},
        {"SELECT instr(doc_no, 'b') FROM daily_make WHERE doc_no = 'ABB'", "3"}, // the code found, its letters as written
        {"SELECT instr(order_no, 'z') FROM daily_make ORDER BY rowid", "0|0|NULL|0"},
        {"SELECT total(Price) FROM daily_make", "157"},
        {"SELECT total(Price) FROM daily_make WHERE doc_no = 'none'", "0"},
        {"SELECT group_concat(DISTINCT order_no) FROM (SELECT order_no FROM daily_make ORDER BY rowid DESC)", "y,X1"},
        {"SELECT group_concat(DISTINCT Sailled) FROM (SELECT Sailled FROM daily_make ORDER BY rowid)", "1,0"},
        {"SELECT group_concat(DISTINCT order_no) FROM daily_make WHERE doc_no = 'none'", "NULL"},
        {"SELECT count(*) FROM daily_make WHERE doc_no BETWEEN 2 AND 3", "2"},
        {"SELECT count(*) FROM daily_make WHERE order_no BETWEEN 'X0' AND 'x5'", "2"},
        {"SELECT count(*) FROM daily_make WHERE doc_no NOT BETWEEN '2' AND 'A'", "1"},
        {"SELECT count(*) FROM daily_make WHERE Sailled", "2"},
        {"SELECT count(*) FROM daily_make d WHERE NOT d.Sailled AND doc_no <> ''", "2"},
        {"SELECT count(*) FROM daily_make WHERE (Sailled) AND [print] OR doc_no = '4'", "2"},
        {"SELECT CASE WHEN print THEN 'p' WHEN 0 THEN 'never' ELSE '-' END FROM daily_make ORDER BY rowid", "-|p|p|-"},
        // A real keeps its 8 bytes on the server, where REAL alone is 4.
        {"SELECT CAST(Price AS REAL) / 3 FROM daily_make WHERE doc_no = '2'", "16.666666666666668"},
        {"SELECT convert(real, 1234567891)", "1234567891"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(column(QString::fromUtf8(c.text), stores.sql()).join(u'|'), QString::fromUtf8(c.rows)) << c.text;
}

// A form the list does not hold fails at its first run on either store, naming what to change.
TEST_F(DialectOnStore, FormsNotReadAlikeAreRefusedOnEitherStore)
{
    // The second text is what the message must contain, so that whoever wrote the statement learns
    // which call to replace. For max() it includes the number of arguments, because max() over one
    // column is allowed.
    const struct {
        const char* text;
        const char* named;
    } cases[] = {
        {"SELECT strftime('%Y', 'now')", "strftime()"},
        {"SELECT order_no FROM payment WHERE date(order_no) IS NULL", "date()"},
        {"SELECT length(order_no) FROM payment", "length()"},
        {"SELECT substr(order_no, -1) FROM payment", "substr()"},
        {"SELECT round(Price_Payment / 3.0, 1) FROM payment", "round()"},
        {"SELECT avg(Price_Payment) FROM payment", "avg()"},
        {"SELECT count(*) FROM payment GROUP BY order_no HAVING sqlite_version() > ''", "sqlite_version()"},
        {"UPDATE payment SET note = printf('%d', Price_Payment)", "printf()"},
        {"SELECT max(Price_Payment, 2) FROM payment", "max() with 2 arguments"},
        // A double-quoted text is a column on both stores, so neither finds it.
        {"SELECT count(*) FROM payment WHERE order_no = \"nine\"", "nine"},
        {"SELECT dbo.strftime('%Y', 'now') FROM payment", "strftime()"},
        // What the files forgive and the server refuses only when it runs it.
        {"SELECT order_no FROM payment LIMIT -1 OFFSET 1", "LIMIT -1"},
    };
    // The texts run through the recordset, not through the checker alone, so this covers the
    // refusal a caller would really see. A text that runs is reported and the loop goes on to the
    // next; an exception other than Failure is not caught here.
    for (const auto& c : cases) {
        try {
            column(QString::fromUtf8(c.text), stores.sql());
            ADD_FAILURE() << "ran: " << c.text;
        } catch (const Failure& f) {
            EXPECT_TRUE(f.message().contains(QString::fromUtf8(c.named))) << c.text << "\n" << f.message().toStdString();
        }
    }
    EXPECT_EQ(column(u"SELECT count(*) FROM payment"_s, stores.sql()), QStringList(u"3"_s)); // nothing was changed
}

// A table's "*" brings its columns and no more on either store (the server's tables carry their
// row key as a column): in a join, beside DISTINCT, and into another table.
TEST_F(DialectOnStore, StarBringsTheFilesColumnsOnEitherStore)
{
    // A second payment equal to the first 9 in each column. DISTINCT must fold the two, leaving 3
    // rows of 4; a row key brought along by the star would keep them apart and give 4.
    stores.insert(u"payment"_s, {{u"order_no"_s, u"9"_s}, {u"Price_Payment"_s, 1}});
    // The table has six columns, so the join of payment with itself gives 6 + 6 = 12, and q.* with
    // one more column gives 7. A column added to payment changes these figures.
    const struct {
        const char* text;
        int fields, rows;
    } cases[] = {
        {"SELECT DISTINCT * FROM payment", 6, 3},
        {"SELECT * FROM payment p JOIN payment q ON q.order_no = p.order_no WHERE p.order_no = '10'", 12, 1},
        {"SELECT q.*, p.note FROM payment p JOIN payment q ON q.order_no = p.order_no WHERE p.order_no = '10'", 7, 1},
    };
    for (const auto& c : cases) {
        Recordset rs;
        rs.Open(QString::fromUtf8(c.text), stores.sql());
        EXPECT_EQ(rs.FieldCount(), c.fields) << c.text;
        EXPECT_EQ(rs.RecordCount(), c.rows) << c.text;
        // The last column in each case is note. Checking its name as well as the count catches a
        // key column that has taken the place of a real one.
        EXPECT_EQ(rs.Fields(c.fields - 1).Name(), u"note"_s) << c.text;
    }
    // The star must match the columns of the target one for one. The single row 100 is copied, so
    // there are two afterwards.
    stores.sql().execute(u"INSERT INTO payment SELECT * FROM payment WHERE order_no = '100'"_s);
    EXPECT_EQ(column(u"SELECT count(*) FROM payment WHERE order_no = '100'"_s, stores.sql()), QStringList(u"2"_s));
}

// Only the text is checked here; no store is opened, so the tables need not exist. These are the
// forms the checker could wrongly refuse.
TEST(CommonForms, StatementsOnlyCallingListedFunctionsPass)
{
    // A word before a bracket is not always a call: table names with a column list, VALUES, IN,
    // EXISTS and the names after WITH must all pass. Nor does a function name count inside a
    // quoted text, in square brackets or after a comment mark, as with strftime, round and length
    // below. CREATE statements may use functions that a query may not, such as julianday().
    const char* texts[] = {
        "INSERT INTO payment (order_no, note) VALUES ('1', 'a'), (?1, ?2)",
        "INSERT INTO main_store.payment(order_no) SELECT order_no FROM payment WHERE order_no IN (SELECT 1)",
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 9) SELECT i FROM c",
        "WITH x(a) AS (SELECT 1), y AS (SELECT 2) SELECT a FROM x WHERE EXISTS (SELECT * FROM y) AND a NOT IN (1)",
        "SELECT CAST(a AS integer), convert(int, b), isnull(c), Left(d, 2), mid(e, 1, 2), count(DISTINCT f), "
        "coalesce(a, b, c), group_concat(DISTINCT g) FROM t LEFT JOIN (SELECT 1) AS u(x) ON 1 GROUP BY a, b, c, d, e",
        "SELECT isnull(order_no, N'-') AS o, count(*) AS n FROM payment GROUP BY order_no",
        "SELECT 'strftime(' || name + ' date(x)', [round] FROM t -- length(x)",
        "SELECT a - 1, Price * 2, DocInt + 1, val(doc_no) + 1, 'a' + doc_no FROM daily_make",
        // A whole number compared with a code goes untyped; a number column takes a whole number's text.
        "SELECT count(*) FROM daily_make d WHERE d.doc_no = 7 AND 8 <> doc_no AND doc_no BETWEEN 1 AND 2 AND Price IN ('5', 6)",
        "UPDATE daily_make SET Price = ' 12', Sailled = 1, doc_no = 5 WHERE CASE Sailled WHEN 0 THEN 1 END = 1",
        // Grouped columns and aggregates, a name the list gives in ORDER BY, one a subquery gives.
        "SELECT d.pro_code, left(make_date, 4) AS y, count(*) AS n, max(doc_no) FROM daily_make d "
        "GROUP BY pro_code, left(make_date, 4) HAVING count(*) > 1 ORDER BY n",
        "SELECT n FROM (SELECT count(*) AS n FROM daily_make) AS c WHERE n > 1",
        "SELECT pro_code, (SELECT count(*) FROM orderr) FROM produce",
        // The stores' own making is each store's.
        "CREATE TRIGGER x AFTER INSERT ON t BEGIN SELECT raise(ABORT, 'no'); END",
        "CREATE INDEX i ON t (julianday(a))",
    };
    for (const char* text : texts)
        EXPECT_NO_THROW(checkCommonForms(QString::fromUtf8(text))) << text;
}

// ---- Jet crosstab -----------------------------------------------------------------------------

TEST_F(DialectOnStore, CrosstabGivesOneColumnPerPivotValue)
{
    // Adds one order of a dealer on a date. The first seven characters of the date, such as
    // 1403/01, become the column it is counted in.
    auto order = [&](const char* no, const char* date, const char* dealer) {
        stores.insert(u"orderr"_s, {{u"order_no"_s, QString::fromLatin1(no)},
                                     {u"order_date"_s, QString::fromLatin1(date)},
                                     {u"kandid_code"_s, QString::fromLatin1(dealer)}});
    };
    order("1", "1403/01/05", "0101");
    order("2", "1403/01/20", "0101");
    order("3", "1403/02/02", "0101");
    order("4", "1403/03/02", "0102");
    // All three motorcycles belong to order 1. Orders 2, 3 and 4 have none, which is what
    // separates a count of 0 from an empty cell below.
    for (const char* doc : {"d1", "d2", "d3"})
        stores.insert(u"daily_make"_s, {{u"doc_no"_s, QString::fromLatin1(doc)}, {u"order_no"_s, u"1"_s}});
    Recordset rs;
    // The RIGHT JOIN keeps orders without a motorcycle, with doc_no as NULL. Count() skips that
    // NULL, so such an order still makes a group and gives 0; where a dealer has no order in a
    // month there is no group, and the cell is NULL.
    rs.Open(u"TRANSFORM Count(daily_make.doc_no) AS CountOfdoc_no SELECT Orderr.kandid_code "
            u"FROM daily_make RIGHT JOIN Orderr ON daily_make.order_no = Orderr.order_no "
            u"GROUP BY Orderr.kandid_code ORDER BY Orderr.kandid_code PIVOT Left([order_date],7)"_s,
            stores.mdb());
    // One column for the dealer and one for each of the three months, in the order of the months.
    // The later checks read by these positions, so the test stops here if the number is wrong.
    ASSERT_EQ(rs.FieldCount(), 4);
    EXPECT_EQ(rs.Fields(1).Name(), u"1403/01"_s);
    EXPECT_EQ(rs.Fields(3).Name(), u"1403/03"_s);
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Fields(u"1403/01"_s).Value().toInt(), 3); // order 1 has three, order 2 none
    EXPECT_EQ(rs.Fields(u"1403/02"_s).Value().toInt(), 0); // an order without motorcycles counts 0
    EXPECT_TRUE(rs.Fields(u"1403/03"_s).isNull());         // no order of this dealer that month
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(u"kandid_code"_s).Value().toString(), u"0102"_s);
}

// ---- stored procedures ------------------------------------------------------------------------

class Procedures : public DialectOnStore {
protected:
    void SetUp() override
    {
        DialectOnStore::SetUp();
        // The body names its parameters in mixed case, uses :no1 twice and ends in a semicolon, so
        // each of these is tested by every call. An empty text is the answer for an unknown name,
        // and the call then fails.
        setProcedureSource([](const QString& name) {
            if (name.compare(u"sp_orders"_s, Qt::CaseInsensitive) == 0)
                return u"SELECT order_no FROM payment WHERE order_no >= :no1 AND order_no <= :No2 "
                       u"AND :flag = 1 AND (:no1 IS NOT NULL) ORDER BY val(order_no);"_s;
            return QString();
        });
    }
    // The source is set outside the fixture object, so it must be cleared or later tests would
    // still find sp_orders.
    void TearDown() override { setProcedureSource({}); }
};

TEST_F(Procedures, CallRunsTheBodyWithItsParameters)
{
    // The codes are compared as text: '10' and '100' lie between '1' and '100', but '9' sorts
    // after '100' and drops out.
    const QStringList expected{u"10"_s, u"100"_s};
    // EXEC, execute or neither, a dbo. prefix, blanks round the equals sign, any case and any
    // order of parameters must all lead to the same call.
    for (const char* call : {"sp_orders @no1='1',@no2='100',@flag=1", "EXEC sp_orders @NO1 = N'1', @no2 = '100', @flag = 1",
                             "dbo.SP_Orders @flag=1,@no2='100',@no1='1';", "execute sp_orders @no1='1',@no2='100',@flag=1"})
        EXPECT_EQ(column(QString::fromUtf8(call), stores.sql()), expected) << call;
    EXPECT_TRUE(column(u"sp_orders @no1='1',@no2='100',@flag=2"_s, stores.sql()).isEmpty());
}

TEST_F(Procedures, TypedQuoteInAParameterStaysText)
{
    // No order_no is at or below '1', so this call can find rows only if the typed quote ends the
    // text early and the OR becomes part of the statement.
    const QString call = u"sp_orders @no1="_s + sqlText(u"1' OR '1'='1"_s) + u",@no2='1',@flag=1"_s;
    EXPECT_TRUE(column(call, stores.sql()).isEmpty());
    EXPECT_TRUE(adaptSql(call).contains(u"'1'' OR ''1''=''1'"_s)) << adaptSql(call).toStdString();
}

// Needs no server, as only the adapted text and its values are compared.
TEST_F(Procedures, CallOnTheServerBindsItsValuesInOrder)
{
    const AdaptedStatement st =
        adaptStatement(u"EXEC sp_orders @flag=1, @no2='100', @no1=N'1'"_s, SqlTarget::Postgres);
    // The numbers follow the first use in the body, not the order of the call: flag comes first in
    // the call but is $3. Both uses of :no1 share $1, so three values are bound and not four.
    // NULLS FIRST is added because PostgreSQL otherwise sorts NULL last.
    EXPECT_EQ(st.sql, u"SELECT order_no FROM payment WHERE order_no >= $1 AND order_no <= $2 "
                      u"AND $3 = 1 AND ($1 IS NOT NULL) ORDER BY val(order_no) NULLS FIRST"_s);
    EXPECT_EQ(st.params, (QVariantList{u"1"_s, u"100"_s, qlonglong(1)}));
}

TEST_F(Procedures, UnknownProcedureOrMissingParameterFails)
{
    Recordset rs;
    EXPECT_THROW(rs.Open(u"sp_nothing @a='1'"_s, stores.sql()), Failure);
    // The body needs :No2 and the call leaves it out. This must fail rather than run with a NULL,
    // which would quietly give no rows.
    EXPECT_THROW(rs.Open(u"sp_orders @no1='1',@flag=1"_s, stores.sql()), Failure);
    EXPECT_FALSE(rs.isOpen());
}

// ---- the same texts on the database server ------------------------------------------------------

// What a text adapted for the server reads there, first column of each row.
QStringList serverColumn(platform::data::ServerSession& s, const QString& sql)
{
    QStringList out;
    s.stream(adaptSql(sql, SqlTarget::Postgres), {}, [&](const QVariantList& row) {
        out << (row[0].isNull() ? u"NULL"_s : row[0].toString());
    });
    return out;
}

TEST_F(DialectOnStore, ServerReadsWhatTheStoreReads)
{
    VELMAR_NEEDS_SERVER();
    // Declared before the session, so that the session is closed before the scratch database
    // object goes.
    velmar_test::ScratchDatabase db;
    platform::data::ServerSession server(db.text());
    ensureServerStores(server);
    // The texts name their tables without a schema. With this path payment is looked for in
    // velmar_sana first.
    server.exec(u"SET search_path TO velmar_sana, public"_s);
    // The same three payments as in the fixture; the comparison means nothing if the two sets
    // differ.
    server.exec(u"INSERT INTO payment (order_no, price_payment) VALUES ('10', 1), ('9', 1), ('100', 1)"_s);
    // No results are written down here: the store's own answer is the expected one, so a case
    // shows that the two agree and not which figure is right. Many are forms PostgreSQL alone
    // reads differently or refuses: its LIKE minds the case, its cast rounds 2.7 to 3 and rejects
    // ' 12abc'. The sum 3 + 3399999997 = 3400000000 is there because it no longer fits in 32 bits.
    const char* texts[] = {
        "SELECT isnull(NULL, N'x')", "SELECT isnull(NULL)", "SELECT isnull(1)", "SELECT convert(integer, '0012')",
        "SELECT 'a' + N'b' + 'c'", "SELECT 'ABC' like 'a%'", "SELECT 'abc' LIKE N'%B%'", "SELECT 'abc' NOT LIKE 'A%'",
        "SELECT True", "SELECT TOP 2 [Order_No] FROM dbo.[Payment] ORDER BY convert(integer, order_no)",
        "SELECT TOP 50 PERCENT order_no FROM payment ORDER BY convert(integer, order_no) DESC",
        "SELECT TOP 100 PERCENT count(*) FROM payment WHERE order_no Like '1%'",
        "SELECT count(*) FROM payment WHERE order_no GLOB '1*' AND order_no NOT GLOB '*[^0-9]*'",
        "SELECT 'a1' NOT GLOB '*[^0-9]*'",
        "SELECT count(*) FROM payment WHERE price_payment LIKE '1%' AND order_no NOT LIKE '9'",
        "SELECT CAST(' 12abc' AS INTEGER)", "SELECT convert(integer, '-7x')", "SELECT CAST('abc' AS INTEGER)",
        "SELECT CAST(2.7 AS INTEGER)", "SELECT CAST(-2.7 AS INTEGER)", "SELECT CAST(NULL AS INTEGER)",
        // Past 64 bits: the nearest 64-bit number.
        "SELECT CAST('99999999999999999999' AS INTEGER)", "SELECT convert(integer, ' -0099999999999999999999x')",
        "SELECT CAST('9223372036854775808' AS INTEGER) - 1", "SELECT CAST(1e30 AS INTEGER)", "SELECT CAST(-1e30 AS INTEGER)",
        "SELECT TOP 50 PERCENT order_no FROM payment WHERE order_no <> '9' ORDER BY order_no",
        "SELECT count(*) FROM payment WHERE 0", "SELECT count(*) FROM payment WHERE True",
        "SELECT count(*) FROM payment WHERE order_no = 10 OR 9 = order_no",
        "SELECT sum(price_payment) + 3399999997 FROM payment",
        "SELECT group_concat(order_no, '|') FROM (SELECT order_no FROM payment ORDER BY val(order_no))",
        "SELECT count(*) FROM payment WHERE price_payment = 1 AND order_no <> 100",
        "SELECT typeof(order_no) || typeof(price_payment) FROM payment WHERE order_no = '9'",
        "SELECT count(*) FROM payment WHERE typeof(order_no) = 'integer'",
    };
    for (const char* text : texts)
        EXPECT_EQ(serverColumn(server, QString::fromUtf8(text)), column(QString::fromUtf8(text), stores.sql()))
            << text;
    // A sum past 64 bits is the same failure on both, not a rounded figure.
    const QString past = u"SELECT sum(v) FROM (SELECT 9223372036854775807 AS v UNION ALL SELECT 1) AS s"_s;
    // The first value is the largest 64-bit number, so adding 1 goes just past it. PostgreSQL
    // would by itself widen such a sum and return it, so the failure has to be raised on purpose.
    EXPECT_THROW(serverColumn(server, past), platform::SumTooLarge);
    EXPECT_THROW(column(past, stores.sql()), platform::SumTooLarge);
}

TEST(DialectOnServer, CrosstabGivesOneColumnPerPivotValue)
{
    VELMAR_NEEDS_SERVER();
    platform::data::ServerSession server(velmar_test::testServer());
    // Temporary tables are seen only by the session that made them, so the reading of the pivot
    // values and the final statement must both use this one.
    server.exec(u"CREATE TEMP TABLE orderr (order_no text, order_date text, kandid_code text)"_s);
    server.exec(u"CREATE TEMP TABLE daily_make (doc_no text, order_no text)"_s);
    server.exec(u"INSERT INTO orderr VALUES ('1', '1403/01', '0101'), ('2', '1403/02', '0101'), "
                u"('3', NULL, '0102')"_s);
    server.exec(u"INSERT INTO daily_make VALUES ('d1', '1'), ('d2', '1'), ('d3', '2')"_s);
    const QString text = u"TRANSFORM Count(daily_make.doc_no) AS CountOfdoc_no SELECT Orderr.kandid_code "
                         u"FROM daily_make RIGHT JOIN Orderr ON daily_make.order_no = Orderr.order_no "
                         u"GROUP BY Orderr.kandid_code ORDER BY Orderr.kandid_code PIVOT [order_date]"_s;
    // A crosstab takes two steps: adaptCrosstab() first hands over a query for the distinct pivot
    // values, then writes a statement with one column for each value returned. The callback runs
    // that query at once, before the final text exists.
    const QString sql = adaptCrosstab(text, [&](const QString& distinct) {
        QVariantList values;
        server.stream(distinct, {}, [&](const QVariantList& row) { values << row[0]; });
        return values;
    }, SqlTarget::Postgres);
    QStringList columns;
    QList<QVariantList> rows;
    server.stream(sql, {}, [&](const QVariantList& row) { rows << row; }, &columns);
    // The pivot's NULL comes first, as the files sort it.
    EXPECT_EQ(columns, (QStringList{u"kandid_code"_s, u"<>"_s, u"1403/01"_s, u"1403/02"_s}));
    ASSERT_EQ(rows.size(), 2);
    // Dealer 0101 has two motorcycles on order 1 and one on order 2, and no order without a date,
    // hence NULL in the first pivot column.
    EXPECT_EQ(rows[0], (QVariantList{u"0101"_s, QVariant(), qlonglong(2), qlonglong(1)}));
    // The only order of dealer 0102 has no date and no motorcycle, so it counts 0 under <> and
    // leaves both months NULL.
    EXPECT_EQ(rows[1], (QVariantList{u"0102"_s, qlonglong(0), QVariant(), QVariant()}));
}

} // namespace
