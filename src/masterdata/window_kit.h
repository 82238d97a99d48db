#pragma once
#include "platform/toolkit/house.h"

#include <functional>

namespace platform::data {
class Recordset;
}

// How the code windows save and delete a row, over the house look.
namespace masterdata::kit {

using namespace platform::toolkit::house;

// The save of a code window: the record set is reset and opened on `byCode`; the row found is
// overwritten after the change question (No writes nothing), or a new row is added; `write`
// sets its columns and the row is written. A look-up or write that fails is told in one notice
// and resets the record set. True when the row was written.
bool saveRow(platform::data::Recordset& rs, const QString& byCode, const std::function<void()>& write);
// The delete of a code window: the delete question, then the first row of `byCode`; a code no
// row carries (or a look-up that fails) deletes nothing. A delete the store refuses is told
// and resets the record set. False on No and on a refused delete.
bool deleteRow(platform::data::Recordset& rs, const QString& byCode);

} // namespace masterdata::kit
