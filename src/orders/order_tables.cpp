/*
 * Writes an order's header and lines and stamps the order number on sold motorcycles, through a
 * record set the caller hands in. The two writers select by key, let firstOrNew settle on the
 * found row or an added one, then set the fields and call Update, so saving the same key again
 * overwrites the row instead of adding a second.
 */
#include "orders/order_tables.h"
#include "production/dealer_orders.h"

#include "production/daily_make.h"

#include "platform/data/recordset.h"
#include "platform/data/sql_text.h"

namespace orders::tables {

using platform::data::sqlText;

namespace {
// The first row found, or a new one.
void firstOrNew(platform::data::Recordset& rs)
{
    if (rs.RecordCount() == 0)
        rs.AddNew();
    else
        rs.MoveFirst();
}
} // namespace

void writeHeader(platform::data::Recordset& rs, const QString& number, const Columns& columns)
{
    rs.Open(production::orderr::byNumber(number));
    firstOrNew(rs);
    rs.Fields(QStringLiteral("order_no")) = number;
    for (const auto& [column, value] : columns)
        rs.Fields(column) = value;
    rs.Update();
}

void writeLine(platform::data::Recordset& rs, const QString& number, const QString& design, const QString& product,
               const QString& colour, qint64 amount)
{
    rs.Open(QStringLiteral("SELECT * FROM Majore2 where order_no=") + sqlText(number) + QStringLiteral(" and design=")
            + sqlText(design) + QStringLiteral(" and pro_code=") + sqlText(product) + QStringLiteral(" and color=")
            + sqlText(colour));
    firstOrNew(rs);
    rs.Fields(QStringLiteral("order_no")) = number;
    // The amount is not part of the key: 5 saved and then 8 for the same design, product and
    // colour leaves 8, not 13.
    rs.Fields(QStringLiteral("amount")) = amount;
    rs.Fields(QStringLiteral("design")) = design;
    rs.Fields(QStringLiteral("pro_code")) = product;
    rs.Fields(QStringLiteral("Color")) = colour;
    rs.Update();
}

int stampSold(platform::data::Recordset& rs, const QString& number)
{
    rs.Open(production::daily_make::soldWithoutOrder());
    // Counted before the first stamp, so the loop's bound does not depend on what the updates do
    // to the record set.
    const int count = rs.RecordCount();
    if (count > 0)
        rs.MoveFirst();
    for (int i = 0; i < count; ++i) {
        rs.Fields(QStringLiteral("order_no")) = number;
        rs.Update();
        rs.MoveNext();
    }
    return count;
}

} // namespace orders::tables
