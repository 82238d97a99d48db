#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace platform::data {
class Connection;
class Recordset;
} // namespace platform::data

// The order headers (`orderr`), their lines (`majore2`) and waybills (`order_bar`), read and
// written by the order, waybill, transfer, return and buyer windows: their statements named
// once. Writes run on the given connection or record set, inside the caller's transaction, and
// throw platform::Failure.
namespace production::orderr {

QString byNumber(const QString& number);
bool exists(platform::data::Connection& conn, const QString& number);
// A header nobody wrote yet; one that exists is another's record and is left as it is.
void addIfMissing(platform::data::Connection& conn, const QString& number, const QString& date, const QString& dealer);

using Columns = QList<std::pair<QString, QVariant>>;
// The first header of `number`, or a new one, gets `columns` in their order.
void write(platform::data::Recordset& rs, const QString& number, const Columns& columns);
// A dealer's orders, one row per waybill (an order without one gives a row with no bar_no); the
// second, only the rows of one waybill.
QString waybillsOfDealer(const QString& dealer);
QString waybillOfDealer(const QString& dealer, const QString& waybill);
// The first header of `number`, if there is one, deleted.
void removeFirst(platform::data::Recordset& rs, const QString& number);
// Every motorcycle marked sold that has no order gets `number`.
int stampSold(platform::data::Recordset& rs, const QString& number);

} // namespace production::orderr

namespace production::majore2 {

// The permit line of an order for one product and colour.
QString line(const QString& order, const QString& product, const QString& colour);
// The first line of the order with this design, product and colour, or a new one, gets the
// order number, amount and codes; its note and prices stay.
void write(platform::data::Recordset& rs, const QString& number, const QString& design, const QString& product,
           const QString& colour, qint64 amount);
// Every line of the order with this amount, design, product and colour is deleted; how many were.
int remove(platform::data::Recordset& rs, const QString& number, qint64 amount, const QString& design,
           const QString& product, const QString& colour);
// A motorcycle taken back: its line loses one unit, never going below none, and its sum follows.
void takeOneBack(platform::data::Recordset& rs, const QString& order, const QString& product, const QString& colour);

} // namespace production::majore2

namespace production::order_bar {

QString ofOrder(const QString& order);
QString byWaybill(const QString& order, const QString& waybill);
// The next waybill number: the largest bar_no made of digits only, plus 1; 1 for none.
qint64 nextNumber(platform::data::Connection& conn);
void remove(platform::data::Connection& conn, const QString& order, const QString& waybill);
// A waybill nobody wrote yet, with its date; one that exists is left as it is.
void addIfMissing(platform::data::Connection& conn, const QString& order, const QString& waybill, const QString& date);

} // namespace production::order_bar
