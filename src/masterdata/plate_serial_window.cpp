#include "masterdata/plate_serial_window.h"
#include "masterdata/window_kit.h"
#include "platform/toolkit/record_steps.h"

#include "platform/core/vb.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace masterdata {

namespace tk = platform::toolkit;

VELMAR_FORM(Form25);

// A look-up that finds its series leaves the focus where it was.
Form25::Form25()
    : CodeWindow({QStringLiteral("serial"), QStringLiteral("serial_code"), QStringLiteral("serial_name"),
                  QStringLiteral("serial_Name"), false})
{
}

void Form25::buildControls(QWidget* body)
{
    setCaption(QStringLiteral("كدينگ سريال پلاكها"));
    setClientTwips(5640, 4575);
    kit::paintBody(body);
    c_ = {};
    kit::shape(body, QStringLiteral("Shape1"), kit::panelFill, 120, 120, 5415, 3255);

    kit::label(body, QStringLiteral("Label2"), QStringLiteral("سريال پلاك"), 3960, 360, 1215, 255);
    QComboBox* Text2 = kit::nameBox(body, QStringLiteral("Text2"), 1320, 360, 2535, 315);
    kit::label(body, QStringLiteral("Label1"), QStringLiteral("كد سريال"), 3960, 840, 1215, 255);
    QLineEdit* Text1 = kit::textBox(body, QStringLiteral("Text1"), 2400, 840, 1455, 375);
    kit::label(body, QStringLiteral("Label3"), QStringLiteral("استان"), 3960, 1440, 615, 255);
    c_.Text3 = kit::textBox(body, QStringLiteral("Text3"), 720, 1440, 3135, 375);
    kit::label(body, QStringLiteral("Label5"), QStringLiteral("شهر"), 3960, 2040, 615, 255);
    c_.Text5 = kit::textBox(body, QStringLiteral("Text5"), 720, 2040, 3135, 375);
    QLabel* head = kit::label(body, QStringLiteral("Label4"), QStringLiteral("رئيس شماره گذاري"), 3960, 2640, 1335, 495);
    head->setWordWrap(true);
    c_.Text4 = kit::textBox(body, QStringLiteral("Text4"), 720, 2640, 3135, 375);
    auto* Command1 = kit::button(body, QStringLiteral("Command1"), QStringLiteral("ثبت"), 4440, 3480, 1000, 450, 8.25);
    auto* Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("حذف"), 3000, 3480, 1000, 450, 8.25);
    auto* Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("خروج"), 1560, 3480, 1000, 450, 8.25);

    kit::tabOrder({Command3, Command2, Command1, Text1, Text2, c_.Text3, c_.Text4, c_.Text5});

    connectFamily(Text1, Text2, Command1, Command2, Command3);
    // Enter follows the rows on screen: province, city, head of numbering, save.
    const QList<std::pair<QLineEdit*, QWidget*>> chain = {
        {c_.Text3, c_.Text5}, {c_.Text5, c_.Text4}, {c_.Text4, Command1}};
    for (const auto& [from, to] : chain) {
        QWidget* next = to;
        tk::onKeyPress(from, [next](int& k) { shell::Enter_Select(k, next); });
    }
}

// Province, city and head of numbering from the row found; an empty column empties its box,
// so a save after a look-up never writes another series' values.
void Form25::showRow()
{
    tk::attempt([&] { c_.Text5->setText(tk::textOrEmpty(Rs1, QStringLiteral("city_name"))); });
    tk::attempt([&] { c_.Text3->setText(tk::textOrEmpty(Rs1, QStringLiteral("ostan"))); });
    tk::attempt([&] { c_.Text4->setText(tk::textOrEmpty(Rs1, QStringLiteral("officer"))); });
}

// A new code goes on to the province.
void Form25::codeNotFound()
{
    tk::attempt([&] { tk::setFocusTo(c_.Text3); });
}

void Form25::writeRow()
{
    Rs1.Fields(QStringLiteral("ostan")) = vb::Trim(c_.Text3->text());
    Rs1.Fields(QStringLiteral("officer")) = vb::Trim(c_.Text4->text());
    Rs1.Fields(QStringLiteral("city_name")) = vb::Trim(c_.Text5->text());
}

void Form25::emptyOtherBoxes()
{
    for (QLineEdit* box : {c_.Text3, c_.Text4, c_.Text5})
        box->clear();
}

} // namespace masterdata
