/*
 * Puts motorcycles on a waybill, takes them off and deletes whole waybills. A motorcycle is found
 * by plate, serial or engine number, or copied from the grid, and its boxes then tell the save
 * which row to read again. The save checks the order, the motorcycle and the order's limit under
 * the write lock, stores the waybill's header and then marks the motorcycle. Rs1 holds the
 * motorcycle, Rs2 the grid's rows, and Rs3 is used in turn for the frame list and the waybill.
 * proposed_ holds a number the window suggested itself, until a save has used it.
 */
#include "dispatch/waybill_window.h"
#include "production/dealer_orders.h"
#include "dispatch/dispatch_kit.h"

#include "platform/toolkit/house.h"
#include "production/daily_make.h"
#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/money_rule.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"
#include "shell/navigation.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

namespace dispatch {

using namespace platform::toolkit;
using platform::data::sqlText;
namespace kit = platform::toolkit::house;

namespace {

const QString kAskDeleteWaybill = QStringLiteral("آيا مايل به حذف بارنامه هستيد؟");
const QString kDeleteWaybill = QStringLiteral("حذف بارنامه");
const QString kAskTakeOff = QStringLiteral("آيا مايل به حذف موتور از بارنامه هستيد؟");
const QString kTakeOff = QStringLiteral("حذف موتور از بارنامه");
const QString kNoSuchPlate = QStringLiteral("اين شماره پلاك وجود ندارد");
// This and kBadFrame are told after the header has been stored; they do not mean that the save was
// refused.
const QString kBadEngine = QStringLiteral("شماره موتور معتبر نميباشد");
const QString kBadFrame = QStringLiteral("شماره بدنه معتبر نميباشد");

// A nonzero Sailled means the motorcycle is on a waybill. cmdOK_Click sets it to 1, and
// Command4_Click and a return set it back to 0. A NULL converts to 0 and counts as free.
bool onWaybill(platform::data::Recordset& rs)
{
    bool sold = false;
    attempt([&] { sold = rs.Fields(QStringLiteral("Sailled")).Value().toInt() != 0; });
    return sold;
}

} // namespace

// ---- finding the motorcycle --------------------------------------------------------------

void Form12::showMotorcycle(bool withEngine)
{
    // A motorcycle already on a waybill is refused, by its engine number as by its plate.
    if (onWaybill(Rs1)) {
        msgBox(texts::kAlreadyOnWaybill);
        return;
    }
    // The box the motorcycle was found by keeps what was typed: the engine box, else the plate.
    band_.show(Rs1, band_.names(boxNames({withEngine ? "Text22" : "Text20"})));
    // The next Enter can then save the motorcycle just shown.
    attempt([this] { setFocusTo(c_.cmdOK); });
}

// Looks the motorcycle up by engine number, narrowed by the serial if one is present. This is also
// the last step of a plate search with several matches, where the serial has been chosen and the
// engine list filled.
void Form12::Text20_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    const QString engine = c_.Text20->currentText();
    const QString serial = c_.Text23->currentText();
    if (!foundOrRefused(Rs1,
                        serial.isEmpty() ? production::daily_make::byEngine(engine)
                                         : production::daily_make::byEngineAndSerial(engine, serial),
                        texts::kNoSuchEngine, c_.Text20))
        return;
    Clear(c_.Text21);
    // Read through Rs3 because Rs1 must stay on the motorcycle that showMotorcycle shows next. The
    // serial is not used here, so the list offers the frames of every row with this engine number.
    platform::toolkit::fillListSkippingFailures(c_.Text21, Rs3, production::daily_make::byEngine(engine),
                  QStringLiteral("Cover_No"));
    showMotorcycle(false);
}

void Form12::Text22_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    // A serial left from an earlier plate would narrow the next engine look-up and the save's
    // query to the wrong motorcycle.
    c_.Text23->setEditText(QString());
    PlateSearch search(Rs1, c_.Text23, c_.Text20);
    switch (search.plateEntered(c_.Text22->text())) {
    case PlateSearch::None:
        // The search goes on by engine number, so the focus moves to that box.
        msgBox(kNoSuchPlate);
        attempt([this] { setFocusTo(c_.Text20); });
        return;
    // Nothing is left to do: with several matches the serial list is filled and has the focus, and
    // a failure has been told.
    case PlateSearch::Several:
    case PlateSearch::Failed:
        return;
    case PlateSearch::One:
        showMotorcycle(true);
    }
}

void Form12::Text23_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    PlateSearch search(Rs1, c_.Text23, c_.Text20);
    const auto match = search.serialEntered(c_.Text22->text());
    // Several has already filled the engine box and given it the focus, which must not be taken
    // away again. Only None and One move on to Text24.
    if (match != PlateSearch::Several && match != PlateSearch::Failed)
        attempt([this] { setFocusTo(c_.Text24); });
}

void Form12::DataGrid1_Click()
{
    const int row = c_.DataGrid1->currentIndex().row();
    // Without a current cell the row is -1. The other two tests keep the read within Rs2 when it
    // is closed or holds fewer rows than the grid shows.
    if (row < 0 || !Rs2.isOpen() || row >= Rs2.RecordCount())
        return;
    // The grid's columns are the band's first five boxes.
    for (int column = 0; column < 5; ++column)
        showText(band_.boxes()[column], textOrEmpty(Rs2.value(row, column)));
}

// ---- the save --------------------------------------------------------------------------

QString Form12::motorcycleQuery() const
{
    const QString serial = c_.Text23->currentText();
    // The serial takes precedence: with one present the frame box plays no part. The save and
    // Command4_Click both use this query, so the same boxes lead both to the same rows.
    if (serial.isEmpty())
        return production::daily_make::byEngineAndFrame(c_.Text20->currentText(), c_.Text21->currentText());
    return production::daily_make::byEngineAndSerial(c_.Text20->currentText(), serial);
}

void Form12::cmdOK_Click()
{
    const QString order = c_.Text3->text();
    QString waybill = c_.Text12->text();
    // A waybill without its order or number would be a row nothing finds again.
    if (vb::Trim(order).isEmpty() || vb::Trim(waybill).isEmpty()) {
        platform::toolkit::tellIncomplete(c_.Text12, kit::incompleteInput);
        return;
    }
    if (!platform::toolkit::moneyAccepted(c_.Text39->text()))
        return;
    // Engine and frame are both needed, even when a serial is given. If one is missing, only the
    // waybill's header is stored.
    const bool noMotorcycle = c_.Text20->currentText().isEmpty() || c_.Text21->currentText().isEmpty();
    auto& conn = shell::Sql_Conn();
    QString refusal; // the notice of a save refused
    // The deciding checks run under the write lock; their notices wait until it is released.
    if (!shell::writeOrTell(
            conn,
            [&] {
                if (!production::orderr::exists(conn, order)) {
                    refusal = texts::kNoSuchOrder;
                } else if (!noMotorcycle) {
                    // The row is read afresh under the lock, because another office may have put
                    // the motorcycle on a waybill since it was looked up.
                    kit::cancelAndClose(Rs1);
                    Rs1.Open(motorcycleQuery());
                    // The first reason found is the one told. The limit is tested before this
                    // motorcycle is added: at a limit of 30, a count of 29 passes and becomes 30,
                    // while 30 is refused.
                    if (Rs1.RecordCount() == 0)
                        refusal = texts::kNoSuchEngine;
                    else if (onWaybill(Rs1))
                        refusal = texts::kAlreadyOnWaybill;
                    else if (rows::motorcyclesOnOrder(conn, order) >= kOrderLimit)
                        refusal = texts::kOverThirty;
                }
                if (!refusal.isEmpty()) {
                    kit::cancelAndClose(Rs1); // nothing written
                    // Ends only this function, not cmdOK_Click, so the refusal has to be tested
                    // again after the write.
                    return;
                }
                // The window's own proposal is taken again now: a number another office used meanwhile
                // gives way to the next free one.
                if (!proposed_.isEmpty() && waybill == proposed_)
                    waybill = QString::number(production::order_bar::nextNumber(conn));
                Rs3.Close();
                // Opened only after the number is settled. A waybill already stored under this
                // order is edited and not added twice, which is how further motorcycles join it.
                Rs3.Open(production::order_bar::byWaybill(order, waybill));
                platform::toolkit::firstOrNew(Rs3);
                table_.write(Rs3);
                // Set after table_.write, which may have stored the number still shown in Text12.
                Rs3.Fields(QStringLiteral("order_no")) = order;
                Rs3.Fields(QStringLiteral("bar_no")) = waybill; // the number taken under the lock
                // Columns count from 1, so box 0 goes to yadaki1 and yadaki_amount1. The name is
                // written only beside an amount, but the amount is written even when empty, so
                // that clearing a box clears the stored amount.
                for (int i = 0; i < kAccessories; ++i) {
                    const QString amount = c_.Quantity[i]->text();
                    if (!amount.isEmpty())
                        Rs3.Fields(QStringLiteral("yadaki%1").arg(i + 1)) = c_.Check[i]->text();
                    Rs3.Fields(QStringLiteral("yadaki_amount%1").arg(i + 1)) = amount;
                }
                Rs3.Update();
                if (!noMotorcycle) {
                    // Only the first row of the query is put on the waybill.
                    Rs1.MoveFirst();
                    Rs1.Fields(QStringLiteral("order_no")) = order;
                    Rs1.Fields(QStringLiteral("Sailled")) = 1;
                    Rs1.Fields(QStringLiteral("barname")) = waybill;
                    Rs1.Update();
                }
            },
            [this] {
                // Drops edits not yet stored, so that none of them is carried into the next use of
                // these record sets.
                kit::cancelAndClose(Rs1);
                kit::cancelAndClose(Rs3);
            }))
        return;
    if (!refusal.isEmpty()) {
        msgBox(refusal);
        if (refusal == texts::kNoSuchOrder)
            attempt([this] { setFocusTo(c_.Text3); });
        return;
    }
    // The number now belongs to a stored waybill. If 501 was proposed but 502 was taken, the box
    // shows 502, and with proposed_ empty the next motorcycle is saved on 502 and not on a fresh
    // number.
    proposed_.clear();
    c_.Text12->setText(waybill);
    // The header alone was stored: the motorcycle boxes say what is missing.
    if (c_.Text20->currentText().isEmpty()) {
        msgBox(kBadEngine);
        return;
    }
    if (c_.Text21->currentText().isEmpty()) {
        msgBox(kBadFrame);
        return;
    }
    // The order and waybill boxes keep their values, so the next motorcycle can be entered at
    // once, starting from its plate.
    showCount();
    Grid_Init();
    band_.clear();
    attempt([this] { setFocusTo(c_.Text22); });
}

// ---- removals and the hand-over ----------------------------------------------------------

void Form12::Command1_Click()
{
    const QString order = c_.Text3->text();
    const QString waybill = c_.Text12->text();
    // A number the store did not answer was told as its failure: no question asked about it.
    if (vb::Trim(waybill).isEmpty() && platform::toolkit::readsOwed(c_.Text12))
        return;
    if (!kit::confirm(kAskDeleteWaybill, kDeleteWaybill))
        return;
    if (vb::Trim(waybill).isEmpty()) {
        platform::toolkit::tellIncomplete(c_.Text12, kit::incompleteInput);
        return;
    }
    auto& conn = shell::Sql_Conn();
    if (!shell::writeOrTell(
            conn,
            [&] {
                // The statements below change motorcycle rows directly, so Rs1 must not stay open
                // on an older copy of one.
                kit::cancelAndClose(Rs1);
                production::order_bar::remove(conn, order, waybill);
                // The waybill, its motorcycles and its movement rows are handled in one write, so
                // that no motorcycle keeps the number of a deleted waybill.
                conn.execute(production::daily_make::clearWaybill(order, waybill));
                conn.execute(QStringLiteral("DELETE FROM order_detail_orj WHERE order_no=%1 and barname=%2")
                                 .arg(sqlText(order), sqlText(waybill)));
            }))
        return;
    Grid_Init();
}

void Form12::Command4_Click()
{
    if (!kit::confirm(kAskTakeOff, kTakeOff))
        return;
    auto& conn = shell::Sql_Conn();
    bool found = false;
    if (!shell::writeOrTell(
            conn,
            [&] {
                kit::cancelAndClose(Rs1);
                Rs1.Open(motorcycleQuery());
                // Kept outside the write so that a missing motorcycle is told after it has ended.
                found = Rs1.RecordCount() > 0;
                if (!found)
                    return;
                Rs1.MoveFirst();
                // The movement row goes by the motorcycle found, not by a document number shown
                // for another one.
                const QString engine = platform::toolkit::textOrEmpty(Rs1, QStringLiteral("motor_No"));
                const QString doc = platform::toolkit::textOrEmpty(Rs1, QStringLiteral("doc_no"));
                // The order and waybill become empty here, whereas a return writes 0 in both and
                // keeps the old waybill in marjoi.
                Rs1.Fields(QStringLiteral("order_no")) = QString();
                Rs1.Fields(QStringLiteral("Sailled")) = 0;
                Rs1.Fields(QStringLiteral("barname")) = QString();
                Rs1.Update();
                // Removes a single row, the one with the lowest rowid: of rows 8 and 15 for the
                // same engine and document, row 8 goes. With no such row the inner select gives
                // NULL and nothing is deleted.
                conn.execute(QStringLiteral("DELETE FROM order_detail_orj WHERE rowid = (SELECT min(rowid) FROM "
                                            "order_detail_orj WHERE motor_no=%1 and doc_no=%2)")
                                 .arg(sqlText(engine), sqlText(doc)));
            },
            [this] { kit::cancelAndClose(Rs1); }))
        return;
    if (!found) {
        msgBox(texts::kNoSuchEngine);
        return;
    }
    Grid_Init();
}

void Form12::Command5_Click()
{
    const QString order = c_.Text3->text();
    // The order number is put into the other window's box before that window is opened.
    Form& orders = shell::windowNamed(QStringLiteral("Form17"));
    attempt([&] {
        auto* box = orders.body() ? orders.body()->findChild<QLineEdit*>(QStringLiteral("txtOrder_No")) : nullptr;
        // A window without a body, or without this box, ends as a Failure inside attempt and not
        // as a call through a null pointer.
        if (!box)
            throw platform::Failure(QStringLiteral("Form17.txtOrder_No"));
        box->setText(order);
    });
    // Set before the window opens, so the code is in place when Form17 starts.
    shell::Report_Code = 1717;
    shell::openWindow(QStringLiteral("Form17"));
}

} // namespace dispatch
