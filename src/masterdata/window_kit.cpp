/*
 * Carries out the save and the delete for a window, on a record set the caller owns. Both close it
 * before querying, and both return whether the caller may go on to refresh its window.
 */
#include "masterdata/window_kit.h"

#include "platform/data/recordset.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

namespace masterdata::kit {

namespace tk = platform::toolkit;
namespace data = platform::data;

bool saveRow(data::Recordset& rs, const QString& byCode, const std::function<void()>& write)
{
    cancelAndClose(rs);
    // A row of the code asks before it is overwritten; the answer holds for the row asked about.
    shell::SaveChecks checks(rs, changeTitle, {{byCode, changeQuestion, {}, {}}});
    return shell::saveAsked(
        checks, shell::Sql_Conn(),
        [&] {
            cancelAndClose(rs);
            // Opened afresh after the question; firstOrNew then gives `write` either the row found
            // or a new one, so one callback serves both cases.
            rs.Open(byCode);
            tk::firstOrNew(rs);
            write();
            rs.Update();
        },
        [&] { cancelAndClose(rs); });
}

bool deleteRow(data::Recordset& rs, const QString& byCode)
{
    if (!confirm(deleteQuestion, deleteTitle))
        return false;
    cancelAndClose(rs);
    int count = 0;
    if (!shell::readOrTell([&] {
            rs.Open(byCode);
            count = rs.RecordCount();
        }))
        return false;
    // Nothing to delete counts as done, so the caller carries on as after a real delete.
    if (count < 1)
        return true;
    return shell::writeOrTell(shell::Sql_Conn(), [&] { rs.Delete(); }, [&] { cancelAndClose(rs); });
}

} // namespace masterdata::kit
