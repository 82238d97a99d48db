// The server's indexes serve the program's sorts, searches and the triggers' look-ups, never a whole-table read.
#include "platform/data/backend_impl.h"
#include "platform/data/dialect.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "support/server_fixture.h"

#include <QMap>
#include <QThread>
#include <gtest/gtest.h>

using namespace platform::data;
using namespace Qt::StringLiterals;
using velmar_test::ServerStoresTest;

namespace {

// Every sort the adapter hands the server places its NULLs, and the indexes made from db/ place
// them alike: a sort on an indexed column, either way, and a first-row look-up read an index
// and never sort the table.
TEST_F(ServerStoresTest, SortsAndFirstRowLookUpsReadAnIndex)
{
    ServerSession& s = server();
    s.exec(u"INSERT INTO daily_make (doc_no, motor_No) SELECT g::text, 'm' || g FROM generate_series(1, 5000) g"_s);
    s.exec(u"INSERT INTO color (color_code, color_name) SELECT g::text, 'c' || g FROM generate_series(1, 5000) g"_s);
    s.exec(u"ANALYZE"_s);
    const char* sorts[] = {
        "SELECT TOP 30 motor_No FROM daily_make ORDER BY motor_No",
        "SELECT TOP 30 motor_No FROM daily_make ORDER BY motor_No DESC",
        "SELECT TOP 30 doc_no FROM daily_make ORDER BY convert(integer, doc_no)",
        "SELECT TOP 30 doc_no FROM daily_make WHERE make_date >= '1400/01/01' ORDER BY make_date, convert(integer, doc_no)",
        "SELECT x.rowid FROM color x ORDER BY x.rowid LIMIT 1",
        "SELECT TOP 1 color_name FROM color ORDER BY rowid DESC",
        // The worksheet's sorts of its views, which keep their table's entry order for a reader
        // that gives none.
        "SELECT TOP 30 motor_no, doc_no, color_name FROM Daily_Make_Q ORDER BY motor_no",
        "SELECT TOP 30 pro_name, doc_no FROM Daily_Make2_Q ORDER BY convert(integer, doc_no) DESC",
    };
    for (const char* sort : sorts) {
        QString plan;
        s.stream(u"EXPLAIN "_s + adaptSql(QString::fromUtf8(sort), SqlTarget::Postgres), {},
                 [&](const QVariantList& row) { plan += row[0].toString() + u'\n'; });
        EXPECT_TRUE(plan.contains(u"Index"_s)) << sort << "\n" << plan.toStdString();
        EXPECT_FALSE(plan.contains(u"Sort"_s)) << sort << "\n" << plan.toStdString();
    }
    // A count of the view reads no index for an order nobody asked for.
    QString plan;
    s.stream(u"EXPLAIN SELECT count(*) FROM Daily_Make_Q"_s, {}, [&](const QVariantList& row) { plan += row[0].toString(); });
    EXPECT_FALSE(plan.contains(u"daily_make_rowid"_s)) << plan.toStdString();
    // The plate window's list, with the row key the record set asks for beside each number, is
    // read in its order from one index alone, none of its conditions tested row by row.
    s.exec(u"UPDATE daily_make SET pelak = 'p' || rowid WHERE rowid % 5 <> 0"_s);
    // A VACUUM marks a page all-visible only once no snapshot anywhere on a busy server may still
    // need its old rows; it is run again until every page is, as it is on a store at rest.
    for (int tries = 0;; ++tries) {
        s.exec(u"VACUUM ANALYZE daily_make"_s);
        if (s.scalar(u"SELECT (relallvisible >= relpages)::int FROM pg_class WHERE oid = 'daily_make'::regclass"_s).toInt() == 1)
            break;
        ASSERT_LT(tries, 200) << "the server kept a snapshot older than the update";
        QThread::msleep(50);
    }
    const QString list = adaptSql(u"SELECT top 100 percent Daily_Make.rowid, cast(doc_no as integer) + 0 as doc_no FROM Daily_Make "
                                  u"WHERE (Pelak is null) AND doc_no NOT GLOB '*[^0-9]*' AND doc_no <> '' "
                                  u"ORDER BY cast(doc_no as integer) + 0"_s,
                                  SqlTarget::Postgres);
    // Also as the program sends it, its order ending with the row key.
    detail::ServerBackend program(serverText(), Store::Main);
    for (const QString& text : {list, program.withTotalOrder(list, nullptr)}) {
        plan.clear();
        s.stream(u"EXPLAIN "_s + text, {}, [&](const QVariantList& row) { plan += row[0].toString() + u'\n'; });
        EXPECT_TRUE(plan.contains(u"Index Only Scan"_s)) << plan.toStdString();
        EXPECT_FALSE(plan.contains(u"Sort"_s)) << plan.toStdString();
        EXPECT_FALSE(plan.contains(u"Filter"_s)) << plan.toStdString();
    }
}

// A search on the server may go through its indexes (a trigram index for a substring); its rows
// are those of the plain scan, whatever the case of the letters.
TEST_F(ServerStoresTest, SearchesUseTheServersIndexesAndFindThePlainScansRows)
{
    ServerSession& s = server();
    s.exec(u"INSERT INTO daily_make (doc_no, motor_No, Pelak) VALUES ('1', 'xABcy', '12ب345'), ('2', 'abd', NULL), "
           u"('3', 'zzabc', '99ب345'), ('4', NULL, '12ب346'), ('x9', NULL, NULL), ('', NULL, NULL)"_s);
    const auto rows = [&](const QString& search, bool index) {
        s.exec(index ? u"SET enable_seqscan = off"_s : u"SET enable_seqscan = on"_s);
        s.exec(index ? u"SET enable_bitmapscan = on"_s : u"SET enable_bitmapscan = off"_s);
        // A few rows: walking the row key's index in its order would do, where a register's
        // search goes through the search's own index.
        s.exec(index ? u"SET enable_indexscan = off"_s : u"SET enable_indexscan = on"_s);
        const QString sql = adaptSql(search, SqlTarget::Postgres);
        QString plan;
        s.stream(u"EXPLAIN "_s + sql, {}, [&](const QVariantList& row) { plan += row[0].toString(); });
        QStringList docs;
        s.stream(sql, {}, [&](const QVariantList& row) { docs << row[0].toString(); });
        return std::pair{plan, docs};
    };
    const struct {
        const char* search;
        const char* index;
        QStringList docs;
    } cases[] = {
        {"SELECT doc_no FROM daily_make WHERE motor_No LIKE '%abc%' ORDER BY rowid", "daily_make_trigram_motor_no",
         {u"1"_s, u"3"_s}},
        {"SELECT doc_no FROM daily_make d WHERE d.Pelak like N'%ب34%' AND d.motor_No NOT LIKE '%Z%' ORDER BY rowid",
         "daily_make_trigram_pelak", {u"1"_s}},
        // The plate window's list: a document number that is not a number is left out, never
        // an error, and its index serves the list.
        {"SELECT top 100 percent cast(doc_no as integer) + 0 as doc_no FROM Daily_Make WHERE (Pelak is null)"
         " AND doc_no NOT GLOB '*[^0-9]*' AND doc_no <> '' ORDER BY cast(doc_no as integer) + 0",
         "daily_make_without_plate", {u"2"_s}},
    };
    for (const auto& c : cases) {
        const auto [plan, indexed] = rows(QString::fromUtf8(c.search), true);
        EXPECT_TRUE(plan.contains(QString::fromLatin1(c.index))) << plan.toStdString();
        EXPECT_EQ(indexed, c.docs) << c.search;
        EXPECT_EQ(rows(QString::fromUtf8(c.search), false).second, c.docs) << c.search;
    }
}

} // namespace

// A session keeps the plan it made first for each look-up of its triggers: one that wrote a few
// buyers while `buy` held few rows, then many buyers or motorcycles in one statement, reads each
// one's buyer and motorcycle through an index, never the whole table, so a statement of 400 rows
// scans no table more often than one of 40.
TEST_F(ServerStoresTest, ManyRowsInOneStatementLookTheirBuyersAndMotorcyclesUpByIndex)
{
    ServerSession& s = server();
    s.exec(u"INSERT INTO orderr (order_no, kandid_code) VALUES ('o1', 'k1')"_s);
    s.exec(u"INSERT INTO daily_make (doc_no, motor_No, order_no) SELECT g::text, 'm' || g, 'o1' "
           u"FROM generate_series(1, 1000) g"_s);
    s.exec(u"ANALYZE"_s);
    for (int doc = 1; doc <= 8; ++doc)
        s.exec(u"INSERT INTO buy (doc_no, sodor_kart) VALUES ($1, 1)"_s, {QString::number(doc)});
    // The scans of the write alone: the counts before it may hold earlier ones not yet sent on.
    const auto scans = [&](const QString& write, int first, int rows) {
        QMap<QString, qlonglong> counted;
        const auto count = [&](int sign) {
            s.stream(u"SELECT relname, seq_scan FROM pg_stat_xact_user_tables WHERE relname IN ('buy', 'daily_make')"_s,
                     {}, [&](const QVariantList& row) { counted[row[0].toString()] += sign * row[1].toLongLong(); });
        };
        s.exec(u"BEGIN"_s);
        count(-1);
        s.exec(write, {first, first + rows - 1});
        count(1);
        s.commit();
        return counted;
    };
    const struct {
        const char* what;
        QString write;
    } cases[] = {
        {"buyers of motorcycles", u"INSERT INTO buy (doc_no, kart_oil) SELECT g::text, 1 FROM generate_series($1::int, $2) g"_s},
        {"motorcycles of buyers", u"INSERT INTO daily_make (doc_no, motor_No) SELECT g::text, 'n' || g "
                                  u"FROM generate_series($1::int, $2) g"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto few = scans(c.write, 501, 40);
        const auto many = scans(c.write, 541, 400);
        EXPECT_EQ(many.value(u"buy"_s), few.value(u"buy"_s));
        EXPECT_EQ(many.value(u"daily_make"_s), few.value(u"daily_make"_s));
    }
}
