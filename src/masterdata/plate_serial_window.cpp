#include "masterdata/plate_serial_window.h"
#include "masterdata/window_kit.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

namespace tk = platform::toolkit;
using platform::data::sqlText;

VELMAR_FORM(Form25);

Form25::Form25()
{
    setFixedBorder(true);
}

void Form25::buildControls(QWidget* body)
{
    setCaption(QStringLiteral("كدينگ سريال پلاكها"));
    setClientTwips(5640, 4575);
    kit::paintBody(body);
    c_ = {};
    c_.Shape1 = kit::shape(body, QStringLiteral("Shape1"), kit::panelFill, 120, 120, 5415, 3255);

    kit::label(body, QStringLiteral("Label2"), QStringLiteral("سريال پلاك"), 3960, 360, 1215, 255);
    c_.Text2 = kit::nameBox(body, QStringLiteral("Text2"), 1320, 360, 2535, 315);
    kit::label(body, QStringLiteral("Label1"), QStringLiteral("كد سريال"), 3960, 840, 1215, 255);
    c_.Text1 = kit::textBox(body, QStringLiteral("Text1"), 2400, 840, 1455, 375);
    kit::label(body, QStringLiteral("Label3"), QStringLiteral("استان"), 3960, 1440, 615, 255);
    c_.Text3 = kit::textBox(body, QStringLiteral("Text3"), 720, 1440, 3135, 375);
    kit::label(body, QStringLiteral("Label5"), QStringLiteral("شهر"), 3960, 2040, 615, 255);
    c_.Text5 = kit::textBox(body, QStringLiteral("Text5"), 720, 2040, 3135, 375);
    QLabel* head = kit::label(body, QStringLiteral("Label4"), QStringLiteral("رئيس شماره گذاري"), 3960, 2640, 1335, 495);
    head->setWordWrap(true);
    c_.Text4 = kit::textBox(body, QStringLiteral("Text4"), 720, 2640, 3135, 375);
    c_.Command1 = kit::button(body, QStringLiteral("Command1"), QStringLiteral("ثبت"), 4440, 3480, 1000, 450);
    c_.Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("حذف"), 3000, 3480, 1000, 450);
    c_.Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("خروج"), 1560, 3480, 1000, 450);

    kit::tabOrder({c_.Command3, c_.Command2, c_.Command1, c_.Text1, c_.Text2, c_.Text3, c_.Text4, c_.Text5});

    tk::onKeyPress(c_.Text1, [this](int& k) { Text1_KeyPress(k); });
    tk::onKeyPress(c_.Text2, [this](int& k) { Text2_KeyPress(k); });
    tk::onGotFocus(c_.Text2, [this] { Text2_GotFocus(); });
    // Enter follows the rows on screen: province, city, head of numbering, save.
    const QList<std::pair<QLineEdit*, QWidget*>> chain = {
        {c_.Text3, c_.Text5}, {c_.Text5, c_.Text4}, {c_.Text4, c_.Command1}};
    for (const auto& [from, to] : chain) {
        QWidget* next = to;
        tk::onKeyPress(from, [next](int& k) { shell::Enter_Select(k, next); });
    }
    tk::onClick(c_.Command1, [this] { Command1_Click(); });
    tk::onClick(c_.Command2, [this] { Command2_Click(); });
    tk::onClick(c_.Command3, [this] { Command3_Click(); });
}

void Form25::Rs1_Close()
{
    kit::reset(Rs1);
}

void Form25::listRefill()
{
    Rs1_Close();
    kit::fillList(c_.Text2, Rs1, QStringLiteral("select * from serial order by serial_name"),
                  QStringLiteral("serial_name"));
}

void Form25::Form_Load()
{
    kit::prepare(Rs1);
    setKeyPreview(true);
    listRefill();
}

void Form25::Form_Activate()
{
    tk::attempt([&] { tk::setFocusTo(c_.Text2); });
}

void Form25::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode == 27)
        Unload();
}

void Form25::Text2_GotFocus()
{
    tk::attempt([&] { tk::dropDownNext(c_.Text2); });
}

QString Form25::byCode() const
{
    return QStringLiteral("select * from serial where serial_code=") + sqlText(c_.Text1->text());
}

// Province, city and head of numbering from the row found; an empty column empties its box,
// so a save after a look-up never writes another series' values.
void Form25::fillPlace()
{
    tk::attempt([&] { c_.Text5->setText(kit::textOrEmpty(Rs1, QStringLiteral("city_name"))); });
    tk::attempt([&] { c_.Text3->setText(kit::textOrEmpty(Rs1, QStringLiteral("ostan"))); });
    tk::attempt([&] { c_.Text4->setText(kit::textOrEmpty(Rs1, QStringLiteral("officer"))); });
}

// Look-up by name.
void Form25::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != 13)
        return;
    Rs1_Close();
    tk::attempt([&] {
        Rs1.Open(QStringLiteral("select * from serial where serial_name=") + sqlText(vb::Trim(c_.Text2->currentText())));
    });
    c_.Text1->clear();
    if (!kit::foundOrUnknown(Rs1)) {
        tk::attempt([&] { tk::setFocusTo(c_.Text1); });
        return;
    }
    tk::attempt([&] { c_.Text1->setText(kit::text(Rs1, QStringLiteral("serial_code"))); });
    fillPlace();
}

// Look-up by code.
void Form25::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != 13)
        return;
    Rs1_Close();
    tk::attempt([&] { Rs1.Open(byCode()); });
    if (!kit::foundOrUnknown(Rs1)) {
        tk::attempt([&] { tk::setFocusTo(c_.Text3); });
        return;
    }
    tk::attempt([&] { c_.Text2->setEditText(kit::text(Rs1, QStringLiteral("serial_Name"))); });
    fillPlace();
}

void Form25::emptyBoxes()
{
    for (QLineEdit* box : {c_.Text1, c_.Text3, c_.Text4, c_.Text5})
        box->clear();
    c_.Text2->setEditText(QString());
    tk::attempt([&] { tk::setFocusTo(c_.Text2); });
    kit::clearList(c_.Text2);
    listRefill();
}

// Save: a new code is added; an existing one is changed after a question. A series is written
// only under a code, and a look-up or write that fails leaves every box as typed.
void Form25::Command1_Click()
{
    if (vb::Trim(c_.Text1->text()).isEmpty()) {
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
        Rs1.Fields(QStringLiteral("serial_code")) = c_.Text1->text();
        Rs1.Fields(QStringLiteral("serial_Name")) = vb::Trim(c_.Text2->currentText());
        Rs1.Fields(QStringLiteral("ostan")) = vb::Trim(c_.Text3->text());
        Rs1.Fields(QStringLiteral("officer")) = vb::Trim(c_.Text4->text());
        Rs1.Fields(QStringLiteral("city_name")) = vb::Trim(c_.Text5->text());
        Rs1.Update();
    } catch (const platform::Failure& f) {
        Rs1_Close();
        kit::notice(f.message());
        return;
    }
    emptyBoxes();
}

void Form25::Command2_Click()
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
    emptyBoxes();
}

void Form25::Command3_Click()
{
    Unload();
}

} // namespace masterdata
