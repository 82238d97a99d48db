#include "production/plate_entry.h"
#include "production/daily_make.h"
#include "production/window_kit.h"
#include "production/production_texts.h"
#include "production/register_numbers.h"

#include "platform/core/vb.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/house.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "platform/toolkit/text_list.h"
#include "platform/toolkit/window_parts.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace production {

using namespace platform::toolkit;
using platform::data::sqlText;

namespace {

// The boxes a look-up empties before it runs (the box typed in keeps its text), and those a
// motorcycle not found, a save or a removal empties.
const QStringList kShownByLookUp =
    boxNames({"Text2", "Text6", "Text8", "Text11", "Text12", "Text13", "Text14", "Combo1", "Text15"});
const QStringList kMotorcycle = boxNames({"Text2", "Text6", "Text7", "Text8", "Text9", "Text11", "Text12"});
// The boxes the save writes back; the series goes as the name its caption shows.
const QStringList kSaved = boxNames({"Text2", "Text3", "Text4", "Text12", "Text5", "Text11", "Text15"});

} // namespace

Form4::Form4() = default;
Form4::~Form4() = default;

void Form4::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(texts::kForm4Caption);
    setClientTwips(6735, 7290);
    setFont(uiFont(8.25));
    paintBody(body, QColor(167, 180, 222));

    // Each box ends at one right edge, its caption (Label<number>) beyond it; the display boxes
    // take no focus.
    constexpr int boxRight = 5100;
    auto row = [](const char* name, RecordField::Kind kind, int left, int top, int number, const QString& caption,
                  int width = 0) {
        RecordField f = placedBox(QLatin1String(name), kind, QRect(left, top, width ? width : boxRight - left, 315), {},
                                  caption, {6615 - boxRight - 90, 90});
        f.number = number;
        return f;
    };
    using F = RecordField;
    table_ = RecordFields({
        row("Text1", F::List, 3000, 240, 1, texts::kDocNo).on("doc_no"),
        row("Text6", F::Disabled, 3000, 660, 6, texts::kProductCode).on("pro_code"),
        row("Text7", F::Text, 2700, 1080, 7, texts::kEngineNo).on("motor_No"),
        row("Text8", F::Disabled, 2700, 1500, 8, texts::kFrameNo).on("Cover_No"),
        row("Text9", F::Disabled, 4380, 1920, 9, texts::kColour).on("Color"),
        row("Text13", F::Disabled, 2220, 1920, 0, {}, 2100),
        row("Text10", F::Disabled, 4380, 2340, 10, texts::kSystem).on("design"),
        row("Text14", F::Disabled, 2220, 2340, 0, {}, 2100),
        row("Text2", F::Text, 3000, 3000, 2, texts::kPlateNo).on("Pelak"),
        row("Combo1", F::List, 2700, 3420, 12, texts::kPlateSeries).on("Pelak_serial"),
        row("Text15", F::List, 2400, 3840, 15, texts::kOffice).on("rahvar_code", [](const QString& item) {
            return itemCode(item, 3);
        }),
        row("Text11", F::Text, 4020, 4260, 11, texts::kModel).on("Model"),
        row("Text3", F::Date, 3660, 4680, 3, texts::kFixDate).on("Fix_Date"),
        row("Text4", F::Text, 3000, 5100, 4, texts::kReceiptNo).on("Fish_No"),
        row("Text5", F::Date, 3660, 5520, 5, texts::kReceiptDate).on("Fish_Date"),
        row("Text12", F::Text, 3000, 5940, 14, texts::kDutyReceipt).on("Fish"),
    });
    table_.build(body);
    auto navy = [](QLabel* l, Qt::Alignment alignment) {
        l->setAlignment(alignment);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 128));
        l->setPalette(p);
    };
    for (const RecordField& f : table_.fields())
        if (QLabel* l = table_.label(f.boxName()))
            navy(l, Qt::AlignLeading | Qt::AlignVCenter);
    auto edit = [&](const char* name) { return table_.box<QLineEdit>(QLatin1String(name)); };
    c_.Text1 = table_.box<QComboBox>(QStringLiteral("Text1"));
    useLongList(c_.Text1); // every document of the register without a plate
    c_.Text6 = edit("Text6"), c_.Text7 = edit("Text7"), c_.Text8 = edit("Text8"), c_.Text9 = edit("Text9");
    c_.Text13 = edit("Text13"), c_.Text10 = edit("Text10"), c_.Text14 = edit("Text14"), c_.Text2 = edit("Text2");
    c_.Combo1 = table_.box<QComboBox>(QStringLiteral("Combo1"));
    c_.Text15 = table_.box<QComboBox>(QStringLiteral("Text15"));
    c_.Text11 = edit("Text11"), c_.Text4 = edit("Text4"), c_.Text12 = edit("Text12");
    c_.Text3 = table_.box<MaskedBox>(QStringLiteral("Text3"));
    c_.Text5 = table_.box<MaskedBox>(QStringLiteral("Text5"));

    auto* line = control<QFrame>(body, QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, 120, 2820, 6495, 30);

    c_.Label13 = control<QLabel>(body, QStringLiteral("Label13"));
    c_.Label13->setFont(uiFont(9.75, true));
    navy(c_.Label13, Qt::AlignCenter);
    place(c_.Label13, 240, 3420, 2340, 315);

    buttonRow(body, 6600, 1335, 435, 9.75, {},
              {{c_.Command1, "Command1", texts::kSave, 4920},
               {c_.Command2, "Command2", texts::kDelete, 2700},
               {c_.Command3, "Command3", texts::kExit, 480}},
              kButtonStyle);

    tabOrder({c_.Text1, c_.Text2, c_.Text11, c_.Text3, c_.Text4, c_.Text5, c_.Command1, c_.Command2, c_.Command3,
              c_.Text7, c_.Combo1, c_.Text15, c_.Text12});

    onGotFocus(c_.Text1, [this] { silent({[this] { dropDownNext(c_.Text1); }}); });
    // The document and the engine look up the same motorcycle.
    onLookUpKeyPress(c_.Text1, [this](int& k) { Text1_KeyPress(k); });
    onLookUpKeyPress(c_.Text7, [this](int& k) { Text7_KeyPress(k); }, c_.Text1);
    onLookUpKeyPress(c_.Combo1, [this](int& k) { Combo1_KeyPress(k); });
    shell::enterMovesOn({{c_.Text2, c_.Combo1}, {c_.Text15, c_.Text11}, {c_.Text11, c_.Text3}, {c_.Text3, c_.Text4},
                  {c_.Text4, c_.Text5}, {c_.Text5, c_.Text12}, {c_.Text12, c_.Command1}});
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClick(c_.Command2, [this] { Command2_Click(); });
    onClose(c_.Command3, this);
}

// Documents are listed as whole numbers; a document number that is not one is left out of the
// list (it can still be typed) instead of making the whole list fail. The number is the cast
// plus 0 in both places: on the files a cast keeps its column's letter-case order, which an
// index can give in order but not hand back (each number read from the table or sorted
// again); a sum has none, so the list's index gives both its order, ties by row key, and its
// numbers.
const QString Form4::kDocumentList = QStringLiteral(
    "SELECT top 100 percent cast(doc_no as integer) + 0 as doc_no FROM Daily_Make WHERE (Pelak is null)"
    " AND doc_no NOT GLOB '*[^0-9]*' AND doc_no <> '' ORDER BY cast(doc_no as integer) + 0");

void Form4::loadDocuments()
{
    fillLongListSkippingFailures(c_.Text1, shell::Sql_Conn(), kDocumentList, QStringLiteral("doc_no"));
}

void Form4::Form_Load()
{
    silent({[this] { prepareSkippingFailures(Rs1, shell::Sql_Conn()); }});
    setKeyPreview(true);
    setEscUnloads(true);
    loadDocuments();
    fillListSkippingFailures(c_.Combo1, Rs1, QStringLiteral("SELECT * FROM serial oRDER BY serial_name"), QStringLiteral("serial_code"),
             QStringLiteral("serial_Name"), 2);
    fillListSkippingFailures(c_.Text15, Rs1, QStringLiteral("SELECT * FROM rahvar ORDER BY rahvar_name"), QStringLiteral("rahvar_code"),
             QStringLiteral("rahvar_name"), 3);
}

void Form4::Form_Activate()
{
    attempt([this] { setFocusTo(c_.Text1); });
}

// ---- look-ups ---------------------------------------------------------------------------

void Form4::showColourAndDesignNames()
{
    silent({[this] {
                Rs1.Close();
                Rs1.Open(QStringLiteral("SELECT * FROM color WHERE color_Code=") + sqlText(c_.Text9->text()));
            },
            [this] { c_.Text13->setText(textOrThrow(Rs1, QStringLiteral("color_name"))); },
            [this] {
                Rs1.Close();
                Rs1.Open(QStringLiteral("SELECT * FROM design WHERE design_Code=") + sqlText(c_.Text10->text()));
            },
            [this] { c_.Text14->setText(textOrThrow(Rs1, QStringLiteral("Design_Name"))); }});
}

void Form4::showOfficeName()
{
    silent({[this] {
                Rs1.Close();
                Rs1.Open(QStringLiteral("SELECT * FROM rahvar WHERE rahvar_Code=") + sqlText(c_.Text15->currentText()));
            },
            [this] {
                c_.Text15->setEditText(codedItem(c_.Text15->currentText(), textOrThrow(Rs1, QStringLiteral("rahvar_name")), 3));
            }});
}

// The motorcycle found into the boxes, but the box it was found by; its series and office too,
// so nothing of the motorcycle looked up before is saved onto this one.
void Form4::showMotorcycle(const QString& foundBy)
{
    table_.show(Rs1, table_.names({foundBy}));
    if (c_.Text11->text() == u"0")
        c_.Text11->clear();
    silent({[this] { c_.Label13->setText(textOrThrow(Rs1, QStringLiteral("Pelak_serial"))); }});
    showColourAndDesignNames();
    showOfficeName();
    attempt([this] { setFocusTo(c_.Text2); });
}

void Form4::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn)
        lookUp(QStringLiteral("Text1"), daily_make::byDocument(c_.Text1->currentText()), boxNames({"Text3", "Text4", "Text5"}));
}

void Form4::Text7_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn)
        lookUp(QStringLiteral("Text7"), daily_make::byEngine(c_.Text7->text()), {});
}

// A look-up by the number typed in `typedIn`: the boxes emptied but that one; a motorcycle not
// found empties the motorcycle's boxes and `alsoEmpty`. A look-up that cannot run is told as
// such, and nothing is filled.
void Form4::lookUp(const QString& typedIn, const QString& sql, const QStringList& alsoEmpty)
{
    // The document list keeps its text whatever was typed; the engine box only when typed in.
    table_.clear(kShownByLookUp + (typedIn == u"Text7" ? QStringList() : boxNames({"Text7"})));
    c_.Label13->clear();
    bool hit = false;
    if (!shell::readOrTell([&] { hit = foundOrThrow(Rs1, sql); }))
        return;
    if (!hit) {
        table_.clear(kMotorcycle + alsoEmpty);
        attempt([this] { setFocusTo(c_.Text1); });
        msgBox(texts::kNoSuchDoc);
        return;
    }
    showMotorcycle(typedIn);
}

// The series is picked from the list; its name is what the save stores.
void Form4::Combo1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    // Trailing blanks of a short code are no part of it; leading ones are.
    const QString code = vb::RTrim(vb::Left(c_.Combo1->currentText(), 3));
    bool none = false;
    const bool ran = shell::readOrTell([&] {
        none = !foundOrThrow(Rs1, QStringLiteral("select * from serial where serial_code=") + sqlText(code));
    });
    c_.Label13->clear();
    if (!ran)
        return;
    if (none) {
        msgBox(texts::kBadSeries);
        return; // the focus stays on the series, to pick one from the list
    }
    silent({[this] { c_.Label13->setText(textOrThrow(Rs1, QStringLiteral("serial_Name"))); },
            [this] { setFocusTo(c_.Text15); }});
}

// ---- save and removal -------------------------------------------------------------------

// The first row of the document gets `set` and is written, in one transaction; a document no
// row carries is told. False when nothing was written.
bool Form4::writeFound(const QString& doc, const std::function<void()>& set)
{
    bool found = false;
    if (!shell::writeOrTell(
            shell::Sql_Conn(),
            [&] {
                found = foundOrThrow(Rs1, daily_make::byDocument(doc));
                if (!found)
                    return;
                Rs1.MoveFirst();
                set();
                Rs1.Update();
            },
            [this] { house::cancelAndClose(Rs1); }))
        return false;
    if (!found)
        msgBox(texts::kBadDoc);
    return found;
}

void Form4::Command1_Click()
{
    const QString doc = c_.Text1->currentText();
    if (vb::Trim(doc).isEmpty()) {
        msgBox(texts::kBadDoc);
        return;
    }
    // Another motorcycle with this plate is worth a warning; the motorcycle's own row is not.
    bool taken = false;
    if (!shell::readOrTell(
            [&] {
                Rs1.Close();
                taken = foundOrThrow(Rs1, daily_make::byPlate(c_.Text2->text()) + otherThanDocument(doc));
            },
            [this] { house::cancelAndClose(Rs1); }))
        return;
    if (taken) {
        msgBox(texts::kPlateTaken);
        attempt([this] { setFocusTo(c_.Text2); });
    }
    if (!writeFound(doc, [this] {
            table_.write(Rs1, kSaved);
            Rs1.Fields(QStringLiteral("Pelak_serial")) = vb::Trim(c_.Label13->text());
        }))
        return;
    table_.clear(kMotorcycle + boxNames({"Text1", "Text10"}));
    silent({[this] { setFocusTo(c_.Text1); }, [this] { Clear(c_.Text1); }});
    loadDocuments();
}

void Form4::Command2_Click()
{
    if (!confirm(texts::kAskRemovePlate, texts::kRemovePlate))
        return;
    if (!writeFound(c_.Text1->currentText(), [this] {
            Rs1.Fields(QStringLiteral("Pelak")) = QString();
            Rs1.Fields(QStringLiteral("Pelak_serial")) = QString();
        }))
        return;
    table_.clear(kMotorcycle + boxNames({"Text1", "Text3", "Text4", "Text5", "Text10"}));
    attempt([this] { setFocusTo(c_.Text1); });
}

VELMAR_FORM(Form4);

} // namespace production
