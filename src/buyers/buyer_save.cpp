#include "buyers/buyer_window.h"

#include "aftersale/bime.h"
#include "aftersale/garanty.h"
#include "production/daily_make.h"
#include "platform/toolkit/house.h"
#include "platform/toolkit/list_reads.h"
#include "platform/core/failure.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

#include <QCheckBox>
#include <QLabel>

namespace buyers {

using namespace platform::toolkit;
using platform::data::sqlText;
namespace kit = platform::toolkit::house;

void Form18::cmdOK_Click()
{
    const QString doc = c_.txtDoc_No->text();
    // Only the motorcycle a look-up found and accepted is written, and only with whole dates.
    bool complete = !found_.doc.isEmpty() && doc == found_.doc;
    for (const MaskedBox* box : {c_.Mask3, c_.txtBuy_Reg_Date, c_.Mask11})
        complete = complete && !box->partlyTyped();
    for (int s = 0; s < kSteps; ++s)
        complete = complete && !c_.stepDate[s]->partlyTyped()
                   && !(c_.stepCheck[s]->isChecked() && c_.stepDate[s]->Text() == kEmptyDate);
    // A look-up the store did not answer found nothing the clerk left out.
    if (!complete) {
        tellIncomplete(c_.txtDoc_No, kit::incompleteInput);
        return;
    }
    const QString byDoc = QStringLiteral("SELECT * FROM Buy WHERE Doc_No=") + sqlText(doc);
    kit::cancelAndClose(Rs1);
    shell::SaveChecks checks(Rs1, kit::changeTitle, {{byDoc, kit::changeQuestion, {}, {}}});
    const bool saved = shell::saveAsked(
        checks, shell::Sql_Conn(),
        [&] {
            kit::cancelAndClose(Rs1);
            Rs1.Open(byDoc);
            writeRows(doc);
        },
        [this] { kit::cancelAndClose(Rs1); });
    if (saved)
        clearAfterSave();
}

// The buyer's row, the motorcycle's own columns, its guarantee and its insurance row, inside
// the save's transaction. Throws platform::Failure.
void Form18::writeRows(const QString& doc)
{
    firstOrNew(Rs1);
    auto set = [this](const char* column, const QVariant& value) { Rs1.Fields(QLatin1String(column)) = value; };
    set("doc_no", doc);
    boxes_.write(Rs1);
    steps_.write(Rs1);
    Rs1.Update();

    kit::cancelAndClose(Rs1);
    Rs1.Open(production::daily_make::byDocument(doc));
    if (Rs1.RecordCount() == 0)
        throw platform::Failure(kNoSuchDoc);
    Rs1.MoveFirst();
    // The plate serial as the series name its caption shows.
    boxes_.write(Rs1, boxNames({"Check1", "Text4", "txtPelak", "Mask3", "Text5"}));
    set("Pelak_serial", c_.Label26->text());
    Rs1.Update();

    // The guarantee row belongs to the motorcycle as stored, whatever case was typed.
    kit::cancelAndClose(Rs1);
    Rs1.Open(aftersale::garanty::byKey(found_.engine, found_.frame));
    firstOrNew(Rs1);
    set("Pelak", c_.txtPelak->text());
    set("Pelak_Serial", c_.txtPelak_Serial->currentText());
    set("doc_no", doc);
    set("motor_no", found_.engine);
    set("cover_no", found_.frame);
    Rs1.Update();

    kit::cancelAndClose(Rs1);
    Rs1.Open(aftersale::bime::byDocument(doc));
    firstOrNew(Rs1);
    set("doc_no", doc);
    set("bime", checkValue(c_.stepCheck[4]));
    set("bime_date", c_.stepDate[4]->Text());
    Rs1.Update();
}

void Form18::clearAfterSave()
{
    found_ = {};
    c_.Shape3->hide();
    // The dealer's name, the waybill and the request number stay for the next buyer.
    boxes_.clear(boxes_.names(boxNames({"Text7", "Text6", "Text4"})));
    emptySteps();
    attempt([this] { setFocusTo(c_.txtDoc_No); });
}

void Form18::Command2_Click()
{
    if (!kit::confirm(kit::deleteQuestion, kit::deleteTitle))
        return;
    const bool deleted = shell::writeOrTell(
        shell::Sql_Conn(),
        [this] {
            kit::cancelAndClose(Rs1);
            Rs1.Open(QStringLiteral("SELECT * FROM buy WHERE doc_no=") + sqlText(c_.txtDoc_No->text()));
            if (Rs1.RecordCount() > 0) {
                Rs1.MoveFirst();
                Rs1.Delete();
            }
        },
        [this] { kit::cancelAndClose(Rs1); });
    if (!deleted)
        return;
    found_ = {};
    // The motorcycle's numbers and type, and the buyer's own boxes: all but the dealer, the
    // waybill, the permit, the plate's fixing date and receipt, the request number and the void flag.
    boxes_.clear(boxes_.names(boxNames({"Text1", "Text7", "Text6", "Text2", "Mask3", "Text5", "Text4", "Check1"})));
    attempt([this] { setFocusTo(c_.txtDoc_No); });
}

} // namespace buyers
