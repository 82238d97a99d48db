/*
 * Seeds the user tables at first start. The connection texts are set before the side connection
 * opens, and the connection that counted the users also carries the create.
 */
#include "shell/first_user.h"
#include "shell/startup.h"
#include "shell/save_checks.h"
#include "shell/user_store.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/toolkit/prompter.h"

namespace shell {

namespace data = platform::data;
namespace tk = platform::toolkit;

bool ensureFirstUser()
{
    setConnectionTexts();
    data::Connection side; // attaches the main store: reaches both user tables
    try {
        side.Open(mdbConnText());
        if (users::count(side) > 0)
            return true;
    } catch (const platform::Failure&) {
        return true; // unreadable: nothing is written, and the sign-in refuses
    }

    const QString title = QStringLiteral("تعريف كاربر");
    const QString name = tk::inputBox(QStringLiteral("هنوز كاربري تعريف نشده است.\nنام كاربر را وارد نمائيد"), title);
    // Blanks alone count as no name, yet the name is passed on untrimmed; the password is tested
    // as typed, so one space is enough.
    if (name.trimmed().isEmpty())
        return false;
    const QString password = tk::inputBox(QStringLiteral("كلمه عبور كاربر را وارد نمائيد"), title);
    if (password.isEmpty())
        return false;
    return readOrTell([&] { users::create(side, name, password, false); });
}

} // namespace shell
