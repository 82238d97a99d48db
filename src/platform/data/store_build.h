#pragma once
#include "platform/data/stores.h"

// What making a store (stores.cpp) and bringing an older one up to this version
// (store_upgrade.cpp) share: the definitions in db/.
namespace platform::data::detail {

struct Scripts {
    QString tables, views, rows;
};
Scripts scriptsOf(Store store);

// Adds what this version defines and an existing store lacks.
void addMissingObjects(Store store, const QString& path);

} // namespace platform::data::detail
