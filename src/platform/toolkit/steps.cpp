#include "platform/toolkit/steps.h"
#include "platform/core/failure.h"

#include <QtGlobal>
#include <exception>

namespace platform::toolkit {

namespace {

QString describeCurrentException()
{
    try {
        throw;
    } catch (const platform::Failure& f) {
        return f.message();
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
    } catch (...) {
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
    try {
        handler();
        return true;
    } catch (...) {
        try {
            qWarning("%s: %s", where ? where : "handler", qPrintable(describeCurrentException()));
        } catch (...) {
        }
        return false;
    }
}

} // namespace platform::toolkit
