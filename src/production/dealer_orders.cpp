/*
 * Reads and changes order headers, their product lines and their waybills, one namespace for each
 * table. Functions given a record set open their own query on it and leave it open; those given a
 * connection run a single statement or a test followed by one. Nothing here begins or commits a
 * transaction, so several calls that belong together hold together only inside the caller's.
 * stampSold reaches into the production register, through the query daily_make supplies.
 */
#include "production/dealer_orders.h"
#include "production/daily_make.h"

#include "platform/core/vb.h"

#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/sql_text.h"

#include "platform/toolkit/record_steps.h"

#include <algorithm>

namespace production {

using platform::data::sqlText;

using platform::toolkit::deleteAll;
using platform::toolkit::firstOrNew;
using platform::toolkit::textOrEmpty;

namespace orderr {

QString byNumber(const QString& number) { return QStringLiteral("SELECT * FROM Orderr WHERE Order_No=") + sqlText(number); }

bool exists(platform::data::Connection& conn, const QString& number)
{
    // Duplicate headers count as existing too, since any count above 0 will do.
    return conn.scalar(QStringLiteral("select count(*) from orderr where order_no=") + sqlText(number)).toInt() > 0;
}

void addIfMissing(platform::data::Connection& conn, const QString& number, const QString& date, const QString& dealer)
{
    if (!exists(conn, number))
        conn.execute(QStringLiteral("insert into orderr (order_no, order_date, kandid_code) values (%1, %2, %3)")
                         .arg(sqlText(number), sqlText(date), sqlText(dealer)));
}

void write(platform::data::Recordset& rs, const QString& number, const Columns& columns)
{
    rs.Open(byNumber(number));
    firstOrNew(rs);
    rs.Fields(QStringLiteral("order_no")) = number;
    // Columns not named here keep their values in an existing header. The order number is set
    // first, so a pair that names order_no again would override it.
    for (const auto& [column, value] : columns)
        rs.Fields(column) = value;
    rs.Update();
}

void removeFirst(platform::data::Recordset& rs, const QString& number)
{
    rs.Open(byNumber(number));
    // Only one header goes per call; duplicates of the number stay. With no match there is no row
    // to move to, and nothing happens.
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        rs.Delete();
    }
}

QString waybillsOfDealer(const QString& dealer)
{
    // The text ends in its WHERE condition so that waybillOfDealer can append to it.
    return QStringLiteral("SELECT Orderr.order_no, Orderr.kandid_code, Order_Bar.bar_no FROM Orderr LEFT JOIN Order_Bar"
                          " ON Orderr.order_no = Order_Bar.order_no Where Orderr.kandid_code =  ")
           + sqlText(dealer);
}

QString waybillOfDealer(const QString& dealer, const QString& waybill)
{
    // An order without a waybill has a NULL bar_no from the join, which equals nothing, so this
    // condition drops it.
    return waybillsOfDealer(dealer) + QStringLiteral(" and Order_bar.bar_no =  ") + sqlText(waybill);
}

int stampSold(platform::data::Recordset& rs, const QString& number)
{
    rs.Open(daily_make::soldWithoutOrder());
    // The count is taken before the first change, because a stamped row no longer meets the
    // query's "Order_No is null". It bounds the loop and is also the result.
    const int count = rs.RecordCount();
    if (count > 0)
        rs.MoveFirst();
    for (int i = 0; i < count; ++i) {
        rs.Fields(QStringLiteral("order_no")) = number;
        // Each row is written before moving on. A failure halfway leaves the earlier rows stamped
        // until the caller rolls back.
        rs.Update();
        rs.MoveNext();
    }
    return count;
}

} // namespace orderr

namespace majore2 {

QString line(const QString& order, const QString& product, const QString& colour)
{
    // Design is no part of this condition, unlike in write and remove, so lines that differ only
    // in design all match.
    return QStringLiteral("select * from majore2 where order_no=") + sqlText(order) + QStringLiteral(" and pro_code=")
           + sqlText(product) + QStringLiteral(" and color=") + sqlText(colour);
}

void write(platform::data::Recordset& rs, const QString& number, const QString& design, const QString& product,
           const QString& colour, qint64 amount)
{
    rs.Open(QStringLiteral("SELECT * FROM Majore2 where order_no=") + sqlText(number) + QStringLiteral(" and design=")
            + sqlText(design) + QStringLiteral(" and pro_code=") + sqlText(product) + QStringLiteral(" and color=")
            + sqlText(colour));
    firstOrNew(rs);
    rs.Fields(QStringLiteral("order_no")) = number;
    // The amount replaces the old one and is not added to it: writing 3 to a line of 5 leaves 3.
    rs.Fields(QStringLiteral("amount")) = amount;
    rs.Fields(QStringLiteral("design")) = design;
    rs.Fields(QStringLiteral("pro_code")) = product;
    rs.Fields(QStringLiteral("Color")) = colour;
    rs.Update();
}

int remove(platform::data::Recordset& rs, const QString& number, qint64 amount, const QString& design,
           const QString& product, const QString& colour)
{
    // The amount is part of the match, so a line whose amount has changed since the caller read it
    // is not deleted, and the result is 0 if no other line fits.
    rs.Open(QStringLiteral("SELECT * FROM Majore2 where order_no=") + sqlText(number) + QStringLiteral(" and amount=")
            + QString::number(amount) + QStringLiteral(" and design=") + sqlText(design) + QStringLiteral(" and pro_code=")
            + sqlText(product) + QStringLiteral(" and color=") + sqlText(colour));
    return deleteAll(rs);
}

void takeOneBack(platform::data::Recordset& rs, const QString& order, const QString& product, const QString& colour)
{
    rs.Open(line(order, product, colour));
    if (rs.RecordCount() == 0)
        return;
    rs.MoveFirst();
    auto number = [&rs](const char* column) { return qint64(vb::Val(textOrEmpty(rs, QLatin1String(column)))); };
    // Both numbers are read before either field is changed. With amount 3 and price_unit 500 the
    // line becomes 2 and 1000; with amount 0 it stays at 0 and the sum becomes 0.
    const qint64 amount = std::max<qint64>(0, number("amount") - 1);
    const qint64 unit = number("price_unit");
    rs.Fields(QStringLiteral("amount")) = amount;
    // The sum is worked out anew from the reduced amount, not lowered by one unit price, so an
    // earlier sum that disagreed is replaced.
    rs.Fields(QStringLiteral("price_sum")) = unit * amount;
    rs.Update();
}

} // namespace majore2

namespace order_bar {

QString ofOrder(const QString& order) { return QStringLiteral("SELECT * FROM Order_Bar WHERE Order_No=") + sqlText(order); }

QString byWaybill(const QString& order, const QString& waybill)
{
    return ofOrder(order) + QStringLiteral(" and bar_no=") + sqlText(waybill);
}

// The cast makes the maximum numeric: "9", "10" and "12A" give 11, where a text maximum would pick
// "9" over "10". An empty bar_no contains no non-digit and would pass the GLOB test, so it is
// excluded by name. With no row left, ifnull turns the NULL maximum into 0.
qint64 nextNumber(platform::data::Connection& conn)
{
    // A number with letters in it is no number of the sequence.
    return conn.scalar(QStringLiteral("select ifnull(max(cast(bar_no as integer)),0)+1 from order_bar"
                                       " where bar_no <> '' and bar_no NOT GLOB '*[^0-9]*'"))
        .toLongLong();
}

void remove(platform::data::Connection& conn, const QString& order, const QString& waybill)
{
    // Only the waybill's own row goes; motorcycles keep its number in the register until
    // daily_make::clearWaybill runs.
    conn.execute(QStringLiteral("DELETE FROM Order_Bar WHERE order_no=%1 and bar_no=%2").arg(sqlText(order), sqlText(waybill)));
}

void addIfMissing(platform::data::Connection& conn, const QString& order, const QString& waybill, const QString& date)
{
    // Test and insert are one statement: when the pair exists, the select yields no row and
    // nothing is inserted. %1 and %2 each stand twice, and arg fills both places.
    conn.execute(QStringLiteral("insert into order_bar (order_no, bar_no, bar_date) select %1, %2, %3"
                                " where not exists (select 1 from order_bar where order_no=%1 and bar_no=%2)")
                     .arg(sqlText(order), sqlText(waybill), sqlText(date)));
}

} // namespace order_bar

} // namespace production
