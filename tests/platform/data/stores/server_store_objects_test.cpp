// What the server's stores hold and run: the files' tables with a row key, every view, procedure and function.
#include "platform/data/dialect.h"
#include "platform/data/recordset.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "platform/data/stores.h"
#include "support/own_words.h"
#include "support/server_fixture.h"
#include "support/server_texts_record.h"
#include "support/store_fixture.h"

#include "platform/data/sql_tokens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace platform::data;
using namespace Qt::StringLiterals;
using velmar_test::ServerStoresTest;

namespace {

// The translated text is compared character for character, so line breaks and indentation count
// too. A NOCASE column becomes citext, plain TEXT gets the "C" collation, INTEGER becomes bigint,
// and the implicit rowid of SQLite is written out as a last identity column. A trigger translates
// to empty text.
TEST(ServerTableDefinition, TranslatesTheFilesDefinitions)
{
    // SQLite sorts NULLs first going up and last going down, PostgreSQL the other way round, so
    // `a` becomes `a NULLS FIRST` and `c DESC` becomes `c DESC NULLS LAST`, while a placing
    // already written stays. The plain index also ends with rowid; the unique one must not, since
    // a row key in it would make any two rows differ.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"CREATE TABLE IF NOT EXISTS t (\n    a TEXT COLLATE NOCASE,\n    n INTEGER DEFAULT 0,\n    d TEXT\n);",
         "CREATE TABLE IF NOT EXISTS t (\n    a citext COLLATE \"C\",\n    n bigint DEFAULT 0,\n    d TEXT COLLATE \"C\",\n"
         "    rowid bigint GENERATED ALWAYS AS IDENTITY\n);"},
        {"CREATE INDEX IF NOT EXISTS t_a ON t (a);", "CREATE INDEX IF NOT EXISTS t_a ON t (a NULLS FIRST, rowid);"},
        {"CREATE UNIQUE INDEX t_b ON t (a, CAST(b AS integer) COLLATE NOCASE, c DESC, d NULLS LAST) WHERE a > 0;",
         "CREATE UNIQUE INDEX t_b ON t (a NULLS FIRST, CAST(b AS integer) NULLS FIRST, c DESC NULLS LAST, d NULLS LAST) "
         "WHERE a > 0;"},
        {"CREATE VIRTUAL TABLE IF NOT EXISTS daily_make_trigram_motor_no USING fts5(motor_No, content='daily_make', "
         "content_rowid='rowid', tokenize='trigram', detail='none');",
         "CREATE INDEX IF NOT EXISTS daily_make_trigram_motor_no ON daily_make USING gin ((motor_No::text) gin_trgm_ops);"},
        {"CREATE TRIGGER IF NOT EXISTS s_i AFTER INSERT ON t BEGIN\n INSERT INTO s(rowid, a) VALUES (new.rowid, new.a);\nEND;", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serverTableDefinition(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
}

// Column names of every table, in order, as the file stores define them.
QMap<QString, QStringList> fileTables(Connection& conn, const QString& schema)
{
    QMap<QString, QStringList> out;
    velmar_test::InOneStoresWords own;
    const velmar_test::FilesOnlyStatements filesCatalog;
    Recordset tables;
    // SQLite's own tables are left out, and so are the trigram search tables, which on the server
    // are indexes of the table itself. As `company` is left out too, a server table of that name
    // would fail the comparison in HoldTheFilesTablesWithARowKey.
    tables.Open(u"SELECT name FROM "_s + schema
                    + u".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                      u"AND name NOT LIKE '%trigram%' AND name <> 'company'"_s,
                conn);
    for (; !tables.Eof(); tables.MoveNext()) {
        const QString name = tables.Fields(0).Value().toString();
        Recordset cols;
        // The cid order is the order of definition, which serverTables matches with
        // ordinal_position. The lists are compared by position, so both orders are needed.
        cols.Open(u"SELECT name FROM pragma_table_info('"_s + name + u"', '"_s + schema + u"') ORDER BY cid"_s, conn);
        // PostgreSQL folds unquoted names to lower case, so `motor_No` has to be compared as
        // `motor_no`.
        for (; !cols.Eof(); cols.MoveNext())
            out[name.toLower()] << cols.Fields(0).Value().toString().toLower();
    }
    return out;
}

// The caller names the schema because the side store's views are in `temp`. SQLite keeps that
// schema for one connection alone, so they must be read through the connection that has them.
QStringList viewNames(Connection& conn, const QString& schema)
{
    QStringList out;
    Recordset views;
    views.Open(u"SELECT name FROM "_s + schema + u".sqlite_master WHERE type = 'view'"_s, conn);
    for (; !views.Eof(); views.MoveNext())
        out << views.Fields(0).Value().toString().toLower();
    // The server's list comes ordered by name, and QStringList compares by position, so this one
    // needs the same order.
    out.sort();
    return out;
}

QMap<QString, QStringList> serverTables(ServerSession& s, const char* schema)
{
    QMap<QString, QStringList> out;
    // information_schema.columns lists the columns of views as well; the join to `tables` is what
    // keeps them out of the map.
    s.stream(u"SELECT c.table_name, c.column_name FROM information_schema.columns c "
             u"JOIN information_schema.tables t USING (table_schema, table_name) "
             u"WHERE c.table_schema = $1 AND t.table_type = 'BASE TABLE' ORDER BY c.table_name, c.ordinal_position"_s,
             {QString::fromLatin1(schema)}, [&](const QVariantList& row) {
                 // Names are taken as the server gives them, not lowered as in fileTables, so a
                 // table made with a quoted, mixed-case name would show up as a difference.
                 out[row[0].toString()] << row[1].toString();
             });
    return out;
}

TEST_F(ServerStoresTest, HoldTheFilesTablesWithARowKey)
{
    velmar_test::Stores stores;
    ServerSession& s = server();
    // The files' own stores, beside the server's when the whole run is on a server.
    const QString serverText = serverConnection();
    // This has to come before the two Opens below, which are to reach the files; the server
    // session `s` was taken before it.
    setServerConnection({});
    // A failed ASSERT returns from the test at once, so the guard, not a last line, puts the
    // connection back for the tests that follow.
    const auto back = qScopeGuard([&] { setServerConnection(serverText); });
    Connection sql, mdb;
    sql.Open(velmar_test::texts::SqlConnStr);
    mdb.Open(velmar_test::texts::MdbConn);

    for (const auto& [schema, files] : {std::pair{kMainServerSchema, fileTables(sql, u"main"_s)},
                                        std::pair{kSideServerSchema, fileTables(mdb, u"main"_s)}}) {
        // Two empty maps would compare equal, so a table known to be in each store shows first
        // that the files' catalog was really read.
        ASSERT_TRUE(files.contains(schema == kMainServerSchema ? u"daily_make"_s : u"menulist"_s));
        QMap<QString, QStringList> expected = files;
        for (QStringList& columns : expected)
            columns << u"rowid"_s;
        // Comparing whole maps works both ways: a table or column the server has beyond the files
        // fails as surely as one it lacks.
        EXPECT_EQ(serverTables(s, schema), expected) << schema;
        // Each row key found through an index, as the files' rowid is.
        EXPECT_EQ(s.scalar(u"SELECT count(*) FROM pg_indexes WHERE schemaname = $1 "
                           u"AND indexdef LIKE 'CREATE UNIQUE INDEX % USING btree (rowid)'"_s,
                           {QString::fromLatin1(schema)}),
                  qlonglong(expected.size()))
            << schema;
    }
    // Every view of the files, the side store's saved queries in the side schema.
    for (const auto& [schema, files] : {std::pair{kMainServerSchema, viewNames(sql, u"main"_s)},
                                        std::pair{kSideServerSchema, viewNames(mdb, u"temp"_s)}}) {
        QStringList views;
        s.stream(u"SELECT table_name FROM information_schema.views WHERE table_schema = $1 ORDER BY 1"_s,
                 {QString::fromLatin1(schema)}, [&](const QVariantList& row) { views << row[0].toString(); });
        EXPECT_EQ(views, files) << schema;
    }
    s.exec(u"SET search_path TO reror_varek, velmar_sana, public"_s);
    // This test puts no row in `filter` itself; the one row has to be there already.
    EXPECT_EQ(s.scalar(u"SELECT count(*) FROM filter"_s), qlonglong(1));
    // Codes ignore case, as the files' NOCASE columns do; the row key numbers the rows.
    s.exec(u"INSERT INTO kandid (kandid_code) VALUES ('ab7'), ('AB8')"_s);
    // The look-up gives both codes in the opposite case, yet the result shows them as typed: case
    // is ignored in comparing, not changed in storing.
    EXPECT_EQ(s.scalar(u"SELECT string_agg(kandid_code, ',' ORDER BY rowid) FROM kandid "
                       u"WHERE kandid_code IN ('AB7', 'ab8')"_s),
              u"ab7,AB8"_s);
}

// The invoice window marks a motorcycle through the side store's buy_order_Q, as on the files.
TEST_F(ServerStoresTest, InvoiceMarkThroughTheSideViewReachesTheRegister)
{
    ServerSession s(serverText(), Store::Side);
    s.exec(u"INSERT INTO daily_make (doc_no, motor_No, order_no) VALUES ('d1', 'm1', '5'), ('d2', 'm2', '5')"_s);
    // Both motorcycles are on order 5, so a count of 1 shows the update through the view kept to
    // the one document, found although 'D1' was stored as 'd1'.
    EXPECT_EQ(s.exec(adaptSql(u"UPDATE buy_order_Q SET print = True, factor_no = 7, factor_date = N'1403/01/02' "
                              u"WHERE doc_no = 'D1'"_s,
                              SqlTarget::Postgres)),
              1);
    // concat_ws skips NULLs, so without the coalesce the untouched motorcycle would read `d2:0`
    // and hide which fields are empty.
    EXPECT_EQ(s.scalar(u"SELECT string_agg(concat_ws(':', doc_no, print, coalesce(factor_no::text, '-'), "
                       u"coalesce(factor_date, '-')), ',' ORDER BY rowid) FROM daily_make"_s),
              u"d1:1:7:1403/01/02,d2:0:-:-"_s);
}

// Every view reads on the server over rows a clerk's typing leaves: numbers that are not numbers,
// codes in two cases, a motorcycle without a buyer, transfers.
TEST_F(ServerStoresTest, EveryViewReadsOnTheServer)
{
    ServerSession& s = server();
    // Values such as '7a', 'x' and '' matter here: SQLite casts '7a' to 7 and 'x' to 0, where a
    // plain integer cast in PostgreSQL raises an error and would stop the view.
    for (const char* insert : {
             "INSERT INTO produce (pro_code, Pro_Name) VALUES ('p1', 'موتور')",
             "INSERT INTO color (color_code, color_name) VALUES ('01', 'قرمز')",
             "INSERT INTO kandid (kandid_code, Kandid_Name) VALUES ('K1', 'نمايندگي')",
             "INSERT INTO orderr (order_no, order_date, kandid_code) VALUES ('7', '1403/01/02', 'k1'), ('7a', '', 'K1')",
             "INSERT INTO majore2 (order_no, design, pro_code, Color, amount, price_unit) VALUES ('7', 'd', 'P1', '01', 2, 5)",
             "INSERT INTO order_bar (order_no, bar_no, bar_date) VALUES ('7', '3', '1403/01/03'), ('7a', 'x', '')",
             "INSERT INTO daily_make (doc_no, make_date, pro_code, Color, design, motor_No, Cover_No, order_no, barname, "
             "Sailled, Price, Fix_Date, Pelak) VALUES ('12', '1403/01/05', 'P1', '01', 'd', 'm1', 'c1', '7', '3', 1, 9, "
             "'1403/01/09', '11ب111'), ('x', '1403/01/05', 'p1', '01', 'D', 'm2', 'c2', '7a', 'x', 0, NULL, '', NULL)",
             "INSERT INTO buy (doc_no, Buy_Name) VALUES ('12', 'علي')",
             "INSERT INTO garanty (motor_no, cover_no, doc_no, recive_card) VALUES ('m1', 'c1', '12', 1)",
             "INSERT INTO fidback (kandid_code1, order_no1, bar_no1, motor_no, order_no2, bar_no2, state) "
             "VALUES ('k1', '7', '3', 'm1', '0012', 'x1', '1')",
             "INSERT INTO payment (order_no, Price_Payment) VALUES ('7', 4)",
         })
        s.exec(QString::fromUtf8(insert));
    for (const char* schema : {kMainServerSchema, kSideServerSchema}) {
        // The views are read below by bare name, so the schema put first decides which is meant
        // when both hold one of that name, as with Daily_Make_Date_Q.
        s.exec(u"SET search_path TO %1, velmar_sana, public"_s.arg(QString::fromLatin1(schema)));
        QStringList views;
        s.stream(u"SELECT table_name FROM information_schema.views WHERE table_schema = $1"_s,
                 {QString::fromLatin1(schema)}, [&](const QVariantList& row) { views << row[0].toString(); });
        // `SELECT *` asks for the columns' values, so a failing expression in one of them is met;
        // a count could leave it uncomputed. The rows themselves are not checked.
        for (const QString& view : views)
            EXPECT_NO_THROW(s.stream(u"SELECT * FROM "_s + view, {}, [](const QVariantList&) {}))
                << schema << '.' << view.toStdString();
    }
}

// A store's session finds its own objects first, the side store's the main store's tables too,
// and keeps that across a reconnection.
TEST_F(ServerStoresTest, SessionOfAStoreSearchesItsSchemasWithoutJit)
{
    ServerSession& main = server();
    // `admin` is a third session so that the backend of `side` can be ended from outside it.
    ServerSession side(serverText(), Store::Side), admin(serverText());
    main.exec(u"INSERT INTO daily_make (doc_no, order_no) VALUES ('1', '5')"_s);
    // Daily_Make_Date_Q is a view in both schemas; the side store's has the side's columns.
    const auto columns = [](ServerSession& s) {
        QStringList names;
        // `WHERE false` brings no rows; the column names come through the last argument, and their
        // number tells which schema's view was found.
        s.stream(u"SELECT * FROM Daily_Make_Date_Q WHERE false"_s, {}, [](const QVariantList&) {}, &names);
        return names.size();
    };
    const qsizetype mainColumns = columns(main), sideColumns = columns(side);
    // If both views had as many columns, the check after the reconnection could not tell one
    // schema from the other.
    EXPECT_NE(mainColumns, sideColumns);
    EXPECT_EQ(side.scalar(u"SELECT count(*) FROM daily_make"_s), qlonglong(1));
    velmar_test::endBackend(admin, side.scalar(u"SELECT pg_backend_pid()"_s));
    EXPECT_EQ(columns(side), sideColumns);
    // Nor does either compile its plans, also after it reconnects.
    EXPECT_EQ(main.scalar(u"SHOW jit"_s), u"off"_s);
    // Asked after `side` lost its backend, so a setting made for the first connection alone would
    // show here.
    EXPECT_EQ(side.scalar(u"SHOW jit"_s), u"off"_s);
}

// Every stored procedure runs on the server as a call the windows make, with its values bound.
TEST_F(ServerStoresTest, EveryProcedureRunsOnTheServer)
{
    ServerSession& s = server();
    s.exec(u"INSERT INTO daily_make (doc_no, make_date, pro_code, order_no, barname) "
           u"VALUES ('12', '1403/01/05', 'P1', '7', '3'), ('x', '1403/01/05', 'P1', '7a', '')"_s);
    const QDir dir(u":/db/procedures"_s);
    const QStringList files = dir.entryList({u"*.sql"_s}, QDir::Files);
    // Without this an empty folder would let the loop pass with no procedure run.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList args;
        // The arguments come from the procedure's own text: one that uses :a, :b and again :a is
        // called with `@a='1',@b='1'`, as a name already listed is not added twice.
        for (const sql::Token& t : sql::tokenize(QString::fromUtf8(f.readAll())))
            if (t.kind == sql::Tok::Param && t.text.startsWith(u':')
                && !args.contains(u'@' + t.text.mid(1) + u"='1'"_s))
                args << u'@' + t.text.mid(1) + u"='1'"_s;
        const QString call = QFileInfo(file).completeBaseName() + u' ' + args.join(u',');
        const AdaptedStatement st = adaptStatement(call, SqlTarget::Postgres);
        // What is checked is that the call raises no failure; the rows it returns are dropped.
        EXPECT_NO_THROW(s.stream(st.sql, st.params, [](const QVariantList&) {})) << call.toStdString();
    }
}

// The functions the system's texts call mean on the server what they mean on the files.
TEST_F(ServerStoresTest, FunctionsFollowVb)
{
    velmar_test::Stores stores;
    ServerSession& s = server();
    // No expected values are written down: the answer from `stores` is the expected one. The list
    // leans to the edges: blanks between digits, text with no number, empty text, NULL, and `mid`
    // without a length.
    const char* exprs[] = {
        "val(' 1 2abc')", "val('abc')", "val('-3.5x')", "val('')", "val(NULL)", "val(7)",
        "left('1403/07/16', 4)", "right('1403/07/16', 2)", "len('علي')", "left(NULL, 2)",
        "mid('1403/07/16', 6, 2)", "mid('1403/07/16', 9)", "isnull(NULL, 'x')",
    };
    for (const char* e : exprs) {
        const QString sql = u"SELECT "_s + QString::fromUtf8(e);
        const QVariant file = stores.scalar(sql);
        const QVariant server = s.scalar(adaptSql(sql, SqlTarget::Postgres));
        // A NULL and an empty text both turn into an empty string, so the comparison of texts
        // below could not tell them apart.
        EXPECT_EQ(server.isNull(), file.isNull()) << e;
        // Compared as text, since the two databases may hand back the same number in different
        // types.
        EXPECT_EQ(server.toString(), file.toString()) << e;
    }
}

} // namespace
