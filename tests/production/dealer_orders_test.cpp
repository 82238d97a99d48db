/*
 * Checks the stored results of the order calls on a test store: headers in orderr, waybills in
 * order_bar and permit lines in majore2. Each test inserts its own rows, calls the production
 * functions, then reads the table back as one joined string, so a missing, extra or altered row
 * shows in a single comparison. The first test goes through one connection, the second through a
 * recordset that is reused.
 */
#include "production/dealer_orders.h"

#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

using velmar_test::StoreTest;

namespace {

using DealerOrders = StoreTest;

// A header or waybill another office wrote stays as it was; the next waybill number counts only
// numbers, never "9" above "10"; a waybill's removal takes that waybill of that order only.
TEST_F(DealerOrders, HeadersAndWaybillsWrittenOnceNumberedAndRemoved)
{
    auto& conn = stores.sql();
    // With no waybill stored the numbering starts at 1.
    EXPECT_EQ(production::order_bar::nextNumber(conn), 1);
    stores.insert(QStringLiteral("orderr"), {{"order_no", "200"}, {"order_date", "1403/01/01"}, {"kandid_code", "0101"}});
    for (const char* no : {"9", "10", "12a"})
        stores.insert(QStringLiteral("order_bar"), {{"order_no", "200"}, {"bar_no", no}, {"bar_date", "1403/01/02"}});

    // Order 200 is already there with another date and code, so this call must change nothing. O'1
    // is new, and its quote must reach the table as plain text.
    production::orderr::addIfMissing(conn, QStringLiteral("200"), QStringLiteral("1403/09/09"), QStringLiteral("0999"));
    production::orderr::addIfMissing(conn, QStringLiteral("O'1"), QStringLiteral("1403/09/09"), QStringLiteral("0999"));
    production::order_bar::addIfMissing(conn, QStringLiteral("200"), QStringLiteral("9"), QStringLiteral("1403/09/09"));
    production::order_bar::addIfMissing(conn, QStringLiteral("O'1"), QStringLiteral("9"), QStringLiteral("1403/09/09"));
    EXPECT_TRUE(production::orderr::exists(conn, QStringLiteral("O'1")));
    EXPECT_FALSE(production::orderr::exists(conn, QStringLiteral("201")));
    EXPECT_EQ(stores.scalar(QStringLiteral("SELECT group_concat(order_no || ':' || order_date || ':' || kandid_code, '|') "
                                           "FROM (SELECT * FROM orderr ORDER BY order_no)"))
                  .toString(),
              QStringLiteral("200:1403/01/01:0101|O'1:1403/09/09:0999"));
    // The highest whole number is 10, so the next is 11. Compared as text "9" would win and give
    // 10, and reading "12a" as 12 would give 13.
    EXPECT_EQ(production::order_bar::nextNumber(conn), 11);

    // O'1 has a waybill 9 as well, and it must survive this.
    production::order_bar::remove(conn, QStringLiteral("200"), QStringLiteral("9"));
    EXPECT_EQ(stores.scalar(QStringLiteral("SELECT group_concat(order_no || ':' || bar_no || ':' || bar_date, '|') "
                                           "FROM (SELECT * FROM order_bar ORDER BY order_no, bar_no)"))
                  .toString(),
              QStringLiteral("200:10:1403/01/02|200:12a:1403/01/02|O'1:9:1403/09/09"));
}

// A motorcycle taken back takes one unit off its permit line, down to none and no further, and
// the line's sum follows its unit price.
TEST_F(DealerOrders, AMotorcycleTakenBackLeavesItsLineOneUnitShort)
{
    stores.insert(QStringLiteral("majore2"),
                  {{"order_no", "200"}, {"pro_code", "1101"}, {"color", "01"}, {"amount", 1}, {"price_unit", 500}, {"price_sum", 500}});
    platform::data::Recordset rs;
    // The first call takes the amount from 1 to 0 and the sum from 500 to 0; the second must not
    // take it to -1.
    for (int i = 0; i < 2; ++i) {
        rs.Close();
        rs.setActiveConnection(stores.sql());
        production::majore2::takeOneBack(rs, QStringLiteral("200"), QStringLiteral("1101"), QStringLiteral("01"));
    }
    rs.Close();
    rs.setActiveConnection(stores.sql());
    // No line has product 9999, so nothing may change.
    production::majore2::takeOneBack(rs, QStringLiteral("200"), QStringLiteral("9999"), QStringLiteral("01"));
    EXPECT_EQ(stores.scalar(QStringLiteral("SELECT amount || ':' || price_sum FROM majore2")).toString(), QStringLiteral("0:0"));
}

} // namespace
