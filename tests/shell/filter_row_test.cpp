#include "shell/filter_row.h"

#include "platform/data/connection.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

using velmar_test::StoreTest;

namespace {

using FilterRow = StoreTest;

// The bounds go to the first row and come back from it, a quote kept inside its text; a second
// row (a copy an older program left) is never written.
TEST_F(FilterRow, BoundsAreWrittenToAndReadFromTheFirstRowOnly)
{
    auto& conn = stores.sql();
    conn.execute(QStringLiteral("DELETE FROM Filter"));
    EXPECT_EQ(shell::filter_row::read(conn, {QStringLiteral("order1")}), QStringList{QString()});
    shell::filter_row::writeFirst(conn, {{QStringLiteral("order1"), QStringLiteral("7")}});
    EXPECT_EQ(stores.scalar(QStringLiteral("SELECT count(*) FROM Filter")).toInt(), 0);

    conn.execute(QStringLiteral("INSERT INTO Filter (order1, order2) VALUES ('a', 'b')"));
    conn.execute(QStringLiteral("INSERT INTO Filter (order1, order2) VALUES ('c', 'd')"));
    shell::filter_row::writeFirst(conn, {{QStringLiteral("order1"), QStringLiteral("O'1")},
                                         {QStringLiteral("order2"), QStringLiteral("99")}});
    EXPECT_EQ(shell::filter_row::read(conn, {QStringLiteral("order2"), QStringLiteral("order1")}),
              (QStringList{QStringLiteral("99"), QStringLiteral("O'1")}));
    EXPECT_EQ(stores.scalar(QStringLiteral("SELECT group_concat(order1 || order2, '|') FROM (SELECT * FROM Filter ORDER BY rowid)"))
                  .toString(),
              QStringLiteral("O'199|cd"));
}

} // namespace
