// A far page of the worksheet's rows is read after the place the count's walk kept, whatever the
// order's keys hold, on either store: the place as the store gave it, and a read next to it that
// lets the store's index give the order.
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"
#include "platform/worksheet/sheet_rows.h"
#include "support/store_fixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform::worksheet;
using namespace Qt::StringLiterals;

namespace {

class SheetRowsKeys : public velmar_test::StoreTest {
protected:
    void SetUp() override { rows.setConnection(&stores.sql()); }

    // The rows a clerk scrolling from the first row meets, row after row.
    QList<int> scrolled(const char* sql, int n)
    {
        SheetRows from;
        from.setConnection(&stores.sql());
        from.Open(QString::fromUtf8(sql));
        EXPECT_EQ(from.RecordCount(), n);
        QList<int> met;
        for (int row = 0; row < n; ++row)
            met << from.value(row, 0).toInt();
        return met;
    }
    // Opens `sql` and, once its walk is done, reads pages eight apart, none next to one read
    // before or among the last, so each is read after a place: each must hold the rows met
    // scrolling from the first row, and `check` sees every statement sent for it.
    void readFarPages(const char* sql, const std::function<void(const platform::data::AdaptedStatement&)>& check)
    {
        const QList<int> met = scrolled(sql, kRows);
        rows.Open(QString::fromUtf8(sql));
        ASSERT_EQ(rows.RecordCount(), kRows);
        rows.waitForPlaces();
        for (int page = 5; page * SheetRows::kPageRows < kRows - 8 * SheetRows::kPageRows; page += 8) {
            for (int row = page * SheetRows::kPageRows; row < (page + 1) * SheetRows::kPageRows; ++row)
                ASSERT_EQ(rows.value(row, 0).toInt(), met[row]) << row;
            for (const platform::data::AdaptedStatement& st : rows.sent())
                check(st);
        }
    }
    static constexpr int kRows = 7000; // more than the pages the files keep after a sort
    SheetRows rows;
};

} // namespace

// The walk keeps a far page's place as the store gave it, whatever the keys hold: texts with a
// comma, a quote, a backslash, brackets, spaces or nothing, NULLs, and fractions. Each far page
// read after its place holds the rows a clerk scrolling from the start meets there.
TEST_F(SheetRowsKeys, AFarPageIsReadAfterItsPlaceWhateverTheKeysHold)
{
    stores.sql().execute(QStringLiteral(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
        "INSERT INTO daily_make (doc_no, DocInt, barname, Cover_No) SELECT i, i, CASE i % 7 WHEN 0 THEN 'a,b' "
        "WHEN 1 THEN 'a \"q\" (x)' WHEN 2 THEN 'a\\b' WHEN 3 THEN '' WHEN 4 THEN ' s ' WHEN 5 THEN NULL ELSE 'a''b' END, "
        "(i % 97) / 10.0 FROM c").arg(kRows));
    for (const char* sql : {"SELECT doc_no, barname FROM Daily_Make_Q ORDER BY barname",
                            "SELECT doc_no, barname FROM Daily_Make_Q ORDER BY barname DESC, val(Cover_No)",
                            "SELECT doc_no FROM Daily_Make_Q ORDER BY val(Cover_No) DESC"}) {
        SCOPED_TRACE(sql);
        readFarPages(sql, [](const platform::data::AdaptedStatement& st) {
            EXPECT_FALSE(st.sql.contains(u" OFFSET "_s, Qt::CaseInsensitive)) << st.sql.toStdString();
        });
    }
}

// Frame numbers that begin with letters all have the value 0, and a motorcycle without one none:
// an order on the value is two long runs of ties, each in row key order. A far page inside such a
// run is read after its place along the value's index, the store sorting nothing: the files
// sorted every row of the run after the place for each such page.
TEST_F(SheetRowsKeys, AFarPageInsideARunOfTiesIsReadAlongTheIndex)
{
    stores.sql().execute(QStringLiteral(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
        "INSERT INTO daily_make (doc_no, DocInt, Cover_No) SELECT i, i, CASE WHEN i % 2 = 0 THEN 'NV' || i END FROM c")
                             .arg(kRows));
    auto& store = platform::data::detail::backendOf(stores.sql().session().get());
    for (const char* sql : {"SELECT doc_no FROM Daily_Make_Q ORDER BY val(Cover_No)",
                            "SELECT doc_no FROM Daily_Make_Q ORDER BY val(Cover_No) DESC"}) {
        SCOPED_TRACE(sql);
        readFarPages(sql, [&](const platform::data::AdaptedStatement& st) {
            QStringList plan;
            store.query((stores.onServer() ? u"EXPLAIN "_s : u"EXPLAIN QUERY PLAN "_s) + st.sql, st.params,
                        [&](const QVariantList& step) { plan << step.last().toString(); });
            const QString text = plan.join(u'\n');
            EXPECT_FALSE(text.contains(u"TEMP B-TREE"_s) || text.contains(u"Sort"_s)) << st.sql.toStdString() << '\n'
                                                                                        << text.toStdString();
        });
    }
}
