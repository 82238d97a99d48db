#pragma once
#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QList>
#include <QPushButton>
#include <QString>
#include <type_traits>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace platform::toolkit {

class TextRows;

// Makes a control with its name (objectName) and the defaults that make it behave as the
// windows expect: combo boxes never add typed text to their list nor complete it, buttons
// are no dialog's default, and text boxes take no control characters (keepPlainText).
void applyControlDefaults(QWidget* control);

// Text entering the box (typed, pasted, dropped, inserted or set) loses its control characters
// but tab: a NUL or a line break from the clipboard would otherwise reach the stores.
void keepPlainText(QLineEdit* box);

template <class W> W* control(QWidget* parent, const QString& name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    applyControlDefaults(w);
    return w;
}

// A combo box made with control<>(); editable as VB's default drop-down combo.
QComboBox* comboBox(QWidget* parent, const QString& name, bool editable = true);

// The windows' font at the point size they give: Noto Sans Arabic UI, or Noto Sans Arabic
// where that cut is not installed.
QFont uiFont(double pointSize, bool bold = false);

// Absolute position and size in twips (15 twips to a pixel), measured from the left.
void place(QWidget* control, int left, int top, int width, int height);

// SetFocus: throws platform::Failure on a missing, hidden or disabled control, or one that
// cannot take the focus.
void setFocusTo(QWidget* control);

// The focus came to a box by a road that picks no place in its text: Tab, a shortcut, or the
// program's own move (Enter along a window's road, a save going on to the next entry). Typing
// then takes the box's whole text, as Qt does for Tab alone; a click places the caret, and the
// focus given back (a message box or a list closed) leaves the box as it was.
bool pickedNoPlace(Qt::FocusReason reason);
// A text box (or a combo box's edit part) that the focus came to by such a road has its whole
// text selected, so the clerk who types the next number over a kept one gets that number.
// A masked box places its own caret.
void selectOnArrival(QWidget* control, Qt::FocusReason reason);

// "{f4}": opens the box's list.
void dropDown(QComboBox* box);
// "{f4}{down}": opens the list and moves to its next row (the first when none is chosen).
void dropDownNext(QComboBox* box);
// "{f4}{down}" on a box that keeps its row from one entry to the next: the list opens on the row
// the box holds, and only a box holding none moves, to the first row.
void dropDownKeeping(QComboBox* box);
// "{home}+{end}": selects the whole text of a box (or of a combo box's edit part).
void selectAll(QWidget* box);

// Coded list item: the code, some blanks and the name; the code is read back by taking a
// fixed number of characters from the left and trimming blanks.
QString codedItem(const QString& code, const QString& name, int blanks = 4);
QString itemCode(const QString& itemText, int width);

// VB's ListIndex: the chosen row, -1 when the text is no row of the list. Setting -1 empties
// the choice; a row out of range throws platform::Failure.
int listIndex(const QComboBox* box);
void setListIndex(QComboBox* box, int index);

// VB's AddItem and Clear: adding a row never changes the box's text or choice (Qt would choose
// the first row added to an empty list); Clear empties the rows and the text.
void AddItem(QComboBox* box, const QString& item);
void AddItems(QComboBox* box, const QStringList& items); // many rows at once, by the same rule
void AddItems(QComboBox* box, TextRows items);
void Clear(QComboBox* box);

// Option button Value. Unchecking works even for a group's last checked button, so every
// option of a group can be off at once, as VB allows.
void setOptionValue(QRadioButton* option, bool value);
// The 0-based position of the checked option in `group`, -1 when none is.
int checkedOption(const QList<QRadioButton*>& group);

// Check box Value: 1 ticked, 0 not.
int checkValue(const QCheckBox* box);
void setCheckValue(QCheckBox* box, int value);

} // namespace platform::toolkit
