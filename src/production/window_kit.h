#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

class QPushButton;
class QWidget;

// What the production and order windows share in their layout and keys.
namespace production {

// The windows' buttons, drawn in the graphical style.
inline const QString kButtonStyle = QStringLiteral(
    "QPushButton { background: rgb(228, 240, 254); border: 1px solid rgb(110, 110, 150); border-radius: 2px; }"
    "QPushButton:pressed { background: rgb(200, 214, 240); }"
    "QPushButton:focus { border: 1px dotted black; }");

// One button of a row: where it is kept, its name, caption and left edge (twips).
struct RowButton {
    QPushButton*& box;
    const char* name;
    QString caption;
    int left;
};
// Buttons side by side, of one top, size and type, coloured `back`, or drawn in `style`.
void buttonRow(QWidget* body, int top, int width, int height, double pointSize, const QColor& back,
               std::initializer_list<RowButton> buttons, const QString& style = {});

// Enter in each first box moves the focus to its second.
void enterMovesOn(const QList<std::pair<QWidget*, QWidget*>>& steps);

} // namespace production
