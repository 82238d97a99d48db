#include "shell/first_user.h"
#include "shell/startup.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/prompter.h"

namespace shell {

namespace data = platform::data;
namespace tk = platform::toolkit;

bool ensureFirstUser()
{
    setConnectionTexts();
    data::Connection side; // attaches the main store: both user tables in one transaction
    try {
        side.Open(mdbConnText());
        data::Recordset rs;
        rs.Open(QStringLiteral("select count(*) as n from password"), side);
        if (rs.Fields(0).Value().toInt() > 0)
            return true;
    } catch (const platform::Failure&) {
        return true; // unreadable: nothing is written; the sign-in refuses as it always does
    }

    const QString title = QStringLiteral("تعريف كاربر");
    const QString name = tk::inputBox(QStringLiteral("هنوز كاربري تعريف نشده است.\nنام كاربر را وارد نمائيد"), title);
    if (name.trimmed().isEmpty())
        return false;
    const QString password = tk::inputBox(QStringLiteral("كلمه عبور كاربر را وارد نمائيد"), title);
    if (password.isEmpty())
        return false;
    try {
        data::Transaction tx(side);
        side.execute(QStringLiteral("insert into password (username, password) values (%1, %2)")
                         .arg(data::sqlText(name), data::sqlText(password)));
        side.execute(QStringLiteral("insert into password_ (username, password) values (%1, %2)")
                         .arg(data::sqlText(name), data::sqlText(password)));
        tx.commit();
    } catch (const platform::Failure& f) {
        tk::msgBox(f.message(), tk::vbOKOnly);
        return false;
    }
    return true;
}

} // namespace shell
