#pragma once
#include "platform/core/failure.h"

#include <QByteArray>
#include <QString>

#include <utility>

// How a store fails, the same on the files and on the server: what the windows, the toolkit and
// the reports catch and tell, whichever store they talk to.
namespace platform::data {

// What the clerk reads, before SQLite's own words, when a store file fails under a statement.
inline const QString kStoreDiskFullText =
    QStringLiteral("ديسكي كه پرونده هاي داده روي آن است پر است و كار انجام نشد. روي آن جا باز كنيد و دوباره سعي كنيد.");
inline const QString kStoreReadWriteText =
    QStringLiteral("خواندن يا نوشتن پرونده داده با خطا روبرو شد و كار انجام نشد. ديسك و شبكه را بررسي كنيد و دوباره سعي كنيد.");
inline const QString kStoreFailedText =
    QStringLiteral("پرونده داده كار را انجام نداد. دوباره سعي كنيد و اگر تكرار شد متن زير را به مسئول رايانه ها نشان دهيد.");

// A statement refused by a rule of the data (a unique key, a check, a trigger's abort): the same
// sentence on both stores, before the store's own words.
inline const QString kStoreConstraintText =
    QStringLiteral("اطلاعات با قاعده هاي بانك اطلاعات جور نيست (تكراري است يا جاي خالي دارد) و ذخيره نشد. "
                   "اطلاعات را بررسي كنيد و دوباره ذخيره كنيد.");

// A failure of the store itself (full, busy, unreadable, damaged, gone), or a statement refused by a
// rule of its data, with the clerk's
// sentence first and the store's own words after it. `state` is the SQLSTATE the server gave
// ("40P01"), or the one of the same meaning for the files' failure; empty where none fits (a
// connection that went away, or that could not be made). A statement whose text the files refuse
// as SQL is a plain platform::Failure.
class StoreFailure : public Failure {
public:
    StoreFailure(const QString& message, QByteArray state) : Failure(message), state_(std::move(state)) {}
    const QByteArray& state() const noexcept { return state_; }
    // The server undid the transaction so that another one could go on (a deadlock, a
    // serialization failure): the same work run again from the start may well succeed.
    bool gaveWay() const noexcept { return state_ == "40P01" || state_ == "40001"; }
    // The statement's own text was refused (a name or a form the server does not take), as the
    // files refuse it too: nothing of the store's state or link.
    bool refusedText() const noexcept { return state_.startsWith("42"); }

private:
    QByteArray state_;
};

// One action of the clerk's: what a key, a click or a window's opening sets going, with every
// handler it runs in turn. On the server the first time the link fails within it (a server that
// went silent, a connection that cannot be made) ends it: its later statements, on every session,
// fail at once with that failure instead of waiting for the server again, and the next action
// connects again. Outside any action each statement stands alone. The files have no link to lose.
class StoreAction {
public:
    StoreAction();
    ~StoreAction();
    StoreAction(const StoreAction&) = delete;
    StoreAction& operator=(const StoreAction&) = delete;
    // The failure that ended the action running on this thread; null while none did.
    static const StoreFailure* endedBy();
};

} // namespace platform::data
