/*
 * Sends each road through up to six passes: its box as opened, then holding a value, each reached
 * by Enter, a click and Tab. A pass opens the window, lets `keep` and `ready` prepare it, fills
 * the box if it should hold something and does not, brings the focus there, types, compares the
 * box's text and runs `then`. A finished pass unloads its window, so the next one starts afresh.
 */
#include "box_roads.h"

#include "support/ui.h"

#include "platform/toolkit/masked_box.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include <gtest/gtest.h>

namespace velmar_test {

using platform::toolkit::MaskedBox;

namespace {

// The digits a masked box has places for, taken in turn from `digits`, and the text they make.
std::pair<QString, QString> dateFor(const MaskedBox* box, const QString& digits)
{
    // `typed` collects only the digits, while `date` keeps the mask's other characters. From
    // 14030915 a mask of ##/##/## gives 140309 and 14/03/09; a mask with more places than digits
    // starts the digits again. `digits` must not be empty, as its size is the divisor.
    QString typed, date = box->mask();
    for (qsizetype i = 0, d = 0; i < date.size(); ++i)
        if (date[i] == u'#')
            typed += (date[i] = digits[d++ % digits.size()]);
    return {typed, date};
}

QString textOf(QWidget* box)
{
    if (auto* masked = qobject_cast<MaskedBox*>(box))
        return masked->Text();
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText();
    auto* edit = qobject_cast<QLineEdit*>(box);
    return edit ? edit->text() : QString();
}

bool holdsNothing(QWidget* box)
{
    const QString text = textOf(box);
    // A masked box counts as empty while it shows no digit, since its text may still carry the
    // mask's fixed characters.
    if (qobject_cast<MaskedBox*>(box))
        return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    return text.isEmpty();
}

} // namespace

void typeIntoEachBox(const QList<BoxRoad>& roads,
                     const std::function<platform::toolkit::Form&(const QString& window)>& open)
{
    for (const BoxRoad& road : roads)
        for (const bool filled : {false, true})
            for (const ui::Arrival how : {ui::Arrival::Enter, ui::Arrival::Click, ui::Arrival::Tab}) {
                if (how == ui::Arrival::Enter && !road.before)
                    continue;
                SCOPED_TRACE(std::string(road.window) + " " + road.box + (filled ? " holding a value" : " as opened")
                             + " by " + ui::nameOf(how));
                platform::toolkit::Form& w = open(QString::fromLatin1(road.window));
                auto* box = ui::find<QWidget>(&w, QString::fromLatin1(road.box));
                if (!box)
                    return;
                auto* masked = qobject_cast<MaskedBox*>(box);
                // `next` is called below without another check, and calling an empty std::function
                // throws.
                if (masked ? masked->mask().isEmpty() : !road.next) {
                    ADD_FAILURE() << "a text box needs what is typed into it";
                    return;
                }
                // A click into a text box places the caret where it falls, to mend what it holds.
                if (how == ui::Arrival::Click && !masked) {
                    w.Unload();
                    continue;
                }
                if (filled && road.keep)
                    road.keep(w);
                if (road.ready)
                    road.ready(w);
                if (filled && !road.keep && holdsNothing(box)) {
                    // Filled through a click first, so that the arrival under test finds a value.
                    // In an eight-place mask 13991229 and 14030915 differ in every place but the
                    // first, so digits left over would show in the comparison.
                    ui::arrive(box, ui::Arrival::Click);
                    ui::type(masked ? dateFor(masked, QStringLiteral("13991229")).first : road.next());
                }
                QWidget* before = road.before ? ui::find<QWidget>(&w, QString::fromLatin1(road.before)) : nullptr;
                if (!ui::arrive(box, how, before)) {
                    // Only a window's first box has no Tab into it, and a kept value is never first.
                    if (!masked)
                        ADD_FAILURE() << "no Tab into the box";
                    w.Unload();
                    continue;
                }
                // An Enter may have the window set the box afresh (a new order's date is emptied).
                if (filled && how != ui::Arrival::Enter) {
                    EXPECT_FALSE(holdsNothing(box)) << "the box the focus came to holds nothing";
                }
                const auto [typed, expected] =
                    masked ? dateFor(masked, QStringLiteral("14030915")) : std::pair{road.next(), QString()};
                ui::type(typed);
                // Typing must replace what was there: a box holding abc that gets xy must read xy,
                // not abcxy.
                EXPECT_EQ(textOf(box), masked ? expected : typed);
                if (road.then)
                    road.then(w, masked ? expected : typed);
                w.Unload();
            }
}

} // namespace velmar_test
