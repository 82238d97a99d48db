/*
 * Writes the places of bound values and null-safe equality in the target's dialect, so one caller
 * can build texts for both stores.
 */
#include "platform/data/backend_driver.h"

namespace platform::data::detail {

using namespace Qt::StringLiterals;

QString Driver::mark(int i) const { return (target() == SqlTarget::Postgres ? u'$' : u'?') + QString::number(i); }

// For column A and i = 2 this gives "A IS ?2" on the files and "A IS NOT DISTINCT FROM $2" on the
// server; a plain = would never match two NULLs.
QString Driver::sameAs(const QString& column, int i) const
{
    return column + (target() == SqlTarget::Postgres ? u" IS NOT DISTINCT FROM "_s : u" IS "_s) + mark(i);
}

} // namespace platform::data::detail
