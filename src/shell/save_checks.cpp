/*
 * Guards a save by asking its checks before the write and repeating them under the write lock.
 * ask() records what each look-up found, and unchanged() compares fresh look-ups with that record,
 * so ask() must come first on the same object. A difference is thrown as a Failure, which rolls
 * the transaction back.
 */
#include "shell/save_checks.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/window_parts.h"

namespace shell {

namespace tk = platform::toolkit;

SaveChecks::SaveChecks(platform::data::Recordset& rs, QString title, QList<SaveCheck> checks)
    : rs_(rs), title_(std::move(title)), checks_(std::move(checks))
{
}

// No row gives nullopt, while a row without a named column gives an empty text; the two must stay
// distinct, since only the second is a hit. The record set is reused, so it is closed before each
// query.
std::optional<QString> SaveChecks::look(const SaveCheck& check)
{
    rs_.Close();
    rs_.Open(check.sql);
    if (rs_.RecordCount() < 1)
        return std::nullopt;
    return check.column.isEmpty() ? QString() : tk::textOrEmpty(rs_, check.column);
}

bool SaveChecks::ask()
{
    seen_.clear();
    for (const SaveCheck& check : checks_) {
        const std::optional<QString> hit = look(check);
        seen_.push_back(hit);
        if (!hit)
            continue;
        if (check.question.isEmpty()) {
            tk::msgBox(check.refusal, tk::vbOKOnly, title_);
            return false;
        }
        if (!tk::confirm(check.question + *hit, title_))
            return false;
    }
    return true;
}

bool SaveChecks::unchanged()
{
    // With a column named, a changed text counts as a difference too; otherwise only whether a row
    // exists does.
    for (size_t i = 0; i < seen_.size(); ++i)
        if (look(checks_[int(i)]) != seen_[i])
            return false;
    return true;
}

void changedMeanwhile()
{
    throw platform::Failure(kChangedMeanwhile);
}

void stillThere(platform::data::Connection& conn, const QString& sql)
{
    platform::data::Recordset rs;
    rs.Open(sql, conn);
    if (rs.RecordCount() == 0)
        changedMeanwhile();
}

bool writeOrTell(platform::data::Connection& conn, const std::function<void()>& write,
                 const std::function<void()>& undo)
{
    return readOrTell([&] { platform::data::writeTransaction(conn, write); }, undo);
}

bool saveAsked(SaveChecks& checks, platform::data::Connection& conn, const std::function<void()>& write,
               const std::function<void()>& undo)
{
    // Stays false after a refusal or a No, which is no failure to the reader; both cases must stop
    // before the write.
    bool asked = false;
    if (!readOrTell([&] { asked = checks.ask(); }, undo) || !asked)
        return false;
    return writeOrTell(
        conn,
        [&] {
            if (!checks.unchanged())
                changedMeanwhile();
            write();
        },
        undo);
}

} // namespace shell
