#include "masterdata/window_kit.h"

#include "platform/core/failure.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"
#include "platform/data/connection.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

namespace masterdata::kit {

namespace tk = platform::toolkit;
namespace data = platform::data;

bool saveRow(data::Recordset& rs, const QString& byCode, const std::function<void()>& write)
{
    cancelAndClose(rs);
    try {
        rs.Open(byCode);
        const bool existed = rs.RecordCount() >= 1;
        if (existed && !confirm(changeQuestion, changeTitle))
            return false;
        // The answer holds for the row asked about: look again under the write lock, where no
        // box may be shown.
        bool changed = false;
        {
            data::Transaction tx(shell::Sql_Conn());
            cancelAndClose(rs);
            rs.Open(byCode);
            changed = (rs.RecordCount() >= 1) != existed;
            if (!changed) {
                if (!existed)
                    rs.AddNew();
                write();
                rs.Update();
                tx.commit();
            }
        }
        if (changed) {
            cancelAndClose(rs);
            notice(shell::kChangedMeanwhile);
            return false;
        }
    } catch (const platform::Failure& f) {
        cancelAndClose(rs);
        notice(f.message());
        return false;
    }
    return true;
}

bool deleteRow(data::Recordset& rs, const QString& byCode)
{
    if (!confirm(deleteQuestion, deleteTitle))
        return false;
    cancelAndClose(rs);
    if (tk::attempt([&] { rs.Open(byCode); }) && rs.RecordCount() >= 1) {
        try {
            rs.Delete();
        } catch (const platform::Failure& f) {
            cancelAndClose(rs);
            notice(f.message());
            return false;
        }
    }
    return true;
}

} // namespace masterdata::kit
