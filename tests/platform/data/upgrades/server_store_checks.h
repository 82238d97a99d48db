#pragma once
// What the server store tests read of the stores a start made.
#include "platform/data/server_session.h"

namespace server_stores_test {

// The mark a start writes last on the main store's schema.
inline QString storesMark(platform::data::ServerSession& s)
{
    return s.scalar(QStringLiteral("SELECT obj_description('velmar_sana'::regnamespace, 'pg_namespace')")).toString();
}

} // namespace server_stores_test
