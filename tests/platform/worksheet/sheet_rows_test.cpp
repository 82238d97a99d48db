// The worksheet's lazily read rows over a real store: the count, pages read as the grid asks
// for them in the query's own order, and a failed open that leaves the last rows in place.
#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/worksheet/sheet_count.h"
#include "platform/worksheet/sheet_rows.h"
#include "support/own_words.h"
#include "support/store_fixture.h"
#include "support/ui.h"
#include "walk_hold.h"

#include <QSet>
#include <QSignalSpy>

#include <algorithm>
#include <list>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform::worksheet;
using namespace Qt::StringLiterals;

namespace {

class SheetRowsTest : public velmar_test::StoreTest {
protected:
    void SetUp() override
    {
        // 1000 motorcycles; barname takes only 3 values, so an order on it has long runs of ties.
        stores.changeMake("CREATE TABLE t (n INTEGER, tie TEXT)");
        stores.sql().execute("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000) "
                             "INSERT INTO t SELECT i, 'b' || (i % 3) FROM c");
        rows.setConnection(&stores.sql());
    }
    SheetRows rows;
};

} // namespace

TEST_F(SheetRowsTest, CountsEveryRowAndReadsAnyRowInTheQueryOrder)
{
    rows.Open("SELECT n, tie FROM t WHERE n like N'%1%' ORDER BY n DESC");
    const int expected = stores.scalar("SELECT count(*) FROM t WHERE n like '%1%'").toInt();
    ASSERT_EQ(rows.RecordCount(), expected);
    EXPECT_EQ(rows.FieldCount(), 2);
    EXPECT_EQ(rows.fieldName(1), "tie");
    // Every row, read back to front so pages come and go, is the query's row at that place.
    QList<int> seen;
    for (int r = rows.RecordCount() - 1; r >= 0; --r)
        seen.prepend(rows.value(r, 0).toInt());
    for (int r = 1; r < seen.size(); ++r)
        ASSERT_GT(seen[r - 1], seen[r]) << r;
    EXPECT_EQ(seen.first(), 1000);
    EXPECT_FALSE(rows.value(rows.RecordCount(), 0).isValid());
}

TEST_F(SheetRowsTest, RowsOfEqualSortKeysNeverRepeatAcrossPages)
{
    // More rows than the pages kept at the open: the later ones are read again by the grid. The
    // register and its view carry a row key on either store, the bare table only on the files.
    stores.sql().execute("WITH RECURSIVE c(i) AS (SELECT 1001 UNION ALL SELECT i + 1 FROM c WHERE i < 10000) "
                         "INSERT INTO t SELECT i, 'b' || (i % 3) FROM c");
    stores.sql().execute("INSERT INTO daily_make (doc_no, barname) SELECT n, tie FROM t");
    for (const char* sql : {"SELECT n, tie FROM t ORDER BY tie", "SELECT doc_no, barname FROM daily_make ORDER BY barname DESC",
                            "SELECT doc_no, barname FROM Daily_Make_Q ORDER BY barname"}) {
        SCOPED_TRACE(sql);
        rows.Open(sql);
        ASSERT_EQ(rows.RecordCount(), 10000);
        const bool down = QByteArray(sql).endsWith("DESC");
        QSet<int> seen;
        QString last = rows.value(0, 1).toString();
        for (int r = 0; r < rows.RecordCount(); ++r) {
            seen.insert(rows.value(r, 0).toInt());
            const QString key = rows.value(r, 1).toString();
            ASSERT_TRUE(down ? key <= last : key >= last) << r;
            last = key;
        }
        EXPECT_EQ(seen.size(), 10000);
    }
}

TEST_F(SheetRowsTest, FailedOpenKeepsTheLastRowsAndTheirSource)
{
    rows.Open("SELECT n FROM t WHERE n < 10");
    int resets = 0;
    rows.aboutToChange = [&] { ++resets; };
    EXPECT_THROW(rows.Open("SELECT n FROM t WHERE nosuchcolumn = 1"), platform::Failure);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(rows.RecordCount(), 9);
    EXPECT_EQ(rows.Source(), "SELECT n FROM t WHERE n < 10");
    EXPECT_EQ(rows.value(8, 0).toInt(), 9);
}

TEST_F(SheetRowsTest, ModelShowsTheRowsAndResetsOnEveryOpen)
{
    SheetModel model(rows);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy counted(&model, &SheetModel::counted);
    EXPECT_EQ(model.rowCount(), 0);
    // Counted on the query without its order; where the open did not step to the end, the grid
    // shows the first page and grows to the count when it comes, without a reset.
    rows.Open("SELECT n, tie FROM t WHERE n <= 300 ORDER BY n", "SELECT n, tie FROM t WHERE n <= 300");
    EXPECT_EQ(resets.count(), 1);
    if (rows.pendingCount()) {
        EXPECT_EQ(model.rowCount(), SheetRows::kPageRows);
        ASSERT_TRUE(counted.wait());
    }
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 300);
    EXPECT_EQ(model.data(model.index(299, 0)).toInt(), 300);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "n");
    rows.Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(rows.Source(), "SELECT n, tie FROM t WHERE n <= 300 ORDER BY n");
}

// A page far down is read by skipping to it, not by computing every row before it again: a
// column that costs something per row is computed for the pages read, not for the register.
// The rows still come in the query's order (an index's, or the table's), page after page.
TEST_F(SheetRowsTest, FarPagesAreReadWithoutComputingTheRowsBeforeThem)
{
    velmar_test::InOneStoresWords own; // costly(), a function of this test's own
    stores.sql().execute("WITH RECURSIVE c(i) AS (SELECT 1001 UNION ALL SELECT i + 1 FROM c WHERE i < 20000) "
                         "INSERT INTO t SELECT i, 'b' || (i % 3) FROM c");
    stores.changeMake("CREATE INDEX t_n ON t (n)");
    // The count of what was computed is the files' own: the server computes the rows it skips.
    static int computed = 0;
    if (stores.onServer())
        stores.changeMake("CREATE FUNCTION costly(x text) RETURNS text LANGUAGE sql AS $$ SELECT x $$");
    else
        sqlite3_create_function_v2(
            stores.sql().handle(), "costly", 1, SQLITE_UTF8, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value** v) {
                ++computed;
                sqlite3_result_value(ctx, v[0]);
            },
            nullptr, nullptr, nullptr);
    const struct {
        const char* sql;
        int last;
    } cases[] = {{"SELECT n, costly(tie) FROM t ORDER BY n DESC", 1}, {"SELECT n, costly(tie) FROM t", 20000}};
    for (const auto& c : cases) {
        // Counted on a connection of its own, which knows nothing of this test's function.
        rows.Open(c.sql, "SELECT n FROM t");
        ASSERT_EQ(rows.RecordCount(), 20000) << c.sql;
        computed = 0;
        EXPECT_EQ(rows.value(19999, 0).toInt(), c.last) << c.sql;
        EXPECT_EQ(rows.value(19999, 1).toString(), QStringLiteral("b%1").arg(c.last % 3)) << c.sql;
        EXPECT_LE(computed, SheetRows::kPageRows * SheetRows::kPagesPerRead) << c.sql;
        EXPECT_EQ(rows.value(10000, 0).toInt(), c.last == 1 ? 10000 : 10001) << c.sql;
    }
}

namespace {

// A motorcycle of the register below: barname takes three values, the order number four and
// none for every fifth, so orders on them have long runs of ties and of NULLs.
struct Motorcycle {
    int n;
    QString bar;
    QString order; // null: none
};

struct OrderCase {
    const char* sql;
    bool (*before)(const Motorcycle& a, const Motorcycle& b); // the order, ties by row key
    bool (*shown)(const Motorcycle& m);
};

// NULL is the least value (the files' order, which the server's texts keep).
int compareOrder(const QString& a, const QString& b)
{
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    return QString::compare(a, b);
}

bool all(const Motorcycle&) { return true; }

const OrderCase kOrders[] = {
    {"SELECT doc_no, barname FROM Daily_Make_Q ORDER BY barname",
     [](const Motorcycle& a, const Motorcycle& b) { return a.bar != b.bar ? a.bar < b.bar : a.n < b.n; }, all},
    {"SELECT doc_no, barname FROM Daily_Make_Q ORDER BY barname DESC",
     [](const Motorcycle& a, const Motorcycle& b) { return a.bar != b.bar ? a.bar > b.bar : a.n > b.n; }, all},
    {"SELECT doc_no, order_no FROM Daily_Make_Q ORDER BY order_no",
     [](const Motorcycle& a, const Motorcycle& b) {
         const int c = compareOrder(a.order, b.order);
         return c != 0 ? c < 0 : a.n < b.n;
     }, all},
    {"SELECT doc_no, order_no FROM Daily_Make_Q ORDER BY order_no DESC",
     [](const Motorcycle& a, const Motorcycle& b) {
         const int c = compareOrder(a.order, b.order);
         return c != 0 ? c > 0 : a.n > b.n;
     }, all},
    // Two ways at once: the row key goes the last key's way.
    {"SELECT doc_no, order_no, barname FROM Daily_Make_Q ORDER BY order_no, barname DESC",
     [](const Motorcycle& a, const Motorcycle& b) {
         const int c = compareOrder(a.order, b.order);
         return c != 0 ? c < 0 : a.bar != b.bar ? a.bar > b.bar : a.n > b.n;
     }, all},
    {"SELECT doc_no, barname FROM Daily_Make_Q WHERE barname <> N'b0'",
     [](const Motorcycle& a, const Motorcycle& b) { return a.n < b.n; },
     [](const Motorcycle& m) { return m.bar != u"b0"; }},
    {"SELECT doc_no FROM Daily_Make_Q ORDER BY convert(integer,doc_no) DESC",
     [](const Motorcycle& a, const Motorcycle& b) { return a.n > b.n; }, all},
};

} // namespace

// Every page is read next to a row already shown by that row's keys, or from the end of the
// order, never by counting rows from the start: the grid shows every row in its place whichever
// way it is scrolled; and a clerk scrolling on after another workstation deleted rows above sees
// the rows that follow the last one shown, none twice and none missed, and the end of the order
// still at the grid's end.
TEST_F(SheetRowsTest, EveryPageIsReadNextToAKnownRowOrFromTheEnd)
{
    constexpr int kRows = 7000; // more than the pages the files keep after a sort
    stores.sql().execute(QStringLiteral(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
        "INSERT INTO daily_make (doc_no, DocInt, barname, order_no) SELECT i, i, 'b' || (i % 3), "
        "CASE WHEN i % 5 = 0 THEN NULL ELSE 'o' || (i % 4) END FROM c").arg(kRows));
    QList<Motorcycle> register_;
    for (int n = 1; n <= kRows; ++n)
        register_ << Motorcycle{n, u"b"_s + QString::number(n % 3), n % 5 == 0 ? QString() : u"o"_s + QString::number(n % 4)};
    const auto order = [&](const OrderCase& c) {
        QList<int> out;
        QList<Motorcycle> shown;
        for (const Motorcycle& m : register_)
            if (c.shown(m))
                shown << m;
        std::stable_sort(shown.begin(), shown.end(), c.before);
        for (const Motorcycle& m : shown)
            out << m.n;
        return out;
    };
    const auto at = [](const SheetRows& r, int row) { return r.value(row, 0).toInt(); };

    for (const OrderCase& c : kOrders) {
        SCOPED_TRACE(c.sql);
        const QList<int> expected = order(c);
        const int n = int(expected.size());
        rows.Open(QString::fromUtf8(c.sql));
        ASSERT_EQ(rows.RecordCount(), n);
        rows.waitForPlaces();
        // The end first, then far from both ends, then every row from the last to the first.
        for (int row : {n - 1, n - n / 4, n / 4})
            EXPECT_EQ(at(rows, row), expected[row]) << row;
        for (int row = n - 1; row >= 0; --row)
            ASSERT_EQ(at(rows, row), expected[row]) << row;
    }

    // Each order open on its first page while another workstation deletes the first ten rows of
    // every one of them.
    std::list<SheetRows> open;
    QSet<int> gone;
    for (const OrderCase& c : kOrders) {
        SheetRows& r = open.emplace_back();
        r.setConnection(&stores.sql());
        r.Open(QString::fromUtf8(c.sql));
        ASSERT_EQ(r.RecordCount(), order(c).size());
        EXPECT_EQ(at(r, 0), order(c).value(0));
        for (int k = 0; k < 10; ++k)
            gone.insert(order(c)[k]);
    }
    QStringList docs;
    for (int doc : gone)
        docs << QString::number(doc);
    stores.sql().execute(u"DELETE FROM daily_make WHERE DocInt IN ("_s + docs.join(u',') + u')');
    auto r = open.begin();
    for (const OrderCase& c : kOrders) {
        SCOPED_TRACE(c.sql);
        const QList<int> before = order(c);
        const int n = int(before.size());
        // The second page follows the first page's last row; the last page ends with the last row.
        QList<int> left;
        for (int k = SheetRows::kPageRows; k < n; ++k)
            if (!gone.contains(before[k]))
                left << before[k];
        for (int k = 0; k < SheetRows::kPageRows; ++k)
            ASSERT_EQ(at(*r, SheetRows::kPageRows + k), left[k]) << k;
        for (int k = 0; k < 2 * SheetRows::kPageRows; ++k)
            ASSERT_EQ(at(*r, n - 1 - k), left[left.size() - 1 - k]) << k;
        ++r;
    }
}

// A screen dragged to the end of the rows, across the last two pages, or to a page just after
// the first, is read from that end in one statement that passes no row on the way: on the server
// each pass from the end of a broad filter walks every row after its last match. A screen
// dragged to the middle once the count is in and its walk of the order done is read after the
// place the walk kept for it, passing no row either: a new server process passing half an index
// first pays for every page of it.
TEST_F(SheetRowsTest, EveryScreenIsOneReadThatPassesNoRow)
{
    constexpr int kRows = 1030; // the last page holds 6 rows: a last screen spans two pages
    stores.sql().execute(QStringLiteral(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
        "INSERT INTO daily_make (doc_no, DocInt, motor_No) SELECT i, i, 'm' || (100000 + i) FROM c").arg(kRows));
    const struct {
        const char* sql;
        int screenAt;
        int (*docAt)(int row);
    } cases[] = {
        {"SELECT doc_no, motor_no FROM Daily_Make_Q ORDER BY motor_no", kRows - 30, [](int row) { return row + 1; }},
        {"SELECT doc_no, motor_no FROM Daily_Make_Q ORDER BY motor_no DESC", kRows - 30, [](int row) { return kRows - row; }},
        {"SELECT doc_no, motor_no FROM Daily_Make_Q", kRows - 30, [](int row) { return row + 1; }},
        {"SELECT doc_no, motor_no FROM Daily_Make_Q ORDER BY motor_no", 2 * SheetRows::kPageRows + 5,
         [](int row) { return row + 1; }},
        {"SELECT doc_no, motor_no FROM Daily_Make_Q ORDER BY motor_no", kRows / 2, [](int row) { return row + 1; }},
        {"SELECT doc_no, motor_no FROM Daily_Make_Q ORDER BY motor_no DESC", kRows / 2 - 100,
         [](int row) { return kRows - row; }},
        {"SELECT doc_no, motor_no FROM Daily_Make_Q", kRows / 2 + 100, [](int row) { return row + 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " from row " + std::to_string(c.screenAt));
        rows.Open(QString::fromUtf8(c.sql));
        ASSERT_EQ(rows.RecordCount(), kRows);
        rows.waitForPlaces();
        // Every statement the screen's reads sent, each read's once.
        const auto lastRead = [&] {
            QStringList texts;
            for (const platform::data::AdaptedStatement& st : rows.sent())
                texts << st.sql + u" | "_s + QVariant(st.params).toStringList().join(u", "_s);
            return texts;
        };
        QList<QStringList> reads;
        QStringList last = lastRead();
        for (int row = c.screenAt; row < c.screenAt + 30; ++row) {
            ASSERT_EQ(rows.value(row, 0).toInt(), c.docAt(row)) << row;
            if (lastRead() != last)
                reads << (last = lastRead());
        }
        ASSERT_LE(reads.size(), 1) << reads.value(1).join(u'\n').toStdString();
        // From an end one statement; after a row at most two ranges of the order (its values,
        // its NULLs) for each of its two keys (the order's own and the row key), none passing a row.
        const QStringList sent = reads.value(0);
        EXPECT_LE(sent.size(), c.screenAt < kRows - 30 && c.screenAt > 4 * SheetRows::kPageRows ? 4 : 1)
            << sent.join(u'\n').toStdString();
        for (const QString& st : sent)
            EXPECT_FALSE(st.contains(u" OFFSET "_s, Qt::CaseInsensitive)) << st.toStdString();
    }
}

// Where the store passes every row of a filtered order anyway (it sorts them, or tests the
// condition on each row of the order's index), the count is that walk of the order: it comes
// with every far page's place, and a screen dragged to the middle the moment it shows passes no
// row, with any walk after a count held back.
TEST_F(SheetRowsTest, AFilteredOrderTheStorePassesWholeIsCountedByItsWalk)
{
    constexpr int kRows = 7000; // more than the pages the files keep after a sort
    stores.sql().execute(QStringLiteral(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
        "INSERT INTO daily_make (doc_no, DocInt, barname, motor_No) SELECT i, i, 'b' || (i % 3), 'm' || i FROM c").arg(kRows));
    WalkHold walks;
    const struct {
        const char* sql;
        bool desc;
    } cases[] = {{"SELECT doc_no, barname FROM Daily_Make_Q WHERE motor_no LIKE N'%m%' ORDER BY barname", false},
                 {"SELECT doc_no, barname FROM Daily_Make_Q WHERE motor_no LIKE N'%m%' ORDER BY barname DESC", true},
                 {"SELECT doc_no, barname FROM Daily_Make_Q WHERE cover_no IS NULL ORDER BY barname", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        QList<int> expected;
        for (int bar = 0; bar < 3; ++bar)
            for (int i = 1; i <= kRows; ++i)
                if (i % 3 == bar)
                    expected << i;
        if (c.desc)
            std::reverse(expected.begin(), expected.end());
        walks.hold(true);
        rows.Open(QString::fromUtf8(c.sql));
        const int counted = rows.RecordCount();
        QStringList offsets;
        for (int row = kRows / 2; row < kRows / 2 + 30 && counted == kRows; ++row)
            EXPECT_EQ(rows.value(row, 0).toInt(), expected[row]) << row;
        for (const platform::data::AdaptedStatement& st : rows.sent())
            if (st.sql.contains(u" OFFSET "_s, Qt::CaseInsensitive))
                offsets << st.sql;
        // A walk after the count goes on once the screen is read.
        walks.hold(false);
        waitForCountsToEnd();
        EXPECT_EQ(counted, kRows);
        EXPECT_TRUE(offsets.isEmpty()) << offsets.join(u'\n').toStdString();
    }
}
