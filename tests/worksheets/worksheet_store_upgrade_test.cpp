// A store of the earlier version opened by the program gains the worksheets' sort indexes and sort keys.
#include "worksheet_sort_support.h"

#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"
#include "platform/data/stores.h"

#include <QTemporaryDir>

namespace worksheets_test {

namespace detail = platform::data::detail;
using namespace Qt::StringLiterals;

// A store the earlier version made, without the sort indexes and with its index on the order
// keyed on the order and the waybill, gains them, that one made again, when the program opens
// it, and its sorts read them, the order's ties in row-key order too.
TEST(WorksheetStore, AnEarlierStoreGainsTheSortIndexes)
{
    QTemporaryDir dir;
    // The data folder is a setting outside this test, so the old value is kept here and put back
    // at the end, before `dir` goes out of scope and deletes the temporary folder.
    const QString previous = platform::data::dataFolder();
    platform::data::setDataFolder(dir.path());
    // First a complete store in today's form. The block below takes away what the earlier store
    // lacked, and the second call then has to bring it back.
    platform::data::ensureStores(dir.path());
    QStringList dropped;
    {
        platform::data::Connection c;
        c.Open(velmar_test::texts::SqlConnStr);
        // SQLite keeps no SQL text for the indexes it makes itself for keys and unique columns,
        // and refuses to drop them, so the query leaves those out.
        detail::Statement names(c.handle(), u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'daily_make'"
                                            u" AND sql IS NOT NULL"_s);
        // The names are read to the end before the first drop: SQLite will not drop an index while
        // a statement is still reading.
        while (names.step())
            dropped << names.value(0).toString();
        for (const QString& n : dropped)
            detail::exec(c.handle(), u"DROP INDEX \""_s + n + u"\""_s);
        // The waybill as second key gives an order's rows by barname, not by row key.
        detail::exec(c.handle(), u"CREATE INDEX daily_make_order_no ON daily_make (order_no, barname)"_s);
    }
    // An empty list would let the loop over the dropped names pass without looking at anything.
    ASSERT_TRUE(dropped.contains(u"daily_make_doc_number"_s));
    platform::data::ensureStores(dir.path());
    {
        platform::data::Connection c;
        c.Open(velmar_test::texts::SqlConnStr);
        // This looks at names only, so an index left with its old key would pass here. The plans
        // below are what tell the keys apart.
        for (const QString& n : dropped)
            EXPECT_FALSE(detail::scalar(c.handle(), u"SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1"_s, {n})
                             .isNull())
                << n.toStdString();
        const QString p = plan(c.handle(), u"SELECT doc_no FROM Daily_Make_Q ORDER BY convert(integer,doc_no) DESC"_s);
        EXPECT_FALSE(p.contains(u"TEMP B-TREE"_s)) << p.toStdString();
        // With ties ordered by row key as well, an index on (order_no, barname) could not give the
        // order alone and the plan would show a sorting step.
        const QString byOrder = plan(c.handle(), detail::backendOf(c.session().get()).withTotalOrder(u"SELECT doc_no FROM Daily_Make_Q ORDER BY order_no"_s));
        EXPECT_FALSE(byOrder.contains(u"TEMP B-TREE"_s)) << byOrder.toStdString();
    }
    platform::data::setDataFolder(previous);
}

// A store the earlier version made has no sort keys: when the program opens it, the register
// gains them with their triggers and indexes, filled from the rows already there, and the
// worksheets' views read them.
TEST(WorksheetStore, AnEarlierStoreGainsTheSortKeysFilledFromItsRows)
{
    VELMAR_FILES_ONLY();
    QTemporaryDir dir;
    const QString previous = platform::data::dataFolder();
    platform::data::setDataFolder(dir.path());
    platform::data::ensureStores(dir.path());
    // Nine columns, which both reading loops below count on. The order by doc_no lets the two
    // lists be compared row by row.
    const QString reference = u"SELECT doc_no, pro_name, color_name, design_name, kandid_name, kandid_code, completed_sanad, "
                              u"sodor_kart, kart_oil FROM Daily_Make_Q ORDER BY doc_no"_s;
    // The buyer's motorcycle and dealer, as one text.
    const QString buyerReference = u"SELECT group_concat(doc_no || '/' || ifnull(kandid_code, '-') || '/' || ifnull(motor_No, '-') "
                                   u"|| '/' || ifnull(order_no, '-'), ' ') FROM buy_daily_Q"_s;
    QString buyerBefore;
    QList<QStringList> before;
    {
        platform::data::Connection c;
        c.Open(velmar_test::texts::SqlConnStr);
        sqlite3* db = c.handle();
        QStringList drops;
        // Triggers, indexes and views go before the columns, because SQLite refuses to drop a
        // column that one of them still names.
        detail::Statement names(db, u"SELECT type, name FROM sqlite_master WHERE name LIKE '%sort%' AND type IN ('trigger', 'index')"_s);
        while (names.step())
            drops << u"DROP "_s + names.value(0).toString() + u" \""_s + names.value(1).toString() + u"\""_s;
        for (const char* v : {"Daily_Make2_Q", "Daily_Make_Order_V", "Daily_Make_Q", "buy_daily_Q"})
            drops << u"DROP VIEW "_s + QString::fromLatin1(v);
        for (const QString& d : drops)
            detail::exec(db, d);
        detail::Statement columns(db, u"SELECT name FROM pragma_table_info('daily_make') WHERE name LIKE 'sort%'"_s);
        QStringList sortColumns;
        while (columns.step())
            sortColumns << columns.value(0).toString();
        // The count is fixed on purpose: a sort key added to the register, or another column whose
        // name begins with "sort", stops the test here until the number is changed.
        ASSERT_EQ(sortColumns.size(), 11);
        for (const QString& col : sortColumns)
            detail::exec(db, u"ALTER TABLE daily_make DROP COLUMN "_s + col);
        detail::Statement buyColumns(db, u"SELECT name FROM pragma_table_info('buy') WHERE name LIKE 'sort%'"_s);
        QStringList buyKeys;
        while (buyColumns.step())
            buyKeys << buyColumns.value(0).toString();
        ASSERT_EQ(buyKeys.size(), 6);
        for (const QString& col : buyKeys)
            detail::exec(db, u"ALTER TABLE buy DROP COLUMN "_s + col);
        // From here the views work without the sort keys, so the rows read below are the measure
        // for what the filled keys must give later.
        detail::exec(db, kLookedUpView);
        detail::exec(db, kJoinedBuyerView);
        // The sort triggers are gone by now, so these rows go in without keys and only the next
        // opening can fill them. They hold the awkward cases: product code 1101 twice, a product
        // 1102 and a colour 02 with no name, an empty order and a null design.
        for (const char* st : {
                 "INSERT INTO produce (pro_code, Pro_Name) VALUES ('1101', 'ولمار 125'), ('1101', 'دوم')",
                 "INSERT INTO color (color_code, color_name) VALUES ('01', 'سفيد')",
                 "INSERT INTO design (design_code, Design_Name) VALUES ('10', 'ساده')",
                 "INSERT INTO kandid (kandid_code, Kandid_Name) VALUES ('0012', 'نمايندگي تهران')",
                 "INSERT INTO orderr (order_no, kandid_code) VALUES ('58', '0012')",
                 "INSERT INTO daily_make (doc_no, pro_code, Color, design, order_no) VALUES "
                 "('1', '1101', '01', '10', '58'), ('2', '1102', '02', '10', ''), ('3', '1101', '01', NULL, '58')",
                 "INSERT INTO buy (doc_no, completed_sanad, sodor_kart) VALUES ('3', 1, 1)",
                 "UPDATE daily_make SET motor_No = 'E' || doc_no",
             })
            detail::exec(db, QString::fromUtf8(st));
        // Each part that may be null has a '-' in its place, since one null would make the joined
        // text null and group_concat would skip that buyer. Buyer 3 leads to motorcycle 3, its
        // order 58 and that order's dealer 0012, hence 3/0012/E3/58.
        buyerBefore = detail::scalar(db, buyerReference).toString();
        ASSERT_EQ(buyerBefore, u"3/0012/E3/58"_s);
        detail::Statement q(db, reference);
        while (q.step()) {
            QStringList row;
            for (int i = 0; i < 9; ++i)
                row << q.value(i).toString();
            before << row;
        }
    }
    // Three motorcycles give three rows although 1101 is in produce twice; a plain join would
    // double motorcycles 1 and 3 and give five.
    ASSERT_EQ(before.size(), 3);
    // The connection above is closed by now, so the store is opened afresh, with rows but without
    // keys.
    platform::data::ensureStores(dir.path());
    {
        platform::data::Connection c;
        c.Open(velmar_test::texts::SqlConnStr);
        QList<QStringList> after;
        detail::Statement q(c.handle(), reference);
        while (q.step()) {
            QStringList row;
            for (int i = 0; i < 9; ++i)
                row << q.value(i).toString();
            after << row;
        }
        // Same text in every column, also where a name was missing.
        EXPECT_EQ(after, before);
        EXPECT_EQ(detail::scalar(c.handle(), buyerReference).toString(), buyerBefore);
        for (const char* order : {"val(motor_no)", "kandid_code DESC"}) {
            const QString p = plan(c.handle(), u"SELECT * FROM buy_daily_Q ORDER BY "_s + QString::fromLatin1(order));
            EXPECT_FALSE(p.contains(u"TEMP B-TREE"_s)) << order << "\n" << p.toStdString();
        }
        for (const char* order : {"pro_name", "kandid_name", "sodor_kart DESC"}) {
            const QString p = plan(c.handle(), u"SELECT * FROM Daily_Make2_Q ORDER BY "_s + QString::fromLatin1(order));
            EXPECT_FALSE(p.contains(u"TEMP B-TREE"_s)) << order << "\n" << p.toStdString();
        }
        // The triggers came too: a renamed product reaches the motorcycles that carry it.
        detail::exec(c.handle(), u"UPDATE produce SET Pro_Name = 'ولمار نو' WHERE rowid = 1"_s);
        // Motorcycles 1 and 3 carry 1101, so the new name comes twice. It also shows that of the
        // two products with this code the first row is the one looked up, not the second.
        EXPECT_EQ(detail::scalar(c.handle(), u"SELECT group_concat(pro_name) FROM Daily_Make_Q WHERE pro_code = '1101'"_s)
                      .toString(),
                  u"ولمار نو,ولمار نو"_s);
    }
    platform::data::setDataFolder(previous);
}

} // namespace worksheets_test
