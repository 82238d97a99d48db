// The worksheet's rows while another workstation writes: far screens are read from the places
// the count's walk kept, or from either end, and the rows between them by key from the pages in
// hand; wherever such reads meet, the grid shows the rows as the store holds them, none twice and
// none missed, whatever was written since the count, its walk or the last drag.
#include "platform/data/connection.h"
#include "platform/worksheet/sheet_count.h"
#include "platform/worksheet/sheet_rows.h"
#include "support/store_fixture.h"

#include <QHash>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <utility>

using namespace platform::worksheet;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 3000;  // three values of barname, a thousand motorcycles each
constexpr int kScreen = 25;  // rows on a screen
constexpr int kWritten = 1500; // the place in the order of the row the writes touch

const QString kUnordered = u"SELECT doc_no, barname FROM Daily_Make_Q"_s;

class SheetRowsWhileWriting : public velmar_test::StoreTest {
protected:
    void SetUp() override { rows.setConnection(&stores.sql()); }
    void fill()
    {
        stores.sql().execute(u"DELETE FROM daily_make"_s);
        stores.sql().execute(QStringLiteral(
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
            "INSERT INTO daily_make (doc_no, DocInt, barname) SELECT i, i, 'b' || (i % 3) FROM c").arg(kRows));
    }
    // The documents in the grid's order as the store holds them now, each at its place.
    QHash<QString, int> order(bool desc)
    {
        QHash<QString, int> at;
        stores.sql().query(desc ? u"SELECT doc_no FROM daily_make ORDER BY barname DESC, rowid DESC"_s
                                : u"SELECT doc_no FROM daily_make ORDER BY barname, rowid"_s,
                           {}, [&](const QVariantList& row) { at.insert(row[0].toString(), int(at.size())); });
        return at;
    }
    QStringList screen(int top)
    {
        QStringList shown;
        for (int row = top; row < top + kScreen; ++row)
            shown << rows.value(row, 0).toString();
        return shown;
    }
    SheetRows rows;
};

// A save of another program: its motorcycle written and completed in one transaction.
void anotherProgramSaves(const QString& bar)
{
    std::thread([&] {
        platform::data::Connection other;
        other.Open(velmar_test::texts::SqlConnStr);
        platform::data::Transaction save(other);
        other.execute(u"INSERT INTO daily_make (doc_no, DocInt, barname) VALUES ('9002', 9002, ?1)"_s, {bar});
        other.execute(u"UPDATE daily_make SET motor_No = 'M9002' WHERE doc_no = '9002'"_s);
        save.commit();
    }).join();
}

// Whether `b` follows `a` in `order`.
bool follows(const QHash<QString, int>& order, const QString& a, const QString& b)
{
    return order.contains(a) && order.value(b, -1) == order.value(a) + 1;
}

} // namespace

// Writes of every kind x when they are made x the ways a clerk reaches the rows, in both
// directions of an order of long runs of equal values. Each write touches rows the grid has not
// read yet when it is made, between the far screens or past them: a screen is one run of the
// order as it was read, two screens reached one after the other meet without a row repeated or
// missed, and the rows reached, as the grid shows them at the end, are one run of the order as
// the store holds it after the write.
TEST_F(SheetRowsWhileWriting, EveryScreenAndEveryJoinShowsEachRowOnce)
{
    enum When { BeforeTheWalk, AfterTheWalk, BetweenDrags };
    struct Write {
        const char* name;
        bool keepsCount = true;
        // The write, given the rows at kWritten and at the end of the order and the values that
        // sort between the runs of equal values (`middle`) and after them all (`last`).
        std::function<void(const QString& doc, const QString& end, const QString& middle, const QString& last)> run;
    };
    const Write writes[] = {
        {"insert", false,
         [](const QString&, const QString&, const QString& middle, const QString&) {
             velmar_test::anotherWorkstation(
                 u"INSERT INTO daily_make (doc_no, DocInt, barname) VALUES ('9001', 9001, '"_s + middle + u"')"_s);
         }},
        {"delete", false,
         [](const QString& doc, const QString&, const QString&, const QString&) {
             velmar_test::anotherWorkstation(u"DELETE FROM daily_make WHERE doc_no = '"_s + doc + u"'"_s);
         }},
        {"sort key changed", true,
         [](const QString& doc, const QString&, const QString&, const QString& last) {
             velmar_test::anotherWorkstation(u"UPDATE daily_make SET barname = '"_s + last + u"' WHERE doc_no = '"_s + doc + u"'"_s);
         }},
        {"delete and insert", true,
         [](const QString& doc, const QString&, const QString&, const QString& last) {
             velmar_test::anotherWorkstation(u"DELETE FROM daily_make WHERE doc_no = '"_s + doc + u"'"_s);
             velmar_test::anotherWorkstation(
                 u"INSERT INTO daily_make (doc_no, DocInt, barname) VALUES ('9001', 9001, '"_s + last + u"')"_s);
         }},
        {"another program's save", false,
         [](const QString&, const QString&, const QString& middle, const QString&) { anotherProgramSaves(middle); }},
    };
    // The screens' tops, and how many are reached before a write between drags.
    struct Sequence {
        const char* name;
        QList<int> tops;
        int beforeWrite;
    };
    QList<Sequence> sequences;
    {
        Sequence twoFar{"two far drags, then the rows between", {750, 2250}, 1};
        for (int top = 750 + kScreen; top < 2250; top += kScreen)
            twoFar.tops << top;
        Sequence farThenEnd{"a far drag, the end, then the rows between", {1000, kRows - kScreen}, 1};
        for (int top = 1000 + kScreen; top < kRows - kScreen; top += kScreen)
            farThenEnd.tops << top;
        Sequence middle{"from the start and from the end to the middle", {}, 0};
        for (int top = 0; top < 1000; top += kScreen)
            middle.tops << top;
        middle.beforeWrite = int(middle.tops.size());
        for (int top = kRows - kScreen; top >= 1000; top -= kScreen)
            middle.tops << top;
        sequences << twoFar << farThenEnd << middle;
    }

    // A case's first fault, or nothing.
    const auto fault = [&](const QString& sql, bool desc, const Sequence& seq, When when, const Write& write) -> QString {
        const QString middle = desc ? u"b0x"_s : u"b1x"_s; // between the second run and the third
        const QString last = desc ? u"a"_s : u"b3"_s;
        fill();
        const QHash<QString, int> before = order(desc);
        const QString doc = before.key(kWritten), end = before.key(kRows - 1);
        const auto make = [&] { write.run(doc, end, middle, last); };
        bool made = false;
        if (when == BeforeTheWalk)
            setWalkGate([&] {
                if (!std::exchange(made, true))
                    make();
            });
        rows.Open(sql, kUnordered);
        const int counted = rows.RecordCount();
        rows.waitForPlaces();
        setWalkGate({});
        if (counted != kRows)
            return u"counted %1"_s.arg(counted);
        // Where the count is the walk there is no time between them: the case after the walk.
        if (when == BeforeTheWalk && !made)
            return {};
        if (when == AfterTheWalk)
            make();
        QHash<QString, int> now = when == BetweenDrags ? before : order(desc);
        QStringList seen; // the screen reached before
        for (int k = 0; k < seq.tops.size(); ++k) {
            if (when == BetweenDrags && k == seq.beforeWrite) {
                make();
                now = order(desc);
            }
            const int top = seq.tops[k];
            const QStringList shown = screen(top);
            // One run of the order as it was, or as it is.
            for (int r = 1; r < shown.size(); ++r)
                if (!follows(before, shown[r - 1], shown[r]) && !follows(now, shown[r - 1], shown[r]))
                    return u"the screen at %1, its row %2: %3"_s.arg(top).arg(r).arg(shown.join(u' '));
            // The screen reached just before, next to it, meets it.
            if (k > 0 && top == seq.tops[k - 1] + kScreen && !follows(now, seen.last(), shown.first()))
                return u"below the screen at %1: %2 then %3"_s.arg(seq.tops[k - 1]).arg(seen.last(), shown.first());
            if (k > 0 && top == seq.tops[k - 1] - kScreen && !follows(now, shown.last(), seen.first()))
                return u"above the screen at %1: %2 then %3"_s.arg(seq.tops[k - 1]).arg(shown.last(), seen.first());
            seen = shown;
        }
        // The rows reached, as the grid shows them now: one run of the order.
        const int from = *std::min_element(seq.tops.begin(), seq.tops.end());
        const int to = *std::max_element(seq.tops.begin(), seq.tops.end()) + kScreen;
        QStringList grid;
        for (int row = from; row < to; ++row)
            grid << rows.value(row, 0).toString();
        // Past the rows left after a delete, the grid keeps the count's rows empty.
        while (!write.keepsCount && to == kRows && grid.last().isEmpty())
            grid.removeLast();
        if (grid.size() < to - from - 1)
            return u"%1 rows empty at the end"_s.arg(to - from - grid.size());
        for (int r = 1; r < grid.size(); ++r)
            if (!follows(now, grid[r - 1], grid[r]))
                return u"the grid's rows %1 and %2: %3 then %4"_s.arg(from + r - 1).arg(from + r).arg(grid[r - 1], grid[r]);
        return {};
    };

    const char* const whens[] = {"between the count and its walk", "after the walk", "between drags"};
    QStringList broken;
    int cases = 0;
    for (const bool desc : {false, true}) {
        const QString sql = kUnordered + (desc ? u" ORDER BY barname DESC"_s : u" ORDER BY barname"_s);
        for (const Sequence& seq : sequences)
            for (const When when : {BeforeTheWalk, AfterTheWalk, BetweenDrags})
                for (const Write& write : writes) {
                    ++cases;
                    const QString why = fault(sql, desc, seq, when, write);
                    if (!why.isEmpty())
                        broken << u"%1; %2; %3, %4: %5"_s.arg(sql, QString::fromLatin1(seq.name), QString::fromLatin1(write.name),
                                                             QString::fromLatin1(whens[when]), why);
                }
    }
    EXPECT_TRUE(broken.isEmpty()) << broken.size() << " of " << cases << " cases:\n"
                                  << broken.join(u'\n').toStdString();
}

// A sort pressed while the count of the rows is still on its way takes the count over, and the
// count walks the new order, not the earlier one: a screen far down is then read after a place of
// the new order, passing no row, and shows the rows of the new order.
TEST_F(SheetRowsWhileWriting, ASortPressedDuringTheCountGetsTheWalkOfItsOwnOrder)
{
    fill();
    std::mutex m;
    std::condition_variable cv;
    bool held = false, go = false;
    setCountGate([&] {
        std::unique_lock lock(m);
        held = true;
        cv.notify_all();
        cv.wait(lock, [&] { return go; });
    });
    rows.Open(kUnordered + u" ORDER BY barname"_s, kUnordered);
    {
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::minutes(2), [&] { return held; }));
    }
    rows.Open(kUnordered + u" ORDER BY barname DESC"_s, kUnordered);
    {
        std::lock_guard lock(m);
        go = true;
    }
    cv.notify_all();
    setCountGate({});
    ASSERT_EQ(rows.RecordCount(), kRows);
    rows.waitForPlaces();
    const QHash<QString, int> desc = order(true);
    for (const int top : {kRows / 2, kRows / 3, 2 * kRows / 3 + 7}) {
        const QStringList shown = screen(top);
        for (int r = 0; r < kScreen; ++r)
            ASSERT_EQ(desc.value(shown[r], -1), top + r) << top << " " << shown.join(u' ').toStdString();
        for (const platform::data::AdaptedStatement& st : rows.sent())
            EXPECT_FALSE(st.sql.contains(u" OFFSET "_s, Qt::CaseInsensitive)) << st.sql.toStdString();
    }
}
