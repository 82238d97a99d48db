#include "masterdata/product_window.h"
#include "masterdata/window_kit.h"

#include "platform/core/vb.h"
#include "platform/data/recordset_model.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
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

// One box of the window, in the order the save writes the columns.
struct Column {
    int box;
    QString column;
    QString caption;
    int maxLength; // 0: no limit
    bool trimmed;
    Side side;
    int row;
    int width;
};

const QList<Column>& columns()
{
    static const QList<Column> list = {
        {1, QStringLiteral("pro_code"), QStringLiteral("كد محصول"), 0, true, Right, 0, 1455},
        {2, QStringLiteral("Pro_Name"), QStringLiteral("نام محصول"), 0, true, Left, 0, 5535},
        {3, QStringLiteral("tafsili"), QStringLiteral("سيستم در سند"), 50, false, Right, 1, 2295},
        {4, QStringLiteral("nombering_code"), QStringLiteral("كد شماره گذاري"), 25, false, Right, 2, 2295},
        {5, QStringLiteral("tip"), QStringLiteral("تيپ"), 20, false, Right, 3, 1455},
        {6, QStringLiteral("cilandr"), QStringLiteral("تعداد سيلندر"), 20, false, Right, 4, 1455},
        {7, QStringLiteral("capacity"), QStringLiteral("ظرفيت"), 20, false, Left, 4, 1455},
        {8, QStringLiteral("mehvar"), QStringLiteral("تعداد محور"), 20, false, Right, 5, 1455},
        {9, QStringLiteral("karbari"), QStringLiteral("کاربري"), 20, false, Left, 5, 1455},
        {10, QStringLiteral("F_motor"), QStringLiteral("فرمت ش موتور"), 21, true, Right, 6, 2295},
        {11, QStringLiteral("F_shasi"), QStringLiteral("فرمت ش تنه"), 20, true, Right, 7, 2295},
        {12, QStringLiteral("CylinderCapacity"), QStringLiteral("حجم سيلندر"), 20, true, Left, 3, 1455},
        {13, QStringLiteral("FuelType"), QStringLiteral("نوع سوخت"), 20, false, Left, 6, 1455},
        {14, QStringLiteral("DocNo"), QStringLiteral("شماره پرونده"), 25, false, Left, 2, 3015},
        {15, QStringLiteral("WNo"), QStringLiteral("تعداد چرخ"), 20, false, Left, 7, 1455},
    };
    return list;
}

// Enter in a box moves on to the next one; Text13 and Text15 have no Enter handling.
const QList<std::pair<int, int>> enterChain = {{2, 3},  {3, 4},  {4, 14}, {14, 5}, {5, 12}, {12, 6},
                                               {6, 7},  {7, 8},  {8, 9},  {9, 10}, {10, 11}};

// Layout in twips: eight rows inside the panel, each label right of its box.
constexpr int rowTop = 360, rowStep = 480, rowHeight = 375, labelHeight = 255;
constexpr int rightLabelLeft = 9000, rightLabelWidth = 1200, rightBoxEnd = 8940;
constexpr int leftLabelLeft = 5460, leftLabelWidth = 1100, leftBoxEnd = 5400;
// The name box is wider than the left column; its row has room for a label further right.
constexpr int nameLabelLeft = 6300, nameBoxEnd = 6240;

} // namespace

Form1::Form1()
{
    setFixedBorder(true);
}

Form1::~Form1() = default;

void Form1::buildControls(QWidget* body)
{
    setCaption(QStringLiteral("كدينگ محصول"));
    setClientTwips(10425, 8865);
    kit::paintBody(body);
    c_ = {};
    c_.Shape1 = kit::shape(body, QStringLiteral("Shape1"), kit::buttonBack, 105, 120, 10215, 4095);

    for (const Column& col : columns()) {
        const int top = rowTop + col.row * rowStep;
        int boxEnd = col.side == Right ? rightBoxEnd : leftBoxEnd;
        int labelLeft = col.side == Right ? rightLabelLeft : leftLabelLeft;
        int labelWidth = col.side == Right ? rightLabelWidth : leftLabelWidth;
        if (col.box == 2) {
            boxEnd = nameBoxEnd;
            labelLeft = nameLabelLeft;
        }
        c_.Text[col.box] = kit::textBox(body, QStringLiteral("Text%1").arg(col.box), boxEnd - col.width, top,
                                        col.width, rowHeight, col.maxLength, productBoxBack);
        c_.Label[col.box] = kit::label(body, QStringLiteral("Label%1").arg(col.box), col.caption, labelLeft,
                                       top + 60, labelWidth, labelHeight);
    }

    c_.Command1 = kit::button(body, QStringLiteral("Command1"), QStringLiteral("ثبت"), 9180, 4320, 1000, 400, 8.25);
    c_.Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("حذف"), 8040, 4320, 1000, 400, 8.25);
    c_.Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("خروج"), 6900, 4320, 1000, 400, 8.25);

    c_.DataGrid1 = tk::control<QTableView>(body, QStringLiteral("DataGrid1"));
    gridModel_ = new platform::data::RecordsetModel(Rs2, c_.DataGrid1);
    c_.DataGrid1->setModel(gridModel_);
    c_.DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c_.DataGrid1->verticalHeader()->setDefaultSectionSize(20);
    tk::place(c_.DataGrid1, 105, 4800, 10215, 3975);

    const auto& t = c_.Text;
    kit::tabOrder({t[11], t[10], t[9], t[8], t[7], c_.DataGrid1, t[2], t[6], t[5], t[4], t[1], t[3],
                   c_.Command1, c_.Command2, c_.Command3, t[12], t[13], t[14], t[15]});

    tk::onKeyPress(t[1], [this](int& k) { Text1_KeyPress(k); });
    for (const auto& [from, to] : enterChain) {
        QLineEdit* next = t[to];
        tk::onKeyPress(t[from], [next](int& k) { tk::attempt([&] { shell::Enter_Next(k, next); }); });
    }
    QPushButton* save = c_.Command1;
    tk::onKeyPress(t[11], [save](int& k) { tk::attempt([&] { shell::Enter_Next(k, save); }); });
    tk::onClick(c_.Command1, [this] { Command1_Click(); });
    tk::onClick(c_.Command2, [this] { Command2_Click(); });
    tk::onClick(c_.Command3, [this] { Command3_Click(); });
}

void Form1::Form_Load()
{
    kit::prepare(Rs1);
    kit::prepare(Rs2);
    setKeyPreview(true);
}

void Form1::Form_Activate()
{
    tk::attempt([&] { tk::setFocusTo(c_.Text[1]); });
    Grid_Init();
}

void Form1::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode == tk::vbKeyEscape)
        Unload();
}

void Form1::Grid_Init()
{
    tk::silent({[&] { Rs2.Close(); },
                [&] { Rs2.Open(QStringLiteral("select * from produce order by pro_code")); }});
}

void Form1::Rs1_Close()
{
    kit::reset(Rs1);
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
    Rs1_Close();
    tk::attempt([&] { Rs1.Open(byCode()); });
    for (int i = 2; i <= 15; ++i)
        c_.Text[i]->setText(i == 9 ? QStringLiteral("   ") : QString());
    if (!kit::foundOrUnknown(Rs1)) {
        tk::attempt([&] { tk::setFocusTo(c_.Text[1]); });
        return;
    }
    for (const Column& col : columns())
        if (col.box != 1)
            tk::attempt([&] { c_.Text[col.box]->setText(kit::text(Rs1, col.column)); });
    tk::attempt([&] { tk::setFocusTo(c_.Text[2]); });
}

void Form1::emptyBoxes()
{
    for (int i = 1; i <= 15; ++i)
        c_.Text[i]->clear();
    tk::attempt([&] { tk::setFocusTo(c_.Text[1]); });
}

// Save: a new code is added; an existing one is overwritten after a question. A look-up or a
// write that fails is told and leaves every box as typed.
void Form1::Command1_Click()
{
    const QString code = vb::Trim(c_.Text[1]->text());
    if (code.isEmpty())
        return;
    const bool written = kit::saveRow(Rs1, byCode(), [&] {
        for (const Column& col : columns()) {
            const QString typed = c_.Text[col.box]->text();
            Rs1.Fields(col.column) = col.trimmed ? vb::Trim(typed) : typed;
        }
    });
    if (!written)
        return;
    emptyBoxes();
    Grid_Init();
}

void Form1::Command2_Click()
{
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
