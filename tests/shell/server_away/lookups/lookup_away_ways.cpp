// The table with the server silent, stopped or the session ended; frozen is a program of its own.
#include "lookup_away.h"

namespace away_test {

INSTANTIATE_TEST_SUITE_P(Ways, LookUpAway, ::testing::Values(Way::Silent, Way::Stopped, Way::Ended), wayName);

} // namespace away_test
