#include "production/dealer_orders.h"

#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/sql_text.h"

namespace production {

using platform::data::sqlText;

namespace {
QVariant scalar(platform::data::Connection& conn, const QString& sql)
{
    platform::data::Recordset rs;
    rs.Open(sql, conn);
    return rs.RecordCount() > 0 ? rs.Fields(0).Value() : QVariant();
}
} // namespace

namespace orderr {

QString byNumber(const QString& number) { return QStringLiteral("SELECT * FROM Orderr WHERE Order_No=") + sqlText(number); }

bool exists(platform::data::Connection& conn, const QString& number)
{
    return scalar(conn, QStringLiteral("select count(*) from orderr where order_no=") + sqlText(number)).toInt() > 0;
}

void addIfMissing(platform::data::Connection& conn, const QString& number, const QString& date, const QString& dealer)
{
    if (!exists(conn, number))
        conn.execute(QStringLiteral("insert into orderr (order_no, order_date, kandid_code) values (%1, %2, %3)")
                         .arg(sqlText(number), sqlText(date), sqlText(dealer)));
}

} // namespace orderr

namespace order_bar {

QString ofOrder(const QString& order) { return QStringLiteral("SELECT * FROM Order_Bar WHERE Order_No=") + sqlText(order); }

QString byWaybill(const QString& order, const QString& waybill)
{
    return ofOrder(order) + QStringLiteral(" and bar_no=") + sqlText(waybill);
}

qint64 nextNumber(platform::data::Connection& conn)
{
    // A number with letters in it is no number of the sequence.
    return scalar(conn, QStringLiteral("select ifnull(max(cast(bar_no as integer)),0)+1 from order_bar"
                                       " where bar_no <> '' and bar_no NOT GLOB '*[^0-9]*'"))
        .toLongLong();
}

void remove(platform::data::Connection& conn, const QString& order, const QString& waybill)
{
    conn.execute(QStringLiteral("DELETE FROM Order_Bar WHERE order_no=%1 and bar_no=%2").arg(sqlText(order), sqlText(waybill)));
}

void addIfMissing(platform::data::Connection& conn, const QString& order, const QString& waybill, const QString& date)
{
    conn.execute(QStringLiteral("insert into order_bar (order_no, bar_no, bar_date) select %1, %2, %3"
                                " where not exists (select 1 from order_bar where order_no=%1 and bar_no=%2)")
                     .arg(sqlText(order), sqlText(waybill), sqlText(date)));
}

} // namespace order_bar

} // namespace production
