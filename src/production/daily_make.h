#pragma once
#include <QString>

namespace platform::data {
class Recordset;
}

// The production register (`daily_make`), written by several windows: its statements named
// once. The windows keep their steps and messages; these only say which rows.
namespace production::daily_make {

QString byEngine(const QString& number);
QString byFrame(const QString& number);
QString byDocument(const QString& doc);
QString byPlate(const QString& plate);
QString byEngineAndFrame(const QString& engine, const QString& frame);
QString byEngineAndSerial(const QString& engine, const QString& serial);
QString byEngineAndDocument(const QString& engine, const QString& doc);
// The motorcycles one waybill of an order carries.
QString onWaybill(const QString& order, const QString& waybill);
// Takes every motorcycle of one waybill of an order off it: no order, no waybill, not sent.
QString clearWaybill(const QString& order, const QString& waybill);
// The first row whose number holds `number` anywhere (typed % and _ match only themselves).
QString engineContaining(const QString& number);
QString frameContaining(const QString& number);
QString countOfDocument(const QString& doc);
// The day's register as the production window lists it.
QString ofDay(const QString& date);
// Rows of the dated view whose `column` holds `typed`, which keeps % and _ as wildcards.
QString search(const QString& column, const QString& typed);

// Motorcycles marked sold that have no order yet, which an order request gives its number. A
// sold mark is any value but 0: a true stored by an older program is -1.
QString soldWithoutOrder();

// The document number the window proposes: the largest whole number among rows made after
// 1387, plus one (1 on an empty register). Opens its query on rs.
qint64 nextDocument(platform::data::Recordset& rs);

// The motorcycle these three numbers name together, if any.
QString byNumbers(const QString& doc, const QString& engine, const QString& frame);

// The invoice number proposed next: the largest whole invoice number given, plus one (1 when
// none is); "9" never counts above "10". Opens its query on rs.
qint64 nextInvoice(platform::data::Recordset& rs);
// The motorcycles that already carry this invoice number.
QString byInvoice(qint64 number);

// One motorcycle as the production window saves it.
struct Motorcycle {
    QString product, engine, frame, colour, design, note, date, model;
};
// The row of `doc` (a new one when none has it) with the motorcycle's values, on rs.
void write(platform::data::Recordset& rs, const QString& doc, const Motorcycle& m);

} // namespace production::daily_make
