/*
 * Checks SQL rewriting and text quoting by comparing strings; no statement here is run against a
 * store. A table of cases pairs an input query with the exact text wanted for SQLite and, where it
 * differs, for Postgres. One test sends each row through adaptSql twice, once per target, while
 * its fixture keeps the check of common forms switched off. The second test is separate and shares
 * nothing with the table: it covers sqlText, which turns a value into a quoted SQL literal. A new
 * rewriting rule is covered by adding a row, with no new test code.
 */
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

// out is the SQLite text; pg the server's where it differs (null: the same as out).
struct Case {
    // Printed when the row fails, and the one thing that tells rows apart in the output, so it
    // should name the rule the row is about.
    const char* what;
    // Input need not be a whole statement: one row is a bare ORDER BY tail with its leading space,
    // and others hold two or three statements divided by semicolons. The rewriting therefore has
    // to work on pieces of SQL and start afresh after each semicolon. The text is read as UTF-8,
    // since one LIKE pattern holds a Persian letter.
    const char* in;
    // Compared character by character, so spacing and the letter case of untouched words count: "b
    // desc , c" keeps its odd space. Many rows repeat the input here, which pins down that a form
    // SQLite already understands passes through unchanged and only the server's text differs.
    const char* out;
    // The test looks at the pointer, not the text, so leaving the field out is what means "same as
    // out". The DISTINCT TOP (3) row does so because without an ORDER BY both targets get plain
    // LIMIT 3. A row with an ORDER BY on an ordinary column needs its own server text: SQLite
    // sorts nulls lowest and Postgres highest, so NULLS FIRST, or NULLS LAST after DESC, is
    // spelled out to keep one order on both.
    const char* pg = nullptr;
};

// Some expected texts carry arithmetic or matching rules. TOP 50 PERCENT rounds a share up: 3 rows
// give 1.5 + 0.999999999 = 2.499999999, cut to 2, while 4 rows give 2.999999999, also 2. GLOB
// 'x.?(' becomes '^x\..\($': anchored at both ends, ? turned into a dot, and the literal dot and
// bracket escaped. SQLite's LIKE ignores the case of ASCII letters, so the server gets ILIKE,
// except where the pattern has none, as in '%12_%'. Names derived1 to derived3 are counted through
// the whole statement, and a subquery already named keeps its name.
const Case kCases[] = {
    {"N'' literal", "SELECT * FROM t WHERE a =N'12' And b like N'%x%'",
     "SELECT * FROM t WHERE a ='12' And b like '%x%'", "SELECT * FROM t WHERE a ='12' And b::text ILIKE '%x%'"},
    {"N inside a literal stays", "SELECT 'it''s N''x''' FROM t", "SELECT 'it''s N''x''' FROM t"},
    {"top 100 percent dropped",
     "SELECT top 100 percent cast(doc_no as integer) as doc_no FROM Daily_Make WHERE (Pelak is null) "
     "ORDER BY cast(doc_no as integer)",
     "SELECT cast(doc_no as integer) as doc_no FROM Daily_Make WHERE (Pelak is null) "
     "ORDER BY cast(doc_no as integer)",
     "SELECT sqlite_int(doc_no) as doc_no FROM Daily_Make WHERE (Pelak is null) ORDER BY sqlite_int(doc_no) NULLS FIRST"},
    {"top n becomes limit", "SELECT TOP 5 a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a LIMIT 5",
     "SELECT a FROM t ORDER BY a NULLS FIRST LIMIT 5"},
    {"top (n) with distinct, before ';'", "SELECT DISTINCT TOP (3) a FROM t;",
     "SELECT DISTINCT a FROM t LIMIT 3;"},
    {"top in a subquery limits only the subquery",
     "SELECT * FROM t WHERE id IN (SELECT TOP 1 id FROM u ORDER BY id DESC) ORDER BY id",
     "SELECT * FROM t WHERE id IN (SELECT id FROM u ORDER BY id DESC LIMIT 1) ORDER BY id",
     "SELECT * FROM t WHERE id IN (SELECT id FROM u ORDER BY id DESC NULLS LAST LIMIT 1) ORDER BY id NULLS FIRST"},
    {"order terms place their nulls as the files do", "SELECT a FROM t ORDER BY a, b desc , c NULLS LAST, f(d, e)",
     "SELECT a FROM t ORDER BY a, b desc , c NULLS LAST, f(d, e)",
     "SELECT a FROM t ORDER BY a NULLS FIRST, b desc NULLS LAST , c NULLS LAST, f(d, e) NULLS FIRST"},
    {"a row key is never null: its order stays as the key's index serves it",
     "SELECT TOP 1 x.a FROM t x ORDER BY x.rowid, rowid DESC, a.rowid2",
     "SELECT x.a FROM t x ORDER BY x.rowid, rowid DESC, a.rowid2 LIMIT 1",
     "SELECT x.a FROM t x ORDER BY x.rowid, rowid DESC, a.rowid2 NULLS FIRST LIMIT 1"},
    {"convert to cast", " ORDER BY convert(integer,doc_no) DESC", " ORDER BY CAST(doc_no AS integer) DESC",
     " ORDER BY sqlite_int(doc_no) DESC NULLS LAST"},
    {"nested convert, sized type, style dropped", "SELECT convert(varchar(10), convert(int, x), 111) FROM t",
     "SELECT CAST(CAST(x AS int) AS varchar(10)) FROM t", "SELECT CAST(sqlite_int(x) AS varchar(10)) FROM t"},
    {"cast to a whole number", "SELECT CAST((a + 1) AS bigint), cast(b as TEXT), CAST(c AS Integer) FROM t",
     "SELECT CAST((a + 1) AS bigint), cast(b as TEXT), CAST(c AS Integer) FROM t",
     "SELECT sqlite_int((a + 1)), CAST(b AS TEXT), sqlite_int(c) FROM t"},
    {"two-argument isnull", "select isnull(max(cast(bar_no as integer)),0)+1 bar_no from order_bar",
     "select ifnull(max(cast(bar_no as integer)),0)+1 bar_no from order_bar",
     "select COALESCE(max(sqlite_int(bar_no)),0)+1 bar_no from order_bar"},
    {"Jet one-argument isnull", "SELECT * FROM Daily_Make_Date_Q WHERE ISNULL(Order_No) and Sailled=0",
     "SELECT * FROM Daily_Make_Date_Q WHERE (Order_No IS NULL) and Sailled=0",
     "SELECT * FROM Daily_Make_Date_Q WHERE (Order_No IS NULL) and Sailled='0'"},
    {"dbo. prefixes", "SELECT dbo.daily_make.pro_code FROM dbo.daily_make LEFT OUTER JOIN [dbo].[Produce] ON 1",
     "SELECT daily_make.pro_code FROM daily_make LEFT OUTER JOIN [Produce] ON 1",
     "SELECT daily_make.pro_code FROM daily_make LEFT OUTER JOIN \"produce\" ON TRUE"},
    {"left/right calls renamed, joins not", "SELECT RIGHT(a,2) FROM t LEFT JOIN u ON LEFT(make_date, 4) > '1387'",
     "SELECT vb_right(a,2) FROM t LEFT JOIN u ON vb_left(make_date, 4) > '1387'"},
    {"len/val stay calls", "SELECT * FROM Payment WHERE len(x) > 1 order by val(Order_No)",
     "SELECT * FROM Payment WHERE len(x) > 1 order by val(Order_No)",
     "SELECT Payment.\"order_no\", Payment.\"price_payment\", Payment.\"pay_no\", Payment.\"pay_type\", Payment.\"sarresid\", "
     "Payment.\"note\" FROM Payment WHERE len(x) > 1 order by val(Order_No) NULLS FIRST"},
    {"True/False", "UPDATE t SET Sailled = True WHERE print = false", "UPDATE t SET Sailled = 1 WHERE print = 0"},
    {"+ beside a literal joins texts", "SELECT 'a' + name + N' ' + family FROM t",
     "SELECT 'a' || name || ' ' || family FROM t"},
    {"+ between names or numbers stays", "SELECT a + b, '5' + 1, price+1 FROM t",
     "SELECT a + b, '5' + 1, price+1 FROM t"},
    {"nothing inside literals, names or comments changes",
     "SELECT 'top 5 dbo.x isnull(a) N''b'' True + convert(int,1)', [dbo x] -- top 5 dbo.x\nFROM t",
     "SELECT 'top 5 dbo.x isnull(a) N''b'' True + convert(int,1)', [dbo x] -- top 5 dbo.x\nFROM t",
     "SELECT 'top 5 dbo.x isnull(a) N''b'' True + convert(int,1)', \"dbo x\" -- top 5 dbo.x\nFROM t"},
    {"bracketed names kept", "SELECT [order_date], [Left] FROM [Orderr] RIGHT JOIN (x) ON 1",
     "SELECT [order_date], [Left] FROM [Orderr] RIGHT JOIN (x) ON 1",
     "SELECT \"order_date\", \"left\" FROM \"orderr\" RIGHT JOIN (x) ON TRUE"},
    {"a whole number beside a column is read in the column's type",
     "SELECT * FROM kandid k WHERE kandid_code=11 OR 12 <= k.[code] OR count(*) > 0 OR a = 1.5 OR 2 = len(a)",
     "SELECT * FROM kandid k WHERE kandid_code=11 OR 12 <= k.[code] OR count(*) > 0 OR a = 1.5 OR 2 = len(a)",
     "SELECT k.\"kandid_code\", k.\"kandid_name\", k.\"address\", k.\"tel\", k.\"fax\", k.\"email\", k.\"ec_code\", "
     "k.\"tafsili\", k.\"market\", k.\"postcode\", k.\"regno\", k.\"regdate\", k.\"branch\" "
     "FROM kandid k WHERE kandid_code='11' OR '12' <= k.\"code\" OR count(*) > 0 OR a = 1.5 OR 2 = len(a)"},
    {"group_concat and a subquery in FROM without a name",
     "SELECT group_concat(a || b, '|'), group_concat(n) FROM (SELECT * FROM t ORDER BY a) JOIN (SELECT n FROM u) ON 1 "
     "WHERE x IN (SELECT y FROM (SELECT y FROM v)) AND z = (SELECT 1) FROM (SELECT 2) AS named",
     "SELECT group_concat(a || b, '|'), group_concat(n) FROM (SELECT * FROM t ORDER BY a) JOIN (SELECT n FROM u) ON 1 "
     "WHERE x IN (SELECT y FROM (SELECT y FROM v)) AND z = (SELECT 1) FROM (SELECT 2) AS named",
     "SELECT string_agg((a || b)::text, '|'), string_agg((n)::text, ',') FROM (SELECT * FROM t ORDER BY a NULLS FIRST) AS derived1 "
     "JOIN (SELECT n FROM u) AS derived2 ON TRUE "
     "WHERE x IN (SELECT y FROM (SELECT y FROM v) AS derived3) AND z = (SELECT 1) FROM (SELECT 2) AS named"},
    {"a number or True/False as the whole condition",
     "SELECT * FROM t WHERE 0 ORDER BY a; SELECT a FROM t LEFT JOIN u ON 1 WHERE a = 1 AND b BETWEEN 0 AND 1; "
     "SELECT CASE WHEN 1 THEN 2 END FROM t WHERE True",
     "SELECT * FROM t WHERE 0 ORDER BY a; SELECT a FROM t LEFT JOIN u ON 1 WHERE a = 1 AND b BETWEEN 0 AND 1; "
     "SELECT CASE WHEN 1 THEN 2 END FROM t WHERE 1",
     "SELECT * FROM t WHERE FALSE ORDER BY a NULLS FIRST; SELECT a FROM t LEFT JOIN u ON TRUE WHERE a = '1' AND b BETWEEN '0' AND '1'; "
     "SELECT CASE WHEN TRUE THEN 2 END FROM t WHERE TRUE"},
    {"a flag standing alone as a condition",
     "SELECT CASE WHEN d.Sailled THEN 1 END, CASE print WHEN x THEN y END FROM t d "
     "WHERE NOT [print] AND (batel) OR a IS NOT b AND c BETWEEN lo AND hi AND (SELECT 1 WHERE x.y)",
     "SELECT CASE WHEN d.Sailled THEN 1 END, CASE print WHEN x THEN y END FROM t d "
     "WHERE NOT [print] AND (batel) OR a IS NOT b AND c BETWEEN lo AND hi AND (SELECT 1 WHERE x.y)",
     "SELECT CASE WHEN (d.Sailled <> 0) THEN 1 END, CASE print WHEN x THEN y END FROM t d "
     "WHERE NOT (\"print\" <> 0) AND ((batel <> 0)) OR a IS NOT b AND c BETWEEN lo AND hi AND (SELECT 1 WHERE (x.y <> 0))"},
    {"a number bound of BETWEEN on a column", "SELECT * FROM t WHERE doc_no NOT BETWEEN 1 AND 20 AND len(a) BETWEEN 1 AND 2",
     "SELECT * FROM t WHERE doc_no NOT BETWEEN 1 AND 20 AND len(a) BETWEEN 1 AND 2",
     "SELECT * FROM t WHERE doc_no NOT BETWEEN '1' AND '20' AND len(a) BETWEEN 1 AND 2"},
    {"iif, instr, total", "SELECT iif(Sailled, 'a', iif(x > 1, 'b', 'c')), instr(a, 'b'), total(price) FROM t",
     "SELECT iif(Sailled, 'a', iif(x > 1, 'b', 'c')), instr(a, 'b'), total(price) FROM t",
     "SELECT CASE WHEN (Sailled <> 0) THEN 'a' ELSE CASE WHEN x > '1' THEN 'b' ELSE 'c' END END, strpos((a)::text, ('b')::text), "
     "CAST(COALESCE(sum(price), 0) AS double precision) FROM t"},
    {"group_concat of distinct values", "SELECT group_concat(DISTINCT a), group_concat(distinct b, '|') FROM t",
     "SELECT group_concat(DISTINCT a), group_concat(distinct b, '|') FROM t",
     "SELECT CASE WHEN count(a) = 0 THEN NULL ELSE (SELECT string_agg(v, ',' ORDER BY k) FROM (SELECT (array_agg(x::text ORDER BY n))[1] AS v, "
     "min(n) AS k FROM unnest(array_agg(a)) WITH ORDINALITY AS u(x, n) WHERE x IS NOT NULL GROUP BY x) AS distinct_values) END, "
     "CASE WHEN count(b) = 0 THEN NULL ELSE (SELECT string_agg(v, '|' ORDER BY k) FROM (SELECT (array_agg(x::text ORDER BY n))[1] AS v, "
     "min(n) AS k FROM unnest(array_agg(b)) WITH ORDINALITY AS u(x, n) WHERE x IS NOT NULL GROUP BY x) AS distinct_values) END FROM t"},
    {"quoted names, a quote inside doubled", "SELECT \"Kandid_Name\", `a\"b` FROM t",
     "SELECT \"Kandid_Name\", `a\"b` FROM t", "SELECT \"kandid_name\", \"a\"\"b\" FROM t"},
    {"a collation named in quotes, whose letter case is its name", "CREATE TABLE t (a TEXT COLLATE \"C\")",
     "CREATE TABLE t (a TEXT COLLATE \"C\")", "CREATE TABLE t (a TEXT COLLATE \"C\")"},
    {"not like", "SELECT * FROM t WHERE a NOT LIKE 'x%'", "SELECT * FROM t WHERE a NOT LIKE 'x%'",
     "SELECT * FROM t WHERE a::text NOT ILIKE 'x%'"},
    {"like on what is not a name", "SELECT * FROM t WHERE (a || b) LIKE 'x' OR CASE WHEN a THEN 'a' END LIKE d.[c]",
     "SELECT * FROM t WHERE (a || b) LIKE 'x' OR CASE WHEN a THEN 'a' END LIKE d.[c]",
     "SELECT * FROM t WHERE (a || b) ILIKE 'x' OR CASE WHEN (a <> 0) THEN 'a' END ILIKE d.\"c\""},
    {"like on a qualified name", "SELECT * FROM t d WHERE d.[Motor_No] like '%1' and (d.pelak not like 'x')",
     "SELECT * FROM t d WHERE d.[Motor_No] like '%1' and (d.pelak not like 'x')",
     "SELECT * FROM t d WHERE d.\"motor_no\"::text LIKE '%1' and (d.pelak::text not ILIKE 'x')"},
    {"like a pattern without cased letters", "SELECT * FROM t WHERE a LIKE N'%ب34%' AND b LIKE '%12_%' AND c LIKE '%1a%'",
     "SELECT * FROM t WHERE a LIKE '%ب34%' AND b LIKE '%12_%' AND c LIKE '%1a%'",
     "SELECT * FROM t WHERE a::text LIKE '%ب34%' AND b::text LIKE '%12_%' AND c::text ILIKE '%1a%'"},
    {"glob patterns", "SELECT * FROM t WHERE a NOT GLOB '*[^0-9]*' AND b GLOB 'x.?(' AND c not like 'y'",
     "SELECT * FROM t WHERE a NOT GLOB '*[^0-9]*' AND b GLOB 'x.?(' AND c not like 'y'",
     "SELECT * FROM t WHERE a !~ '^.*[^0-9].*$' AND b OPERATOR(pg_catalog.~) '^x\\..\\($' AND c::text not ILIKE 'y'"},
    {"values bound by number", "SELECT a FROM t WHERE b = ?1 AND c IN (?2, ?10)",
     "SELECT a FROM t WHERE b = ?1 AND c IN (?2, ?10)", "SELECT a FROM t WHERE b = $1 AND c IN ($2, $10)"},
    {"a function after dbo. is a call", "SELECT dbo.isnull(a, 0) FROM t", "SELECT ifnull(a, 0) FROM t",
     "SELECT COALESCE(a, 0) FROM t"},
    {"a real is eight bytes on both", "SELECT CAST(a AS REAL), convert(real, b) FROM t",
     "SELECT CAST(a AS REAL), CAST(b AS real) FROM t", "SELECT CAST(a AS double precision), CAST(b AS double precision) FROM t"},
    {"a table's * is its columns on the server, without its row key",
     "SELECT DISTINCT *, q.* FROM payment p JOIN Daily_Make_Q q ON 1 WHERE EXISTS (SELECT [Payment].*, 1 FROM [Payment]); "
     "SELECT TOP 1 * FROM (SELECT * FROM t) AS u, dbo.payment",
     "SELECT DISTINCT *, q.* FROM payment p JOIN Daily_Make_Q q ON 1 WHERE EXISTS (SELECT [Payment].*, 1 FROM [Payment]); "
     "SELECT * FROM (SELECT * FROM t) AS u, payment LIMIT 1",
     "SELECT DISTINCT p.\"order_no\", p.\"price_payment\", p.\"pay_no\", p.\"pay_type\", p.\"sarresid\", p.\"note\", q.*, q.* "
     "FROM payment p JOIN Daily_Make_Q q ON TRUE WHERE EXISTS (SELECT \"payment\".\"order_no\", \"payment\".\"price_payment\", "
     "\"payment\".\"pay_no\", \"payment\".\"pay_type\", \"payment\".\"sarresid\", \"payment\".\"note\", 1 FROM \"payment\"); "
     "SELECT u.*, payment.\"order_no\", payment.\"price_payment\", payment.\"pay_no\", payment.\"pay_type\", "
     "payment.\"sarresid\", payment.\"note\" FROM (SELECT * FROM t) AS u, payment LIMIT 1"},
    {"top percent share",
     "SELECT TOP 50 PERCENT a FROM t ORDER BY a",
     "SELECT a FROM t ORDER BY a LIMIT (SELECT CAST(COUNT(*) * 50 / 100.0 + 0.999999999 AS INTEGER) FROM (SELECT a FROM t))",
     "SELECT a FROM t ORDER BY a NULLS FIRST LIMIT (SELECT sqlite_int(COUNT(*) * 50 / 100.0 + 0.999999999) FROM (SELECT a FROM t) AS top_share)"},
};

// The rewriting alone: the cases call made-up functions, which the forms check would refuse.
class Dialect : public ::testing::Test {
protected:
    // The switch is a free function tied to no object, so it stays as set after the fixture is
    // gone. It has to be off before the first adaptSql call, because rows use calls such as f(d,
    // e) that exist in neither database.
    void SetUp() override { setCommonFormsOnly(false); }
    // Turns the check on outright instead of restoring a remembered value, so later tests in the
    // same process start with it on. GoogleTest calls this after a failed expectation too, so a
    // broken row does not leave the check off for others.
    void TearDown() override { setCommonFormsOnly(true); }
};

// Walks the table once and makes two independent comparisons per row, so a rule broken for one
// target alone shows up as one failure. Both calls start from the same untouched input; the
// server's text is not made from the SQLite text, and a change to one target's rules must be
// checked against both columns.
TEST_F(Dialect, RewritesEveryFormForBothTargets)
{
    // EXPECT is used and not ASSERT, so a failing row does not end the loop and one run reports
    // all the rows that a change has broken.
    for (const Case& c : kCases) {
        // Without a target argument adaptSql must produce SQLite text. For example,
        // convert(varchar(10), convert(int, x), 111) has to come out as nested CASTs, with the
        // type moved behind the value and the style number 111 gone.
        EXPECT_EQ(adaptSql(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.what;
        // The bracketed choice falls back to the SQLite text when the row gives none for the
        // server. The message calls adaptSql again to print the text as plain UTF-8, ready to
        // compare with the row or copy into it; GoogleTest evaluates that part only when the
        // comparison fails.
        EXPECT_EQ(adaptSql(QString::fromUtf8(c.in), SqlTarget::Postgres), QString::fromUtf8(c.pg ? c.pg : c.out))
            << c.what << " (server)\n" << adaptSql(QString::fromUtf8(c.in), SqlTarget::Postgres).toStdString();
    }
}

// A literal is made by doubling each single quote inside the value and putting one at either end.
// A value of two quotes therefore grows to four and, with the outer pair, to six.
TEST(SqlText, QuotesAndDoublesQuotes)
{
    // A null QString yields a quoted empty literal and not the word NULL, so the difference
    // between null and empty text is lost here. In the last pair only the NUL character
    // disappears: the text on both sides of it is kept and joined, with its quotes doubled like
    // any others.
    const std::pair<QString, QString> cases[] = {
        {u"O'Neil"_s, u"'O''Neil'"_s},
        {QString(), u"''"_s},
        {u"''"_s, u"''''''"_s},
        {u"علي'رضا"_s, u"'علي''رضا'"_s},
        // SQLite would end the statement at a NUL and read the rest as SQL
        {u"12"_s + QChar(0) + u"' OR '1'='1"_s, u"'12'' OR ''1''=''1'"_s},
    };
    // These pairs have no label, so the input itself is printed to show which one failed.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(sqlText(in), out) << in.toStdString();
}

} // namespace
