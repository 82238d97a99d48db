#include "dispatch/plate_search.h"

#include "platform/toolkit/house.h"
#include "production/daily_make.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/steps.h"

#include <QComboBox>

namespace dispatch {

namespace tk = platform::toolkit;

int PlateSearch::find(const QString& plate)
{
    platform::toolkit::house::cancelAndClose(rs_);
    int count = 0;
    if (!tk::attempt([&] {
            rs_.Open(production::daily_make::byPlate(plate));
            count = rs_.RecordCount();
            if (count > 0)
                rs_.MoveFirst();
        }))
        return 0; // a look-up that cannot run finds nothing and lists nothing
    return count;
}

void PlateSearch::list(QComboBox* box, const QString& column)
{
    rs_.MoveFirst();
    while (!rs_.Eof()) {
        const QVariant v = rs_.Fields(column).Value();
        if (!v.isNull())
            tk::AddItem(box, v.toString());
        rs_.MoveNext();
    }
    rs_.MoveFirst();
}

PlateSearch::Match PlateSearch::plateEntered(const QString& plate)
{
    tk::Clear(serials_);
    const int count = find(plate);
    if (count == 0)
        return None;
    if (count == 1)
        return One;
    tk::attempt([&] { list(serials_, QStringLiteral("Pelak_serial")); });
    tk::attempt([&] { tk::setFocusTo(serials_); });
    return Several;
}

PlateSearch::Match PlateSearch::serialEntered(const QString& plate)
{
    const int count = find(plate);
    if (count == 0)
        return None;
    if (count == 1)
        return One;
    tk::Clear(engines_);
    tk::attempt([&] { list(engines_, QStringLiteral("motor_No")); });
    tk::attempt([&] { tk::setFocusTo(engines_); });
    return Several;
}

} // namespace dispatch
