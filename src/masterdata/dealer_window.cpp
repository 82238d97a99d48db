#include "masterdata/dealer_window.h"
#include "masterdata/window_kit.h"
#include "platform/toolkit/record_steps.h"

#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace masterdata {

namespace tk = platform::toolkit;
using platform::data::sqlText;

VELMAR_FORM(Form2);

namespace {

const QString branchVarkan = QStringLiteral("0102"); // Option1
const QString branchTehran = QStringLiteral("0101"); // Option2

// The text boxes after the name, in the order the save writes their columns.
struct Detail {
    int box;
    QString column;
};
const QList<Detail> details = {
    {3, QStringLiteral("Address")}, {4, QStringLiteral("tel")},     {5, QStringLiteral("fax")},
    {6, QStringLiteral("email")},   {7, QStringLiteral("ec_code")}, {8, QStringLiteral("tafsili")},
    {9, QStringLiteral("market")},  {11, QStringLiteral("PostCode")}, {12, QStringLiteral("RegNo")},
};

struct Box {
    int box, left, top, width, height, tab;
};
const QList<Box> boxes = {
    {1, 6600, 840, 1455, 375, 1},   {3, 360, 1320, 7695, 375, 4},   {9, 360, 1800, 7695, 375, 19},
    {4, 360, 2280, 7695, 375, 6},   {5, 5160, 2760, 2895, 375, 8},  {11, 1080, 2760, 2895, 375, 23},
    {6, 5160, 3240, 2895, 375, 10}, {12, 1080, 3240, 2895, 375, 24}, {7, 5160, 3720, 2895, 375, 12},
    {8, 6600, 4200, 1455, 375, 14},
};

struct LabelAt {
    int n;
    QString text;
    int left, top, width;
};
const QList<LabelAt> captions = {
    {2, QStringLiteral("نام"), 8160, 360, 195},
    {1, QStringLiteral("كد نمايندگي"), 8160, 840, 840},
    {3, QStringLiteral("آدرس"), 8160, 1320, 375},
    {9, QStringLiteral("نام فروشگاه"), 8160, 1800, 840},
    {4, QStringLiteral("تلفن"), 8160, 2280, 315},
    {5, QStringLiteral("فكس"), 8160, 2760, 375},
    {12, QStringLiteral("کد پستي"), 4080, 2760, 660},
    {6, QStringLiteral("Email"), 8160, 3240, 360},
    {11, QStringLiteral("شماره ثبت"), 4080, 3240, 750},
    {7, QStringLiteral("كد اقتصادي"), 8160, 3720, 795},
    {10, QStringLiteral("تاريخ ثبت"), 4080, 3720, 615},
    {8, QStringLiteral("حساب تفصيلي"), 8160, 4200, 1065},
};

// Enter moves on: address, shop, telephone, fax, e-mail, economic code, ledger, save.
const QList<std::pair<int, int>> enterChain = {{3, 9}, {9, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}};

} // namespace

Form2::Form2()
    : CodeWindow({QStringLiteral("kandid"), QStringLiteral("kandid_code"), QStringLiteral("kandid_name"),
                  QStringLiteral("Kandid_Name")})
{
}

void Form2::buildControls(QWidget* body)
{
    setCaption(QStringLiteral("ثبت اطلاعات نمايندگي هاي فروش"));
    setClientTwips(9525, 6420);
    kit::paintBody(body);
    c_ = {};
    kit::shape(body, QStringLiteral("Shape1"), kit::panelFill, 120, 120, 9255, 5295);

    QList<std::pair<int, QWidget*>> tabs;
    for (const LabelAt& cap : captions)
        kit::label(body, QStringLiteral("Label%1").arg(cap.n), cap.text, cap.left, cap.top, cap.width, 195);
    QComboBox* Text2 = kit::nameBox(body, QStringLiteral("Text2"), 3360, 360, 4695, 315);
    tabs << std::pair<int, QWidget*>{18, Text2};
    for (const Box& b : boxes) {
        c_.Text[b.box] = kit::textBox(body, QStringLiteral("Text%1").arg(b.box), b.left, b.top, b.width, b.height);
        tabs << std::pair<int, QWidget*>{b.tab, c_.Text[b.box]};
    }
    c_.Mask1 = new tk::MaskedBox(body, QStringLiteral("####/##/##"));
    c_.Mask1->setObjectName(QStringLiteral("Mask1"));
    tk::place(c_.Mask1, 2520, 3720, 1455, 375);
    tabs << std::pair<int, QWidget*>{28, c_.Mask1};

    c_.Option1 = tk::control<QRadioButton>(body, QStringLiteral("Option1"));
    c_.Option1->setText(QStringLiteral("نماينده ورکان"));
    tk::place(c_.Option1, 7440, 4800, 1215, 255);
    c_.Option2 = tk::control<QRadioButton>(body, QStringLiteral("Option2"));
    c_.Option2->setText(QStringLiteral("نماينده تهران"));
    tk::place(c_.Option2, 5040, 4800, 1215, 255);
    c_.Option1->setChecked(true);
    tabs << std::pair<int, QWidget*>{21, c_.Option1} << std::pair<int, QWidget*>{22, c_.Option2};

    auto* Command1 = kit::button(body, QStringLiteral("Command1"), QStringLiteral("ثبت"), 8280, 5520, 1000, 450, 9.75);
    auto* Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("حذف"), 6720, 5520, 1000, 450, 9.75);
    auto* Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("خروج"), 5160, 5520, 1000, 450, 9.75);
    tabs << std::pair<int, QWidget*>{15, Command1} << std::pair<int, QWidget*>{16, Command2}
         << std::pair<int, QWidget*>{17, Command3};
    kit::tabOrderByIndex(tabs);

    connectFamily(c_.Text[1], Text2, Command1, Command2, Command3);
    for (const auto& [from, to] : enterChain) {
        QLineEdit* next = c_.Text[to];
        tk::onKeyPress(c_.Text[from], [next](int& k) { tk::attempt([&] { shell::Enter_Next(k, next); }); });
    }
    tk::onKeyPress(c_.Text[8], [Command1](int& k) { tk::attempt([&] { shell::Enter_Next(k, Command1); }); });
}

// The name is looked up as typed.
QString Form2::byName() const
{
    return QStringLiteral("select * from kandid where kandid_name =") + sqlText(nameBox()->currentText());
}

// Both look-ups empty the details before they read the row.
void Form2::lookUpStarts()
{
    emptyOtherBoxes();
}

void Form2::emptyOtherBoxes()
{
    for (const Detail& d : details)
        box(d.box)->clear();
    c_.Mask1->clear();
}

// The row's details into the boxes, and its branch into the options, so that saving the
// dealer again keeps the branch it has. A branch that is neither leaves both options off.
void Form2::showRow()
{
    for (const Detail& d : details)
        tk::attempt([&] { box(d.box)->setText(tk::textOrThrow(Rs1, d.column)); });
    tk::attempt([&] { c_.Mask1->setText(tk::textOrThrow(Rs1, QStringLiteral("RegDate"))); });
    tk::attempt([&] {
        const QString branch = tk::textOrEmpty(Rs1, QStringLiteral("Branch"));
        tk::setOptionValue(c_.Option1, branch == branchVarkan);
        tk::setOptionValue(c_.Option2, branch == branchTehran);
    });
}

// A code no dealer has empties the name; the focus stays in the code box.
void Form2::codeNotFound()
{
    nameBox()->setEditText(QString());
}

void Form2::writeRow()
{
    for (const Detail& d : details)
        Rs1.Fields(d.column) = box(d.box)->text();
    Rs1.Fields(QStringLiteral("RegDate")) = c_.Mask1->Text();
    // With neither option on, a dealer looked up without a known branch keeps the one it has.
    if (c_.Option1->isChecked())
        Rs1.Fields(QStringLiteral("Branch")) = branchVarkan;
    else if (c_.Option2->isChecked() || Rs1.EditMode() == platform::data::adEditAdd)
        Rs1.Fields(QStringLiteral("Branch")) = branchTehran;
}

// The name stays in the list until the next save or load.
void Form2::afterDelete()
{
    codeBox()->clear();
    nameBox()->setEditText(QString());
    emptyOtherBoxes();
    tk::attempt([&] { tk::setFocusTo(codeBox()); });
}

} // namespace masterdata
