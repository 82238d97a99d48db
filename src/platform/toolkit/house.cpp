/*
 * Resets a record set through four separate steps, so that Close comes after the three cancels
 * have been tried.
 */
#include "platform/toolkit/house.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/steps.h"

namespace platform::toolkit::house {

void cancelAndClose(data::Recordset& rs)
{
    silent({
        [&] { rs.Cancel(); },
        [&] { rs.CancelBatch(); },
        [&] { rs.CancelUpdate(); },
        [&] { rs.Close(); },
    });
}

} // namespace platform::toolkit::house
