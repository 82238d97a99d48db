#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace platform::data {
class Recordset;
}

// The statements on the order tables that several windows write. Each runs on the record set's
// connection, inside the caller's transaction, and throws platform::Failure when a write fails.
namespace orders::tables {

using Columns = QList<std::pair<QString, QVariant>>;

// orderr: the first header of `number`, or a new one, gets `columns` in their order.
void writeHeader(platform::data::Recordset& rs, const QString& number, const Columns& columns);

// majore2: the first line of the order with this design, product and colour, or a new one, gets
// the order number, amount and codes; its note and prices stay.
void writeLine(platform::data::Recordset& rs, const QString& number, const QString& design, const QString& product,
               const QString& colour, qint64 amount);

// daily_make: every motorcycle marked sold that has no order gets `number`.
int stampSold(platform::data::Recordset& rs, const QString& number);

} // namespace orders::tables
