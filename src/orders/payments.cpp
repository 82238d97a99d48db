/*
 * Runs the window that records payments against an order and shows what the order and its dealer
 * are worth, have paid and stand at. Enter in the order box loads the header, the dealer and the
 * order's payments; the save adds a Payment row, and the grid lets one be changed or deleted. Each
 * of these, once it succeeds, goes through totals(), which reads the sums again and works the
 * balances out from the texts of the boxes. Data6 feeds the grid, while Data3 and Data4 serve
 * several queries in turn, so a result has to be taken before the next requery replaces it.
 */
#include "orders/payments.h"
#include "masterdata/dealers.h"
#include "production/dealer_orders.h"
#include "orders/order_kit.h"
#include "platform/core/typed_number.h"

#include "platform/toolkit/house.h"
#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/money_rule.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

#include <QLineEdit>
#include <QTableView>

namespace orders {

using namespace platform::toolkit;
namespace kit = platform::toolkit::house;
using platform::data::sqlText;

namespace {

const QString kNoSuchOrder = QStringLiteral("چنين سفارشي وجود ندارد");
const QString kWhichKind = QStringLiteral(" نوع پرداخت؟");
const QString kEnterAmount = QStringLiteral("مبلغ پرداختي را وارد كنيد.");
const QString kAmountNotValid = QStringLiteral("مبلغ پرداختي بايد عدد صحيح بزرگتر از صفر باشد.");

// A payment amount: a whole number of rials above 0 that money boxes take; a refusal is told.
bool paymentAmount(const QString& typed, qint64& rials)
{
    // A refusal here returns without a further message; the one below is for text that passes this
    // test and still is no whole number above 0.
    if (!moneyAccepted(typed))
        return false;
    if (platform::wholeNumber(typed, &rials, true) && rials > 0)
        return true;
    msgBox(kAmountNotValid);
    return false;
}

// A column of the first row of a data control's record set as box text; a NULL throws, so the
// box keeps what it showed.
QString first(platform::data::DataControl& d, const QString& column)
{
    return textOrThrow(d.Recordset(), column);
}

// A total: nothing paid or ordered (no row) is an empty box, not the figure of before, so the
// balances follow a payment deleted or changed in the grid. A query that fails keeps the box.
QString total(platform::data::DataControl& d, const QString& column)
{
    // A row that exists but holds NULL still throws through first(), so the box keeps its old
    // figure; the empty text is for no row at all.
    return d.Recordset().RecordCount() == 0 ? QString() : first(d, column);
}

} // namespace

Form14::Form14() = default;

// Lays out the boxes, buttons and grid first and connects keys and clicks last, because the
// connecting calls take the control pointers that the layout puts in c_.
void Form14::buildControls(QWidget* body)
{
    // Drops the pointers of an earlier build, so a control not created below stays null instead of
    // pointing at an old widget.
    c_ = {};
    setCaption(QStringLiteral("ثبت پرداختها"));
    setClientTwips(11400, 7800);
    kit::paintBody(body, QColor(197, 216, 248));
    kit::shape(body, QStringLiteral("Shape1"), QColor(255, 224, 192), 120, 120, 11160, 1080);
    kit::shape(body, QStringLiteral("Shape2"), QColor(255, 255, 192), 120, 1260, 11160, 540);
    kit::shape(body, QStringLiteral("Shape3"), QColor(228, 240, 254), 120, 1860, 11160, 1560);

    // Rows of label and box pairs, right to left: slot 0 at the right edge.
    auto labelAt = [&](const QString& name, const QString& caption, int slot, int top) {
        // Slots are 3720 apart: slot 0 has its label at 9945 and its box at 7890, slot 1 at 6225
        // and 4170, slot 2 at 2505 and 450.
        kit::label(body, name, caption, 9945 - slot * 3720, top + 30, 1215, 315);
    };
    auto boxAt = [&](const QString& name, const QString& caption, int slot, int top, const QColor& back = Qt::white) {
        labelAt(QStringLiteral("Label_") + name, caption, slot, top);
        return kit::textBox(body, name, 7890 - slot * 3720, top, 1935, 375, 0, back);
    };
    c_.Text3 = boxAt(QStringLiteral("Text3"), QStringLiteral("شماره سفارش"), 0, 240);
    labelAt(QStringLiteral("Label_Text4"), QStringLiteral("تاريخ سفارش"), 1, 240);
    c_.Text4 = dateBox(body, QStringLiteral("Text4"), 7890 - 3720, 240, 1935, 375);
    labelAt(QStringLiteral("Label_Text6"), QStringLiteral("نام نماينده"), 0, 720);
    c_.Text6 = comboBox(body, QStringLiteral("Text6"), false);
    c_.Text6->setLayoutDirection(Qt::RightToLeft);
    // 5640 plus 4185 ends at 9825, the right edge of the slot 0 boxes. The name box reaches over
    // the place of slot 1, so the dealer code goes to slot 2.
    place(c_.Text6, 5640, 720, 4185, 315);
    labelAt(QStringLiteral("Label_Text1"), QStringLiteral("كد نمايندگي"), 2, 720);
    c_.Text1 = kit::textBox(body, QStringLiteral("Text1"), 7890 - 2 * 3720, 720, 1935, 375, 0, Qt::white);

    const QColor yellow(255, 255, 192), blue(228, 240, 254);
    c_.Text11 = boxAt(QStringLiteral("Text11"), QStringLiteral("جمع خريدها"), 0, 1320, yellow);
    c_.Text2 = boxAt(QStringLiteral("Text2"), QStringLiteral("جمع پرداختي ها"), 1, 1320, yellow);
    c_.Text5 = boxAt(QStringLiteral("Text5"), QStringLiteral("مانده حساب"), 2, 1320, yellow);
    c_.Text7 = boxAt(QStringLiteral("Text7"), QStringLiteral("ارزش سفارش"), 0, 1920, blue);
    c_.Text8 = boxAt(QStringLiteral("Text8"), QStringLiteral("پرداختي سفارش"), 1, 1920, blue);
    c_.Text12 = boxAt(QStringLiteral("Text12"), QStringLiteral("مانده سفارش"), 2, 1920, blue);
    // These four hold sums read from the views, so they are disabled and left out of the tab order
    // below. The balances, Text5 and Text12, stay enabled and have their place in it.
    for (QLineEdit* total : {c_.Text11, c_.Text2, c_.Text7, c_.Text8})
        total->setEnabled(false);

    labelAt(QStringLiteral("Label_Combo1"), QStringLiteral("نحوه پرداخت"), 0, 2400);
    c_.Combo1 = comboBox(body, QStringLiteral("Combo1"), false);
    c_.Combo1->setLayoutDirection(Qt::RightToLeft);
    // The chosen text itself is stored in Pay_Type, so rewording a kind would leave payments saved
    // earlier with the former word.
    for (const char* kind : {"چك", "نقد", "حواله", "ساير"})
        AddItem(c_.Combo1, QString::fromUtf8(kind));
    place(c_.Combo1, 7890, 2400, 1935, 315);
    c_.Text9 = boxAt(QStringLiteral("Text9"), QStringLiteral("مبلغ"), 1, 2400);
    c_.Text10 = boxAt(QStringLiteral("Text10"), QStringLiteral("شماره چك"), 2, 2400);
    labelAt(QStringLiteral("Label_Mask2"), QStringLiteral("سررسيد"), 0, 2880);
    c_.Mask2 = dateBox(body, QStringLiteral("Mask2"), 7890, 2880, 1935, 375);
    labelAt(QStringLiteral("Label_Text13"), QStringLiteral("توضيحات"), 1, 2880);
    // Starts at the left edge of slot 2, and 450 plus 5655 ends at 6105, the right edge of the
    // slot 1 boxes.
    c_.Text13 = kit::textBox(body, QStringLiteral("Text13"), 450, 2880, 5655, 375, 254, Qt::white);

    buttonRow(body, 3540, 1455, 450, 9, QColor(227, 236, 251),
              {{c_.Command9, "Command9", QStringLiteral("ثبت"), 8280}, {c_.Command3, "Command3", QStringLiteral("خروج"), 6600}});

    GridModel* model = nullptr;
    // The grid shows Data6's record set, so whichever Payment query ran last on Data6 decides the
    // rows that can be edited or deleted here.
    c_.DataGrid1 = grid(body, QStringLiteral("DataGrid1"), model, Data6.Recordset(), 120, 4140, 11160, 3540);
    model_ = model;
    model->setEditable(true);
    // An amount typed in the grid must be one the save would take; the figures follow each change.
    editCells(c_.DataGrid1, model, [](int column, const QVariant& value) {
        // Column 1 is the amount in the Payment list, and the other columns pass unchecked. The
        // parsed value is needed for the call and then dropped.
        qint64 rials = 0;
        return column != 1 || paymentAmount(value.toString(), rials);
    });
    model->changed = [this] { totals(true); };
    onDeleteKey(c_.DataGrid1, [this] { deletePayment(); });

    kit::tabOrder({c_.Text3, c_.Text4, c_.Text6, c_.Text1, c_.Text5, c_.Text12, c_.Combo1, c_.Text9, c_.Text10,
                   c_.Mask2, c_.Text13, c_.Command9, c_.Command3, c_.DataGrid1});

    onLookUpKeyPress(c_.Text3, [this](int& k) { Text3_KeyPress(k); });
    // The dealer look-ups fill the other dealer box only, the focus staying.
    lookUpOnEnter(c_.Text1, Data3.Recordset(), [this] { requery(Data3, masterdata::dealers::byCode(c_.Text1->text())); },
                  QStringLiteral("Kandid_Name"), [this](const QString& name) { chooseDealer(c_.Text6, name); }, nullptr,
                  kNoSuchDealer);
    // The typed name is trimmed before the look-up, so blanks around it do not reach the query.
    lookUpOnEnter(c_.Text6, Data3.Recordset(),
                  [this] { requery(Data3, masterdata::dealers::byName(vb::Trim(c_.Text6->currentText()))); },
                  QStringLiteral("kandid_code"), [this](const QString& code) { c_.Text1->setText(code); }, nullptr,
                  kNoSuchDealer);
    // The dealer balance's Enter aims at the paid-on-order box, which never takes the focus: the
    // notes instead.
    enterMovesOn({{c_.Text4, c_.Text6}, {c_.Combo1, c_.Text9}, {c_.Text9, c_.Text10}, {c_.Text10, c_.Mask2},
                  {c_.Mask2, c_.Text13}, {c_.Text13, c_.Command9}, {c_.Text12, c_.Text13}, {c_.Text5, c_.Text13}});
    onGotFocus(c_.Text6, [this] { silent({[this] { dropDown(c_.Text6); }}); });
    onClick(c_.Command9, [this] { Command9_Click(); });
    onClose(c_.Command3, this);
}

void Form14::Form_Load()
{
    // Binding comes before the list is filled, since fillList reads through Data3. Each control
    // has its own attempt, so one that fails does not keep the others from being bound.
    for (auto* d : {&Data1, &Data2, &Data3, &Data4, &Data5, &Data6})
        attempt([d] { bindToSide(*d); });
    setKeyPreview(true);
    setEscUnloads(true);
    fillList(c_.Text6, Data3, QStringLiteral("SELECT * FROM Kandid ORDER BY Kandid_Name"), QStringLiteral("Kandid_Name"));
}

// Runs at each activation and lists the payments of all orders again, so a list narrowed to one
// order is widened when the user comes back to the window.
void Form14::Form_Activate()
{
    silent({[this] { setFocusTo(c_.Text3); }});
    // The list is the grid's own control, requeried at every look-up, so it is read again on it.
    const auto read = [this] { requery(Data6, QStringLiteral("SELECT * FROM Payment order by val(Order_No)")); };
    readListOrTell(c_.DataGrid1, read, read);
    caption1();
}

// Lays out the grid's columns by position, so the headings hold as long as the Payment queries
// keep their column order. The callers run it after Data6 has been read again, and the attempt
// keeps a layout failure from stopping them.
void Form14::caption1()
{
    attempt([this] {
        layoutColumns(c_.DataGrid1, model_,
                      {{0, QStringLiteral("شماره سفارش"), 1000, false, false},
                       {1, QStringLiteral("مبلغ پرداختي"), 1900, false, false},
                       {2, QStringLiteral("شماره فيش/چك"), 1100, false, false},
                       {3, QStringLiteral("نوع پرداخت"), 1100, false, false},
                       {4, QStringLiteral("سررسيد"), 1400, false, false},
                       {5, QStringLiteral("توضيحات"), 3400, false, false}});
    });
}

// Fills the four sums and the two balances for the dealer in Text1 and the order in Text3. The
// dealer's part comes first, then the order's. Data4 serves three of the sums, each put in its box
// before the next query replaces the rows. paymentsFirst swaps the dealer's two queries and
// nothing else; both have run before the balance is taken.
void Form14::totals(bool paymentsFirst)
{
    const QString dealer = sqlText(c_.Text1->text()), order = sqlText(c_.Text3->text());
    SumSteps sums;
    // One total: the view's row of the dealer or order into its box.
    auto sum = [&](platform::data::DataControl& d, const char* view, const QString& key, QLineEdit* box, const char* column) {
        sums.attempt([&] {
            // If the query or the read throws, the assignment after it is not reached and the box
            // keeps its text.
            requery(d, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(QLatin1String(view), key));
            box->setText(total(d, QLatin1String(column)));
        });
    };
    const QString byDealer = QStringLiteral("Kandid_Code=") + dealer, byOrder = QStringLiteral("Order_No=") + order;
    auto dealerValue = [&] { sum(Data4, "Sum_Price_Kandid_Q", byDealer, c_.Text11, "Price"); };
    auto dealerPaid = [&] { sum(Data5, "Sum_Payment_Kandid_Q", byDealer, c_.Text2, "Price_Payment"); };
    if (paymentsFirst)
        dealerPaid();
    dealerValue();
    if (!paymentsFirst)
        dealerPaid();
    // A balance over a sum that could not be held would be a false figure: it stays empty.
    auto balance = [&](QLineEdit* box, QLineEdit* paid, QLineEdit* value, int tooLargeBefore) {
        // tooLargeBefore is the count from before this balance's own sums. With one dealer sum too
        // large and both order sums held, the count stays at 1 and 1 > 1 is false, so the order
        // balance is still shown.
        if (sums.tooLarge() > tooLargeBefore) {
            box->clear();
            return;
        }
        // Paid minus value: 300 paid against 500 gives -200, still owed, and a positive figure
        // means more was paid than the value.
        const qint64 b = rials(paid->text()) - rials(value->text());
        box->setText(QString::number(b));
        paintBalance(box, b);
    };
    balance(c_.Text5, c_.Text2, c_.Text11, 0);
    // Noted before the order's sums are read. Taken after them, a too large order sum would pass
    // for an old one and a false balance would be shown.
    const int dealerTooLarge = sums.tooLarge();
    sum(Data4, "Sum_Price_Order_Q", byOrder, c_.Text7, "Price");
    sum(Data4, "Sum_Payment_Order_Q", byOrder, c_.Text8, "Price_Payment");
    balance(c_.Text12, c_.Text8, c_.Text7, dealerTooLarge);
    // Told once at the end, after the boxes are set, so no message comes between two sums.
    sums.tell();
}

// Enter loads the order typed in Text3: its payments into the grid, its header through Data3, its
// dealer through Data2, and then the totals. Other keys return at once with KeyAscii unchanged.
void Form14::Text3_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    const QString order = sqlText(c_.Text3->text());
    // The order and its payments are read first: either failing is told, never "no such order".
    const bool read = readOrTell([&] {
        requery(Data6, QStringLiteral("SELECT * FROM Payment WHERE Order_No=") + order);
        requery(Data3, production::orderr::byNumber(c_.Text3->text()));
    });
    // Done whether or not the read succeeded, so the former order's dealer and sums in these boxes
    // do not stand beside the new number.
    silent({[this] { caption1(); }, [this] { setListIndex(c_.Text6, -1); }, [this] { c_.Text1->clear(); },
            [this] { c_.Text2->clear(); }, [this] { c_.Text5->clear(); }, [this] { c_.Text7->clear(); },
            [this] { c_.Text8->clear(); }});
    if (!read)
        return;
    int found = 0;
    attempt([&] { found = Data3.Recordset().RecordCount(); });
    if (found == 0)
        return refuse(kNoSuchOrder, c_.Text3);
    // The order of the steps matters: the dealer code put in Text1 is the key of the look-up after
    // it, and totals() takes the dealer from Text1 as well. The name is read through Data2, which
    // leaves the order's header in Data3.
    silent({[this] { c_.Text4->setText(first(Data3, QStringLiteral("Order_Date"))); },
            [this] { c_.Text1->setText(first(Data3, QStringLiteral("Kandid_Code"))); },
            [this] {
                requery(Data2, masterdata::dealers::byCode(c_.Text1->text()));
                chooseDealer(c_.Text6, first(Data2, QStringLiteral("Kandid_Name")));
            },
            [this] { setFocusTo(c_.Combo1); }});
    totals(false);
}

// Saves one payment for the order in Text3. Order, kind and amount are checked in that order and
// nothing is written before they pass; cheque number, due date and notes may stay blank. After a
// refused or failed write the boxes keep what was typed, so the user can try again.
void Form14::Command9_Click()
{
    const QString number = c_.Text3->text();
    // The same query text serves the check before the write and the one inside it, so both ask for
    // the same order.
    const QString byNumber = production::orderr::byNumber(number);
    if (number.isEmpty())
        return refuse(kBadOrder, c_.Text3);
    if (!foundOrRefused(Data3, byNumber, kBadOrder, c_.Text3))
        return;
    if (listIndex(c_.Combo1) < 0) {
        msgBox(kWhichKind);
        return;
    }
    if (c_.Text9->text().isEmpty()) {
        msgBox(kEnterAmount);
        return;
    }
    qint64 amount = 0;
    if (!paymentAmount(c_.Text9->text(), amount))
        return;
    // The order is checked again under the write lock: one deleted meanwhile takes no payment.
    if (!writeOn(Data1, QStringLiteral("SELECT * FROM Payment"), [&] {
            // Stands before AddNew, so an order gone meanwhile ends the write before a payment row
            // is begun.
            shell::stillThere(Data1.connection(), byNumber);
            auto& rs = Data1.Recordset();
            rs.AddNew();
            rs.Fields(QStringLiteral("order_no")) = number;
            rs.Fields(QStringLiteral("Price_Payment")) = amount;
            rs.Fields(QStringLiteral("Pay_No")) = c_.Text10->text();
            rs.Fields(QStringLiteral("Pay_Type")) = c_.Combo1->currentText();
            rs.Fields(QStringLiteral("SarResid")) = c_.Mask2->Text();
            rs.Fields(QStringLiteral("note")) = c_.Text13->text();
            rs.Update();
        }))
        return;
    // The last step narrows the grid to this order, even if it was listing all payments. Text7 is
    // emptied here and filled again by totals() below.
    silent({[this] { c_.Text9->clear(); }, [this] { c_.Text7->clear(); }, [this] { c_.Text10->clear(); },
            [this] { c_.Text13->clear(); }, [this] { c_.Mask2->setText(kEmptyDate); },
            [this] { setFocusTo(c_.Combo1); },
            [&] { requery(Data6, QStringLiteral("SELECT * FROM Payment WHERE Order_No=") + sqlText(number)); }});
    totals(true);
    silent({[this] { setFocusTo(c_.Combo1); }, [this] { caption1(); }});
}

// Delete in the grid removes the payment the cursor is on, after the question.
void Form14::deletePayment()
{
    const QModelIndex current = c_.DataGrid1->currentIndex();
    if (!current.isValid() || !kit::confirm(kit::deleteQuestion, kit::deleteTitle))
        return;
    auto& rs = Data6.Recordset();
    if (!shell::writeOrTell(
            Data6.connection(),
            [&] {
                // Grid rows count from 0 and record positions from 1, so row 0 is position 1.
                // Delete removes the current record, so the position has to be set first.
                rs.setAbsolutePosition(current.row() + 1);
                rs.Delete();
            }))
        return;
    // The payment is already gone at this point, so a failed refresh must not keep the headings
    // and totals from being renewed.
    attempt([this] { Data6.Refresh(); });
    caption1();
    totals(true);
}

VELMAR_FORM(Form14);

} // namespace orders
