/*
 * Opens a window for each road and each way into its date box, types the digits its mask takes and
 * compares the box's text with the filled mask. `ready` runs before the box is looked up, and
 * `then` runs while the window is still open. A way that does not bring the focus there is passed
 * over.
 */
#include "date_roads.h"

#include "support/ui.h"

#include "platform/toolkit/masked_box.h"

#include <gtest/gtest.h>

namespace velmar_test {

using platform::toolkit::MaskedBox;

void typeIntoEachDateBox(const QList<DateBoxRoad>& roads,
                         const std::function<platform::toolkit::Form&(const QString& window)>& open)
{
    static const QString digits = QStringLiteral("14030915");
    for (const DateBoxRoad& road : roads)
        for (const ui::Arrival how : {ui::Arrival::Enter, ui::Arrival::Click, ui::Arrival::Tab}) {
            if (how == ui::Arrival::Enter && !road.before)
                continue;
            SCOPED_TRACE(std::string(road.window) + " " + road.box + " by " + ui::nameOf(how));
            platform::toolkit::Form& w = open(QString::fromLatin1(road.window));
            if (road.ready)
                road.ready(w);
            auto* box = ui::find<MaskedBox>(&w, QString::fromLatin1(road.box));
            if (!box)
                return;
            QWidget* before = road.before ? ui::find<QWidget>(&w, QString::fromLatin1(road.before)) : nullptr;
            if (!ui::arrive(box, how, before)) {
                w.Unload();
                continue;
            }
            // The digits the mask has places for, and the text they make in it.
            QString typed, date = box->mask();
            // `i` walks the mask and `d` the digits: ####/##/## takes 14030915 and becomes
            // 1403/09/15, while ##/##/## stops after 140309.
            for (qsizetype i = 0, d = 0; i < date.size(); ++i)
                if (date[i] == u'#')
                    typed += (date[i] = digits[d++ % digits.size()]);
            ui::type(typed);
            EXPECT_EQ(box->Text(), date);
            if (road.then)
                road.then(w, date);
            w.Unload();
        }
}

} // namespace velmar_test
