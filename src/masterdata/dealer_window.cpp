#include "masterdata/dealer_window.h"
#include "masterdata/window_kit.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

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
{
    setFixedBorder(true);
}

void Form2::buildControls(QWidget* body)
{
    setCaption(QStringLiteral("ثبت اطلاعات نمايندگي هاي فروش"));
    setClientTwips(9525, 6420);
    kit::paintBody(body);
    c_ = {};
    c_.Shape1 = kit::shape(body, QStringLiteral("Shape1"), kit::panelFill, 120, 120, 9255, 5295);

    QList<std::pair<int, QWidget*>> tabs;
    for (const LabelAt& cap : captions)
        kit::label(body, QStringLiteral("Label%1").arg(cap.n), cap.text, cap.left, cap.top, cap.width, 195);
    c_.Text2 = kit::nameBox(body, QStringLiteral("Text2"), 3360, 360, 4695, 315);
    tabs << std::pair<int, QWidget*>{18, c_.Text2};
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

    c_.Command1 = kit::button(body, QStringLiteral("Command1"), QStringLiteral("ثبت"), 8280, 5520, 1000, 450, 9.75);
    c_.Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("حذف"), 6720, 5520, 1000, 450, 9.75);
    c_.Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("خروج"), 5160, 5520, 1000, 450, 9.75);
    tabs << std::pair<int, QWidget*>{15, c_.Command1} << std::pair<int, QWidget*>{16, c_.Command2}
         << std::pair<int, QWidget*>{17, c_.Command3};

    std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> order;
    for (const auto& t : tabs)
        order << t.second;
    kit::tabOrder(order);

    tk::onKeyPress(c_.Text[1], [this](int& k) { Text1_KeyPress(k); });
    tk::onKeyPress(c_.Text2, [this](int& k) { Text2_KeyPress(k); });
    tk::onGotFocus(c_.Text2, [this] { Text2_GotFocus(); });
    for (const auto& [from, to] : enterChain) {
        QLineEdit* next = c_.Text[to];
        tk::onKeyPress(c_.Text[from], [next](int& k) { tk::attempt([&] { shell::Enter_Next(k, next); }); });
    }
    QPushButton* save = c_.Command1;
    tk::onKeyPress(c_.Text[8], [save](int& k) { tk::attempt([&] { shell::Enter_Next(k, save); }); });
    tk::onClick(c_.Command1, [this] { Command1_Click(); });
    tk::onClick(c_.Command2, [this] { Command2_Click(); });
    tk::onClick(c_.Command3, [this] { Command3_Click(); });
}

void Form2::Rs1_Close()
{
    kit::reset(Rs1);
}

void Form2::listRefill()
{
    Rs1_Close();
    kit::fillList(c_.Text2, Rs1, QStringLiteral("select * from kandid order by kandid_name"),
                  QStringLiteral("kandid_name"));
}

void Form2::Form_Load()
{
    kit::prepare(Rs1);
    setKeyPreview(true);
    listRefill();
}

void Form2::Form_Activate()
{
    tk::attempt([&] { tk::setFocusTo(c_.Text2); });
}

void Form2::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode == 27)
        Unload();
}

void Form2::Text2_GotFocus()
{
    tk::attempt([&] { tk::dropDownNext(c_.Text2); });
}

QString Form2::byCode() const
{
    return QStringLiteral("select * from kandid where kandid_code=") + sqlText(c_.Text[1]->text());
}

void Form2::emptyDetails()
{
    for (const Detail& d : details)
        box(d.box)->clear();
    c_.Mask1->clear();
}

// The row's details into the boxes, and its branch into the options, so that saving the
// dealer again keeps the branch it has.
void Form2::fillDetails()
{
    for (const Detail& d : details)
        tk::attempt([&] { box(d.box)->setText(kit::text(Rs1, d.column)); });
    tk::attempt([&] { c_.Mask1->setText(kit::text(Rs1, QStringLiteral("RegDate"))); });
    tk::attempt([&] {
        const QString branch = vb::Trim(kit::text(Rs1, QStringLiteral("Branch")));
        if (branch == branchVarkan)
            c_.Option1->setChecked(true);
        else if (branch == branchTehran)
            c_.Option2->setChecked(true);
    });
}

// Look-up by code.
void Form2::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != 13)
        return;
    Rs1_Close();
    tk::attempt([&] { Rs1.Open(byCode()); });
    emptyDetails();
    if (!kit::foundOrUnknown(Rs1)) {
        c_.Text2->setEditText(QString());
        return;
    }
    tk::attempt([&] { c_.Text2->setEditText(kit::text(Rs1, QStringLiteral("Kandid_Name"))); });
    fillDetails();
    tk::attempt([&] { tk::setFocusTo(c_.Text[1]); });
}

// Look-up by name, as typed.
void Form2::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != 13)
        return;
    Rs1_Close();
    tk::attempt([&] {
        Rs1.Open(QStringLiteral("select * from kandid where kandid_name =") + sqlText(c_.Text2->currentText()));
    });
    c_.Text[1]->clear();
    emptyDetails();
    if (!kit::foundOrUnknown(Rs1)) {
        tk::attempt([&] { tk::setFocusTo(c_.Text[1]); });
        return;
    }
    tk::attempt([&] { c_.Text[1]->setText(kit::text(Rs1, QStringLiteral("kandid_code"))); });
    fillDetails();
    tk::attempt([&] { tk::setFocusTo(c_.Text2); });
}

// Save: a new code is added; an existing one is overwritten after a question. A dealer is
// written only under a code, and a look-up or write that fails leaves every box as typed.
void Form2::Command1_Click()
{
    if (vb::Trim(c_.Text[1]->text()).isEmpty()) {
        kit::notice(kit::incompleteInput);
        return;
    }
    Rs1_Close();
    try {
        Rs1.Open(byCode());
        if (Rs1.RecordCount() < 1) {
            Rs1.AddNew();
        } else if (!kit::confirm(kit::changeQuestion, kit::changeTitle)) {
            return;
        }
        Rs1.Fields(QStringLiteral("kandid_code")) = c_.Text[1]->text();
        Rs1.Fields(QStringLiteral("Kandid_Name")) = vb::Trim(c_.Text2->currentText());
        for (const Detail& d : details)
            Rs1.Fields(d.column) = box(d.box)->text();
        Rs1.Fields(QStringLiteral("RegDate")) = c_.Mask1->Text();
        Rs1.Fields(QStringLiteral("Branch")) = c_.Option1->isChecked() ? branchVarkan : branchTehran;
        Rs1.Update();
    } catch (const platform::Failure& f) {
        Rs1_Close();
        kit::notice(f.message());
        return;
    }
    c_.Text[1]->clear();
    c_.Text2->setEditText(QString());
    emptyDetails();
    tk::attempt([&] { tk::setFocusTo(c_.Text2); });
    kit::clearList(c_.Text2);
    listRefill();
}

// Delete: the name stays in the list until the next save or load.
void Form2::Command2_Click()
{
    if (!kit::confirm(kit::deleteQuestion, kit::deleteTitle))
        return;
    Rs1_Close();
    if (tk::attempt([&] { Rs1.Open(byCode()); }) && Rs1.RecordCount() >= 1) {
        try {
            Rs1.Delete();
        } catch (const platform::Failure& f) {
            Rs1_Close();
            kit::notice(f.message());
            return;
        }
    }
    c_.Text[1]->clear();
    c_.Text2->setEditText(QString());
    emptyDetails();
    tk::attempt([&] { tk::setFocusTo(c_.Text[1]); });
}

void Form2::Command3_Click()
{
    Unload();
}

} // namespace masterdata
