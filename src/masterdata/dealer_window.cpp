#include "masterdata/dealer_window.h"
#include "masterdata/window_kit.h"
#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/record_steps.h"

#include "masterdata/dealers.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace masterdata {

namespace tk = platform::toolkit;

VELMAR_FORM(Form2);

namespace {

const QString branchVarkan = QStringLiteral("0102"); // Option1
const QString branchTehran = QStringLiteral("0101"); // Option2

// The postal code's and the registration number's captions are numbered the other way round.
tk::RecordField captionNamed(tk::RecordField f, const char* label)
{
    f.labelName = QString::fromLatin1(label);
    return f;
}

// In the order the save writes their columns.
QList<tk::RecordField> details()
{
    return {
        detail(3, QStringLiteral("آدرس"), QRect(360, 1320, 7695, 375), {375, 195}).on("Address"),
        detail(4, QStringLiteral("تلفن"), QRect(360, 2280, 7695, 375), {315, 195}).on("tel"),
        detail(5, QStringLiteral("فكس"), QRect(5160, 2760, 2895, 375), {375, 195}).on("fax"),
        detail(6, QStringLiteral("Email"), QRect(5160, 3240, 2895, 375), {360, 195}).on("email"),
        detail(7, QStringLiteral("كد اقتصادي"), QRect(5160, 3720, 2895, 375), {795, 195}).on("ec_code"),
        detail(8, QStringLiteral("حساب تفصيلي"), QRect(6600, 4200, 1455, 375), {1065, 195}).on("tafsili"),
        detail(9, QStringLiteral("نام فروشگاه"), QRect(360, 1800, 7695, 375), {840, 195}).on("market"),
        captionNamed(detail(11, QStringLiteral("کد پستي"), QRect(1080, 2760, 2895, 375), {660, 195}), "Label12")
            .on("PostCode"),
        captionNamed(detail(12, QStringLiteral("شماره ثبت"), QRect(1080, 3240, 2895, 375), {750, 195}), "Label11")
            .on("RegNo"),
        detail(10, QStringLiteral("تاريخ ثبت"), QRect(2520, 3720, 1455, 375), {615, 195}, QStringLiteral("Mask1"),
               tk::RecordField::Date)
            .on("RegDate"),
    };
}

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

    kit::label(body, QStringLiteral("Label2"), QStringLiteral("نام"), 8160, 360, 195, 195);
    kit::label(body, QStringLiteral("Label1"), QStringLiteral("كد نمايندگي"), 8160, 840, 840, 195);
    QComboBox* Text2 = kit::nameBox(body, QStringLiteral("Text2"), 3360, 360, 4695, 315);
    c_.Text[1] = kit::textBox(body, QStringLiteral("Text1"), 6600, 840, 1455, 375);
    details_ = tk::RecordFields(details());
    details_.build(body, kit::boxBack);
    for (const tk::RecordField& f : details_.fields())
        if (f.kind == tk::RecordField::Text)
            c_.Text[f.number] = details_.box(f.number);
    c_.Mask1 = details_.box<tk::MaskedBox>(QStringLiteral("Mask1"));

    c_.Option1 = tk::control<QRadioButton>(body, QStringLiteral("Option1"));
    c_.Option1->setText(QStringLiteral("نماينده ورکان"));
    tk::place(c_.Option1, 7440, 4800, 1215, 255);
    c_.Option2 = tk::control<QRadioButton>(body, QStringLiteral("Option2"));
    c_.Option2->setText(QStringLiteral("نماينده تهران"));
    tk::place(c_.Option2, 5040, 4800, 1215, 255);
    c_.Option1->setChecked(true);

    auto* Command1 = kit::button(body, QStringLiteral("Command1"), QStringLiteral("ثبت"), 8280, 5520, 1000, 450, 9.75);
    auto* Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("حذف"), 6720, 5520, 1000, 450, 9.75);
    auto* Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("خروج"), 5160, 5520, 1000, 450, 9.75);
    const auto& t = c_.Text;
    kit::tabOrderByIndex({{1, t[1]}, {4, t[3]}, {6, t[4]}, {8, t[5]}, {10, t[6]}, {12, t[7]}, {14, t[8]},
                          {15, Command1}, {16, Command2}, {17, Command3}, {18, Text2}, {19, t[9]},
                          {21, c_.Option1}, {22, c_.Option2}, {23, t[11]}, {24, t[12]}, {28, c_.Mask1}});

    connectFamily(c_.Text[1], Text2, Command1, Command2, Command3);
    for (const auto& [from, to] : enterChain)
        shell::enterMovesOn({{c_.Text[from], c_.Text[to]}});
    shell::enterMovesOn({{c_.Text[8], Command1}});
}

// The name is looked up as typed.
QString Form2::byName() const
{
    return dealers::byName(nameBox()->currentText());
}

// Both look-ups empty the details before they read the row.
void Form2::lookUpStarts()
{
    details_.clear();
}

// The row's details into the boxes, and its branch into the options, so that saving the
// dealer again keeps the branch it has. A branch that is neither leaves both options off.
void Form2::showRow()
{
    CodeWindow::showRow();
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
    CodeWindow::writeRow();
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
    details_.clear();
    tk::attempt([&] { tk::setFocusTo(codeBox()); });
}

} // namespace masterdata
