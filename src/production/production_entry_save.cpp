#include "production/production_entry.h"
#include "production/daily_make.h"
#include "production/production_texts.h"
#include "platform/toolkit/house.h"
#include "production/register_numbers.h"

#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

namespace production {

using namespace platform::toolkit;
using platform::data::sqlText;

// ---- save and delete --------------------------------------------------------------------

void Form3::Command1_Click()
{
    // What a read still owed should fill (the product's prefixes, the proposed number) was told
    // as the store's failure in this action: nothing is saved without it.
    if (readsOwed(c_.Text8))
        return;
    const QString typedEngine = c_.Text2->text();
    const QString typedFrame = c_.Text3->text();
    const QString doc = c_.Text7->text();
    // A motorcycle without its engine, frame or document number would be a row nothing finds.
    if (vb::Trim(typedEngine).isEmpty() || vb::Trim(typedFrame).isEmpty() || vb::Trim(doc).isEmpty()) {
        tellIncomplete(c_.Text7, platform::toolkit::house::incompleteInput);
        return;
    }
    const QString product = itemCode(c_.Text8->currentText(), 7);
    const QString engine = engineNumber(c_.Text5->text(), typedEngine);
    const QString frame = frameNumber(c_.Text10->text(), typedFrame);
    const QString colour = itemCode(c_.Combo1->currentText(), 3);
    const QString design = itemCode(c_.Combo2->currentText(), 3);
    // The window's own proposal names a new row: the number is taken again when the row is
    // written, so a row someone else saved under it meanwhile is no row of this save.
    const bool proposal = showsProposal();
    // The row this save overwrites is no duplicate of itself.
    const QString others = proposal ? QString() : otherThanDocument(doc);
    const QString& title = texts::kInputCheck;

    // Prefix, blank and number even without a prefix: finds an older row stored with a
    // leading blank. Yes goes on with the save.
    const QString blanked = vb::Trim(c_.Text10->text()) + QLatin1Char(' ') + vb::Trim(typedFrame);
    const QString code = QStringLiteral("pro_code");
    shell::SaveChecks checks(Rs1, title,
                             {{daily_make::byEngine(typedEngine) + others, texts::kAskEngine, {}, code},
                              {daily_make::byEngine(engine) + others, texts::kAskEngine, {}, code},
                              {daily_make::engineContaining(typedEngine) + others, texts::kAskSimilarEngine, {}, code},
                              {daily_make::byFrame(frame) + others, {}, texts::kFrameRefused, code},
                              {daily_make::frameContaining(typedFrame) + others, texts::kAskSimilarFrame, {}, code},
                              {daily_make::byFrame(blanked) + others, texts::kAskFrame, {}, code}});
    const QString byProduct = QStringLiteral("SELECT * FROM Produce WHERE Pro_Code=") + sqlText(product);

    const auto close = [this] { Rs1.Close(); };
    bool replaces = false;
    bool ready = false;
    if (!shell::readOrTell(
            [&] {
                if (!checks.ask())
                    return;
                // A proposed number never replaces a stored row, so only a typed one is announced.
                replaces = !proposal && foundOrThrow(Rs1, daily_make::byDocument(doc));
                if (replaces)
                    msgBox(texts::kDocOverwritten);
                ready = foundOrThrow(Rs1, byProduct);
                if (!ready)
                    msgBox(texts::kBadProduct);
            },
            close)
        || !ready)
        return;
    QString written = doc;
    // Under the write lock the checks are made again: what the user answered must still hold.
    if (!shell::writeOrTell(
            shell::Sql_Conn(),
            [&] {
                if (!checks.unchanged() || (!proposal && foundOrThrow(Rs1, daily_make::byDocument(doc)) != replaces)
                    || !foundOrThrow(Rs1, byProduct))
                    shell::changedMeanwhile();
                // The proposal is taken again: a number another office used meanwhile, or a
                // stored row the proposal's rule does not count, gives way to the next free one.
                if (proposal)
                    written = QString::number(freeDocument());
                daily_make::write(Rs1, written,
                                  {product, engine, frame, colour, design, c_.Text6->text(), c_.Text9->Text(),
                                   c_.Text11->Text()});
            },
            close))
        return;
    proposed_ = 0;
    silent({[&] { c_.Text7->setText(written); },
            [this] { Grid_Init(); },
            [this] { c_.Text6->clear(); },
            [this] { setFocusTo(c_.Text2); }});
}

void Form3::Command2_Click()
{
    if (!confirm(texts::kAskDelete, texts::kDeleteRecord))
        return;
    const QString doc = c_.Text7->text();
    const auto close = [this] { Rs1.Close(); };
    QString count;
    if (!shell::readOrTell(
            [&] {
                Rs1.Close();
                Rs1.Open(daily_make::countOfDocument(doc));
                count = Rs1.Fields(QStringLiteral("CountDoc")).Value().toString();
            },
            close))
        return;
    if (!confirm(texts::kCountHead + count + texts::kCountTail, texts::kDeleteRecord))
        return;
    // All rows of the number go, or none does.
    if (!shell::writeOrTell(
            shell::Sql_Conn(),
            [&] {
                Rs1.Close();
                Rs1.Open(daily_make::byDocument(doc));
                deleteAll(Rs1);
            },
            close))
        return;
    silent({[this] { Grid_Init(); },
            [this] { caption1(); },
            [this] { setFocusTo(c_.Text2); },
            [this] { c_.Text5->clear(); },
            [this] { c_.Text10->clear(); }});
}

} // namespace production
