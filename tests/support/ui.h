#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <Qt>
#include <gtest/gtest.h>

#include <ostream>

class QAbstractButton;
class QComboBox;
class QTableView;

// Readable QStrings and string lists in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

// Drive windows the way a user does.
namespace ui {

// Makes the widget's window the active window, so focus changes raise their events.
void activate(QWidget* widget);

// Gives `control` the focus (as a click or Tab would), then types `text`, one key event per
// character carrying the character (Persian included), each to the focused control of the
// window ("\r" is Enter).
void type(QWidget* control, const QString& text);
// Types into whatever has the focus.
void type(const QString& text);

// One key press and release on `control` (or on the focused widget when null).
void key(QWidget* control, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
         const QString& text = {});
void enter(QWidget* control = nullptr);
void esc(QWidget* control = nullptr);
void tab(QWidget* control = nullptr);

// A left click in the middle of the button.
void click(QAbstractButton* button);

// How the focus comes to a box: Enter in the control before it on the window's Enter road, a
// click into it, Tab from the control before it in the tab order.
enum class Arrival { Enter, Click, Tab };
const char* nameOf(Arrival how);
// Brings the focus into `box` the given way: for Enter, `before` gets the focus and Enter is
// pressed in it; a click falls at the box's right end, past a left-to-right text, while another
// control has the focus (`before`, else the one before the box in the tab order); Tab is pressed
// in whatever control of its window the tab order puts before the box. Fails the test when the
// focus lands elsewhere. False, doing nothing, for Tab into a window's first control.
bool arrive(QWidget* box, Arrival how, QWidget* before = nullptr);

QWidget* focused();

// Types over what the box holds, as a clerk clicking into it does ("\r" is Enter).
void retype(QWidget* box, const QString& text);
// Takes the list's row that starts with `code` and presses Enter in the box. A list that dropped
// down when the box got the focus is closed first, as a click into the box does: offscreen, a
// list that closes keeps the activation, and the next box would not see the focus come.
void choose(QComboBox* box, const QString& code);

// Types into a grid cell as a user does: the cell made current, the value typed, Enter.
void typeInCell(QTableView* grid, int row, int column, const QString& text);

// The child named `name` of the given kind; fails the test when there is none.
template <class T> T* find(const QWidget* root, const QString& name)
{
    T* child = root ? root->findChild<T*>(name) : nullptr;
    if (!child)
        ADD_FAILURE() << "no child named " << name.toStdString();
    return child;
}

} // namespace ui
