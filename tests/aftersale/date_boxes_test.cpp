// The after-sale windows' date boxes, reached by Enter, a click and Tab, typed into with key events.
#include "aftersale_fixture.h"

using namespace aftersale_test;

namespace {

// The invoice date is the order number's next box on the Enter road; the guarantee and policy
// dates are reached by mouse or Tab. The digits fill each box from its first place.
TEST_F(AftersaleTest, EachDateBoxTakesTheDateHoweverItIsReached)
{
    const QList<velmar_test::BoxRoad> roads = {
        {"Form13", "txtDate", nullptr},
        {"Form13", "Mask3", nullptr},
        {"Form32", "Mask3", nullptr},
        {"Form29", "Mask1", "Text1"},
    };
    typeIntoEachBox(roads);
}

} // namespace
