#include "platform/toolkit/steps.h"
#include "platform/core/failure.h"
#include "platform/data/server_session.h"
#include "platform/toolkit/prompter.h"

#include <QtGlobal>
#include <exception>

namespace platform::toolkit {

// Skipped steps are many and ordinary (a handler runs on past a missing row): kept out of the terminal unless QT_LOGGING_RULES="velmar.steps.info=true".
Q_LOGGING_CATEGORY(lcSteps, "velmar.steps", QtWarningMsg)
Q_LOGGING_CATEGORY(lcHandlers, "velmar.handlers", QtInfoMsg)

namespace {

UnexpectedHook unexpectedHook = nullptr;
int handlersRunning = 0;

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

} // namespace

bool attempt(const Step& step)
{
    try {
        step();
        return true;
    } catch (const platform::Failure& f) {
        qCInfo(lcSteps, "step skipped: %s", qPrintable(f.message()));
        return false;
    }
}

bool readOrTell(const Step& step, const Step& undo, const QString& lead)
{
    try {
        step();
        return true;
    } catch (const platform::Failure& f) {
        if (undo)
            attempt(undo);
        msgBox(lead.isEmpty() ? f.message() : lead + u'\n' + f.message(), vbOKOnly);
        return false;
    }
}

int silent(std::initializer_list<Step> steps)
{
    int failed = 0;
    for (const Step& step : steps)
        if (!attempt(step))
            ++failed;
    return failed;
}

bool dispatch(const Step& handler, const char* where) noexcept
{
    const char* name = where ? where : "handler";
    struct Running {
        Running() { ++handlersRunning; }
        ~Running() { --handlersRunning; }
    } running;
    const platform::data::ServerAction action;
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

bool handlerRunning() { return handlersRunning > 0; }

UnexpectedHook setUnexpectedExceptionHook(UnexpectedHook hook)
{
    const UnexpectedHook previous = unexpectedHook;
    unexpectedHook = hook;
    return previous;
}

} // namespace platform::toolkit
