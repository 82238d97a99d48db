#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

class QComboBox;
namespace platform::toolkit {
class MaskedBox;
}
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The parts record windows are laid out from, in twips, and their two plain boxes. A colour
// left invalid keeps the style's own.
namespace platform::toolkit {

// The window's own background, behind every control.
void paintBody(QWidget* body, const QColor& back = QColor());
// A filled rectangle lying under the controls made after it.
QFrame* shape(QWidget* body, const QString& name, const QColor& fill, int left, int top, int width, int height);
QLabel* label(QWidget* body, const QString& name, const QString& caption, int left, int top, int width, int height);
// A flat text box with its text at the right; maxLength 0 is no limit. Made read-only (a locked
// box, which shows a value the user cannot change), it lets the panel behind it show through in
// place of its own colour, so it does not look like a box waiting for input; made writable again
// it takes its colour back.
QLineEdit* textBox(QWidget* body, const QString& name, int left, int top, int width, int height,
                   int maxLength = 0, const QColor& back = QColor());
// A date box "####/##/##" (see MaskedBox: it stays left to right).
MaskedBox* dateBox(QWidget* body, const QString& name, int left, int top, int width, int height = 345);
// The name box: an editable drop-down list read right to left.
QComboBox* nameBox(QWidget* body, const QString& name, int left, int top, int width, int height,
                   const QColor& back = QColor());
// A button in the graphical style.
QPushButton* button(QWidget* body, const QString& name, const QString& caption, int left, int top,
                    int width, int height, double pointSize = 9, const QColor& back = QColor());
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
// Tab order: the controls in the order given.
void tabOrder(const QList<QWidget*>& controls);
// Tab order from each control's tab index.
void tabOrderByIndex(QList<std::pair<int, QWidget*>> indexed);

// The Yes/No confirmations of the windows (No the default, no icon): true on Yes. None is
// asked in an action the store's failure ended: that is No.
bool confirm(const QString& question, const QString& title);

} // namespace platform::toolkit
