/*
 * Sets up Qt controls and holds them to one set of rules for text, focus, list choice and check
 * values. applyControlDefaults picks the settings by widget type and gives text boxes a filter
 * that drops control characters. The helpers that open a list start from listIndex, which counts
 * text typed over the chosen row as no choice. Both AddItems overloads run inside
 * addKeepingChoice, so filling a list does not pick a row. Requests that cannot be met, such as
 * focus to a hidden control or an index past the end, throw platform::Failure.
 */
#include "platform/toolkit/controls.h"
#include "platform/toolkit/text_list.h"
#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/toolkit/fitting_delegate.h"
#include "platform/toolkit/form.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QValidator>

#include <algorithm>

namespace platform::toolkit {

namespace {

// Tab stays, but line breaks go: a pasted "a", line feed, "b" becomes "ab".
bool controlCharacter(QChar c) { return c.unicode() < 0x20 && c != u'\t'; }

QString plainText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!controlCharacter(c))
            out += c;
    return out;
}

// Every route into a QLineEdit (keys, paste, drop, insert, setText) passes its validator, which
// may rewrite the text before anyone hears of the change.
class PlainTextFilter : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        if (std::none_of(input.cbegin(), input.cend(), controlCharacter))
            return Acceptable;
        // Counted before the text is rewritten, so the cursor keeps its place among the remaining
        // characters: at 4 in "ab", line feed, "cd" it moves to 3, still after the "c".
        int before = 0;
        for (int i = 0; i < pos && i < input.size(); ++i)
            before += controlCharacter(input[i]) ? 1 : 0;
        input = plainText(input);
        pos -= before;
        return Acceptable;
    }
};

} // namespace

void keepPlainText(QLineEdit* box)
{
    // A QLineEdit has one validator, so a box that already has its own keeps it and goes
    // unfiltered.
    if (box && !box->validator())
        box->setValidator(new PlainTextFilter(box));
}

void applyControlDefaults(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Otherwise Enter in an editable box would add the typed text to the list as a new row.
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (combo->isEditable()) {
            combo->setCompleter(nullptr);
            keepPlainText(combo->lineEdit());
        }
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        keepPlainText(box);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        // In a dialog, push buttons are auto-default, and Enter would press the one in focus.
        button->setAutoDefault(false);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        fitRowsToFont(view);
    }
}

QComboBox* comboBox(QWidget* parent, const QString& name, bool editable)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(editable);
    // Comes after setEditable, since the edit part that gets the filter exists only in an editable
    // box.
    applyControlDefaults(box);
    return box;
}

QFont uiFont(double pointSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Sans Arabic"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

void setFocusTo(QWidget* control)
{
    // QWidget::setFocus reports no failure, so each obstacle is checked first and named. A control
    // inside a hidden parent also counts as hidden.
    if (!control)
        throw platform::Failure(QStringLiteral("focus to a control that does not exist"));
    const QString name = control->objectName();
    if (!control->isVisible())
        throw platform::Failure(QStringLiteral("focus to hidden control %1").arg(name));
    if (!control->isEnabled())
        throw platform::Failure(QStringLiteral("focus to disabled control %1").arg(name));
    if (control->focusPolicy() == Qt::NoFocus)
        throw platform::Failure(QStringLiteral("control %1 cannot take the focus").arg(name));
    control->setFocus(Qt::OtherFocusReason);
}

bool pickedNoPlace(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    // A mouse click, among others, ends here: it has put the cursor somewhere, and selecting
    // everything would lose that place.
    default:
        return false;
    }
}

void selectOnArrival(QWidget* control, Qt::FocusReason reason)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        edit = combo->lineEdit();
    // A combo box that is not editable has no edit part, so edit is null and nothing is selected;
    // a box with an input mask is left alone too.
    if (edit && edit->inputMask().isEmpty() && pickedNoPlace(reason))
        edit->selectAll();
}

void dropDown(QComboBox* box)
{
    if (!box)
        throw platform::Failure(QStringLiteral("no list to open"));
    // A hidden box or an empty list is passed over quietly; only a missing box is an error.
    if (box->isVisible() && box->count() > 0)
        box->showPopup();
}

namespace {

// Opens the list on `row` (a row past the end leaves the choice as it is).
void dropDownOn(QComboBox* box, int row)
{
    if (!box)
        throw platform::Failure(QStringLiteral("no list to open"));
    if (row < box->count())
        box->setCurrentIndex(row);
    dropDown(box);
    // The row's text stands selected in the edit part, so typing replaces it.
    if (box->lineEdit())
        box->lineEdit()->selectAll();
}

} // namespace

void dropDownNext(QComboBox* box)
{
    // No choice is -1, so the list opens on row 0; from row 2 it opens on row 3, and from the last
    // row it stays. A null box is left for dropDownOn to report.
    dropDownOn(box, box ? listIndex(box) + 1 : 0);
}

void dropDownKeeping(QComboBox* box)
{
    dropDownOn(box, box ? std::max(listIndex(box), 0) : 0);
}

void selectAll(QWidget* box)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(box);
    if (!edit)
        if (auto* combo = qobject_cast<QComboBox*>(box))
            edit = combo->lineEdit();
    if (!edit)
        throw platform::Failure(QStringLiteral("no text to select"));
    // The cursor goes to the start unmarked, then marks to the end, where it stays.
    edit->home(false);
    edit->end(true);
}

QString codedItem(const QString& code, const QString& name, int blanks)
{
    return code + QString(blanks, u' ') + name;
}

QString itemCode(const QString& itemText, int width)
{
    // The width must cover the code and stop before the name: in "12   Ali" 5 gives "12", while 6
    // would take in the "A".
    return vb::Trim(vb::Left(itemText, width));
}

void AddItem(QComboBox* box, const QString& item) { AddItems(box, {item}); }

namespace {

// Rows added by `add` never change the box's text or choice.
template <class Add> void addKeepingChoice(QComboBox* box, Add add)
{
    const int chosen = box->currentIndex();
    const QString typed = box->currentText();
    add();
    // QComboBox may choose the first row by itself when an empty list is filled. That is undone
    // here, and the typed text, which the change of index overwrites, is put back.
    if (chosen < 0 && box->currentIndex() >= 0) {
        box->setCurrentIndex(-1);
        if (box->isEditable())
            box->setEditText(typed);
    }
}

} // namespace

void AddItems(QComboBox* box, const QStringList& items)
{
    addKeepingChoice(box, [&] {
        if (auto* rows = qobject_cast<TextListModel*>(box->model()))
            rows->append(items);
        else
            box->addItems(items);
    });
}

void AddItems(QComboBox* box, TextRows items)
{
    addKeepingChoice(box, [&] {
        if (auto* rows = qobject_cast<TextListModel*>(box->model())) {
            rows->append(std::move(items));
            return;
        }
        // Other models take strings, so each row is copied out into a QStringList first.
        QStringList texts;
        texts.reserve(items.size());
        for (int i = 0; i < items.size(); ++i)
            texts << items.text(i);
        box->addItems(texts);
    });
}

void Clear(QComboBox* box)
{
    box->clear();
    // Typed text is not a row, so it is emptied separately.
    if (box->isEditable())
        box->setEditText(QString());
}

int listIndex(const QComboBox* box)
{
    // currentIndex keeps its value while the user types over the chosen row, so it cannot be
    // trusted alone in an editable box.
    const int index = box->currentIndex();
    if (index < 0)
        return -1;
    // A typed text that is no row of the list chooses no row.
    if (box->isEditable() && box->currentText() != box->itemText(index))
        return -1;
    return index;
}

void setListIndex(QComboBox* box, int index)
{
    if (index < -1 || index >= box->count())
        throw platform::Failure(QStringLiteral("list index %1 out of range for %2")
                                    .arg(index)
                                    .arg(box->objectName()));
    box->setCurrentIndex(index);
    // If the index was -1 already, setCurrentIndex changes nothing and typed text would remain.
    if (index == -1 && box->isEditable())
        box->setEditText(QString());
}

void setOptionValue(QRadioButton* option, bool value)
{
    if (value || !option->isChecked()) {
        option->setChecked(value);
        return;
    }
    // Qt will not uncheck the checked button of an auto-exclusive group, so the rule is lifted for
    // this one call and then restored.
    const bool exclusive = option->autoExclusive();
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(exclusive);
}

int checkedOption(const QList<QRadioButton*>& group)
{
    // Null entries are skipped but still count, so the result is the position in the list as
    // given.
    for (int i = 0; i < group.size(); ++i)
        if (group[i] && group[i]->isChecked())
            return i;
    return -1;
}

int checkValue(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

void setCheckValue(QCheckBox* box, int value)
{
    // Any value but 0 ticks the box, so a 2 set here reads back from checkValue as 1.
    box->setChecked(value != 0);
}

} // namespace platform::toolkit
