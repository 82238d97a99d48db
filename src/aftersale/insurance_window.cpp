#include "aftersale/insurance_window.h"
#include "aftersale/aftersale_kit.h"
#include "aftersale/bime.h"
#include "platform/toolkit/house.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"
#include "shell/navigation.h"

#include <QLineEdit>
#include <QRadioButton>

namespace aftersale {

namespace tk = platform::toolkit;
namespace kit = platform::toolkit::house;

VELMAR_FORM(Form32);

void Form32::buildControls(QWidget* body)
{
    c_ = {};
    layMotorcycleArea(body, QStringLiteral("ثبت بيمه نامه"), QStringLiteral("Text2"), tk::RecordField::Text, c_);
    c_.Text2 = numbers_.box<QLineEdit>(QStringLiteral("Text2"));

    // The bime row's own boxes: whether a policy exists and when it was sent.
    own_ = tk::RecordFields({
        choice(QStringLiteral("Option2"), QStringLiteral("بيمه نامه ندارد"), 2700, tk::RecordField::Option, "bime", 0),
        choice(QStringLiteral("Option1"), QStringLiteral("بيمه نامه دارد"), 3300, tk::RecordField::Option, "bime"),
        box(7, QStringLiteral("Mask3"), QStringLiteral("تاريخ ارسال بيمه نامه"), 1980, 3300, 1380, tk::RecordField::Date, 1680)
            .on("bime_date"),
    });
    own_.build(body);
    own_.bind({{"Option2", c_.Option2}, {"Option1", c_.Option1}, {"Mask3", c_.Mask3}});

    // From right to left: save, report, exit.
    layButtons(body, c_, 4920, 1380);
    c_.Command1 = kit::button(body, QStringLiteral("Command1"), QStringLiteral("گزارش"), 3150, 4260, 1260, 435);

    kit::tabOrder({c_.Text2, c_.txtPelak_Serial, c_.txtMotor_No, c_.txtCover_NO, c_.Text1, c_.txtKandid_Name,
                   c_.Option2, c_.Option1, c_.Mask3, c_.cmdOK, c_.Command1, c_.cmdExit});

    lookUpOnEnter({c_.Text1, c_.txtMotor_No, c_.txtCover_NO, c_.Text2});
    tk::onClick(c_.Command1, [] { shell::showReport(QStringLiteral("ActiveReport48")); });
}

// Enter in a key box: the motorcycle from Kandid_Q into the other boxes, then its bime row.
// The focus stays in the key box.
void Form32::lookUp(QWidget* key)
{
    showRow(key, [this] { return bime::byDocument(c_.Text1->text()); });
}

// Save: the row of the document number is overwritten, or added. The boxes must name one
// registered motorcycle and a policy needs its sending date; checked again and written in one
// transaction, and a write that fails is told with every box kept.
void Form32::cmdOK_Click()
{
    const QString doc = c_.Text1->text();
    if (c_.txtMotor_No->text().isEmpty() || c_.txtCover_NO->text().isEmpty() || doc.isEmpty()) {
        tk::tellIncomplete(c_.txtMotor_No, kIncompleteInput);
        return;
    }
    const bool policy = c_.Option1->isChecked();
    if (policy && dateState(c_.Mask3->Text()) != DateState::Complete) {
        tk::msgBox(kDateNeeded);
        tk::attempt([this] { tk::setFocusTo(c_.Mask3); });
        return;
    }
    if (!saveRow(bime::byDocument(doc), [&] {
            Rs1.Fields(QStringLiteral("doc_no")) = doc;
            // A date typed and then "no policy" chosen is not kept.
            if (!policy)
                Rs1.Fields(QStringLiteral("bime_date")) = QStringLiteral("");
        }))
        return;
    tk::attempt([this] { tk::setFocusTo(c_.Text1); });
}

} // namespace aftersale
