#pragma once
#include <QString>

namespace production {

// The production windows' buttons, drawn in the graphical style.
inline const QString kButtonStyle = QStringLiteral(
    "QPushButton { background: rgb(228, 240, 254); border: 1px solid rgb(110, 110, 150); border-radius: 2px; }"
    "QPushButton:pressed { background: rgb(200, 214, 240); }"
    "QPushButton:focus { border: 1px dotted black; }");

} // namespace production
