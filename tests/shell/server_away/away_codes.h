// What the windows with the server away share: the codes a motorcycle is made of, and one typed
// into the production window.
#pragma once
#include "platform/toolkit/masked_box.h"
#include "production/production_entry.h"
#include "support/store_fixture.h"
#include "support/ui.h"

#include <QComboBox>
#include <QLineEdit>

namespace away_test {

using namespace Qt::StringLiterals;

// Product 1101 (engines VM…, frames NV…), colour 01 and design 10.
inline void insertCodes(velmar_test::Stores& stores)
{
    stores.insert(u"produce"_s, {{u"pro_code"_s, u"1101"_s}, {u"Pro_Name"_s, u"ولمار 125"_s},
                                 {u"F_motor"_s, u"VM"_s}, {u"F_shasi"_s, u"NV"_s}});
    stores.insert(u"color"_s, {{u"color_code"_s, u"01"_s}, {u"color_name"_s, u"سفيد"_s}});
    stores.insert(u"design"_s, {{u"design_code"_s, u"10"_s}, {u"Design_Name"_s, u"ساده"_s}});
}

// A motorcycle of those codes typed in along the Enter road up to its colour.
inline void typeMotorcycle(const production::Form3::Controls& c, const QString& engine)
{
    ui::retype(c.Text9, u"14030701\r"_s);
    ui::retype(c.Text11, u"1403\r"_s);
    ui::choose(c.Text8, u"1101"_s);
    ui::choose(c.Combo2, u"10"_s);
    ui::retype(c.Text2, engine + u"\r"_s);
    ui::retype(c.Text3, engine + u"\r"_s);
}

} // namespace away_test
