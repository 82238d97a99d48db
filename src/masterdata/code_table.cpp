#include "masterdata/code_table.h"
#include "masterdata/window_kit.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

namespace tk = platform::toolkit;

namespace {

const CodeTableDesign colours{
    {QStringLiteral("color"), QStringLiteral("color_code"), QStringLiteral("color_name"), QStringLiteral("color_name")},
    QStringLiteral("كدينگ رنگها"),
    QStringLiteral("كد رنگ"),
    QStringLiteral("رنگ"),
    5580, 2520,
    {1320, 360, 2535, 315}, {2400, 840, 1455, 375},
    {3840, 1680, 1000, 450}, {2280, 1680, 1000, 450}, {840, 1680, 1000, 450},
    {3960, 360, 1215, 255}, {3960, 840, 1215, 255},
    {480, 120, 4575, 1335},
    {0, 1, 2, 3, 4},
};

const CodeTableDesign designs{
    {QStringLiteral("design"), QStringLiteral("design_code"), QStringLiteral("design_name"), QStringLiteral("Design_Name")},
    QStringLiteral("كدينگ طرحها"),
    QStringLiteral("كد سيستم"),
    QStringLiteral("سيستم"),
    6060, 2460,
    {1080, 480, 3255, 315}, {2880, 960, 1455, 375},
    {4320, 1680, 1000, 450}, {2640, 1680, 1000, 450}, {960, 1680, 1000, 450},
    {4440, 480, 1215, 255}, {4440, 960, 1215, 255},
    {600, 240, 5055, 1335},
    {4, 3, 2, 1, 0},
};

const CodeTableDesign offices{
    {QStringLiteral("rahvar"), QStringLiteral("rahvar_code"), QStringLiteral("rahvar_name"), QStringLiteral("rahvar_name")},
    QStringLiteral("كدينگ راهنمايي و رانندگي (راهور)"),
    QStringLiteral("كد راهور"),
    QStringLiteral("نام راهور"),
    6045, 2400,
    {960, 360, 3375, 315}, {2880, 840, 1455, 375},
    {4080, 1680, 1000, 450}, {2640, 1680, 1000, 450}, {1200, 1680, 1000, 450},
    {4560, 360, 975, 255}, {4560, 840, 975, 255},
    {480, 120, 5175, 1335},
    {0, 1, 2, 3, 4},
};

void place(QWidget* w, const Twips& t)
{
    tk::place(w, t.left, t.top, t.width, t.height);
}

} // namespace

Form7::Form7() : CodeTable(colours) {}
Form8::Form8() : CodeTable(designs) {}
Form9::Form9() : CodeTable(offices) {}

VELMAR_FORM(Form7);
VELMAR_FORM(Form8);
VELMAR_FORM(Form9);

CodeTable::CodeTable(const CodeTableDesign& design) : CodeWindow(design.family), design_(design) {}

void CodeTable::buildControls(QWidget* body)
{
    const CodeTableDesign& d = design_;
    setCaption(d.caption);
    setClientTwips(d.clientWidth, d.clientHeight);
    kit::paintBody(body);

    kit::shape(body, QStringLiteral("Shape1"), kit::panelFill, d.shape1.left, d.shape1.top, d.shape1.width,
               d.shape1.height);
    auto* Text2 = kit::nameBox(body, QStringLiteral("Text2"), 0, 0, 0, 0);
    place(Text2, d.text2);
    auto* Text1 = kit::textBox(body, QStringLiteral("Text1"), 0, 0, 0, 0);
    place(Text1, d.text1);
    auto* Command1 = kit::button(body, QStringLiteral("Command1"), QStringLiteral("ثبت"), 0, 0, 0, 0);
    place(Command1, d.command1);
    auto* Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("حذف"), 0, 0, 0, 0);
    place(Command2, d.command2);
    auto* Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("خروج"), 0, 0, 0, 0);
    place(Command3, d.command3);
    place(kit::label(body, QStringLiteral("Label2"), d.nameCaption, 0, 0, 0, 0), d.label2);
    place(kit::label(body, QStringLiteral("Label1"), d.codeCaption, 0, 0, 0, 0), d.label1);

    kit::tabOrderByIndex({{d.tabIndex[0], Text2},
                          {d.tabIndex[1], Text1},
                          {d.tabIndex[2], Command1},
                          {d.tabIndex[3], Command2},
                          {d.tabIndex[4], Command3}});
    connectFamily(Text1, Text2, Command1, Command2, Command3);
}

} // namespace masterdata
