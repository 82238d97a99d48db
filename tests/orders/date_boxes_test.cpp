// The order windows' date boxes, reached by Enter, a click and Tab, typed into with key events.
#include "order_fixture.h"

using namespace orders_test;

namespace {

// A new order number's Enter leads to the order's date; the other boxes are reached along the
// window's Enter road or by mouse and Tab only. The digits fill each box from its first place.
TEST_F(OrderTest, EachDateBoxTakesTheDateHoweverItIsReached)
{
    auto newOrder = [this](const char* box) {
        return [this, box](platform::toolkit::Form& w) { retype(ui::find<QWidget>(&w, QString::fromLatin1(box)), "999"); };
    };
    const QList<velmar_test::BoxRoad> roads = {
        {"Form5", "Text4", "Text3", newOrder("Text3")},
        {"Form11", "Text4", "Text3", newOrder("Text3")},
        {"Form11", "Text13", "Text12"},
        {"Form14", "Text4", nullptr},
        {"Form14", "Mask2", "Text10"},
        {"Form16", "Text2", nullptr},
        {"Form17", "txtOrder_Date", "txtOrder_No", newOrder("txtOrder_No")},
    };
    typeIntoEachBox(roads);
}

} // namespace
