#pragma once
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/record_fields.h"
#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;
class QWidget;

namespace platform::data {
class Connection;
class Recordset;
} // namespace platform::data

// What the waybill, transfer and return windows share: their notices, the statements on the
// dispatch tables, and the table that lays out their boxes.
namespace dispatch {

namespace texts {
inline const QString kIncomplete = QStringLiteral("اطلاعات ناقص است");
inline const QString kOverThirty = QStringLiteral("تعداد بيش از 30 عدد");
inline const QString kAlreadyOnWaybill = QStringLiteral("اين شماره موتور قبلا ثبت بارنامه شده است");
inline const QString kNoSuchEngine = QStringLiteral("اين شماره موتور وجود ندارد");
inline const QString kNoSuchOrder = QStringLiteral("اين شماره سفارش وجود ندارد");
using platform::toolkit::kEmptyDate;
inline const QString kAskMove = QStringLiteral("آيا انتقال ثبت شود؟");
inline const QString kMoveTitle = QStringLiteral("انتقال كالا");
inline const QString kBadDealer = QStringLiteral("كد نمايندگي غير معتبر ميباشد");
} // namespace texts

// The most motorcycles one order may have on its waybills.
inline constexpr int kOrderLimit = 30;

// Statements on the dispatch tables, run on the given connection (inside the caller's
// transaction). Every value reaches the SQL quoted.
namespace rows {

// Motorcycles on the waybills of an order, as barnameh_Q lists them.
int motorcyclesOnOrder(platform::data::Connection& conn, const QString& orderNo);
// Whether a waybill ever took this motorcycle to a dealer: it is on one now, or a transfer or a
// return recorded it at a dealer.
bool takenToDealer(platform::data::Connection& conn, const QString& engine, const QString& doc);

// One movement: a fidback row and an order_detail_orj row. A transfer has state "1" / "3" and
// the destination; a return "0" / "2" and "0" in each destination column.
struct Movement {
    QString dealerFrom, orderFrom, waybillFrom;
    QString engine, frame, doc;
    QString dealerTo, orderTo, waybillTo;
    QString date;
    QVariant price;
    QString fidbackState, detailState;
};
void addMovement(platform::data::Connection& conn, const Movement& m);

} // namespace rows

// One box of a dispatch or buyer window, its caption (none when empty) standing at its right;
// `width` 0 takes the default.
platform::toolkit::RecordField box(const QString& name, platform::toolkit::RecordField::Kind kind,
                                   const QString& caption, int left, int top, int width = 0,
                                   const QString& column = {}, bool trimmed = false, int captionWidth = 1150);

} // namespace dispatch
