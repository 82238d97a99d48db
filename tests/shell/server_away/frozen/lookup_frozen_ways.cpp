// The table with the server's processes stopped: no other test may use the server meanwhile.
#include "lookup_away.h"

namespace away_test {

INSTANTIATE_TEST_SUITE_P(Ways, LookUpAway, ::testing::Values(Way::Frozen), wayName);

} // namespace away_test
