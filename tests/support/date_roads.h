#pragma once
// Every way a clerk reaches a window's date box, typed into with key events.
#include "platform/toolkit/form.h"

#include <QList>
#include <functional>

namespace velmar_test {

struct DateBoxRoad {
    const char* window;
    const char* box;      // a masked box
    const char* before;   // the control whose Enter moves on into the box; nullptr: no Enter road
    // What the clerk does first, once the window is open; nothing when empty.
    std::function<void(platform::toolkit::Form&)> ready = {};
    // Checks what the window makes of the date typed (a save, a query); nothing when empty.
    std::function<void(platform::toolkit::Form&, const QString& date)> then = {};
};

// For each road and each way the focus comes to its box (Enter where the window has that road, a
// click, Tab), with the window opened afresh by `open`: digits typed with key events fill the empty
// box from its first place. `open` shows the window as the user does and returns it.
void typeIntoEachDateBox(const QList<DateBoxRoad>& roads,
                         const std::function<platform::toolkit::Form&(const QString& window)>& open);

} // namespace velmar_test
