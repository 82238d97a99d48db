/*
 * Runs the product window: fifteen boxes for one row of `produce`, above a grid of the whole
 * table. One list, columns(), drives the layout of the boxes, the showing of a found row and the
 * writing of a saved one. Rs1 is closed and reopened for each look-up, save and delete, while Rs2
 * stays behind the grid, so working on one product does not disturb the list. Form_Load prepares
 * both record sets, which has to happen before the first query. A save or delete that goes through
 * empties the boxes and reads the grid again.
 */
#include "masterdata/product_window.h"
#include "masterdata/window_kit.h"
#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/record_steps.h"

#include "platform/core/vb.h"
#include "platform/data/recordset_model.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace masterdata {

namespace tk = platform::toolkit;
using platform::data::sqlText;

VELMAR_FORM(Form1);

namespace {

const QColor productBoxBack(0xF0, 0xFA, 0xEF);

enum Side { Right, Left };

// Layout in twips: eight rows inside the panel, each label right of its box.
constexpr int rowTop = 360, rowStep = 480, rowHeight = 375, labelHeight = 255;
// Boxes are placed by their right edge, so boxes of different widths line up beside their labels
// with a gap of 60 twips: 8940 against 9000 here, 5400 against 5460 on the left.
constexpr int rightLabelLeft = 9000, rightLabelWidth = 1200, rightBoxEnd = 8940;
constexpr int leftLabelLeft = 5460, leftLabelWidth = 1100, leftBoxEnd = 5400;
// The name box is wider than the left column; its row has room for a label further right.
constexpr int nameLabelLeft = 6300, nameBoxEnd = 6240;

// One box of the window, in the order the save writes the columns, placed by side and row.
tk::RecordField field(int box, const QString& column, const QString& caption, int maxLength, bool trimmed, Side side,
                      int row, int width)
{
    // The last row, 7, starts at 360 + 7 * 480 = 3720 and ends at 4095, inside the panel's lower
    // edge at 4215. A ninth row would end at 4575 and run into the buttons at 4320.
    const int top = rowTop + row * rowStep;
    int boxEnd = side == Right ? rightBoxEnd : leftBoxEnd;
    int labelLeft = side == Right ? rightLabelLeft : leftLabelLeft;
    const int labelWidth = side == Right ? rightLabelWidth : leftLabelWidth;
    // Ending at 5400, the name box with its width of 5535 would start at -135, outside the window;
    // ending at 6240 it starts at 705. Its label then ends at 7400, just short of the code box,
    // which starts at 7485.
    if (box == 2) {
        boxEnd = nameBoxEnd;
        labelLeft = nameLabelLeft;
    }
    // The label is 255 high and the box 375, so moving the label down by 60 centres it on the box.
    return {box, column, caption, maxLength, trimmed, QRect(boxEnd - width, top, width, rowHeight),
            QRect(labelLeft, top + 60, labelWidth, labelHeight)};
}

const QList<tk::RecordField>& columns()
{
    // Each number is also the index of the box in Controls::Text, which has 16 places, so a box 16
    // would need a larger array. The order matters as well, because the save writes the columns in
    // it.
    static const QList<tk::RecordField> list = {
        field(1, QStringLiteral("pro_code"), QStringLiteral("كد محصول"), 0, true, Right, 0, 1455),
        field(2, QStringLiteral("Pro_Name"), QStringLiteral("نام محصول"), 0, true, Left, 0, 5535),
        field(3, QStringLiteral("tafsili"), QStringLiteral("سيستم در سند"), 50, false, Right, 1, 2295),
        field(4, QStringLiteral("nombering_code"), QStringLiteral("كد شماره گذاري"), 25, false, Right, 2, 2295),
        field(5, QStringLiteral("tip"), QStringLiteral("تيپ"), 20, false, Right, 3, 1455),
        field(6, QStringLiteral("cilandr"), QStringLiteral("تعداد سيلندر"), 20, false, Right, 4, 1455),
        field(7, QStringLiteral("capacity"), QStringLiteral("ظرفيت"), 20, false, Left, 4, 1455),
        field(8, QStringLiteral("mehvar"), QStringLiteral("تعداد محور"), 20, false, Right, 5, 1455),
        field(9, QStringLiteral("karbari"), QStringLiteral("کاربري"), 20, false, Left, 5, 1455),
        field(10, QStringLiteral("F_motor"), QStringLiteral("فرمت ش موتور"), 21, true, Right, 6, 2295),
        field(11, QStringLiteral("F_shasi"), QStringLiteral("فرمت ش تنه"), 20, true, Right, 7, 2295),
        field(12, QStringLiteral("CylinderCapacity"), QStringLiteral("حجم سيلندر"), 20, true, Left, 3, 1455),
        field(13, QStringLiteral("FuelType"), QStringLiteral("نوع سوخت"), 20, false, Left, 6, 1455),
        field(14, QStringLiteral("DocNo"), QStringLiteral("شماره پرونده"), 25, false, Left, 2, 3015),
        field(15, QStringLiteral("WNo"), QStringLiteral("تعداد چرخ"), 20, false, Left, 7, 1455),
    };
    return list;
}

// Enter in a box moves on to the next one; Text13 and Text15 have no Enter handling.
const QList<std::pair<int, int>> enterChain = {{2, 3},  {3, 4},  {4, 14}, {14, 5}, {5, 12}, {12, 6},
                                               {6, 7},  {7, 8},  {8, 9},  {9, 10}, {10, 11}};

} // namespace

Form1::Form1() : fields_(columns())
{
    setFixedBorder(true);
}

void Form1::buildControls(QWidget* body)
{
    setCaption(QStringLiteral("كدينگ محصول"));
    setClientTwips(10425, 8865);
    kit::paintBody(body);
    // The pointers belong to one load of the window; resetting them first keeps none from an
    // earlier load.
    c_ = {};
    kit::shape(body, QStringLiteral("Shape1"), kit::buttonBack, 105, 120, 10215, 4095);

    fields_.build(body, productBoxBack);
    for (const tk::RecordField& f : fields_.fields())
        c_.Text[f.number] = fields_.box(f.number);

    c_.Command1 = kit::button(body, QStringLiteral("Command1"), QStringLiteral("ثبت"), 9180, 4320, 1000, 400, 8.25);
    c_.Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("حذف"), 8040, 4320, 1000, 400, 8.25);
    c_.Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("خروج"), 6900, 4320, 1000, 400, 8.25);

    c_.DataGrid1 = tk::control<QTableView>(body, QStringLiteral("DataGrid1"));
    // setModel does not take ownership, so the model gets the grid as its parent and is destroyed
    // with it. It reads Rs2 directly, which is why reopening Rs2 is how the list is renewed.
    c_.DataGrid1->setModel(new platform::data::RecordsetModel(Rs2, c_.DataGrid1));
    // The grid is for reading only; changes go through the boxes and the save button.
    c_.DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c_.DataGrid1->verticalHeader()->setDefaultSectionSize(20);
    tk::place(c_.DataGrid1, 105, 4800, 10215, 3975);

    const auto& t = c_.Text;
    kit::tabOrder({t[11], t[10], t[9], t[8], t[7], c_.DataGrid1, t[2], t[6], t[5], t[4], t[1], t[3],
                   c_.Command1, c_.Command2, c_.Command3, t[12], t[13], t[14], t[15]});

    // The code box is not part of enterChain: Enter there runs the look-up, which decides itself
    // where the focus goes.
    tk::onKeyPress(t[1], [this](int& k) { Text1_KeyPress(k); });
    for (const auto& [from, to] : enterChain)
        shell::enterMovesOn({{t[from], t[to]}});
    shell::enterMovesOn({{t[11], c_.Command1}});
    tk::onClick(c_.Command1, [this] { Command1_Click(); });
    tk::onClick(c_.Command2, [this] { Command2_Click(); });
    tk::onClick(c_.Command3, [this] { Command3_Click(); });
}

void Form1::Form_Load()
{
    tk::prepareSkippingFailures(Rs1, shell::Sql_Conn());
    tk::prepareSkippingFailures(Rs2, shell::Sql_Conn());
    setKeyPreview(true);
    setEscUnloads(true);
}

void Form1::Form_Activate()
{
    tk::attempt([&] { tk::setFocusTo(c_.Text[1]); });
    // The grid shows Rs2 itself, so it is read again on Rs2.
    const auto read = [this] { readGrid(); };
    tk::readListOrTell(c_.DataGrid1, read, read);
}

void Form1::Grid_Init()
{
    // A failed read is passed over here, since the save or delete before it has already been
    // carried out; Form_Activate reports such a failure instead.
    tk::attempt([&] { readGrid(); });
}

void Form1::readGrid()
{
    // On the first read Rs2 is not open yet, so a failing Close is ignored. A failing Open is
    // passed on to the caller.
    tk::attempt([&] { Rs2.Close(); });
    Rs2.Open(QStringLiteral("select * from produce order by pro_code"));
}

// The code is trimmed alike for the look-up, the save and the delete, so a blank typed before
// it finds, overwrites and deletes the same row.
QString Form1::byCode() const
{
    return QStringLiteral("select * from produce where pro_code=") + sqlText(vb::Trim(c_.Text[1]->text()));
}

void Form1::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != tk::vbKeyReturn)
        return;
    kit::cancelAndClose(Rs1);
    // The outcome is only remembered here and checked after the boxes are emptied, so neither a
    // failed query nor an unknown code leaves the previous product's details on screen.
    const bool read = tk::readOrTell([&] { Rs1.Open(byCode()); });
    fields_.clear(fields_.names({QStringLiteral("Text1")}));
    c_.Text[9]->setText(QStringLiteral("   "));
    if (!read)
        return;
    // With an unknown code the focus stays in the code box, where another Enter repeats the
    // look-up; a new product's details are reached by Tab or mouse.
    if (!tk::foundOrUnknown(Rs1)) {
        tk::attempt([&] { tk::setFocusTo(c_.Text[1]); });
        return;
    }
    fields_.show(Rs1, 1);
    tk::attempt([&] { tk::setFocusTo(c_.Text[2]); });
}

void Form1::emptyBoxes()
{
    fields_.clear();
    tk::attempt([&] { tk::setFocusTo(c_.Text[1]); });
}

// Save: a new code is added; an existing one is overwritten after a question. A look-up or a
// write that fails is told and leaves every box as typed.
void Form1::Command1_Click()
{
    // A code of blanks only counts as empty and stops here, before any query or question.
    const QString code = vb::Trim(c_.Text[1]->text());
    if (code.isEmpty())
        return;
    // The callback runs once saveRow has Rs1 on the existing row or on a new one. It writes the
    // code column too, which is how a new row gets its key.
    const bool written = kit::saveRow(Rs1, byCode(), [&] { fields_.write(Rs1); });
    if (!written)
        return;
    emptyBoxes();
    Grid_Init();
}

void Form1::Command2_Click()
{
    // True also comes back when no row has the code, so the boxes are emptied then too; a refused
    // question or a failure leaves them as they are.
    if (!kit::deleteRow(Rs1, byCode()))
        return;
    Grid_Init();
    emptyBoxes();
}

void Form1::Command3_Click()
{
    Unload();
}

} // namespace masterdata
