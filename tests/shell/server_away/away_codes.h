// What the windows with the server away share: the codes a motorcycle is made of, a dealer's
// order of them, one typed into the production window, and the connection texts the windows'
// own data controls open.
#pragma once
#include "platform/toolkit/masked_box.h"
#include "production/production_entry.h"
#include "shell/module1.h"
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

// Dealer 0101 and its order 100 of `amount` motorcycles of those codes, dated `date`; the
// permit line's sum written where `withSum`.
inline void insertDealerOrder(velmar_test::Stores& stores, const QString& date, int amount, bool withSum = true)
{
    stores.insert(u"kandid"_s, {{u"kandid_code"_s, u"0101"_s}, {u"Kandid_Name"_s, u"نمايندگي تهران"_s}});
    stores.insert(u"orderr"_s, {{u"order_no"_s, u"100"_s}, {u"order_date"_s, date}, {u"kandid_code"_s, u"0101"_s}});
    QVariantMap line{{u"order_no"_s, u"100"_s}, {u"design"_s, u"10"_s}, {u"pro_code"_s, u"1101"_s},
                     {u"Color"_s, u"01"_s}, {u"amount"_s, amount}, {u"price_unit"_s, 1000},
                     {u"price_unit_sabt"_s, 900}};
    if (withSum)
        line.insert(u"price_sum"_s, amount * 1000);
    stores.insert(u"majore2"_s, line);
}

// While it lives, the connection texts the windows' own data controls open are the test
// stores'; the program's own come back when it goes.
class TestConnectionTexts {
public:
    TestConnectionTexts() : saved_{shell::Mdb_Path, shell::Dao_Connect, shell::Jet_ConnStr, shell::Sql_ConnStr}
    {
        shell::Mdb_Path = velmar_test::texts::MdbPath;
        shell::Dao_Connect = velmar_test::texts::DaoConnect;
        shell::Jet_ConnStr = velmar_test::texts::JetConnStr;
        shell::Sql_ConnStr = velmar_test::texts::SqlConnStr;
    }
    ~TestConnectionTexts()
    {
        shell::Mdb_Path = saved_[0];
        shell::Dao_Connect = saved_[1];
        shell::Jet_ConnStr = saved_[2];
        shell::Sql_ConnStr = saved_[3];
    }
    TestConnectionTexts(const TestConnectionTexts&) = delete;
    TestConnectionTexts& operator=(const TestConnectionTexts&) = delete;

private:
    QStringList saved_;
};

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
