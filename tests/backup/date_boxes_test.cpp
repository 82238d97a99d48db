// The transfer file windows' date boxes, reached by Enter, a click and Tab, typed into with key events.
#include "backup_fixture.h"

using namespace backup_test;

namespace {

TEST_F(BackupTest, EachDateBoxTakesTheDateHoweverItIsReached)
{
    const QList<velmar_test::BoxRoad> roads = {
        {"Form23", "Mask1", nullptr},
        {"Form23", "Mask2", "Mask1"},
        {"Form24", "Mask1", nullptr},
    };
    typeIntoEachBox(roads);
}

} // namespace
