/*
 * Shows the lines of Sale_Permision_Q in a grid and lets the user filter, sort and delete them.
 * Form_Activate reads the list and sets the two query texts. After that filterKeyPress rebuilds
 * Sql_Cur from the filter boxes, and sortBy puts an ORDER BY behind whatever Sql_Cur holds, so a
 * sort keeps the current filter. The list is read through Data6, whose write target carries a
 * delete on to majore2; Data3 serves the dealer look-ups. A column index from 0 to 7 ties
 * captions, widths, names, buttons, boxes and conditions together, so their orders must agree.
 */
#include "orders/unsold_permits.h"
#include "masterdata/dealers.h"
#include "orders/order_kit.h"

#include "platform/toolkit/house.h"
#include "platform/data/connection.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <cmath>

namespace orders {

using namespace platform::toolkit;
namespace kit = platform::toolkit::house;
using platform::data::sqlText;

namespace {

// Entry k heads the column that columnNames() gives at k; moving one without the other puts a
// caption over the wrong data.
const QStringList kCaptions = {QStringLiteral("سفارش"), QStringLiteral("تاريخ سفارش"), QStringLiteral("نمايندگي"),
                               QStringLiteral("تعداد"), QStringLiteral("سيستم"),       QStringLiteral("تيپ"),
                               QStringLiteral("رنگ"),   QStringLiteral("توضيحات")};
// Shared by the sort buttons, the filter boxes and the grid columns, so that the strip and the
// grid agree in width.
const int kWidths[] = {800, 1500, 900, 800, 800, 1200, 900, 1200};
const QString kChooseLine = QStringLiteral("سطر مورد نظر از اين سفارش را در جدول انتخاب كنيد");
const QString kNoLines = QStringLiteral("براي اين سفارش سطري ثبت نشده است");

// The typed amount as the files read it: a whole number as typed, any other as the real number
// it is read as. One that no amount can equal (past 64 bits, or no number) is NULL, which finds
// nothing on either store, where the server would refuse the number.
QString amountValue(const QString& typed)
{
    const QString number = platform::data::sqlNumber(typed);
    if (number.isEmpty())
        return QStringLiteral("NULL");
    // Only the success flag of the conversion is wanted. The number goes on as text, so a long
    // whole number loses no digits by passing through a double.
    bool whole = false;
    number.toLongLong(&whole);
    if (whole)
        return number;
    const double read = number.toDouble(); // nought when too small, infinite when too large
    // The limit is 2 to the 63rd, one more than the largest qint64, and a double holds it exactly.
    // 9223372036854775808 typed therefore fails the whole-number test above and ends here as NULL.
    if (!std::isfinite(read) || std::fabs(read) >= 9223372036854775808.0)
        return QStringLiteral("NULL");
    // Seventeen significant digits are enough to read the same double back: 0.1 is written as
    // 0.10000000000000001, which is the same stored value.
    return QString::number(read, 'g', 17);
}

} // namespace

// These names go unquoted into the WHERE and ORDER BY texts and also form the sort buttons' names.
// Amount must stay at index 3, which buildControls tests by number.
const QStringList& Form16::columnNames()
{
    static const QStringList names = {QStringLiteral("Order_No"), QStringLiteral("Order_Date"), QStringLiteral("Kandid_Name"),
                                      QStringLiteral("Amount"),   QStringLiteral("Design"),     QStringLiteral("Pro_Name"),
                                      QStringLiteral("Color_Name"), QStringLiteral("Note")};
    return names;
}

Form16::Form16() = default;

void Form16::buildControls(QWidget* body)
{
    // The button and filter lists are filled by appending, so they must start empty; otherwise
    // indexes 0 to 7 would still reach the controls of an earlier build.
    c_ = {};
    setCaption(QStringLiteral("Form16"));
    setClientTwips(11400, 8100);
    kit::paintBody(body, QColor(197, 216, 248));

    auto* header = control<QGroupBox>(body, QStringLiteral("Frame1"));
    place(header, 4800, 60, 6480, 1140);
    kit::label(body, QStringLiteral("Label1"), QStringLiteral("شماره سفارش"), 9840, 300, 1215, 315);
    c_.txtOrder_No = kit::textBox(body, QStringLiteral("txtOrder_No"), 7800, 300, 1935, 375, 0, Qt::white);
    c_.txtOrder_Date = kit::textBox(body, QStringLiteral("txtOrder_Date"), 4920, 300, 2775, 375, 0, Qt::white);
    kit::label(body, QStringLiteral("Label2"), QStringLiteral("نام نماينده "), 9840, 720, 1215, 315);
    c_.cmbKandid_Name = kit::nameBox(body, QStringLiteral("cmbKandid_Name"), 7800, 720, 1935, 315, Qt::white);
    c_.txtKandid_Code = kit::textBox(body, QStringLiteral("txtKandid_Code"), 4920, 720, 2775, 375, 0, Qt::white);

    auto* lineFrame = control<QGroupBox>(body, QStringLiteral("Frame2"));
    place(lineFrame, 120, 1260, 11160, 1020);
    const QStringList lineNames = {QStringLiteral("txtAmount"), QStringLiteral("txtDesign"), QStringLiteral("txtPro_Name"),
                                   QStringLiteral("txtColor_Name"), QStringLiteral("txtNote")};
    const QStringList lineCaptions = {QStringLiteral("تعداد"), QStringLiteral("سيستم"), QStringLiteral("تيپ"),
                                      QStringLiteral("رنگ"), QStringLiteral("توضيحات")};
    QList<QLineEdit*> lineBoxes;
    for (int i = 0; i < lineNames.size(); ++i) {
        // The boxes run from right to left, 2160 apart: the first stands at 9120, the fifth at
        // 480. A label starts 720 further right and is 1215 wide, so it ends at its box's right
        // edge (1935).
        const int left = 9120 - i * 2160;
        kit::label(body, QStringLiteral("Label%1").arg(3 + i), lineCaptions[i], left + 720, 1380, 1215, 315);
        lineBoxes << kit::textBox(body, lineNames[i], left, 1740, 1935, 375, 0, Qt::white);
    }
    c_.txtAmount = lineBoxes[0];
    c_.txtDesign = lineBoxes[1];
    c_.txtPro_Name = lineBoxes[2];
    c_.txtColor_Name = lineBoxes[3];
    c_.txtNote = lineBoxes[4];

    buttonRow(body, 2400, 1335, 450, 9, QColor(227, 236, 251),
              {{c_.cmdOK, "cmdOK", QStringLiteral("ثبت"), 9840},
               {c_.cmdExit, "cmdExit", QStringLiteral("خروج"), 8400},
               {c_.cmdDelete, "cmdDelete", QStringLiteral("حذف"), 6960},
               {c_.CmdOrder, "CmdOrder", QStringLiteral("پرداخت"), 5520}});

    for (int k = 0; k < 8; ++k) {
        // The left edges are provisional, at an even step of 1200 (9960 for k = 0, 1560 for k =
        // 7), although the widths differ. placeStrip later moves buttons and boxes over the real
        // columns.
        c_.sortButtons << kit::button(body, QStringLiteral("cmd") + columnNames()[k], kCaptions[k], 11160 - (k + 1) * 1200, 3000, kWidths[k], 375, 8.25,
                                      QColor(227, 236, 251));
        QLineEdit* box = nullptr;
        if (k == 1) {
            box = dateBox(body, QStringLiteral("Text2"), 11160 - (k + 1) * 1200, 3375, kWidths[k], 375);
        } else {
            box = kit::textBox(body, QStringLiteral("Text%1").arg(k + 1), 11160 - (k + 1) * 1200, 3375, kWidths[k], 375, 0,
                               Qt::white);
        }
        c_.filters << box;
        // k is captured by value, so the handler keeps its own column after the loop has moved on.
        onKeyPress(box, [this, k](int& key) { filterKeyPress(k, key); });
        if (k != 3)
            onClick(c_.sortButtons[k], [this, k] { sortBy(k); });
    }

    GridModel* model = nullptr;
    c_.DbGrid1 = grid(body, QStringLiteral("DbGrid1"), model, Data6.Recordset(), 120, 3750, 11160, 4230);
    model_ = model;
    model->setEditable(true);
    // Only an edit in column 3, the amount, has to pass the number check; an edit in another
    // column is let through.
    editCells(c_.DbGrid1, model, [](int column, const QVariant& value) { return column != 3 || numberCell(value); });
    // The sort buttons take the place of the header. Though hidden, it still supplies the section
    // positions that placeStrip reads.
    c_.DbGrid1->horizontalHeader()->hide();
    // Changes and deletes through the list reach the permit line it shows.
    Data6.Recordset().setWriteTarget(QStringLiteral("majore2"),
                                     {QStringLiteral("Order_No"), QStringLiteral("Design"), QStringLiteral("pro_code"),
                                      QStringLiteral("Color"), QStringLiteral("Amount")});

    // The dealer's name shows in the date box.
    lookUpOnEnter(c_.txtKandid_Code, Data3.Recordset(),
                  [this] { requery(Data3, masterdata::dealers::byCode(c_.txtKandid_Code->text())); },
                  QStringLiteral("Kandid_Name"), [this](const QString& name) { c_.txtOrder_Date->setText(name); },
                  c_.filters[6], kNoSuchDealer);
    onClick(c_.cmdDelete, [this] { cmdDelete_Click(); });
    onClick(c_.CmdOrder, [] { forms::get(QStringLiteral("Form14")).Show(); });
    onClose(c_.cmdExit, this);
}

void Form16::Form_Load()
{
    // Both data controls are bound before the dealer list is filled, because fillList reads
    // through Data3. They are separate steps, so a failure in one does not keep the other from
    // running.
    silent({[this] { bindToSide(Data3); }, [this] { bindToSide(Data6); }});
    fillList(c_.cmbKandid_Name, Data3, QStringLiteral("SELECT * FROM Kandid"), QStringLiteral("Kandid_Name"));
}

void Form16::Form_Activate()
{
    silent({[this] { setFocusTo(c_.txtOrder_No); }});
    // The list is the grid's own control, requeried at every search, so it is read again on it.
    const auto read = [this] { requery(Data6, QStringLiteral("SELECT * FROM Sale_Permision_Q WHERE Sailled=0")); };
    readListOrTell(c_.DbGrid1, read, read);
    // Sql_Where ends in an open WHERE and cannot run by itself; filterKeyPress adds the
    // conditions. Sql_Cur is a complete query, to which sortBy can add its ORDER BY directly.
    Sql_Where = QStringLiteral(" SELECT * FROM Sale_Permision_Q WHERE");
    Sql_Cur = QStringLiteral(" SELECT * FROM Sale_Permision_Q");
    // The columns get their widths first, since placeStrip takes its positions from the laid-out
    // header.
    silent({[this] { caption1(); }, [this] { placeStrip(); }});
}

// Gives the first eight columns their widths and hides those from index 8 on. sortBy and
// filterKeyPress call it again after their reads. Hidden fields can still be read by name from the
// recordset, as cmdDelete_Click does with pro_code and Color.
void Form16::caption1()
{
    QList<GridColumn> layout;
    for (int k = 0; k < 8; ++k)
        layout.append({k, {}, kWidths[k], false, false});
    layoutColumns(c_.DbGrid1, model_, layout);
    hideFrom(c_.DbGrid1, 8);
}

// Each sort button and filter box stands over its grid column, as wide as the column.
void Form16::placeStrip()
{
    QHeaderView* header = c_.DbGrid1->horizontalHeader();
    for (int k = 0; k < 8; ++k) {
        // The section position counts from the header's viewport, while buttons and boxes are
        // moved in the body's coordinates, hence the mapping. Only x changes; the heights set in
        // buildControls stay.
        const int x = header->viewport()->mapTo(body(), QPoint(header->sectionViewportPosition(k), 0)).x();
        c_.sortButtons[k]->move(x, c_.sortButtons[k]->y());
        c_.filters[k]->move(x, c_.filters[k]->y());
    }
}

// Sort_Flag starts false, so the first click sorts descending and the next ascending. The one flag
// serves all columns: a click on Design (DESC) followed by one on Note sorts Note ascending. It
// flips before the read, so also when the read fails.
void Form16::sortBy(int column)
{
    const QString sql = Sql_Cur + QStringLiteral(" ORDER BY ") + columnNames()[column]
                        + (Sort_Flag ? QString() : QStringLiteral(" DESC"));
    Sort_Flag = !Sort_Flag;
    readOrTell([&] { requery(Data6, sql); });
    attempt([this] { caption1(); });
}

// Enter renews the condition of the box it was pressed in. The other columns keep the condition
// from their own last Enter, so text changed there without Enter does not count yet, but a box
// that has been emptied loses its condition.
void Form16::filterKeyPress(int column, int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) {
        attempt([this] { caption1(); });
        return;
    }
    auto empty = [&](int k) {
        // A masked box counts as empty when it holds no digit, since its text may consist of the
        // mask's own characters alone.
        if (auto* masked = qobject_cast<MaskedBox*>(c_.filters[k])) {
            for (QChar ch : masked->Text())
                if (ch.isDigit())
                    return false;
            return true;
        }
        return c_.filters[k]->text().isEmpty();
    };
    if (!empty(column)) {
        const QString typed = boxValue(c_.filters[column]).toString();
        // The amount is a number: a text that is none finds no line (= NULL), as the files
        // answer it, where the server would refuse the comparison.
        const QString value = columnNames()[column] == u"Amount" ? amountValue(typed) : sqlText(typed);
        // The condition carries its own trailing And, so the stored parts can be joined in any
        // number without separators.
        conditions_[column] = QStringLiteral(" %1=%2 And").arg(columnNames()[column], value);
    }
    for (int k = 0; k < 8; ++k)
        if (empty(k))
            conditions_[k].clear();
    Sql_Cur = Sql_Where + conditions_.join(QString());
    // Cuts the last " And", four characters: "WHERE Amount=3 And" becomes "WHERE Amount=3".
    Sql_Cur.chop(4);
    // Without conditions the cut has gone into the word WHERE itself, so the text is replaced by
    // the plain query.
    if (conditions_.join(QString()).isEmpty())
        Sql_Cur = QStringLiteral("SELECT * FROM Sale_Permision_Q");
    // The ORDER BY is added for this read only and not kept in Sql_Cur; otherwise the next sortBy
    // would append a second one.
    readOrTell([&] { requery(Data6, Sql_Cur + QStringLiteral(" ORDER BY ") + columnNames()[column]); });
    attempt([this] { caption1(); });
}

// Deletes the line of the typed order that is chosen in the list; an order with one line
// needs no choice, and an order without lines is told so rather than asked for a choice.
void Form16::cmdDelete_Click()
{
    if (!kit::confirm(kit::deleteQuestion, kit::deleteTitle))
        return;
    const QString number = c_.txtOrder_No->text();
    auto& rs = Data6.Recordset();
    // The line chosen in the list, by the columns that find it.
    const QStringList keys = {QStringLiteral("Order_No"), QStringLiteral("Design"), QStringLiteral("pro_code"),
                              QStringLiteral("Color"), QStringLiteral("Amount")};
    auto values = [&] {
        QVariantList row;
        for (const QString& k : keys)
            row << rs.Fields(k).Value();
        return row;
    };
    // The chosen line is noted by its values before the requery below, because a row number means
    // nothing once the list has been read anew.
    QVariantList chosen;
    const QModelIndex current = c_.DbGrid1->currentIndex();
    attempt([&] {
        if (!current.isValid())
            return;
        // Grid rows count from 0, recordset positions from 1.
        rs.setAbsolutePosition(current.row() + 1);
        // A chosen line of another order is ignored, and chosen stays empty as if nothing had been
        // selected.
        if (values()[0].toString() == number)
            chosen = values();
    });
    int target = -1;
    if (!shell::readOrTell([&] {
            requery(Data6, QStringLiteral("SELECT * FROM Sale_Permision_Q WHERE Order_No=") + sqlText(number));
            for (int r = 0; r < rs.RecordCount() && target < 0; ++r) {
                rs.setAbsolutePosition(r + 1);
                // With no choice, only an order of exactly one line gives a target; with three
                // lines it stays -1 and the user is asked. With a choice, the five key values must
                // all match, and the first match wins.
                if (chosen.isEmpty() ? rs.RecordCount() == 1 : values() == chosen)
                    target = r;
            }
        }))
        return;
    // This test comes before the one on target, which is also -1 for an empty list and would ask
    // for a choice where there is none.
    if (rs.RecordCount() == 0) {
        msgBox(kNoLines);
        return;
    }
    if (target < 0) {
        msgBox(kChooseLine);
        return;
    }
    // A failed delete returns here, before the boxes are cleared, so the typed order number is
    // still there for another try.
    if (!shell::writeOrTell(Data6.connection(), [&] {
            rs.setAbsolutePosition(target + 1);
            rs.Delete();
        }))
        return;
    attempt([this] { Data6.Refresh(); });
    silent({[this] { c_.txtOrder_No->clear(); }, [this] { c_.txtOrder_Date->clear(); }, [this] { c_.txtAmount->clear(); },
            [this] { c_.txtDesign->clear(); }, [this] { c_.txtPro_Name->clear(); }, [this] { c_.txtNote->clear(); },
            [this] { setFocusTo(c_.txtOrder_No); }});
}

VELMAR_FORM(Form16);

} // namespace orders
