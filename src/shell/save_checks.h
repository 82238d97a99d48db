#pragma once
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "platform/toolkit/steps.h"

namespace platform::data {
class Connection;
class Recordset;
} // namespace platform::data

namespace shell {

// Told when a check that decided a save finds otherwise under the write lock: another program
// saved or deleted meanwhile. Nothing is written and the boxes stay as they are.
inline const QString kChangedMeanwhile = QStringLiteral(
    "اطلاعات در اين فاصله در جاي ديگري تغيير كرد و ذخيره نشد. دوباره بررسي و ذخيره نماييد");

// One check that decides a save: a query that finds a row or not. A row found asks the
// question (Yes goes on), with the first row's `column` after it, or shows the refusal.
struct SaveCheck {
    QString sql;
    QString question; // empty: a row found is refused
    QString refusal;
    QString column;
};

// The checks of one save. ask() runs them in order before the write, as the user sees them;
// unchanged() repeats them inside the write transaction, where no box may be shown.
class SaveChecks {
public:
    SaveChecks(platform::data::Recordset& rs, QString title, QList<SaveCheck> checks);

    // False when a refusal was shown or a question answered No. Throws platform::Failure
    // when a look-up fails.
    bool ask();
    // True when every check finds what it found when it was asked.
    bool unchanged();

private:
    std::optional<QString> look(const SaveCheck& check);

    platform::data::Recordset& rs_;
    QString title_;
    QList<SaveCheck> checks_;
    std::vector<std::optional<QString>> seen_;
};

// The reads before a write, told as a failed write is.
using platform::toolkit::readOrTell;

// Thrown by a write that finds, under the write lock, what decided it changed meanwhile.
[[noreturn]] void changedMeanwhile();
// Inside a write: the row `sql` finds (the order or dealer the save hangs on) must still be
// there; one deleted meanwhile stops the write as changedMeanwhile() does.
void stillThere(platform::data::Connection& conn, const QString& sql);

// One save or delete on `conn`: `write` runs inside one transaction, which commits when it
// returns (run once more, whole, when the server undid it for another workstation's: each
// write starts from the store, so it can be). Whatever it throws as platform::Failure rolls the
// whole write back, runs `undo` (cancels the record set's edit, closes it) and is told once with
// the store's message; the boxes stay as they are, so the caller stops before its "done" steps.
// True when committed; a failure the action tells after it then says the save was done.
bool writeOrTell(platform::data::Connection& conn, const std::function<void()>& write,
                 const std::function<void()>& undo = {});
// The save with questions: `checks` asked first (a refusal or a No writes nothing), asked
// again inside the write, and a different answer there rolls back and says it changed
// meanwhile. A look-up that fails is told as a failed write is.
bool saveAsked(SaveChecks& checks, platform::data::Connection& conn, const std::function<void()>& write,
               const std::function<void()>& undo = {});

} // namespace shell
