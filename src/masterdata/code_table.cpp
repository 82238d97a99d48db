#include "masterdata/code_table.h"
#include "masterdata/window_kit.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/steps.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace masterdata {

namespace tk = platform::toolkit;
using platform::data::sqlText;

namespace {

const CodeTableDesign colours{
    QStringLiteral("color"),
    QStringLiteral("كدينگ رنگها"),
    QStringLiteral("color_code"),
    QStringLiteral("color_name"),
    QStringLiteral("color_name"),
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
    QStringLiteral("design"),
    QStringLiteral("كدينگ طرحها"),
    QStringLiteral("design_code"),
    QStringLiteral("design_name"),
    QStringLiteral("Design_Name"),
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
    QStringLiteral("rahvar"),
    QStringLiteral("كدينگ راهنمايي و رانندگي (راهور)"),
    QStringLiteral("rahvar_code"),
    QStringLiteral("rahvar_name"),
    QStringLiteral("rahvar_name"),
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

CodeTable::CodeTable(const CodeTableDesign& design) : design_(design)
{
    setFixedBorder(true);
}

void CodeTable::buildControls(QWidget* body)
{
    const CodeTableDesign& d = design_;
    setCaption(d.caption);
    setClientTwips(d.clientWidth, d.clientHeight);
    kit::paintBody(body);

    c_ = {};
    c_.Shape1 = kit::shape(body, QStringLiteral("Shape1"), kit::panelFill, d.shape1.left, d.shape1.top,
                           d.shape1.width, d.shape1.height);
    c_.Text2 = kit::nameBox(body, QStringLiteral("Text2"), 0, 0, 0, 0);
    place(c_.Text2, d.text2);
    c_.Text1 = kit::textBox(body, QStringLiteral("Text1"), 0, 0, 0, 0);
    place(c_.Text1, d.text1);
    c_.Command1 = kit::button(body, QStringLiteral("Command1"), QStringLiteral("ثبت"), 0, 0, 0, 0);
    place(c_.Command1, d.command1);
    c_.Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("حذف"), 0, 0, 0, 0);
    place(c_.Command2, d.command2);
    c_.Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("خروج"), 0, 0, 0, 0);
    place(c_.Command3, d.command3);
    c_.Label2 = kit::label(body, QStringLiteral("Label2"), d.nameCaption, 0, 0, 0, 0);
    place(c_.Label2, d.label2);
    c_.Label1 = kit::label(body, QStringLiteral("Label1"), d.codeCaption, 0, 0, 0, 0);
    place(c_.Label1, d.label1);

    QList<std::pair<int, QWidget*>> tabs = {{d.tabIndex[0], c_.Text2},
                                            {d.tabIndex[1], c_.Text1},
                                            {d.tabIndex[2], c_.Command1},
                                            {d.tabIndex[3], c_.Command2},
                                            {d.tabIndex[4], c_.Command3}};
    std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> order;
    for (const auto& t : tabs)
        order << t.second;
    kit::tabOrder(order);

    tk::onKeyPress(c_.Text1, [this](int& k) { Text1_KeyPress(k); });
    tk::onKeyPress(c_.Text2, [this](int& k) { Text2_KeyPress(k); });
    tk::onGotFocus(c_.Text2, [this] { Text2_GotFocus(); });
    tk::onClick(c_.Command1, [this] { Command1_Click(); });
    tk::onClick(c_.Command2, [this] { Command2_Click(); });
    tk::onClick(c_.Command3, [this] { Command3_Click(); });
}

QString CodeTable::byCode() const
{
    return QStringLiteral("select * from %1 where %2=").arg(design_.table, design_.codeColumn)
           + sqlText(c_.Text1->text());
}

void CodeTable::Rs1_Close()
{
    kit::reset(Rs1);
}

void CodeTable::listRefill()
{
    kit::fillList(c_.Text2, Rs1,
                  QStringLiteral("select * from %1 order by %2").arg(design_.table, design_.nameColumn),
                  design_.nameColumn);
}

void CodeTable::Form_Load()
{
    kit::prepare(Rs1);
    setKeyPreview(true);
    Rs1_Close();
    listRefill();
}

void CodeTable::Form_Activate()
{
    tk::attempt([&] { tk::setFocusTo(c_.Text2); });
}

void CodeTable::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode == 27)
        Unload();
}

void CodeTable::Text2_GotFocus()
{
    tk::attempt([&] { tk::dropDownNext(c_.Text2); });
}

// Look-up by name.
void CodeTable::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != 13)
        return;
    Rs1_Close();
    tk::attempt([&] {
        Rs1.Open(QStringLiteral("select * from %1 where %2=").arg(design_.table, design_.nameColumn)
                 + sqlText(vb::Trim(c_.Text2->currentText())));
    });
    c_.Text1->clear();
    if (kit::foundOrUnknown(Rs1)) {
        tk::silent({[&] { c_.Text1->setText(kit::text(Rs1, design_.codeColumn)); },
                    [&] { tk::setFocusTo(c_.Text2); }});
    } else {
        tk::attempt([&] { tk::setFocusTo(c_.Text1); });
    }
}

// Look-up by code.
void CodeTable::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != 13)
        return;
    Rs1_Close();
    tk::attempt([&] { Rs1.Open(byCode()); });
    if (kit::foundOrUnknown(Rs1)) {
        tk::silent({[&] { c_.Text2->setEditText(kit::text(Rs1, design_.nameColumn)); },
                    [&] { tk::setFocusTo(c_.Text1); }});
    } else {
        tk::attempt([&] { tk::setFocusTo(c_.Command1); });
    }
}

void CodeTable::emptyBoxes()
{
    c_.Text1->clear();
    c_.Text2->setEditText(QString());
    tk::attempt([&] { tk::setFocusTo(c_.Text2); });
    kit::clearList(c_.Text2);
    Rs1_Close();
    listRefill();
}

// Save: add a new code, or overwrite the code's row after a question. A row is written only
// under a code, and a look-up or write that fails leaves every box as it was.
void CodeTable::Command1_Click()
{
    if (vb::Trim(c_.Text1->text()).isEmpty()) {
        kit::notice(kit::incompleteInput);
        return;
    }
    Rs1_Close();
    try {
        Rs1.Open(byCode());
        if (Rs1.RecordCount() >= 1) {
            if (!kit::confirm(kit::changeQuestion, kit::changeTitle))
                return;
        } else {
            Rs1.AddNew();
        }
        Rs1.Fields(design_.codeColumn) = c_.Text1->text();
        Rs1.Fields(design_.nameColumnWritten) = vb::Trim(c_.Text2->currentText());
        Rs1.Update();
    } catch (const platform::Failure& f) {
        Rs1_Close();
        kit::notice(f.message());
        return;
    }
    emptyBoxes();
}

void CodeTable::Command2_Click()
{
    if (!kit::confirm(kit::deleteQuestion, kit::deleteTitle))
        return;
    Rs1_Close();
    // A code no row carries (or a look-up that fails) deletes nothing; a delete the store
    // refuses keeps the boxes.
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

void CodeTable::Command3_Click()
{
    Unload();
}

} // namespace masterdata
