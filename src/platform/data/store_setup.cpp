/*
 * Chooses files or server by whether the server text is empty, and holds a session only for the
 * server.
 */
#include "platform/data/store_setup.h"
#include "platform/data/connection.h"
#include "platform/data/server_stores.h"
#include "platform/data/session.h"
#include "platform/data/stores.h"

namespace platform::data {

StoreSetup::StoreSetup(const QString& folder, const QString& server)
{
    if (server.isEmpty()) {
        ensureStores(folder);
        return;
    }
    session_ = detail::openSession(Store::Main, server);
    ensureServerStores(*detail::serverSessionOf(session_.get()));
    // Done last, so a throw above leaves later connections going where they did.
    setServerConnection(server);
}

StoreSetup::~StoreSetup()
{
    // Null after a start on the files.
    if (session_)
        detail::closeSession(*session_);
}

void StoreSetup::analyze()
{
    if (ServerSession* server = detail::serverSessionOf(session_.get()))
        analyzeServerStores(*server);
}

} // namespace platform::data
