// Every order a reader runs is total: a sort ends with its leading table's row key (a view's
// carried one), or a grouping's sort with its group terms, the same text on both stores.
#include "platform/data/backend.h"
#include "platform/data/recordset.h"
#include "platform/data/row_stream.h"
#include "platform/data/session.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using velmar_test::StoreTest;
namespace detail = platform::data::detail;

QString totalOrder(velmar_test::Stores& stores, const QString& sql)
{
    return detail::backendOf(stores.sql().session().get()).withTotalOrder(sql);
}

} // namespace

TEST_F(StoreTest, SortsEndWithTheRowKeyOrTheGroupTerms)
{
    struct Case {
        QString sql, ends; // `ends` empty: the text stays as it is
    };
    const QList<Case> cases{
        {u"SELECT doc_no FROM daily_make ORDER BY order_no"_s, u"ORDER BY order_no, daily_make.rowid"_s},
        {u"SELECT * FROM Daily_Make_Q d WHERE d.pelak = '1' ORDER BY order_no DESC LIMIT 5"_s,
         u"ORDER BY order_no DESC, d.rowid DESC LIMIT 5"_s},
        {u"SELECT * FROM Daily_Make_Q ORDER BY make_date, CAST(doc_no AS INTEGER) DESC"_s,
         u"CAST(doc_no AS INTEGER) DESC, Daily_Make_Q.rowid DESC"_s},
        {u"select * from Daily_Make_Q order by pro_name desc, doc_no;"_s, u"order by pro_name desc, doc_no, Daily_Make_Q.rowid;"_s},
        {u"SELECT b.doc_no FROM buy b LEFT JOIN daily_make d ON d.doc_no = b.doc_no ORDER BY d.order_no"_s,
         u"ORDER BY d.order_no, b.rowid"_s},
        {u"SELECT * FROM sum_tolid_tahvil_Q ORDER BY pro_code"_s, u"ORDER BY pro_code, sum_tolid_tahvil_Q.rowid"_s},
        {u"SELECT pro_code, Color, count(*) FROM daily_make GROUP BY pro_code, Color ORDER BY pro_code"_s,
         u"ORDER BY pro_code, Color"_s},
        {u"SELECT pro_code, Color, count(*) FROM daily_make GROUP BY pro_code, Color HAVING count(*) > 1 ORDER BY count(*) DESC"_s,
         u"ORDER BY count(*) DESC, pro_code DESC, Color DESC"_s},
        // Total already, or no row of one table: as written.
        {u"SELECT * FROM daily_make ORDER BY order_no, rowid"_s, {}},
        {u"SELECT * FROM daily_make d ORDER BY d.rowid DESC"_s, {}},
        {u"SELECT doc_no FROM daily_make"_s, {}},
        {u"SELECT DISTINCT order_no FROM daily_make ORDER BY order_no"_s, {}},
        {u"SELECT * FROM (SELECT doc_no FROM daily_make) t ORDER BY doc_no"_s, {}},
        {u"SELECT doc_no FROM daily_make UNION SELECT doc_no FROM buy ORDER BY 1"_s, {}},
        {u"SELECT Buy.Doc_No FROM (daily_make RIGHT JOIN Buy ON daily_make.doc_no = Buy.Doc_No) ORDER BY Buy.Doc_No"_s, {}},
        {u"SELECT count(*) FROM daily_make ORDER BY 1"_s, {}},
    };
    for (const Case& c : cases) {
        const QString got = totalOrder(stores, c.sql);
        if (c.ends.isEmpty())
            EXPECT_EQ(got, c.sql);
        else
            EXPECT_TRUE(got.endsWith(c.ends)) << got.toStdString();
        // Each runs as it is written.
        platform::data::Recordset rs;
        EXPECT_NO_THROW(rs.Open(c.sql, stores.sql())) << c.sql.toStdString();
    }
}

// The row key a view carries is read for the order and shown only where the text names it.
TEST_F(StoreTest, AViewsCarriedRowKeyIsShownOnlyWhereNamed)
{
    stores.insert("daily_make", {{"doc_no", "1"}, {"order_no", "5"}});
    platform::data::Recordset all;
    all.Open(u"SELECT * FROM Daily_Make_Q ORDER BY order_no"_s, stores.sql());
    platform::data::Recordset named;
    named.Open(u"SELECT doc_no, rowid FROM Daily_Make_Q"_s, stores.sql());
    QStringList fields;
    for (int c = 0; c < all.FieldCount(); ++c)
        fields << all.Fields(c).Name();
    EXPECT_FALSE(fields.contains(u"rowid"_s, Qt::CaseInsensitive)) << fields.join(u',').toStdString();
    EXPECT_EQ(fields.last(), u"bar_date"_s);
    ASSERT_EQ(named.FieldCount(), 2);
    EXPECT_EQ(named.Fields(1).Name(), u"rowid"_s);
    EXPECT_EQ(named.value(0, 1).toLongLong(), stores.scalar(u"SELECT rowid FROM daily_make WHERE doc_no = '1'"_s).toLongLong());
}

// A column named by its place in the order is the query's own, though a reader of one table
// reads the row key in front of the list.
TEST_F(StoreTest, AnOrderByPlaceSortsByTheQuerysOwnColumn)
{
    stores.insert("daily_make", {{"doc_no", "1"}, {"order_no", "30"}});
    stores.insert("daily_make", {{"doc_no", "2"}, {"order_no", "10"}});
    stores.insert("daily_make", {{"doc_no", "3"}, {"order_no", "20"}});
    for (const QString& sql : {u"SELECT doc_no, order_no FROM daily_make ORDER BY 2"_s,
                               u"SELECT doc_no, order_no FROM daily_make ORDER BY 2 DESC, 1"_s}) {
        const QStringList want = sql.contains(u"DESC"_s) ? QStringList{u"1"_s, u"3"_s, u"2"_s}
                                                        : QStringList{u"2"_s, u"3"_s, u"1"_s};
        platform::data::Recordset rs;
        rs.Open(sql, stores.sql());
        QStringList read;
        for (int r = 0; r < rs.RecordCount(); ++r)
            read << rs.value(r, 0).toString();
        EXPECT_EQ(read, want) << sql.toStdString();

        platform::data::RowStream rows(stores.sql(), sql);
        QStringList streamed;
        while (rows.next())
            streamed << rows.value(0).toString();
        EXPECT_EQ(streamed, want) << sql.toStdString();
    }
}
