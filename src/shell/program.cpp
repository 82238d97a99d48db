#include "shell/program.h"

#include "platform/data/connection.h"

#include <cstdio>
#include <cstdlib>

namespace shell {

namespace {

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void End()
{
    if (endHandler()) {
        auto handler = endHandler();
        handler();
        return;
    }
    // Every write is committed as it is made; closing every connection, the windows' own too,
    // lets SQLite fold its write-ahead log into the stores.
    platform::data::closeAllConnections();
    std::fflush(nullptr);
    std::_Exit(0);
}

void setEndHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}

} // namespace shell
