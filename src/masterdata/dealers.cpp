#include "masterdata/dealers.h"
#include "platform/data/sql_text.h"

namespace masterdata::dealers {

QString byCode(const QString& code) { return kByCode + platform::data::sqlText(code); }

} // namespace masterdata::dealers
