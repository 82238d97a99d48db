/*
 * Completes the two fixed dealer queries with the value that sqlText turns into SQL text.
 */
#include "masterdata/dealers.h"
#include "platform/data/sql_text.h"

namespace masterdata::dealers {

QString byCode(const QString& code) { return kByCode + platform::data::sqlText(code); }
QString byName(const QString& name) { return kByName + platform::data::sqlText(name); }

} // namespace masterdata::dealers
