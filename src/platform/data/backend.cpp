/*
 * Leads from a session to the backend it holds, and stops a null session or one without a backend
 * with a Failure, so callers get a reference they need not test.
 */
#include "platform/data/backend.h"
#include "platform/core/failure.h"
#include "platform/data/session.h"

namespace platform::data::detail {

using namespace Qt::StringLiterals;

Backend& backendOf(const Session* session)
{
    if (!session || !session->backend)
        throw Failure(u"Operation is not allowed when the object is closed."_s);
    return *session->backend;
}

} // namespace platform::data::detail
