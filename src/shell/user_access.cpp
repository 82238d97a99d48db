/*
 * Signs a user in and fits the menus to that user's rights. The name and password are looked up in
 * the password table, and without a match a message is shown and the window stays as it was. With
 * one, the rights rows of each menu group and its numbered submenus are walked, the items they
 * deny are disabled, and the window is shown last. The record sets outlive the call and are closed
 * and reopened for each query, so a result must be used before its set is opened again.
 */
#include "shell/main_window.h"
#include "shell/menu_tree.h"
#include "shell/user_store.h"

#include "platform/core/failure.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/menu_array.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"


namespace shell {

namespace {

using platform::toolkit::attempt;

// Opens the set on its text, moves first, last and first, and gives its row count. A query
// that cannot be read counts as no rows: a failed user query refuses, a failed rights query
// changes nothing.
int openAndCount(platform::data::Recordset& rs, const QString& sql)
{
    // Each step is guarded by itself, so a Close that fails does not keep the new query from being
    // opened.
    attempt([&] { rs.Close(); });
    attempt([&] { rs.Open(sql); });
    attempt([&] { rs.MoveFirst(); });
    attempt([&] { rs.MoveLast(); });
    // Back to the first row, where the caller's MoveNext loop starts reading.
    attempt([&] { rs.MoveFirst(); });
    int count = 0;
    attempt([&] { count = rs.RecordCount(); });
    return count;
}

} // namespace

bool MDIForm1::User_Access(QString userName, QString password, platform::toolkit::Form& window)
{
    namespace tk = platform::toolkit;
    using platform::data::sqlText;

    // Typed values go in quoted: a quote typed in the name stays part of the name.
    const int users = openAndCount(UserRs, QStringLiteral("select * from password where username=")
                                               + sqlText(userName) + QStringLiteral(" and password=")
                                               + sqlText(password));
    if (users == 0) {
        tk::msgBox(QStringLiteral("اطلاعات وارد شده ، معتبر نمي باشد"),
                   tk::vbOKOnly | tk::vbInformation | tk::vbMsgBoxRight, QStringLiteral("رمز عبور"));
        return false;
    }

    for (const QString& group : {QStringLiteral("Info"), QStringLiteral("Actions"),
                                QStringLiteral("AllReports"), QStringLiteral("Emkan")}) {
        const int n = openAndCount(CountRs, QStringLiteral("select * from Q_NumOfSubMnu where mnuparentname='")
                                                + group + QStringLiteral("'"));
        // k = 0 stands for the group itself and 1 to n for its submenus: with n = 2, Info gives
        // Info, Info1 and Info2, and the arrays info, info1 and info2.
        for (int k = 0; k <= n; ++k) {
            const QString subName = k == 0 ? group : group + QString::number(k);
            const int m = openAndCount(RightsRs, QStringLiteral("select * from user_Access where username=")
                                                     + sqlText(userName)
                                                     + QStringLiteral(" and mnusubname='") + subName
                                                     + QStringLiteral("'"));
            const QString arrayName = k == 0 ? group.toLower() : group.toLower() + QString::number(k);
            for (int row = 0; row < m; ++row) {
                if (k <= 9) {
                    // The return leaves only this lambda and a failure ends only this row: either
                    // way the item keeps its state and the MoveNext below still runs.
                    attempt([&] {
                        if (!shell::users::denies(RightsRs.Fields(QStringLiteral("show_hide")).Value()))
                            return;
                        const QVariant index = RightsRs.Fields(QStringLiteral("mnuindex")).Value();
                        bool ok = false;
                        const int item = index.toString().trimmed().toInt(&ok);
                        if (!ok)
                            throw platform::Failure(QStringLiteral("mnuindex is no number"));
                        tk::menuArray(&window, arrayName)->item(item)->setEnabled(false);
                    });
                }
                attempt([&] { RightsRs.MoveNext(); });
            }
        }
    }
    attempt([&] { window.Show(); });
    return true;
}

} // namespace shell
