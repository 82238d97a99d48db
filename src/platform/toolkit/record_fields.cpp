/*
 * Turns a table of field descriptions into live widgets and carries values between them and a
 * record set. The build step fills a box list and a caption list that run parallel to the field
 * list, and later look-ups, shows, writes and clears pair them by index. Showing goes from column
 * to box, with a failed read skipped; writing goes from box to column and lets failures out.
 * Before the build the widget lists are empty, so look-ups give null and shows, writes and clears
 * do nothing.
 */
#include "platform/toolkit/record_fields.h"
#include "platform/core/vb.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/folder_lists.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "platform/toolkit/window_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeView>
#include <stdexcept>

namespace platform::toolkit {

QString RecordField::boxName() const { return name.isEmpty() ? QStringLiteral("Text%1").arg(number) : name; }
QString RecordField::captionName() const
{
    return labelName.isEmpty() ? QStringLiteral("Label%1").arg(number) : labelName;
}

// Works on a copy, so the field it is called on stays as it was and calls can be chained. Leaving
// out `written` also drops a conversion set earlier.
RecordField RecordField::on(const char* column, std::function<QVariant(const QString&)> written) const
{
    RecordField f = *this;
    f.column = QString::fromLatin1(column);
    f.convert = std::move(written);
    return f;
}

// The flag keeps the box out of the plain show and write; the overloads that take names still
// reach it.
RecordField RecordField::shown(const char* column, std::function<QVariant(const QString&)> written) const
{
    RecordField f = on(column, std::move(written));
    f.shownOnly = true;
    return f;
}

// The reader takes the place of textOrThrow in showOne, so it has to deal with NULL itself. An
// option does not use it, as showOne handles options on a branch of their own.
RecordField RecordField::readAs(std::function<QString(data::Recordset& row, const QString& column)> reader) const
{
    RecordField f = *this;
    f.read = std::move(reader);
    return f;
}

// A text into the box as its kind shows it: a check box checked on a number other than 0.
void showText(QWidget* box, const QString& text)
{
    // A cast also accepts a subclass, so the plain line edit is tried last. For a check box "-1"
    // checks, while "0", an empty text or one that is no number unchecks. A box of any other kind,
    // a radio button too, is left alone.
    if (auto* date = qobject_cast<MaskedBox*>(box))
        date->setText(text);
    else if (auto* list = qobject_cast<QComboBox*>(box))
        list->setEditText(text);
    else if (auto* check = qobject_cast<QCheckBox*>(box))
        setCheckValue(check, text.toInt() != 0 ? 1 : 0);
    else if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->setText(text);
}

namespace {

// A box emptied as its kind is; a date box with its caret on the first place.
void clearBox(QWidget* box)
{
    // A list widget or a progress bar matches no branch and keeps its content.
    if (auto* date = qobject_cast<MaskedBox*>(box))
        date->clear();
    else if (auto* list = qobject_cast<QComboBox*>(box))
        list->setEditText(QString());
    else if (auto* check = qobject_cast<QCheckBox*>(box))
        setCheckValue(check, 0);
    else if (auto* option = qobject_cast<QRadioButton*>(box))
        setOptionValue(option, false);
    else if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->clear();
}

// A box of a kind that sets its own look, put at its place.
QWidget* placed(QWidget* box, const QRect& b)
{
    place(box, b.x(), b.y(), b.width(), b.height());
    return box;
}

// Makes the one widget a field describes. The helpers for lists, dates and text boxes take the
// place themselves; the other kinds go through placed.
QWidget* make(QWidget* body, const RecordField& f, const QColor& boxBack)
{
    const QRect& b = f.boxPlace;
    switch (f.kind) {
    case RecordField::Drives:
        return placed(driveList(body, f.boxName()), b);
    case RecordField::Folders:
        return placed(folderList(body, f.boxName()), b);
    case RecordField::Files:
        return placed(control<QListWidget>(body, f.boxName()), b);
    case RecordField::Progress: {
        auto* bar = control<QProgressBar>(body, f.boxName());
        bar->setTextVisible(false);
        // Hidden explicitly, so that showing the window does not bring the bar up with it.
        bar->hide();
        return placed(bar, b);
    }
    case RecordField::List:
        return nameBox(body, f.boxName(), b.x(), b.y(), b.width(), b.height(), boxBack);
    case RecordField::Date:
        return dateBox(body, f.boxName(), b.x(), b.y(), b.width(), b.height());
    case RecordField::Check: {
        auto* check = control<QCheckBox>(body, f.boxName());
        // Without a caption place build makes no label, so the check box carries the caption
        // itself; with one, setting it here too would show it twice.
        if (f.labelPlace.isNull())
            check->setText(f.caption);
        return placed(check, b);
    }
    case RecordField::Option: {
        auto* option = control<QRadioButton>(body, f.boxName());
        if (f.labelPlace.isNull())
            option->setText(f.caption);
        return placed(option, b);
    }
    // Text, Locked and Disabled share this branch and differ only in the two flags: a locked box
    // can still take the focus, a disabled one cannot.
    default: {
        QLineEdit* edit = textBox(body, f.boxName(), b.x(), b.y(), b.width(), b.height(), f.maxLength, boxBack);
        edit->setReadOnly(f.kind == RecordField::Locked);
        edit->setEnabled(f.kind != RecordField::Disabled);
        return edit;
    }
    }
}

} // namespace

void RecordFields::build(QWidget* body, const QColor& boxBack)
{
    boxes_.clear();
    labels_.clear();
    // Every look-up, show and bind goes by box name: two rows of one name would leave one unreached.
    QStringList seen;
    // Names are checked before a widget is made, so a throw here leaves the body untouched and
    // both lists empty.
    for (const RecordField& f : fields_) {
        if (seen.contains(f.boxName()))
            throw std::logic_error("two boxes named " + f.boxName().toStdString() + " in one table");
        seen << f.boxName();
    }
    for (const RecordField& f : fields_) {
        boxes_ << make(body, f, boxBack);
        const QRect& l = f.labelPlace;
        // A field without a caption still adds a null entry, which keeps labels_ in step with
        // fields_. The call is qualified because the member functions named label would hide the
        // free one.
        labels_ << (l.isNull() ? nullptr
                               : toolkit::label(body, f.captionName(), f.caption, l.x(), l.y(), l.width(), l.height()));
    }
}

QWidget* RecordFields::widget(const QString& name) const
{
    // Bounded by both lists, because fields_ is filled from construction but boxes_ only by build.
    for (qsizetype i = 0; i < fields_.size() && i < boxes_.size(); ++i)
        if (fields_[i].boxName() == name)
            return boxes_[i];
    return nullptr;
}

// Members are set one after another, so those ahead of a faulty entry are already set when this
// throws.
void RecordFields::bind(std::initializer_list<BoxMember> members) const
{
    QStringList bound;
    for (const BoxMember& m : members) {
        const std::string name = m.name().toStdString();
        if (bound.contains(m.name()))
            throw std::logic_error("box " + name + " bound twice");
        bound << m.name();
        QWidget* box = widget(m.name());
        if (!box)
            throw std::logic_error("no box " + name + " in the table");
        // A box of the wrong kind has set the member to null by the time this throws.
        if (!m.take(box))
            throw std::logic_error("box " + name + " is a " + box->metaObject()->className() +
                                   ", not of its member's kind");
    }
}

QStringList RecordFields::names(const QStringList& except) const
{
    QStringList all;
    for (const RecordField& f : fields_)
        if (!except.contains(f.boxName()))
            all << f.boxName();
    return all;
}

QStringList RecordFields::shownOnly(const QStringList& except) const
{
    QStringList shown;
    for (const RecordField& f : fields_)
        if (f.shownOnly && !except.contains(f.boxName()))
            shown << f.boxName();
    return shown;
}

// Gives the first row with that number, and null when its box is not a line edit. Fields made by
// placedBox keep number 0, so they cannot be told apart here and need the look-up by name.
QLineEdit* RecordFields::box(int number) const
{
    for (qsizetype i = 0; i < fields_.size() && i < boxes_.size(); ++i)
        if (fields_[i].number == number)
            return qobject_cast<QLineEdit*>(boxes_[i]);
    return nullptr;
}

// Null also for a row that has no caption.
QLabel* RecordFields::label(int number) const
{
    for (qsizetype i = 0; i < fields_.size() && i < labels_.size(); ++i)
        if (fields_[i].number == number)
            return labels_[i];
    return nullptr;
}

QLabel* RecordFields::label(const QString& boxName) const
{
    for (qsizetype i = 0; i < fields_.size() && i < labels_.size(); ++i)
        if (fields_[i].boxName() == boxName)
            return labels_[i];
    return nullptr;
}

// The text is read before the box is touched, so a read that throws inside attempt leaves the old
// content standing.
void RecordFields::showOne(qsizetype i, data::Recordset& rs) const
{
    const RecordField& f = fields_[i];
    if (f.column.isEmpty())
        return;
    // The column is folded to 1 or 0 before it is compared: -1 chooses the option whose value is
    // 1, and NULL, read as an empty text, the one whose value is 0.
    if (auto* option = qobject_cast<QRadioButton*>(boxes_[i]))
        attempt([&] { setOptionValue(option, (textOrEmpty(rs, f.column).toInt() != 0 ? 1 : 0) == f.value); });
    else
        attempt([&] { showText(boxes_[i], f.read ? f.read(rs, f.column) : textOrThrow(rs, f.column)); });
}

// The first checked option of the column decides. A result of 0 may mean that none is checked or
// that the checked one has the value 0.
int RecordFields::chosen(const QString& column) const
{
    for (qsizetype i = 0; i < fields_.size() && i < boxes_.size(); ++i)
        if (fields_[i].kind == RecordField::Option && fields_[i].column == column && boxValue(boxes_[i]).toInt() == 1)
            return fields_[i].value;
    return 0;
}

// Skipping goes by number, not by name, and 0 skips nothing, so a field numbered 0 cannot be left
// out this way.
void RecordFields::show(data::Recordset& rs, int skip) const
{
    for (qsizetype i = 0; i < fields_.size() && i < boxes_.size(); ++i)
        if (!fields_[i].shownOnly && (skip == 0 || fields_[i].number != skip))
            showOne(i, rs);
}

// An empty list shows nothing, unlike clear, where it means all boxes.
void RecordFields::show(data::Recordset& rs, const QStringList& only) const
{
    for (qsizetype i = 0; i < fields_.size() && i < boxes_.size(); ++i)
        if (only.contains(fields_[i].boxName()))
            showOne(i, rs);
}

void RecordFields::writeOne(qsizetype i, data::Recordset& rs) const
{
    const RecordField& f = fields_[i];
    if (f.column.isEmpty())
        return;
    if (f.kind == RecordField::Option) {
        // Each option row of a group writes the group's answer, not its own state, so the column
        // gets the same value several times and the order of the rows does not matter. Trimming
        // and conversion are not applied.
        rs.Fields(f.column) = chosen(f.column);
        return;
    }
    // Trimming comes before the conversion, so `convert` sees the trimmed text. With neither, the
    // value keeps its own type, such as the number of a check box.
    QVariant typed = boxValue(boxes_[i]);
    if (f.trimmed)
        typed = vb::Trim(typed.toString());
    rs.Fields(f.column) = f.convert ? f.convert(typed.toString()) : typed;
}

// Columns are assigned in table order and nothing is caught: a failure stops the write with the
// earlier columns already assigned.
void RecordFields::write(data::Recordset& rs) const
{
    for (qsizetype i = 0; i < fields_.size() && i < boxes_.size(); ++i)
        if (!fields_[i].shownOnly)
            writeOne(i, rs);
}

void RecordFields::write(data::Recordset& rs, const QStringList& only) const
{
    for (qsizetype i = 0; i < fields_.size() && i < boxes_.size(); ++i)
        if (only.contains(fields_[i].boxName()))
            writeOne(i, rs);
}

void RecordFields::clear(const QStringList& only) const
{
    for (qsizetype i = 0; i < fields_.size() && i < boxes_.size(); ++i)
        if (only.isEmpty() || only.contains(fields_[i].boxName()))
            clearBox(boxes_[i]);
}

RecordField placedBox(const QString& name, RecordField::Kind kind, const QRect& place, const QString& labelName,
                      const QString& caption, const CaptionAtRight& at)
{
    RecordField f;
    f.name = name;
    f.kind = kind;
    f.boxPlace = place;
    f.labelName = labelName;
    f.caption = caption;
    // QRect::right() is x + width - 1, hence the + 1. A box at x 1000, 500 wide, with a gap of 120
    // puts its caption at 1499 + 1 + 120 = 1620.
    if (!caption.isEmpty())
        f.labelPlace = QRect(place.right() + 1 + at.gap, place.y() + at.drop, at.width, at.height ? at.height : place.height());
    return f;
}

RecordField boxBelowCaption(const QString& name, RecordField::Kind kind, const QRect& place, const QString& labelName,
                            const QString& caption, const CaptionAbove& at)
{
    // The caption is held back from placedBox, which would otherwise place it at the right.
    RecordField f = placedBox(name, kind, place, labelName);
    f.caption = caption;
    // With the default measures a box at x 3000, y 900, 1000 wide has its caption at x 3999 + 1 -
    // 1215 = 2785 and y 540; it ends at y 855, 45 above the box.
    f.labelPlace = QRect(place.right() + 1 - at.width, place.y() - at.rise, at.width, at.height);
    return f;
}

QStringList boxNames(std::initializer_list<const char*> names)
{
    QStringList all;
    for (const char* n : names)
        all << QString::fromLatin1(n);
    return all;
}

// The counterpart of showText, but it reads radio buttons too, as 1 or 0, which chosen relies on.
// A box of another kind gives an invalid QVariant.
QVariant boxValue(const QWidget* box)
{
    if (auto* date = qobject_cast<const MaskedBox*>(box))
        return date->Text();
    if (auto* list = qobject_cast<const QComboBox*>(box))
        return list->currentText();
    if (auto* check = qobject_cast<const QCheckBox*>(box))
        return checkValue(check);
    if (auto* option = qobject_cast<const QRadioButton*>(box))
        return option->isChecked() ? 1 : 0;
    if (auto* edit = qobject_cast<const QLineEdit*>(box))
        return edit->text();
    return {};
}

} // namespace platform::toolkit
