#pragma once
#include "platform/data/dialect.h"

namespace velmar_test {

// A test's own statement in one store's words (its catalogue, its backend's number), which the
// program never sends: the check of the forms both stores read alike stands aside while it lives.
class InOneStoresWords {
public:
    InOneStoresWords() { platform::data::setCommonFormsOnly(false); }
    ~InOneStoresWords() { platform::data::setCommonFormsOnly(true); }
    InOneStoresWords(const InOneStoresWords&) = delete;
    InOneStoresWords& operator=(const InOneStoresWords&) = delete;
};

} // namespace velmar_test
