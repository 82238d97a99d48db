#include "masterdata/plate_serial_window.h"
#include "masterdata/window_kit.h"
#include "platform/toolkit/record_steps.h"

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
namespace data = platform::data;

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
    kit::shape(body, QStringLiteral("Shape1"), kit::panelFill, 120, 120, 5415, 3255);

    kit::label(body, QStringLiteral("Label2"), QStringLiteral("سريال پلاك"), 3960, 360, 1215, 255);
    QComboBox* Text2 = kit::nameBox(body, QStringLiteral("Text2"), 1320, 360, 2535, 315);
    kit::label(body, QStringLiteral("Label1"), QStringLiteral("كد سريال"), 3960, 840, 1215, 255);
    QLineEdit* Text1 = kit::textBox(body, QStringLiteral("Text1"), 2400, 840, 1455, 375);
    // Province, city and head of numbering, written trimmed. An empty column empties its box,
    // so a save after a look-up never writes another series' values.
    auto place = [](int n, const QString& caption, int top, QSize captionSize, const char* column) {
        tk::RecordField f = detail(n, caption, QRect(720, top, 3135, 375), captionSize).on(column);
        f.trimmed = true;
        return f.readAs([](data::Recordset& row, const QString& c) { return tk::textOrEmpty(row, c); });
    };
    details_ = tk::RecordFields({
        place(3, QStringLiteral("استان"), 1440, {615, 255}, "ostan"),
        place(5, QStringLiteral("شهر"), 2040, {615, 255}, "city_name"),
        place(4, QStringLiteral("رئيس شماره گذاري"), 2640, {1335, 495}, "officer"),
    });
    details_.build(body, kit::boxBack);
    details_.label(4)->setWordWrap(true);
    c_ = {details_.box(3), details_.box(4), details_.box(5)};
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

// A new code goes on to the province.
void Form25::codeNotFound()
{
    tk::attempt([&] { tk::setFocusTo(c_.Text3); });
}

} // namespace masterdata
