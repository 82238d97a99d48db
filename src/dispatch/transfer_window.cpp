/*
 * Moves a delivered motorcycle from one dealer's order and waybill to another's. The user finds it
 * by engine, document or frame number, then names the destination dealer, whose waybills are
 * offered, and picks one of them or types a new number and its order. A successful look-up stores
 * the engine number in looked_, and the save refuses an engine box that differs from it. The save
 * records the movement from the source and destination boxes, adds the destination order and
 * waybill where they are missing, and points the motorcycle's row at them. Rs1 is shared by the
 * look-ups and the save, so each look-up replaces the rows of the one before.
 */
#include "dispatch/transfer_window.h"
#include "masterdata/dealers.h"
#include "production/dealer_orders.h"
#include "dispatch/dispatch_kit.h"

#include "platform/toolkit/house.h"
#include "platform/toolkit/list_reads.h"
#include "production/daily_make.h"
#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QComboBox>
#include <QLineEdit>

namespace dispatch {

using namespace platform::toolkit;
namespace kit = platform::toolkit::house;

namespace {

// What a look-up shows of the motorcycle's row: its numbers, and the order and waybill it left on.
const QStringList kFromMotorcycle = boxNames({"Text1", "Text2", "Text3", "Text5", "Text8"});

} // namespace

void Form26::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("تخصيص به نمايندگي - جهت انتقال موتور از يك نمايندگي به نمايندگي ديگر"));
    setClientTwips(9000, 3400);
    kit::paintBody(body);
    kit::shape(body, QStringLiteral("Shape1"), QColor(0xC0, 0xE0, 0xFF), 120, 150, 8760, 480);
    kit::shape(body, QStringLiteral("Shape2"), QColor(0xFF, 0xFF, 0xC0), 120, 700, 8760, 480);
    kit::shape(body, QStringLiteral("Shape3"), QColor(0xFF, 0xD8, 0xE8), 120, 1250, 8760, 1300);
    using F = platform::toolkit::RecordField;
    // Text5 and Text9 both read order_no. They do not clash because each show names its boxes:
    // Text5 is filled from the motorcycle's row, Text9 from the destination waybill's. Boxes
    // without a column, such as Text6 and Combo1, are not filled by show.
    table_ = platform::toolkit::RecordFields({
        box(QStringLiteral("Text1"), F::Text, QStringLiteral("شماره موتور"), pairLeft(0), 230).on("motor_no"),
        // Document numbers are short, frame numbers the longest of the three.
        box(QStringLiteral("Text2"), F::List, QStringLiteral("شماره سند"), pairLeft(1) + 400, 230, 1100).on("doc_no"),
        box(QStringLiteral("Text3"), F::List, QStringLiteral("شماره بدنه"), pairLeft(2) - 300, 230, 2200).on("cover_no"),
        box(QStringLiteral("Text4"), F::Locked, QStringLiteral("نمايندگي"), pairLeft(0), 780).on("kandid_code"),
        box(QStringLiteral("Text5"), F::Locked, QStringLiteral("شماره سفارش"), pairLeft(1), 780).on("order_no"),
        // The waybill the motorcycle left on is its own, not the order's first one.
        box(QStringLiteral("Text8"), F::Locked, QStringLiteral("شماره بارنامه"), pairLeft(2), 780).on("barname"),
        box(QStringLiteral("Text6"), F::Text, QStringLiteral("انتقال به نمايندگي"), pairLeft(0), 1330),
        box(QStringLiteral("Text7"), F::Locked, QStringLiteral("نام نمايندگي"), pairLeft(2), 1330, 4350).on("kandid_name"),
        box(QStringLiteral("Combo1"), F::List, QStringLiteral("شماره بارنامه"), pairLeft(0), 1730),
        box(QStringLiteral("Text13"), F::Date, QStringLiteral("تاريخ بارنامه"), pairLeft(1), 1730),
        box(QStringLiteral("Text9"), F::Text, QStringLiteral("شماره سفارش"), pairLeft(0), 2130).on("order_no"),
        box(QStringLiteral("Text10"), F::Date, QStringLiteral("تاريخ سفارش"), pairLeft(1), 2130),
    });
    table_.build(body, kit::boxBack);
    // The c_ pointers are null until this call, so the tab order and the handlers have to be set
    // up after it.
    table_.bind({{"Text1", c_.Text1}, {"Text2", c_.Text2}, {"Text3", c_.Text3}, {"Text4", c_.Text4},
                 {"Text5", c_.Text5}, {"Text8", c_.Text8}, {"Text6", c_.Text6}, {"Text7", c_.Text7},
                 {"Combo1", c_.Combo1}, {"Text13", c_.Text13}, {"Text9", c_.Text9}, {"Text10", c_.Text10}});
    c_.Command1 = kit::button(body, QStringLiteral("Command1"), QStringLiteral("ثبت"), 6700, 2750, 1500, 450);
    c_.Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("جديد"), 3750, 2750, 1500, 450);
    c_.Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("خروج"), 800, 2750, 1500, 450);
    kit::tabOrder({c_.Combo1, c_.Text9, c_.Command2, c_.Command1, c_.Text7, c_.Text6, c_.Text5, c_.Text4, c_.Text1,
                   c_.Text13, c_.Command3, c_.Text2, c_.Text3, c_.Text10, c_.Text8});

    onLookUpKeyPress(c_.Text1, [this](int& k) { if (k == vbKeyReturn) lookup(By::Engine); });
    onLookUpKeyPress(c_.Text2, [this](int& k) { if (k == vbKeyReturn) lookup(By::Document); }, c_.Text1);
    onLookUpKeyPress(c_.Text3, [this](int& k) { if (k == vbKeyReturn) lookup(By::Frame); }, c_.Text1);
    onLookUpKeyPress(c_.Text6, [this](int& k) { Text6_KeyPress(k); });
    onLookUpKeyPress(c_.Combo1, [this](int& k) { Combo1_KeyPress(k); });
    // Enter leads from the destination order to the waybill's date and on to the save button.
    // Text10, the date of the move, is not on this path.
    shell::enterMovesOn({{c_.Text9, c_.Text13}, {c_.Text13, c_.Command1}});
    // Text6_KeyPress ends by focusing this box, so the remembered waybill number is proposed right
    // after the dealer is accepted. When none is remembered the box keeps its text.
    onGotFocus(c_.Combo1, [this] {
        if (!Last_Bar_No.isEmpty())
            c_.Combo1->setEditText(Last_Bar_No);
    });
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClick(c_.Command3, [this] { Command3_Click(); });
    onClose(c_.Command2, this);
}

// Finds the motorcycle by one of its three numbers and shows the others with its order, waybill
// and dealer. looked_ is set only at the end, so any earlier return leaves the window unable to
// save.
void Form26::lookup(By by)
{
    // Nothing found, and more than one found.
    static const std::pair<QString, QString> told[] = {
        {texts::kNoEngine, texts::kSeveralEngines},
        {QStringLiteral("چنين شماره سندي تعريف نشده است"), QStringLiteral("از اين شماره سند بيش از يكي ثبت شده است")},
        {QStringLiteral("چنين شماره بدنه اي تعريف نشده است"), QStringLiteral("از اين شماره بدنه بيش از يكي ثبت شده است")},
    };
    // The enum value is the index, so the pairs must stay in the order of By: Frame is 2 and takes
    // the third pair. A new way of searching needs its pair at the same position.
    const auto& [notFound, several] = told[int(by)];
    looked_.clear();
    // Null stands for the engine box, which is a plain line and not a list; the tests of typed
    // below rely on that.
    QComboBox* typed = by == By::Document ? c_.Text2 : by == By::Frame ? c_.Text3 : nullptr;
    // Copied before anything is cleared, because the query below still needs what was typed.
    const QString key = typed ? typed->currentText() : c_.Text1->text();
    // The list typed in keeps its list; the engine box typed in keeps its text.
    for (QComboBox* list : {c_.Text2, c_.Text3})
        if (list != typed)
            Clear(list);
    // The destination dealer's code and name are emptied too, so they are entered after the
    // motorcycle is found. The engine box is emptied only when the search goes by document or
    // frame.
    table_.clear(boxNames({"Text4", "Text5", "Text6", "Text7", "Text8"}) + (typed ? boxNames({"Text1"}) : QStringList()));
    if (!lookedUp(by == By::Engine     ? production::daily_make::byEngine(key)
                  : by == By::Document ? production::daily_make::byDocument(key)
                                       : production::daily_make::byFrame(key),
                  notFound, several))
        return;
    // The numbers as the register holds them, whatever letter case was typed.
    const QString engine = platform::toolkit::textOrEmpty(Rs1, QStringLiteral("motor_no"));
    // Puts the register's spelling into Text1, the same text that looked_ gets below. For a typed
    // ab12 stored as AB12 both become AB12, and the exact comparison in Command1_Click holds. This
    // must come before the loop, which leaves Rs1 past its last row.
    table_.show(Rs1, kFromMotorcycle);
    const QString order = c_.Text5->text();
    if (by == By::Engine) {
        // One engine number can have several rows, so the document and frame numbers of each are
        // offered. The document chosen matters: the save finds its row by engine and document
        // together.
        while (!Rs1.Eof()) {
            AddItem(c_.Text2, platform::toolkit::textOrEmpty(Rs1, QStringLiteral("doc_no")));
            AddItem(c_.Text3, platform::toolkit::textOrEmpty(Rs1, QStringLiteral("cover_no")));
            Rs1.MoveNext();
        }
        silent({[this] { setListIndex(c_.Text2, 0); }, [this] { setListIndex(c_.Text3, 0); }});
    }
    // The dealer a transfer writes as its source comes from here: one not read stops it.
    if (!showFrom(production::orderr::byNumber(order), boxNames({"Text4"})))
        return;
    // From here on the save accepts this engine number, and no other until the next look-up.
    looked_ = engine;
    attempt([this] { setFocusTo(c_.Text6); });
}

void Form26::Text6_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    if (!foundOrRefused(Rs1, masterdata::dealers::byCode(c_.Text6->text()), texts::kBadDealer)) {
        // The name of a dealer found earlier must not stay beside a code that was refused.
        c_.Text7->clear();
        return;
    }
    table_.show(Rs1, boxNames({"Text7"}));
    // Emptied first, so that the waybills of a dealer entered before are not offered under this
    // one.
    Clear(c_.Combo1);
    platform::toolkit::fillListSkippingFailures(c_.Combo1, Rs1, production::orderr::waybillsOfDealer(c_.Text6->text()),
                                                QStringLiteral("bar_no"));
    attempt([this] { setFocusTo(c_.Combo1); });
}

void Form26::Combo1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    // Kept outside the read because there are three outcomes: a failed read has been told and ends
    // here, a waybill not found also ends here but without a message, and a found one brings its
    // order into Text9.
    bool found = false;
    if (!readOrTell([this, &found] {
            found = foundOrThrow(Rs1, production::orderr::waybillOfDealer(c_.Text6->text(), c_.Combo1->currentText()));
        }))
        return;
    // A waybill the dealer does not have yet: its order is typed by hand.
    if (!found)
        return;
    table_.show(Rs1, boxNames({"Text9"}));
    attempt([this] { setFocusTo(c_.Text9); });
}

void Form26::Command1_Click()
{
    const QString engine = c_.Text1->text();
    const QString doc = c_.Text2->currentText();
    const QString toDealer = c_.Text6->text();
    const QString toOrder = c_.Text9->text();
    const QString toWaybill = c_.Combo1->currentText();
    // Typing over the engine number after a look-up makes this false, so the source boxes of one
    // motorcycle are not recorded under the number of another.
    const bool known = !looked_.isEmpty() && engine == looked_;
    // Trim makes a box holding only spaces count as empty. The dates are not part of this test.
    const bool complete = known && !vb::Trim(toDealer).isEmpty() && !vb::Trim(toOrder).isEmpty()
                          && !vb::Trim(toWaybill).isEmpty();
    // Only the motorcycle a look-up found moves, and only to a named order and waybill.
    if (!complete) {
        tellIncomplete(c_.Text1, kit::incompleteInput);
        return;
    }
    if (!confirm(texts::kAskMove, texts::kMoveTitle))
        return;
    // The limit of 30 per order is the waybill window's: a transfer does not check it.
    if (!moved(production::daily_make::byEngineAndDocument(engine, doc), toWaybill, [&](platform::data::Connection& conn) {
            // The first three values are the source and the three after the document number are
            // the destination. The source is still read from the boxes, which are cleared only
            // after the write.
            rows::addMovement(conn, {c_.Text4->text(), c_.Text5->text(), c_.Text8->text(), engine, c_.Text3->currentText(),
                                     doc, toDealer, toOrder, toWaybill, c_.Text10->Text(), 0, QStringLiteral("1"),
                                     QStringLiteral("3")});
            // An order or waybill that exists already is another's record: it is left as it is.
            production::orderr::addIfMissing(conn, toOrder, c_.Text10->Text(), toDealer);
            // Comes after the order, since the waybill's row names the order it belongs to.
            production::order_bar::addIfMissing(conn, toOrder, toWaybill, c_.Text13->Text());
            // The row gets no dealer of its own: look-ups find the dealer through the order
            // number. sailled is left as it is, because the motorcycle stays delivered. In a move
            // from waybill 120 to 345, barname becomes 345 and marjoi 120.
            Rs1.Fields(QStringLiteral("order_no")) = toOrder;
            Rs1.Fields(QStringLiteral("barname")) = toWaybill;
            Rs1.Fields(QStringLiteral("marjoi")) = c_.Text8->text();
            Rs1.Update();
        }))
        return;
    // The destination stays for the next motorcycle to the same dealer.
    table_.clear(boxNames({"Text1", "Text2", "Text3", "Combo1", "Text4", "Text5"}));
}

void Form26::Command3_Click()
{
    // Text10 is not in the list, so the date of the move stays for the next entry.
    table_.clear(boxNames({"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Combo1", "Text13", "Text9"}));
    looked_.clear();
}

VELMAR_FORM(Form26);

} // namespace dispatch
