/*
 * Takes a delivered motorcycle back into stock. Enter in the engine box fills the window in four
 * reads: the motorcycle's row comes first, and the order, waybill and permit line are then looked
 * up by values from it. Only when all four succeed does looked_ remember the engine number, and
 * the save compares the box with it before writing. The save records the movement, frees the
 * motorcycle's row and adjusts the permit line within one call of moved, with Rs1 serving both
 * rows in turn. A separate button deletes the latest return row alone.
 */
#include "dispatch/return_window.h"
#include "production/dealer_orders.h"
#include "dispatch/dispatch_kit.h"

#include "platform/toolkit/house.h"
#include "platform/toolkit/list_reads.h"
#include "production/daily_make.h"
#include "platform/data/connection.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"
#include "platform/toolkit/money_rule.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

#include <QLineEdit>

#include <algorithm>

namespace dispatch {

using namespace platform::toolkit;
using platform::data::sqlText;
namespace kit = platform::toolkit::house;

namespace {

// The boxes a look-up fills, by the row each comes from.
const QStringList kFromMotorcycle = boxNames({"Text2", "Text3", "Text5", "Text8", "Combo1", "Text19"});
const QStringList kFromOrder = boxNames({"Text4"});
const QStringList kFromWaybill = boxNames({"Text13"});
// The permit line is found by order, product and colour, so these two can be filled only after the
// motorcycle's own boxes.
const QStringList kFromPermitLine = boxNames({"Text6", "Text7"});

} // namespace

void Form27::buildControls(QWidget* body)
{
    // Drops the pointers of an earlier build: until bind sets them again they are null and do not
    // point at old boxes.
    c_ = {};
    setCaption(QStringLiteral("ثبت كالاي مرجوعي"));
    setClientTwips(9000, 2900);
    kit::paintBody(body);
    kit::shape(body, QStringLiteral("Shape1"), QColor(0xC0, 0xE0, 0xFF), 120, 150, 8760, 480);
    kit::shape(body, QStringLiteral("Shape2"), QColor(0xFF, 0xFF, 0xC0), 120, 700, 8760, 1350);
    using F = platform::toolkit::RecordField;
    // A box is filled from a row through the column named by on. Text1 and Text20 have none, so a
    // look-up leaves the typed engine number and the return date alone.
    table_ = platform::toolkit::RecordFields({
        box(QStringLiteral("Text1"), F::Text, QStringLiteral("شماره موتور"), pairLeft(0), 230),
        box(QStringLiteral("Text2"), F::Text, QStringLiteral("شماره سند"), pairLeft(1), 230).on("doc_no"),
        box(QStringLiteral("Text3"), F::Text, QStringLiteral("شماره بدنه"), pairLeft(2) - 300, 230, 1800).on("cover_no"),
        box(QStringLiteral("Text4"), F::Locked, QStringLiteral("نمايندگي"), pairLeft(0), 780).on("kandid_code"),
        box(QStringLiteral("Text5"), F::Locked, QStringLiteral("شماره سفارش"), pairLeft(1), 780).on("order_no"),
        box(QStringLiteral("Text8"), F::Locked, QStringLiteral("كد محصول"), pairLeft(2), 780).on("pro_code"),
        // The waybill the motorcycle came back from is the one it left on.
        box(QStringLiteral("Combo1"), F::Locked, QStringLiteral("شماره بارنامه"), pairLeft(0), 1180).on("barname"),
        box(QStringLiteral("Text13"), F::Locked, QStringLiteral("تاريخ بارنامه"), pairLeft(1), 1180).on("bar_date"),
        box(QStringLiteral("Text19"), F::Locked, QStringLiteral("رنگ"), pairLeft(2), 1180).on("color"),
        box(QStringLiteral("Text6"), F::Locked, QStringLiteral("في ثبتي"), pairLeft(0), 1580).on("price_unit_sabt"),
        box(QStringLiteral("Text7"), F::Locked, QStringLiteral("في فروش"), pairLeft(1), 1580).on("price_unit"),
        box(QStringLiteral("Text20"), F::Date, QStringLiteral("تاريخ برگشت"), pairLeft(2), 1580),
    });
    table_.build(body, kit::boxBack);
    // Has to run after build and before the wiring, because it sets the c_ pointers that tabOrder
    // and the handlers below take.
    table_.bind({{"Text1", c_.Text1}, {"Text2", c_.Text2}, {"Text3", c_.Text3}, {"Text4", c_.Text4},
                 {"Text5", c_.Text5}, {"Text8", c_.Text8}, {"Combo1", c_.Combo1}, {"Text13", c_.Text13},
                 {"Text19", c_.Text19}, {"Text6", c_.Text6}, {"Text7", c_.Text7}, {"Text20", c_.Text20}});
    c_.Command1 = kit::button(body, QStringLiteral("Command1"), QStringLiteral("ثبت"), 6900, 2250, 1500, 450);
    c_.Command4 = kit::button(body, QStringLiteral("Command4"), QStringLiteral("حذف از ليست مرجوعي"), 4700, 2250, 1900, 450);
    c_.Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("جديد"), 2900, 2250, 1500, 450);
    c_.Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("خروج"), 1100, 2250, 1500, 450);
    kit::tabOrder({c_.Command3, c_.Text1, c_.Text2, c_.Text3, c_.Text4, c_.Text5, c_.Command1, c_.Command2, c_.Combo1,
                   c_.Text13, c_.Text6, c_.Text7, c_.Text8, c_.Text19, c_.Text20, c_.Command4});

    onLookUpKeyPress(c_.Text1, [this](int& k) { Text1_KeyPress(k); });
    shell::enterMovesOn({{c_.Text20, c_.Command1}, {c_.Text13, c_.Command1}});
    onGotFocus(c_.Combo1, [this] {
        if (!Last_Bar_No.isEmpty())
            c_.Combo1->setText(Last_Bar_No);
    });
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClick(c_.Command4, [this] { Command4_Click(); });
    onClick(c_.Command3, [this] { Command3_Click(); });
    onClose(c_.Command2, this);
}

void Form27::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    // Forgotten before the read, so a failed look-up also ends the earlier one. If engine A was
    // found and B is not, looked_ is empty and the save is refused even when A is typed back
    // without Enter.
    looked_.clear();
    table_.clear(kFromMotorcycle + kFromOrder + kFromWaybill + kFromPermitLine);
    const QString engine = c_.Text1->text();
    if (!lookedUp(production::daily_make::byEngine(engine), texts::kNoEngine))
        return;
    table_.show(Rs1, kFromMotorcycle);
    // Read only now, since the show above has just filled Text5. The waybill, product and colour
    // used below come from the same row.
    const QString order = c_.Text5->text();
    // The dealer, waybill and permit line a return writes come from these: one not read stops it.
    if (!showFrom(production::orderr::byNumber(order), kFromOrder)
        || !showFrom(production::order_bar::byWaybill(order, c_.Combo1->text()), kFromWaybill)
        || !showFrom(production::majore2::line(order, c_.Text8->text(), c_.Text19->text()), kFromPermitLine))
        return;
    // Set last, so a window filled only in part cannot be saved: Command1_Click refuses while
    // looked_ is empty.
    looked_ = engine;
    attempt([this] { setFocusTo(c_.Text20); });
}

void Form27::Command1_Click()
{
    const QString engine = c_.Text1->text();
    // Only the motorcycle a look-up found is taken back.
    if (looked_.isEmpty() || engine != looked_) {
        tellIncomplete(c_.Text1, kit::incompleteInput);
        return;
    }
    // Checked before the question, so nobody confirms a return whose price is then refused.
    if (!platform::toolkit::moneyAccepted(c_.Text7->text()))
        return;
    if (!confirm(texts::kAskMove, texts::kMoveTitle))
        return;
    const QString order = c_.Text5->text();
    const QString waybill = c_.Combo1->text();
    const QString price = c_.Text7->text();
    if (!moved(production::daily_make::byEngine(engine), waybill, [&](platform::data::Connection& conn) {
            // The values go by position. The three zeros stand where a transfer puts its
            // destination dealer, order and waybill, and the closing 0 and 2 where it puts 1 and
            // 3. An empty price goes in as a null value, not as 0.
            rows::addMovement(conn, {c_.Text4->text(), order, waybill, engine, c_.Text3->text(), c_.Text2->text(),
                                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), c_.Text20->Text(),
                                     price.isEmpty() ? QVariant() : QVariant(price), QStringLiteral("0"),
                                     QStringLiteral("2")});
            // With sailled at 0 the waybill window accepts the motorcycle again. For a return from
            // waybill 120, barname becomes 0 and marjoi keeps 120.
            Rs1.Fields(QStringLiteral("sailled")) = 0;
            Rs1.Fields(QStringLiteral("order_no")) = QStringLiteral("0");
            Rs1.Fields(QStringLiteral("barname")) = QStringLiteral("0");
            Rs1.Fields(QStringLiteral("marjoi")) = waybill;
            Rs1.Update();
            // takeOneBack is given the same record set, so the motorcycle's row must be stored by
            // Update and closed first.
            kit::cancelAndClose(Rs1);
            production::majore2::takeOneBack(Rs1, order, c_.Text8->text(), c_.Text19->text());
        }))
        return;
    // Reached only after a successful write; a failed one keeps the boxes for another try. The
    // emptied engine box no longer equals looked_, so a second press does not record the return
    // twice.
    table_.clear();
}

// One return row of the motorcycle leaves the list: its latest, never a transfer's row.
void Form27::Command4_Click()
{
    auto& conn = shell::Sql_Conn();
    shell::writeOrTell(conn, [&] {
        // The highest rowid counts as the latest: of return rows 12 and 40 and a transfer row 57,
        // row 40 goes. Without a return row the inner select gives NULL, which equals no rowid,
        // and nothing is deleted.
        conn.execute(QStringLiteral("delete from fidback where rowid = (select max(rowid) from fidback"
                                    " where motor_no=%1 and state='0')")
                         .arg(sqlText(c_.Text1->text())));
    });
}

void Form27::Command3_Click()
{
    // A new return starts from the engine number; the product, colour and return date stay.
    table_.clear(boxNames({"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Combo1"}));
    c_.Text13->setText(kEmptyDate);
    // Saving stays refused until the next look-up succeeds.
    looked_.clear();
}

VELMAR_FORM(Form27);

} // namespace dispatch
