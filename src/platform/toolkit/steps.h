#pragma once
#include <QLoggingCategory>
#include <QString>
#include <functional>
#include <initializer_list>

namespace platform {
class Failure;
}

namespace platform::toolkit {

// Each skipped step of a silent handler ("velmar.steps", info, off unless the logging rules
// turn it on) and each handler that stopped on a failure ("velmar.handlers", warning; anything
// not a platform::Failure is critical).
Q_DECLARE_LOGGING_CATEGORY(lcSteps)
Q_DECLARE_LOGGING_CATEGORY(lcHandlers)

using Step = std::function<void()>;

// Silent-failure mode: runs every step in order; a step that throws platform::Failure is
// logged (as attempt() does), skipped, and the next one runs. Anything else a step throws is a
// bug and goes on to the handler's dispatch(). Returns the number of steps skipped.
int silent(std::initializer_list<Step> steps);

// Runs one step of a silent handler; false when it threw platform::Failure (logged; the server's
// failure after a save of the same action committed is told, as readOrTell tells it). For
// steps whose outcome decides what the handler does next (a test whose own evaluation fails
// falls through to its branch). Any other exception passes through.
bool attempt(const Step& step);

// A step whose failure the user is told of (a read before a write, a write in its own
// transaction, a file made or read): true when `step` ran. On platform::Failure `undo` runs (its
// own failure skipped) and tellFailure() tells `lead`, a new line and the store's message, or the
// message alone; anything else passes through. When it ran, what the server said meanwhile of a
// save whose COMMIT lost its answer is told after it.
bool readOrTell(const Step& step, const Step& undo = {}, const QString& lead = {});

// How many reads have failed so far: each step of readOrTell that failed, and each of attempt()
// that met a failure of the store itself (a link lost, a server away, a file unreadable). A
// look-up learns from it that what it should have read is still owed.
quint64 failedReads();
// Counts one more there: for a read that catches its own failure and tells it.
void countFailedRead();

// One thing the user does (a key, a click, a window opened) with all it sets off. Every
// handler runs inside one; one made inside another belongs to the outermost, which is also
// one action of the store (platform::data::StoreAction).
class Action {
public:
    Action();
    // Goes on with action `opened` when no other began since (a window's first activation,
    // which the platform delivers after the opening that showed it): told once, as one.
    explicit Action(quint64 opened);
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    // The outermost action running now (or the last one ended); counts up from 1.
    static quint64 current();
};

// One OK box with `text`, unless a failure was told already in this action: what went wrong is
// told once, not again by each step it stopped. After kSavedThenText (saved_then.h) when a save
// of the same action committed before it.
void tellFailure(const QString& text);

// While one lives, the saves made are a step of what the clerk asked for (a report's bounds
// kept for it): a failure while or after they are made is told as that of what was asked, not
// as after a save done.
class SavesOfAStep {
public:
    SavesOfAStep();
    ~SavesOfAStep();
    SavesOfAStep(const SavesOfAStep&) = delete;
    SavesOfAStep& operator=(const SavesOfAStep&) = delete;
};

// Every event handler is entered through here, so nothing thrown ever reaches the event loop.
// A failure is logged with `where` and swallowed; returns false when the handler threw. What
// the action learned of a save whose COMMIT lost its answer is told when it ends.
bool dispatch(const Step& handler, const char* where = nullptr) noexcept;
// Whether a handler entered through dispatch() is running now.
bool handlerRunning();

// Called by dispatch() for an exception that is not a platform::Failure, after logging it.
// Tests install one that fails the running test. Returns the previous hook.
using UnexpectedHook = void (*)(const char* where, const QString& what);
UnexpectedHook setUnexpectedExceptionHook(UnexpectedHook hook);

} // namespace platform::toolkit
