#pragma once
#include <QString>
#include <functional>

namespace platform::toolkit {
class Form;
}

// Opening windows and reports by name, so the menus need not know the subsystems' classes:
// a subsystem only registers its windows (VELMAR_FORM) and reports (VELMAR_REPORT), and the
// menu item that names one opens it from then on. A name nobody registered yet opens a plain
// placeholder window titled with that name.
namespace shell {

// The loaded default instance of the window class `name`, or the (loaded) placeholder window
// for that name when no such class is registered.
platform::toolkit::Form& windowNamed(const QString& name);

// windowNamed(name).Show(): modeless; an open window is only brought forward.
void openWindow(const QString& name);

// Runs and shows the report class `name` in its viewer, or shows its placeholder window.
void showReport(const QString& name);

// Whether `window` is a placeholder (it has none of the real window's controls).
bool isPlaceholder(const platform::toolkit::Form* window);

// Tests: while installed, openWindow and showReport only report what they would open
// (kind "window" or "report", and the name).
using OpenHook = std::function<void(const QString& kind, const QString& name)>;
void setOpenHook(OpenHook hook);

// The placeholder shown for `name`, if one was made (tests).
platform::toolkit::Form* placeholderFor(const QString& name);

} // namespace shell
