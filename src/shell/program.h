#pragma once
#include <functional>

// Ending the program at once, as VB's End: no window's handler runs after it.
namespace shell {

// Closes every connection and ends the process. With a handler installed (tests), runs the
// handler instead and returns; the caller then stops as if the process had ended.
void End();

// Installs the handler End runs in place of ending the process; an empty one restores it.
void setEndHandler(std::function<void()> handler);

} // namespace shell
