/*
 * Looks up production rows by plate and, when several match, lists one of their columns in a combo
 * box for the user to choose from. The record set stays open after a match, standing on its first
 * row for the caller.
 */
#include "dispatch/plate_search.h"

#include "platform/toolkit/house.h"
#include "production/daily_make.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/steps.h"

#include <QComboBox>

namespace dispatch {

namespace tk = platform::toolkit;

PlateSearch::Match PlateSearch::offer(const QString& plate, QComboBox* box, const QString& column)
{
    platform::toolkit::house::cancelAndClose(rs_);
    int count = 0;
    // A look-up that cannot run lists nothing, and is told as what it is.
    if (!tk::readOrTell([&] {
            rs_.Open(production::daily_make::byPlate(plate));
            count = rs_.RecordCount();
            if (count > 0)
                rs_.MoveFirst();
        }))
        return Failed;
    if (count == 0)
        return None;
    // A single match needs no choice, so the box is left untouched.
    if (count == 1)
        return One;
    tk::Clear(box);
    tk::attempt([&] {
        rs_.MoveFirst();
        while (!rs_.Eof()) {
            const QVariant v = rs_.Fields(column).Value();
            // NULL values are skipped, so three rows may list two entries and still count as
            // Several.
            if (!v.isNull())
                tk::AddItem(box, v.toString());
            rs_.MoveNext();
        }
        rs_.MoveFirst();
    });
    tk::attempt([&] { tk::setFocusTo(box); });
    return Several;
}

PlateSearch::Match PlateSearch::plateEntered(const QString& plate)
{
    // Cleared before the query, so no serial of an earlier plate remains whatever the result.
    tk::Clear(serials_);
    return offer(plate, serials_, QStringLiteral("Pelak_serial"));
}

PlateSearch::Match PlateSearch::serialEntered(const QString& plate)
{
    return offer(plate, engines_, QStringLiteral("motor_No"));
}

} // namespace dispatch
