/*
 * Lays out the entry windows for tables that hold just a code and a name, and supplies the designs
 * for colours, designs and traffic-police offices. A design carries the table and column names as
 * well as texts and positions; the constructor passes the names to CodeWindow, which does the
 * look-ups, saving and deleting. buildControls turns the rest into two boxes and three buttons and
 * finally hands these to connectFamily.
 */
#include "masterdata/code_table.h"
#include "masterdata/window_kit.h"

#include "platform/toolkit/forms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

namespace tk = platform::toolkit;

namespace {

// The values are matched by position. The captions give the code before the name, but the
// rectangles start with the name box, then the code box, and the labels follow that same order.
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

// The tab indexes run backwards here: Command3 has 0 and the name box 4. The opening focus does
// not depend on them, since Form_Activate puts it in the name box.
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

// The name box is the widest of the three designs: it runs from 960 to 4335 and stops short of its
// caption at 4560.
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

} // namespace

Form7::Form7() : CodeTable(colours) {}
Form8::Form8() : CodeTable(designs) {}
Form9::Form9() : CodeTable(offices) {}

VELMAR_FORM(Form7);
VELMAR_FORM(Form8);
VELMAR_FORM(Form9);

// The family is handed on by value, but the design is kept by reference, so it must outlive the
// window, as the constants above do. A temporary would be gone before buildControls reads it.
CodeTable::CodeTable(const CodeTableDesign& design) : CodeWindow(design.family), design_(design) {}

void CodeTable::buildControls(QWidget* body)
{
    const CodeTableDesign& d = design_;
    setCaption(d.caption);
    setClientTwips(d.clientWidth, d.clientHeight);
    kit::paintBody(body);
    const QRect& s = d.shape1;
    kit::shape(body, QStringLiteral("Shape1"), kit::panelFill, s.x(), s.y(), s.width(), s.height());

    // The name box Text2 and the code box Text1, each with its caption.
    tk::RecordFields boxes({{2, {}, d.nameCaption, 0, false, d.text2, d.label2, tk::RecordField::List},
                            {1, {}, d.codeCaption, 0, false, d.text1, d.label1}});
    boxes.build(body, kit::boxBack);
    // The rectangles hold twips, not pixels, and are passed on as four plain numbers.
    auto button = [body](const char* name, const QString& caption, const QRect& r) {
        return kit::button(body, QLatin1String(name), caption, r.x(), r.y(), r.width(), r.height());
    };
    QPushButton* Command1 = button("Command1", QStringLiteral("ثبت"), d.command1);
    QPushButton* Command2 = button("Command2", QStringLiteral("حذف"), d.command2);
    QPushButton* Command3 = button("Command3", QStringLiteral("خروج"), d.command3);
    // Text2 was declared as a list and is therefore fetched as a combo box; Text1 is found by the
    // number 1 given in its entry.
    auto* Text2 = boxes.box<QComboBox>(QStringLiteral("Text2"));
    auto* Text1 = boxes.box(1);
    kit::tabOrderByIndex({{d.tabIndex[0], Text2},
                          {d.tabIndex[1], Text1},
                          {d.tabIndex[2], Command1},
                          {d.tabIndex[3], Command2},
                          {d.tabIndex[4], Command3}});
    // Comes last because it needs the finished controls. The code box is passed before the name
    // box, the reverse of their order in the design.
    connectFamily(Text1, Text2, Command1, Command2, Command3);
}

} // namespace masterdata
