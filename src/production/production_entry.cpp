#include "production/production_entry.h"
#include "production/daily_make.h"
#include "production/window_kit.h"
#include "production/production_texts.h"
#include "production/register_numbers.h"

#include "platform/data/connection.h"
#include "platform/data/recordset_model.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/fitting_delegate.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/steps.h"
#include "platform/toolkit/window_parts.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace production {

using namespace platform::toolkit;
using platform::data::sqlText;

Form3::Form3() = default;

void Form3::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(texts::kForm3Caption);
    setClientTwips(14790, 9255);
    setFont(uiFont(8.25));
    paintBody(body, QColor(192, 192, 255));

    // The window's boxes, lists and labels, in twips (left, top, width, height).
    struct Box {
        QLineEdit* Controls::*member;
        const char* name;
        int left, top, width, height;
    };
    struct List {
        QComboBox* Controls::*member;
        const char* name;
        int left, top, width, height;
    };
    struct Caption {
        const char* name;
        const QString& text;
        int left, top, width, height;
    };
    static const Box boxes[] = {
        {&Controls::Text5, "Text5", 7800, 960, 1815, 375},   {&Controls::Text2, "Text2", 7800, 1320, 1812, 375},
        {&Controls::Text1, "Text1", 7800, 1680, 1812, 375},  {&Controls::Text10, "Text10", 5760, 960, 2052, 375},
        {&Controls::Text3, "Text3", 5760, 1320, 2052, 375},  {&Controls::Text4, "Text4", 5760, 1680, 2052, 375},
        {&Controls::Text7, "Text7", 2400, 1320, 1455, 300},  {&Controls::Text6, "Text6", 240, 1320, 2175, 300}};
    static const List lists[] = {{&Controls::Text8, "Text8", 11160, 1320, 3255, 315},
                                 {&Controls::Combo2, "Combo2", 9600, 1320, 1575, 315},
                                 {&Controls::Combo1, "Combo1", 3840, 1320, 1935, 315}};
    static const Caption captions[] = {
        {"Label9", texts::kMakeDate, 13635, 270, 1035, 315}, {"Label11", texts::kModel, 11595, 270, 495, 315},
        {"Label8", texts::kSystem, 11160, 1020, 3255, 285},  {"Label5", texts::kDesign, 9600, 1020, 1575, 285},
        {"Label2", texts::kEngineNo, 7800, 660, 1815, 285},  {"Label3", texts::kFrameNo, 5760, 660, 2052, 285},
        {"Label4", texts::kColour, 3840, 1020, 1935, 285},   {"Label7", texts::kDocNo, 2400, 1020, 1455, 285},
        {"Label6", texts::kNotes, 240, 1020, 2175, 285}};

    c_.Text9 = dateBox(body, QStringLiteral("Text9"), 12120, 240, 1455, 375);
    c_.Text11 = new MaskedBox(body, QStringLiteral("####"));
    c_.Text11->setObjectName(QStringLiteral("Text11"));
    applyControlDefaults(c_.Text11);
    place(c_.Text11, 10800, 240, 735, 375);
    for (const List& l : lists) {
        c_.*l.member = comboBox(body, QString::fromLatin1(l.name));
        place(c_.*l.member, l.left, l.top, l.width, l.height);
    }
    for (const Box& b : boxes) {
        c_.*b.member = control<QLineEdit>(body, QString::fromLatin1(b.name));
        place(c_.*b.member, b.left, b.top, b.width, b.height);
    }
    c_.Text7->setReadOnly(true);
    for (const Caption& t : captions) {
        auto* l = control<QLabel>(body, QString::fromLatin1(t.name));
        l->setText(t.text);
        l->setAlignment(Qt::AlignCenter);
        place(l, t.left, t.top, t.width, t.height);
    }

    c_.DataGrid2 = control<QTableView>(body, QStringLiteral("DataGrid2"));
    c_.DataGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c_.DataGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    c_.DataGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    c_.DataGrid2->verticalHeader()->setDefaultSectionSize(20);
    // Qt's least column width is the font's widest glyph, which in an Arabic font is wider
    // than most of the grid's columns: it would override the widths caption1 gives.
    c_.DataGrid2->horizontalHeader()->setMinimumSectionSize(twips(150));
    c_.DataGrid2->setItemDelegate(new FittingDelegate(c_.DataGrid2));
    model_ = new platform::data::RecordsetModel(Rs2, c_.DataGrid2);
    c_.DataGrid2->setModel(model_);
    place(c_.DataGrid2, 120, 2160, 14535, 6375);

    buttonRow(body, 8760, 1095, 375, 8.25, {},
              {{c_.Command1, "Command1", texts::kSave, 9480},
               {c_.Command2, "Command2", texts::kDelete, 8040},
               {c_.Command3, "Command3", texts::kExit, 6480}},
              kButtonStyle);

    tabOrder({c_.Combo1, c_.Text10, c_.Text4, c_.Text1, c_.DataGrid2, c_.Combo2, c_.Text8, c_.Text3, c_.Text6,
              c_.Text7, c_.Command1, c_.Command2, c_.Command3, c_.Text9, c_.Text11, c_.Text2, c_.Text5});

    onKeyPress(c_.Text9, [this](int& k) { Text9_KeyPress(k); });
    onLookUpKeyPress(c_.Text8, [this](int& k) { Text8_KeyPress(k); });
    onKeyPress(c_.Text2, [this](int& k) { Text2_KeyPress(k); });
    onKeyPress(c_.Text3, [this](int& k) { Text3_KeyPress(k); });
    onKeyPress(c_.Text7, [this](int& k) { Text7_KeyPress(k); });
    shell::enterMovesOn({{c_.Text11, c_.Text8}, {c_.Combo2, c_.Text2}, {c_.Combo1, c_.Text7}, {c_.Text6, c_.Command1}});
    onKeyPress(c_.Text1, [this](int& k) {
        if (k == vbKeyReturn)
            Srch(QStringLiteral("motor_no"), c_.Text1->text());
    });
    onKeyPress(c_.Text4, [this](int& k) {
        if (k == vbKeyReturn)
            Srch(QStringLiteral("cover_no"), c_.Text4->text());
    });
    // The lists keep their row from one motorcycle to the next: entering one opens it on that row.
    onGotFocus(c_.Combo1, [this] { silent({[this] { dropDownKeeping(c_.Combo1); }}); });
    onGotFocus(c_.Combo2, [this] { silent({[this] { dropDownKeeping(c_.Combo2); }}); });
    onGotFocus(c_.Text8, [this] { Text8_GotFocus(); });
    onGotFocus(c_.Text7, [this] { Text7_GotFocus(); });
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClick(c_.Command2, [this] { Command2_Click(); });
    onClose(c_.Command3, this);

    // A row the user moves to or clicks is copied into the boxes; rows the window makes current
    // itself (loading the grid) are not.
    connect(c_.DataGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dispatch([this] { DataGrid2_RowColChange(); }, "DataGrid2_RowColChange"); });
    connect(c_.DataGrid2, &QTableView::clicked, this,
            [this] { dispatch([this] { DataGrid2_RowColChange(); }, "DataGrid2_RowColChange"); });
}

void Form3::Form_Load()
{
    silent({[this] { prepareSkippingFailures(Rs2, shell::Sql_Conn()); }, [this] { prepareSkippingFailures(Rs1, shell::Sql_Conn()); }});
    fillListSkippingFailures(c_.Text8, Rs1, QStringLiteral("SELECT * FROM Produce ORDER BY Pro_name"), QStringLiteral("pro_code"),
             QStringLiteral("Pro_Name"), 6);
    fillListSkippingFailures(c_.Combo1, Rs1, QStringLiteral("SELECT * FROM color ORDER BY color_Name"), QStringLiteral("color_code"),
             QStringLiteral("color_name"), 4);
    fillListSkippingFailures(c_.Combo2, Rs1, QStringLiteral("SELECT * FROM design ORDER BY design_Name"), QStringLiteral("design_code"),
             QStringLiteral("Design_Name"), 5);
    setKeyPreview(true);
    setEscUnloads(true);
}

void Form3::Form_Activate()
{
    setFocusTo(c_.Text9);
    caption1();
}

// ---- the Enter road ---------------------------------------------------------------------

void Form3::Text9_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    Grid_Init();
    shell::Enter_Next(KeyAscii, c_.Text11, c_.Text9);
}

// The product list wants a production date first; a date typed in part will do.
void Form3::Text8_GotFocus()
{
    if (c_.Text9->Text() == kEmptyDate) {
        msgBox(texts::kEnterMakeDate);
        setFocusTo(c_.Text9);
        return;
    }
    silent({[this] { dropDownKeeping(c_.Text8); }});
}

void Form3::Text8_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    silent({[this] { c_.Text5->clear(); }, [this] { c_.Text10->clear(); }});
    bool hit = false;
    // A look-up that cannot run is told and owed, the product kept: no save goes on with the
    // prefixes it should have filled, until it has read them.
    if (!shell::readOrTell([&] {
            hit = foundOrThrow(Rs1, QStringLiteral("SELECT * FROM produce WHERE pro_code=")
                                   + sqlText(itemCode(c_.Text8->currentText(), 5)));
        })) {
        attempt([this] { setFocusTo(c_.Text8); });
        return;
    }
    if (hit) {
        silent({[this] { setFocusTo(c_.Combo2); },
                [this] { c_.Text5->setText(textOrThrow(Rs1, QStringLiteral("F_motor"))); },
                [this] { c_.Text10->setText(textOrThrow(Rs1, QStringLiteral("F_shasi"))); }});
        return;
    }
    silent({[this] { c_.Text2->clear(); }, [this] { c_.Text3->clear(); }, [this] { c_.Text4->clear(); },
            [this] { c_.Text5->clear(); }, [this] { c_.Text6->clear(); }, [this] { c_.Text7->clear(); },
            [this] { c_.Text8->setEditText({}); }, [this] { setFocusTo(c_.Text8); },
            [] { msgBox(texts::kNoSuchProduct); }});
}

// The engine and frame numbers are looked up exactly as the save will store them.
void Form3::Text2_KeyPress(int& KeyAscii)
{
    const QString number = engineNumber(c_.Text5->text(), c_.Text2->text());
    if (KeyAscii == vbKeyReturn)
        checkNew(c_.Text2, daily_make::byEngine(number), daily_make::engineContaining(number), texts::kEngineTaken,
                 texts::kEngineRepeated, c_.Text3);
}

void Form3::Text3_KeyPress(int& KeyAscii)
{
    const QString number = frameNumber(c_.Text10->text(), c_.Text3->text());
    if (KeyAscii == vbKeyReturn)
        checkNew(c_.Text3, daily_make::byFrame(number), daily_make::frameContaining(number), texts::kFrameTaken,
                 texts::kFrameTaken, c_.Combo1);
}

// A look-up that cannot run is told as such, not as a number already registered.
void Form3::checkNew(QWidget* box, const QString& exact, const QString& holding, const QString& taken,
                     const QString& held, QWidget* onward)
{
    int found = 0;
    const bool looked = shell::readOrTell([&] {
        found = foundOrThrow(Rs1, exact) ? 1 : foundOrThrow(Rs1, holding) ? 2 : 0;
    });
    if (looked && found == 0) {
        attempt([onward] { setFocusTo(onward); });
        return;
    }
    if (looked)
        msgBox(found == 1 ? taken : held);
    attempt([box] { setFocusTo(box); });
}

// ---- document numbering -----------------------------------------------------------------

qint64 Form3::nextDocument() { return daily_make::nextDocument(Rs1); }

// The proposal's rule, stepping over a number stored that the rule does not count or that
// another program took since the proposal.
qint64 Form3::freeDocument()
{
    qint64 next = nextDocument();
    while (foundOrThrow(Rs1, daily_make::byDocument(QString::number(next))))
        ++next;
    return next;
}

bool Form3::showsProposal() const { return proposed_ > 0 && c_.Text7->text() == QString::number(proposed_); }

void Form3::Text7_GotFocus()
{
    bool hit = false;
    const bool read = shell::readOrTell([&] {
        hit = foundOrThrow(Rs1, QStringLiteral("SELECT * FROM Design WHERE Design_Code=")
                             + sqlText(itemCode(c_.Combo2->currentText(), 2)));
    });
    if (read && !hit) {
        msgBox(texts::kBadDesign);
        attempt([this] { setFocusTo(c_.Text5); });
        return;
    }
    // The number left from the last save would pass for a typed one, and the save would write
    // over that motorcycle: with no proposal the box is empty. One the store could not give is
    // told, and proposed at the clerk's next action unless a number was typed meanwhile.
    c_.Text7->clear();
    proposed_ = 0;
    // A design the store could not check still gets its number once the store answers.
    proposeOrTell(c_.Text7, [this] {
        proposed_ = nextDocument();
        return QString::number(proposed_);
    });
}

void Form3::Text7_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    bool hit = true;
    if (!shell::readOrTell([&] { hit = foundOrThrow(Rs1, daily_make::byDocument(c_.Text7->text())); }))
        return;
    // The window's own proposal, taken meanwhile by another program, moves on without a word.
    if (hit && showsProposal())
        attempt([&] {
            const qint64 next = freeDocument();
            c_.Text7->setText(QString::number(next));
            proposed_ = next;
            hit = false;
        });
    if (hit) {
        msgBox(texts::kDocTaken);
        return;
    }
    attempt([this] { setFocusTo(c_.Text6); });
}

VELMAR_FORM(Form3);

} // namespace production
