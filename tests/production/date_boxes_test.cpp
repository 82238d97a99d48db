// The production windows' date boxes, reached by Enter, a click and Tab, typed into with key events.
#include "production_fixture.h"

using namespace production_test;

namespace {

// The digits fill each empty box from its first place, the model year's four places too.
TEST_F(ProductionTest, EachDateBoxTakesTheDateHoweverItIsReached)
{
    const QList<velmar_test::BoxRoad> roads = {
        {"Form3", "Text9", nullptr},
        {"Form3", "Text11", "Text9"},
        {"Form4", "Text3", "Text11"},
        {"Form4", "Text5", "Text4"},
    };
    typeIntoEachBox(roads);
}

} // namespace
