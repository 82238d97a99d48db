#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/record_fields.h"
#include <QString>
#include <QVariant>

#include <functional>

namespace platform::data {
class Connection;
class Recordset;
} // namespace platform::data

// What the waybill, transfer and return windows share: their notices, the statements on the
// dispatch tables, and the table that lays out their boxes.
namespace dispatch {

namespace texts {
inline const QString kOverThirty = QStringLiteral("تعداد بيش از 30 عدد");
inline const QString kAlreadyOnWaybill = QStringLiteral("اين شماره موتور قبلا ثبت بارنامه شده است");
inline const QString kNoSuchEngine = QStringLiteral("اين شماره موتور وجود ندارد");
inline const QString kNoSuchOrder = QStringLiteral("اين شماره سفارش وجود ندارد");
inline const QString kNoEngine = QStringLiteral("چنين شماره موتوري تعريف نشده است");
inline const QString kSeveralEngines = QStringLiteral("از اين شماره موتور بيش از يكي ثبت شده است");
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
                                   const QString& caption, int left, int top, int width = 0, int captionWidth = 1150);

// What the waybill, transfer and return windows share: their record set, their box table whose
// first box takes the focus, and the look-up that shows a row in some of the boxes.
class DispatchWindow : public platform::toolkit::Form {
    Q_OBJECT
public:
    platform::data::Recordset Rs1;

protected:
    // Rs1 on Sql_Conn; the window sees its keys first, and Esc closes it.
    void Form_Load() override;
    void Form_Activate() override { focusFirstBox(); }
    void focusFirstBox();
    // The boxes named, from the first row of `sql`; a box whose column cannot be read keeps
    // what it showed. A query that fails is told: false.
    bool showFrom(const QString& sql, const QStringList& boxes);

    platform::toolkit::RecordFields table_;
};

// What the transfer and return windows add: the waybill of the last save, the motorcycle the
// last look-up found, and the steps around their look-up and their save. The engine number box
// is Text1 in both, the first of their table.
class MovementWindow : public DispatchWindow {
    Q_OBJECT
public:
    // The waybill of the last save, offered again for the whole run.
    QString Last_Bar_No;

protected:
    // Pair j of a row, counted from the right: where its box starts.
    static constexpr int pairLeft(int j) { return 6100 - j * 2850; }

    void Form_Load() override;

    // Opens `sql` on Rs1 and stands on its first row. None found is told and puts the focus
    // back in the engine box; more than one is told and the look-up goes on. A query that fails
    // is told as such, never as none found.
    bool lookedUp(const QString& sql, const QString& notFound, const QString& several = texts::kSeveralEngines);
    // The save after its question: the motorcycle's row found again by `sql` inside one
    // transaction, where `write` moves it. A row no longer there writes nothing and is told;
    // after a move the engine box takes the focus for the next one and `waybill` is remembered.
    bool moved(const QString& sql, const QString& waybill, const std::function<void(platform::data::Connection&)>& write);

    // The engine number the last completed look-up found; the save moves only that one.
    QString looked_;
};

} // namespace dispatch
