#pragma once
#include <QString>

namespace platform::data {
class Connection;
}

// The order headers (`orderr`) and their waybills (`order_bar`), read and written by the order,
// waybill, transfer, return and buyer windows: their statements named once. Writes run on the
// given connection, inside the caller's transaction, and throw platform::Failure.
namespace production::orderr {

QString byNumber(const QString& number);
bool exists(platform::data::Connection& conn, const QString& number);
// A header nobody wrote yet; one that exists is another's record and is left as it is.
void addIfMissing(platform::data::Connection& conn, const QString& number, const QString& date, const QString& dealer);

} // namespace production::orderr

namespace production::order_bar {

QString ofOrder(const QString& order);
QString byWaybill(const QString& order, const QString& waybill);
// The next waybill number: the largest bar_no made of digits only, plus 1; 1 for none.
qint64 nextNumber(platform::data::Connection& conn);
void remove(platform::data::Connection& conn, const QString& order, const QString& waybill);
// A waybill nobody wrote yet, with its date; one that exists is left as it is.
void addIfMissing(platform::data::Connection& conn, const QString& order, const QString& waybill, const QString& date);

} // namespace production::order_bar
