#include "aftersale/guarantee_window.h"
#include "aftersale/aftersale_kit.h"
#include "aftersale/garanty.h"
#include "platform/toolkit/house.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace aftersale {

namespace tk = platform::toolkit;
namespace kit = platform::toolkit::house;

VELMAR_FORM(Form13);

void Form13::buildControls(QWidget* body)
{
    c_ = {};
    layMotorcycleArea(body, QStringLiteral("ثبت گارانتي"), QStringLiteral("txtPelak"), tk::RecordField::List, c_);
    c_.txtPelak = numbers_.box<QComboBox>(QStringLiteral("txtPelak"));

    // The garanty row's own boxes: use and its date, smart card and its date.
    own_ = tk::RecordFields({
        choice(QStringLiteral("Option1"), QStringLiteral("گارنتي استفاده شده"), 2640, tk::RecordField::Option, "Garanty"),
        box(7, QStringLiteral("txtDate"), QStringLiteral("تاريخ گار انتي"), 2340, 2640, 1380, tk::RecordField::Date, 1260).on("Date"),
        choice(QStringLiteral("Check1"), QStringLiteral("دريافت کارت هوشمند"), 3480, tk::RecordField::Check, "sharp_card"),
        box(9, QStringLiteral("Mask3"), QStringLiteral("تاريخ دريافت"), 2340, 3480, 1380, tk::RecordField::Date, 1260).on("sharp_Date"),
    });
    own_.build(body);
    own_.bind({{"Option1", c_.Option1}, {"txtDate", c_.txtDate}, {"Check1", c_.Check1}, {"Mask3", c_.Mask3}});
    kit::label(body, QStringLiteral("Label8"), QStringLiteral("تاريخ استفاده"), 3780, 2985, 1260, 255)
        ->setFont(tk::uiFont(8.25, true));

    // From right to left: save, exit.
    layButtons(body, c_, 4140, 2160);

    kit::tabOrder({c_.txtPelak, c_.txtPelak_Serial, c_.txtMotor_No, c_.txtCover_NO, c_.Text1, c_.txtKandid_Name,
                   c_.Option1, c_.txtDate, c_.Check1, c_.Mask3, c_.cmdOK, c_.cmdExit});

    lookUpOnEnter({c_.txtPelak, c_.txtMotor_No, c_.txtCover_NO});
}

void Form13::Form_Load()
{
    MotorcycleForm::Form_Load();
    tk::fillListSkippingFailures(c_.txtPelak, Rs2, QStringLiteral("SELECT * FROM Kandid_Q ORDER BY Pelak"), QStringLiteral("Pelak"));
}

// Enter in a key box: the motorcycle from Kandid_Q, then its own garanty row, always found by
// its engine and frame number (a plate may have moved to another motorcycle since).
void Form13::lookUp(QWidget* key)
{
    const Found found = showRow(key, [this] {
        return garanty::byKey(tk::textOrEmpty(Rs2, QStringLiteral("motor_No")), tk::textOrEmpty(Rs2, QStringLiteral("Cover_No")));
    });
    if (found == Found::Row)
        numbers_.show(Rs1, {QStringLiteral("txtPelak_Serial")});
    if (found != Found::Nothing)
        tk::attempt([this, found] { tk::setFocusTo(found == Found::Row ? static_cast<QWidget*>(c_.txtPelak) : c_.Option1); });
}

// Save: the row of the engine and frame number is overwritten, or added. The numbers must name
// one registered motorcycle and a ticked step needs its date; all of it is checked again and
// written in one transaction, and a write that fails is told with every box kept.
void Form13::cmdOK_Click()
{
    const QString engine = c_.txtMotor_No->text();
    const QString frame = c_.txtCover_NO->text();
    if (engine.isEmpty() || frame.isEmpty()) {
        tk::tellIncomplete(c_.txtMotor_No, kIncompleteInput);
        return;
    }
    const std::pair<tk::MaskedBox*, bool> dates[] = {{c_.txtDate, c_.Option1->isChecked()},
                                                      {c_.Mask3, tk::checkValue(c_.Check1) == 1}};
    for (const auto& [box, needed] : dates) {
        const DateState state = dateState(box->Text());
        if (state == DateState::Invalid || (needed && state == DateState::Empty)) {
            tk::msgBox(kDateNeeded);
            tk::attempt([box = box] { tk::setFocusTo(box); });
            return;
        }
    }
    saveRow(garanty::byKey(engine, frame), [&] {
        Rs1.Fields(QStringLiteral("Pelak")) = c_.txtPelak->currentText();
        Rs1.Fields(QStringLiteral("Pelak_Serial")) = c_.txtPelak_Serial->text();
        Rs1.Fields(QStringLiteral("doc_no")) = c_.Text1->text();
        Rs1.Fields(QStringLiteral("motor_no")) = engine;
        Rs1.Fields(QStringLiteral("cover_no")) = frame;
    });
}

} // namespace aftersale
