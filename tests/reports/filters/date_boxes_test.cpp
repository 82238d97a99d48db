// The filter windows' date boxes, reached by Enter, a click and Tab, typed into with key events.
#include "filters_fixture.h"

#include "support/box_roads.h"

using namespace filters_test;

namespace {

// Each window opens over the open bounds; the digits typed replace the bound from the date's
// first place, and the report filter stores the date typed.
TEST_F(FilterTest, EachDateBoxTakesTheDateHoweverItIsReached)
{
    setFilterRow(QStringLiteral("00/00/00"));
    auto stored = [this](int column) {
        return [this, column](platform::toolkit::Form&, const QString& date) {
            press("Form19", "Command1");
            EXPECT_EQ(filterRow().value(column), date);
        };
    };
    const QList<velmar_test::BoxRoad> roads = {
        {"Form19", "Text1", nullptr, {}, stored(0)},
        {"Form19", "Text2", "Text1", {}, stored(1)},
        {"Form20", "Text1", nullptr},
        {"Form20", "Text2", "Text1"},
        {"Form21", "Text1", nullptr},
        {"Form21", "Text2", nullptr},
        {"Form31", "Mask1", "Text1"},
        {"Form31", "Mask2", "Mask1"},
        {"Form33", "Mask1", nullptr},
        {"Form33", "Mask2", "Mask1"},
    };
    velmar_test::typeIntoEachBox(roads, [this](const QString& name) -> platform::toolkit::Form& {
        platform::toolkit::Form& w = forms::get(name);
        w.Show();
        ui::activate(&w);
        return w;
    });
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

} // namespace
