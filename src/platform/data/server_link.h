#pragma once
// What the server session's parts share: its link's state on this thread and libpq's helpers.
#include "platform/data/server_errors.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <libpq-fe.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace platform::data::link {

inline QString serverMessage(const PGconn* conn) { return QString::fromUtf8(PQerrorMessage(conn)).trimmed(); }

// The clerk's action running on this thread (dispatch() starts them on the program's thread;
// what runs elsewhere, a worksheet's count, is in none) and the failure of the link that ended it.
struct Action {
    int depth = 0;
    std::optional<StoreFailure> ended;
};
Action& action();

// A failure of the server's link: within an action it ends the action.
[[noreturn]] void linkFailed(const StoreFailure& failure);
// An action the link's failure ended goes no further: its statements are not sent, nor waited for.
void refuseWhenEnded();

// How long a statement waits for the server's next byte before asking whether it answers at all.
int silenceLimit();

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// Values travel as text; the server gives each the type its place in the statement needs.
QByteArray boundText(const QVariant& v);

struct Params {
    explicit Params(const QVariantList& values);
    int count() const { return int(pointers.size()); }
    const char* const* values() const { return pointers.empty() ? nullptr : pointers.data(); }

    std::vector<QByteArray> texts;
    std::vector<bool> nulls;
    std::vector<const char*> pointers;
};

// COMMIT, END, ROLLBACK or ABORT (not ROLLBACK TO a savepoint): the transaction is over
// whatever becomes of the statement.
bool endsTransaction(const QByteArray& text);

} // namespace platform::data::link
