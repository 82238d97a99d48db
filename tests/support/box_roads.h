#pragma once
// Every way a clerk reaches a window's box, typed into with key events: its date boxes, and the
// text boxes it keeps filled for the next entry. Each box is reached as the window opens it and
// holding a value.
#include "platform/toolkit/form.h"

#include <QList>
#include <functional>

namespace velmar_test {

struct BoxRoad {
    const char* window;
    const char* box;      // a masked box, or a text box (a combo box stands for its edit part)
    const char* before;   // the control whose Enter moves on into the box; nullptr: no Enter road
    // What the clerk does first, once the window is open; nothing when empty.
    std::function<void(platform::toolkit::Form&)> ready = {};
    // Checks what the window makes of the text typed (a save, a query); nothing when empty.
    std::function<void(platform::toolkit::Form&, const QString& typed)> then = {};
    // What the clerk types into a text box, anew for each pass; a masked box takes a date.
    std::function<QString()> next = {};
    // For the pass over a box holding a value, before `ready`: leaves what the window keeps for
    // the next entry (an entry saved before), in the box or offered when the focus comes.
    // Without it the clerk types a value into the box and goes on.
    std::function<void(platform::toolkit::Form&)> keep = {};
};

// For each road, with its box as the window opens it and holding a value, and each way the focus
// comes to it (Enter where the window has that road, Tab; a click too for a masked box), with the
// window opened afresh by `open`: what is typed with key events is what the box holds, over what
// it held; a date fills a masked box from its first place. `open` shows the window as the user
// does and returns it.
void typeIntoEachBox(const QList<BoxRoad>& roads,
                     const std::function<platform::toolkit::Form&(const QString& window)>& open);

} // namespace velmar_test
