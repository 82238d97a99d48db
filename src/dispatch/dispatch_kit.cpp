/*
 * Supplies the shared database statements, box layout and form steps of the dispatch windows.
 * DispatchWindow owns the record set Rs1 and the box table; MovementWindow adds a look-up and a
 * save on top of them. Both reuse Rs1, so each new query first closes the previous one, and a row
 * has to be read before the next query replaces it. A save finds its row again instead of trusting
 * the earlier look-up.
 */
#include "dispatch/dispatch_kit.h"

#include "platform/toolkit/house.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

namespace dispatch {

using platform::data::Connection;
using platform::data::sqlText;

namespace rows {

int motorcyclesOnOrder(Connection& conn, const QString& orderNo)
{
    // An order without waybills still yields one row holding 0, so it needs no case of its own.
    return conn.scalar(QStringLiteral("select count(*) from barnameh_Q where order_no=") + sqlText(orderNo)).toInt();
}

// Writes two rows and opens no transaction itself; if the second insert fails, only the caller's
// rollback removes the first.
void addMovement(Connection& conn, const Movement& m)
{
    // NULL goes in as a bare keyword, since quoting it would make it a text.
    const QString price = m.price.isNull() ? QStringLiteral("NULL") : sqlText(m.price.toString());
    conn.execute(QStringLiteral("insert into fidback (kandid_code1, order_no1, bar_no1, motor_no, date, price,"
                                " kandid_code2, order_no2, bar_no2, state) values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
                     .arg(sqlText(m.dealerFrom), sqlText(m.orderFrom), sqlText(m.waybillFrom), sqlText(m.engine),
                          sqlText(m.date), price, sqlText(m.dealerTo), sqlText(m.orderTo), sqlText(m.waybillTo))
                     .arg(sqlText(m.fidbackState)));
    conn.execute(QStringLiteral("insert into order_detail_orj (kandid_code1, Order_no1, bar_no1, motor_No, Cover_No, doc_no,"
                                " kandid_code2, Order_no2, bar_no2, Date, State) values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11)")
                     .arg(sqlText(m.dealerFrom), sqlText(m.orderFrom), sqlText(m.waybillFrom), sqlText(m.engine),
                          sqlText(m.frame), sqlText(m.doc), sqlText(m.dealerTo), sqlText(m.orderTo), sqlText(m.waybillTo))
                     .arg(sqlText(m.date), sqlText(m.detailState)));
}

} // namespace rows

platform::toolkit::RecordField box(const QString& name, platform::toolkit::RecordField::Kind kind,
                                   const QString& caption, int left, int top, int width, int captionWidth)
{
    // A width of 0 becomes 1500, so a box at left 950 ends at 2450; its caption label is named by
    // putting lbl before the box name.
    return platform::toolkit::placedBox(name, kind, QRect(left, top, width > 0 ? width : 1500, 315),
                                        QStringLiteral("lbl") + name, caption, {captionWidth, 60, 30, 285});
}

void DispatchWindow::Form_Load()
{
    platform::toolkit::prepareSkippingFailures(Rs1, shell::Sql_Conn());
    setKeyPreview(true);
    setEscUnloads(true);
}

void DispatchWindow::focusFirstBox()
{
    platform::toolkit::attempt([this] { platform::toolkit::setFocusTo(table_.boxes().value(0)); });
}

// True means that the query ran, not that it found a row.
bool DispatchWindow::showFrom(const QString& sql, const QStringList& boxes)
{
    platform::toolkit::house::cancelAndClose(Rs1);
    if (!platform::toolkit::readOrTell([&] { Rs1.Open(sql); }))
        return false;
    table_.show(Rs1, boxes);
    return true;
}

void MovementWindow::Form_Load()
{
    DispatchWindow::Form_Load();
    // Forgets the engine looked up but not Last_Bar_No, which has to outlast a reload.
    looked_.clear();
}

bool MovementWindow::lookedUp(const QString& sql, const QString& notFound, const QString& several)
{
    platform::toolkit::house::cancelAndClose(Rs1);
    int count = 0;
    if (!platform::toolkit::readOrTell([&] {
            Rs1.Open(sql);
            // Counted inside the guarded step, so a failure while counting is not taken for zero
            // rows.
            count = Rs1.RecordCount();
        }))
        return false;
    if (count == 0) {
        platform::toolkit::msgBox(notFound);
        focusFirstBox();
        return false;
    }
    if (count > 1)
        platform::toolkit::msgBox(several);
    // With two rows found, the notice is shown and the first is used; the caller reads it from
    // Rs1.
    Rs1.MoveFirst();
    return true;
}

bool MovementWindow::moved(const QString& sql, const QString& waybill,
                           const std::function<void(platform::data::Connection&)>& write)
{
    auto& conn = shell::Sql_Conn();
    bool found = false;
    if (!shell::writeOrTell(
            conn,
            [&] {
                found = platform::toolkit::foundOrThrow(Rs1, sql);
                // Returning here ends the transaction step normally with nothing written, and the
                // notice follows after writeOrTell has returned.
                if (!found)
                    return;
                Rs1.MoveFirst();
                write(conn);
            },
            [this] { platform::toolkit::house::cancelAndClose(Rs1); }))
        return false;
    if (!found) {
        platform::toolkit::msgBox(texts::kNoEngine);
        return false;
    }
    // Reached only after a completed write, so a failed save keeps the looked up engine and the
    // old waybill.
    looked_.clear();
    focusFirstBox();
    Last_Bar_No = waybill;
    return true;
}

} // namespace dispatch
