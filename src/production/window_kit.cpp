/*
 * Lays out rows of equal buttons and makes Enter lead from one box to the next.
 */
#include "production/window_kit.h"

#include "platform/toolkit/key_router.h"
#include "platform/toolkit/window_parts.h"
#include "shell/module1.h"

#include <QPushButton>

namespace production {

void buttonRow(QWidget* body, int top, int width, int height, double pointSize, const QColor& back,
               std::initializer_list<RowButton> buttons, const QString& style)
{
    for (const RowButton& b : buttons) {
        // Each created button is handed back through its entry's box, so the caller can reach it
        // after the call.
        b.box = platform::toolkit::button(body, QLatin1String(b.name), b.caption, b.left, top, width, height, pointSize,
                                          back);
        if (!style.isEmpty())
            b.box->setStyleSheet(style);
    }
}

void enterMovesOn(const QList<std::pair<QWidget*, QWidget*>>& steps)
{
    // The target is captured by value, since the handler outlives this loop.
    for (const auto& [from, to] : steps)
        platform::toolkit::onKeyPress(from, [to](int& k) { shell::Enter_Next(k, to); });
}

} // namespace production
