#include "orders/order_entry.h"
#include "shell/filter_row.h"
#include "masterdata/dealers.h"
#include "production/dealer_orders.h"
#include "orders/order_kit.h"
#include "platform/core/typed_number.h"

#include "platform/toolkit/house.h"
#include "platform/toolkit/list_reads.h"
#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"
#include "shell/navigation.h"

#include <QTableView>

namespace orders {

using namespace platform::toolkit;
namespace kit = platform::toolkit::house;
using platform::data::sqlText;

namespace {

// The save's checks, in their order.
const QString kEnterOrderNo = QStringLiteral(" شماره سفارش را وارد كنيد ");
const QString kBadDesign = QStringLiteral("كد سيستم غير معتبر است");
const QString kBadProduct = QStringLiteral("كد تيپ غير معتبر است");
const QString kBadColour = QStringLiteral("كد رنگ غير معتبر است");
const QString kEnterAmount = QStringLiteral("تعداد سفارش را وارد كنيد.");
const QString kAmountNotNumber = QStringLiteral("تعداد سفارش بايد عدد صحيح باشد.");
const QString kNoSuchLine = QStringLiteral("چنين ركوردي در اين سفارش وجود ندارد");

// The product code of a list item or typed text: up to six characters.
QString productCode(const QString& text)
{
    return itemCode(text, 6);
}

} // namespace

// ---- save and deletions -----------------------------------------------------------------

void Form17::cmdOK_Click()
{
    const QString number = c_.txtOrder_No->text();
    const QString dealer = c_.txtKandid_Code->text();
    const QString design = itemCode(c_.txtDesign->currentText(), 4);
    // The product is stored as it was checked: a code of six characters cut to five would name
    // another product, or none.
    const QString product = productCode(c_.txtPro_Code->currentText());
    const QString colour = itemCode(c_.txtColor_Code->currentText(), 4);
    // What an owed look-up should have shown (the order's date, its dealer) was told as the
    // store's failure: no refusal takes it for the clerk's input missing.
    if (platform::toolkit::readsOwed(c_.txtOrder_No))
        return;
    // An order number of blanks only would be a header nothing finds again.
    if (vb::Trim(number).isEmpty())
        return refuse(kEnterOrderNo, c_.txtOrder_No);
    if (c_.txtOrder_Date->Text() == kEmptyDate)
        return refuse(kEnterDate, c_.txtOrder_Date);
    if (!foundOrRefused(Rs1, masterdata::dealers::byCode(dealer), kBadDealer, c_.txtKandid_Code)
        || !foundOrRefused(Rs1, QStringLiteral("SELECT * FROM Design WHERE Design_Code=") + sqlText(design), kBadDesign,
                           c_.txtDesign)
        || !foundOrRefused(Rs1, QStringLiteral("SELECT * FROM Produce WHERE Pro_Code=") + sqlText(product), kBadProduct,
                           c_.txtPro_Code)
        || !foundOrRefused(Rs1, QStringLiteral("SELECT * FROM Color WHERE Color_Code=") + sqlText(colour), kBadColour,
                           c_.txtColor_Code))
        return;
    if (c_.txtAmount->text().isEmpty())
        return refuse(kEnterAmount, c_.txtAmount);
    qint64 amount = 0;
    if (!platform::wholeNumber(c_.txtAmount->text(), &amount))
        return refuse(kAmountNotNumber, c_.txtAmount);

    // Header and line are one write: a line the store refuses leaves no header behind.
    if (!shell::writeOrTell(shell::Sql_Conn(), [&] {
        kit::cancelAndClose(Rs1);
        // The dealer is checked again under the write lock: one deleted meanwhile takes no order.
        shell::stillThere(shell::Sql_Conn(), masterdata::dealers::byCode(dealer));
        production::orderr::write(Rs1, number,
                            {{QStringLiteral("order_date"), c_.txtOrder_Date->Text()},
                             {QStringLiteral("kandid_code"), dealer},
                             {QStringLiteral("city"), c_.txtCity->text()},
                             {QStringLiteral("tel"), c_.txtTel->text()},
                             {QStringLiteral("Address"), c_.txtAddress->text()},
                             {QStringLiteral("atf"), c_.Text2->text()}});
        production::majore2::write(Rs1, number, design, product, colour, amount);
    }, [this] { kit::cancelAndClose(Rs1); }))
        return;
    line_.clear();
    silent({[this] { c_.Text1->clear(); }, [this] { c_.txtOrder_Date->setEnabled(false); },
            [this] { c_.txtKandid_Code->setEnabled(false); }, [this] { c_.cmbKandid_Name->setEnabled(false); },
            [this] { setFocusTo(c_.txtAmount); }});
    showLines(kLinesOf + sqlText(number));
    caption1();
}

void Form17::cmdDelete_Click()
{
    if (!kit::confirm(QStringLiteral("آيا مايل به حذف سفارش هستيد؟"), QStringLiteral("حذف سفارش")))
        return;
    const QString number = c_.txtOrder_No->text();
    if (!shell::writeOrTell(shell::Sql_Conn(), [&] {
        kit::cancelAndClose(Rs1);
        production::orderr::removeFirst(Rs1, number);
    }, [this] { kit::cancelAndClose(Rs1); }))
        return;
    showLines(kLinesOf + sqlText(number));
    caption1();
    header_.clear(boxNames({"txtOrder_No", "txtOrder_Date", "cmbKandid_Name", "txtKandid_Code", "Text2"}));
    line_.clear(boxNames({"txtAmount", "txtDesign"}));
    silent({[this] { setFocusTo(c_.txtOrder_No); }});
}

// Deletes the lines of the order that match the boxes in amount, design, product and colour.
void Form17::cmdDelete1_Click()
{
    if (!kit::confirm(QStringLiteral("آيا مايل به حذف ركورد هستيد؟"), QStringLiteral("حذف ركورد")))
        return;
    const QString number = c_.txtOrder_No->text();
    qint64 amount = 0;
    if (!platform::wholeNumber(c_.txtAmount->text(), &amount, true))
        return refuse(kAmountNotNumber, c_.txtAmount);
    int deleted = 0;
    if (!shell::writeOrTell(shell::Sql_Conn(), [&] {
        kit::cancelAndClose(Rs1);
        deleted = production::majore2::remove(Rs1, number, amount, itemCode(c_.txtDesign->currentText(), 4),
                                              productCode(c_.txtPro_Code->currentText()),
                                              itemCode(c_.txtColor_Code->currentText(), 4));
    }, [this] { kit::cancelAndClose(Rs1); }))
        return;
    if (deleted == 0) {
        msgBox(kNoSuchLine);
        return;
    }
    silent({[this] { c_.Text1->clear(); }});
    showLines(QStringLiteral(" SELECT * FROM Sale_Permision_Q WHERE Order_No=") + sqlText(number));
    int lines = 0;
    attempt([&] { lines = Rs2.RecordCount(); });
    if (lines >= 1)
        caption1();
}

void Form17::cmdRefresh_Click()
{
    silent({[this] { c_.Text1->clear(); }, [this] { c_.Text2->setText(QStringLiteral("__/__/__")); },
            [this] { setFocusTo(c_.txtOrder_No); }});
    showLines(QStringLiteral(" SELECT * FROM Sale_Permision_Q "));
    caption1();
}

// A picked line goes back into the line boxes. A line of another order (after the overall view)
// loads that order's header first, so a following save writes that order's own header values.
void Form17::DataGrid1_RowPick()
{
    if (picking_ || !c_.DataGrid1)
        return;
    const QModelIndex current = c_.DataGrid1->currentIndex();
    if (!current.isValid())
        return;
    if (!attempt([&] { Rs2.setAbsolutePosition(current.row() + 1); }))
        return;
    QString order;
    if (!attempt([&] { order = textOrThrow(Rs2, QStringLiteral("order_no")); }))
        return;
    picking_ = true;
    // Shown before the order's own look-up opens its lines in place of these.
    line_.clear();
    line_.show(Rs2);
    QString row;
    attempt([&] { row = textOrEmpty(Rs2, QStringLiteral("Row")); });
    if (order != c_.txtOrder_No->text()) {
        c_.txtOrder_No->setText(order);
        lookupOrder();
    }
    c_.Text1->setText(row);
    picking_ = false;
}

// ---- release permit ---------------------------------------------------------------------

void Form17::Command1_Click()
{
    shell::Report_Code = 129;
    const QString date = c_.txtOrder_Date->Text(), dealer = c_.txtKandid_Code->text(), number = c_.txtOrder_No->text();
    shell::filter_row::writeFirst(shell::Sql_Conn(), {{QStringLiteral("date1"), date},
                                                      {QStringLiteral("date2"), date},
                                                      {QStringLiteral("kandid1"), dealer},
                                                      {QStringLiteral("kandid2"), dealer},
                                                      {QStringLiteral("order1"), number},
                                                      {QStringLiteral("order2"), number}});
    shell::openWindow(QStringLiteral("Form19"));
}

} // namespace orders
