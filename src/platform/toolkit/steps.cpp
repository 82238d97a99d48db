#include "platform/toolkit/steps.h"
#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/saved_then.h"

#include <QtGlobal>
#include <exception>
#include <optional>

namespace platform::toolkit {

// Skipped steps are many and ordinary (a handler runs on past a missing row): kept out of the terminal unless QT_LOGGING_RULES="velmar.steps.info=true".
Q_LOGGING_CATEGORY(lcSteps, "velmar.steps", QtWarningMsg)
Q_LOGGING_CATEGORY(lcHandlers, "velmar.handlers", QtInfoMsg)

namespace {

UnexpectedHook unexpectedHook = nullptr;
int handlersRunning = 0;
quint64 savesBeforeHandler = 0; // the store's saves done when the outermost handler began
int actionsOpen = 0;
quint64 actionNumber = 0;
quint64 failureToldIn = 0; // the action whose failure was told
quint64 boxesBeforeAction = 0; // boxes shown in the run before the running action began
quint64 storeFailures = 0; // reads that failed
int stepSavesOpen = 0; // SavesOfAStep alive

QString describeCurrentException()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

// A save of the running action was committed (whichever road wrote it): a failure told after it
// says so first.
bool committedInAction()
{
    return handlersRunning > 0 && stepSavesOpen == 0 && platform::data::savesDone() != savesBeforeHandler;
}

// What the server said, on a new connection, of a save whose COMMIT lost its answer.
void tellSaveOutcomes()
{
    for (const QString& sentence : platform::data::takeSaveOutcomes())
        msgBox(sentence, vbOKOnly);
}

} // namespace

bool attempt(const Step& step)
{
    try {
        step();
        return true;
    } catch (const platform::Failure& f) {
        if (const auto* store = dynamic_cast<const platform::data::StoreFailure*>(&f); store && !store->refusedText())
            countFailedRead();
        qCInfo(lcSteps, "step skipped: %s", qPrintable(f.message()));
        // After the action's save was committed the server's failure is told, so the clerk
        // hears the save was done and what did not come after it (the list read again).
        if (committedInAction() && dynamic_cast<const platform::data::StoreFailure*>(&f))
            tellFailure(f.message());
        return false;
    }
}

bool readOrTell(const Step& step, const Step& undo, const QString& lead)
{
    try {
        step();
        tellSaveOutcomes();
        return true;
    } catch (const platform::Failure& f) {
        countFailedRead();
        if (undo)
            attempt(undo);
        tellFailure(lead.isEmpty() ? f.message() : lead + u'\n' + f.message());
        return false;
    }
}

quint64 failedReads() { return storeFailures; }

void countFailedRead() { ++storeFailures; }

namespace {
// The outermost action's life on the server: its first failed link ends the rest of it.
std::optional<platform::data::StoreAction> storeAction;
} // namespace

Action::Action() : Action(0) {}

Action::Action(quint64 opened)
{
    if (actionsOpen++ == 0) {
        if (opened == 0 || opened != actionNumber) {
            ++actionNumber;
            boxesBeforeAction = boxesShown();
        }
        storeAction.emplace();
    }
}

Action::~Action()
{
    if (--actionsOpen == 0)
        storeAction.reset();
}

quint64 Action::current() { return actionNumber; }

void tellFailure(const QString& text)
{
    // Outside every action each failure is its own.
    if (actionsOpen > 0) {
        if (failureToldIn == actionNumber)
            return;
        failureToldIn = actionNumber;
    }
    msgBox(committedInAction() ? kSavedThenText + u'\n' + text : text, vbOKOnly);
}

int silent(std::initializer_list<Step> steps)
{
    int failed = 0;
    for (const Step& step : steps)
        if (!attempt(step))
            ++failed;
    return failed;
}

SavesOfAStep::SavesOfAStep() { ++stepSavesOpen; }

SavesOfAStep::~SavesOfAStep()
{
    if (--stepSavesOpen == 0 && handlersRunning > 0)
        savesBeforeHandler = platform::data::savesDone();
}

namespace {

bool runHandler(const Step& handler, const char* where) noexcept
{
    const char* name = where ? where : "handler";
    try {
        handler();
        return true;
    } catch (const platform::Failure& f) {
        try {
            qCWarning(lcHandlers, "%s: %s", name, qPrintable(f.message()));
        } catch (...) {
        }
        return false;
    } catch (...) {
        try {
            const QString what = describeCurrentException();
            qCCritical(lcHandlers, "%s: not a handled failure: %s", name, qPrintable(what));
            if (unexpectedHook)
                unexpectedHook(where, what);
        } catch (...) {
        }
        return false;
    }
}

} // namespace

bool dispatch(const Step& handler, const char* where) noexcept
{
    const Action action;
    struct Running {
        Running()
        {
            if (handlersRunning++ == 0)
                savesBeforeHandler = platform::data::savesDone();
        }
        ~Running() { --handlersRunning; }
    } running;
    const bool ran = runHandler(handler, where);
    if (handlersRunning == 1) {
        // A step that failed on its own, silently (a list read again after a save), still
        // waited for the server: the action that met the silence is told so, once.
        // A box the action showed already (a window's own refusal, a report's notice) said it.
        const platform::data::StoreFailure* ended = platform::data::StoreAction::endedBy();
        if (ended && boxesShown() == boxesBeforeAction)
            runHandler([&] { tellFailure(ended->message()); }, "link ended");
        // Learned by a statement of this action that made the connection anew.
        runHandler(tellSaveOutcomes, "save outcomes");
    }
    return ran;
}

bool handlerRunning() { return handlersRunning > 0; }

UnexpectedHook setUnexpectedExceptionHook(UnexpectedHook hook)
{
    const UnexpectedHook previous = unexpectedHook;
    unexpectedHook = hook;
    return previous;
}

} // namespace platform::toolkit
