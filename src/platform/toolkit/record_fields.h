#pragma once
#include <QColor>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QWidget;

namespace platform::data {
class Recordset;
}

namespace platform::toolkit {

// One box of a record window: its kind, the column it shows and writes (none: a box no row
// fills), its caption, its length limit, whether it is written trimmed, and where box and
// caption stand (twips; an empty caption place makes no caption). The box is named `name`,
// else Text<number>; its caption `labelName`, else Label<number>.
struct RecordField {
    // Text: a text box; List: an editable drop-down list; Date: a masked date box; Locked: a
    // read-only text box; Disabled: a text box that takes no focus; Check: a check box; Option:
    // one option of a group, the options of one column, that writes the `value` of the one
    // chosen (0 when none is) and is chosen when its column holds its value (read as a check
    // box reads it, 1 or 0; NULL as 0). The windows that pick a place on disk have the drive,
    // folder and file lists, and a progress bar that stays hidden until a long step shows it;
    // none of these shows a column.
    enum Kind { Text, List, Date, Locked, Disabled, Check, Option, Drives, Folders, Files, Progress };

    int number = 0;
    QString column;
    QString caption;
    int maxLength = 0; // 0: no limit
    bool trimmed = false;
    QRect boxPlace, labelPlace;
    Kind kind = Text;
    QString name, labelName;
    int value = 1; // an option's
    // Shown from a look-up's row when named, never written: the row the table writes lacks it.
    bool shownOnly = false;
    // What the write makes of the box's text; none: the text as it is.
    std::function<QVariant(const QString&)> convert;
    // What the show puts in the box from the row's column, NULL too; none: the column's text,
    // a NULL leaving the box as it was.
    std::function<QString(data::Recordset& row, const QString& column)> read;

    QString boxName() const;
    QString captionName() const;
    // This box showing and writing `column`, through `written` when given.
    RecordField on(const char* column, std::function<QVariant(const QString&)> written = {}) const;
    // This box showing `column` of a look-up's row, never writing it but where a write names it.
    RecordField shown(const char* column, std::function<QVariant(const QString&)> written = {}) const;
    // This box shown through `reader`.
    RecordField readAs(std::function<QString(data::Recordset& row, const QString& column)> reader) const;
};

// A window's control member and the name of the box it takes; false from `take` when the box
// is of another kind than the member.
class BoxMember {
public:
    template <class Box>
    BoxMember(const char* name, Box*& member)
        : name_(QLatin1String(name)),
          take_([&member](QWidget* box) { return (member = qobject_cast<Box*>(box)) != nullptr; })
    {
    }
    const QString& name() const { return name_; }
    bool take(QWidget* box) const { return take_(box); }

private:
    QString name_;
    std::function<bool(QWidget*)> take_;
};

// A record window's boxes described once, in the order the save writes the columns: the table
// lays them out, shows a row in them, writes them back and clears them.
class RecordFields {
public:
    RecordFields() = default;
    explicit RecordFields(QList<RecordField> fields) : fields_(std::move(fields)) {}

    const QList<RecordField>& fields() const { return fields_; }

    // Every box with its caption, in order. A colour left out keeps the style's.
    void build(QWidget* body, const QColor& boxBack = QColor());
    // The box named `name` (or numbered `number`) made by the last build; null before.
    QWidget* widget(const QString& name) const;
    template <class T> T* box(const QString& name) const { return qobject_cast<T*>(widget(name)); }
    QLineEdit* box(int number) const;
    // The boxes in table order.
    const QList<QWidget*>& boxes() const { return boxes_; }
    // The named boxes into a window's control members, wherever their rows stand in the table.
    // A name the table lacks, a name bound twice, or a box of another kind than its member is a
    // fault of the window's code, not of the user's: it throws std::logic_error.
    void bind(std::initializer_list<BoxMember> members) const;
    // The boxes' names in table order, but those of `except`.
    QStringList names(const QStringList& except = {}) const;
    // The shown-only boxes' names, but those of `except`.
    QStringList shownOnly(const QStringList& except = {}) const;
    QLabel* label(int number) const;
    QLabel* label(const QString& boxName) const;

    // Each box with a column from the current row: those the table writes, or those of `only`.
    // A column that cannot be read (missing, NULL) is a skipped step: its box keeps what it showed.
    void show(data::Recordset& rs, int skip = 0) const;
    void show(data::Recordset& rs, const QStringList& only) const;
    // Each column from its box, trimmed where the field says. Throws platform::Failure.
    void write(data::Recordset& rs) const;
    // The named boxes' columns, shown-only ones too: a look-up's row written back.
    void write(data::Recordset& rs, const QStringList& only) const;
    // The boxes named (all when none is named) emptied: a date box to its blank mask, a list
    // to no text, a check box unchecked, an option not chosen.
    void clear(const QStringList& only = {}) const;

private:
    void showOne(qsizetype i, data::Recordset& rs) const;
    void writeOne(qsizetype i, data::Recordset& rs) const;
    int chosen(const QString& column) const;

    QList<RecordField> fields_;
    QList<QWidget*> boxes_;
    QList<QLabel*> labels_;
};

// Where a caption stands at its box's right (twips): `gap` beyond the box, `drop` below its top,
// `height` tall (0: as tall as the box).
struct CaptionAtRight {
    int width = 1440;
    int gap = 120;
    int drop = 0;
    int height = 0;
};
// A box at its place (twips) with its caption, when it has one, at its right.
RecordField placedBox(const QString& name, RecordField::Kind kind, const QRect& place, const QString& labelName = {},
                      const QString& caption = {}, const CaptionAtRight& at = {});
// Where a caption stands above its box (twips): `width` wide, its right edge on the box's,
// `rise` above the box's top, `height` tall.
struct CaptionAbove {
    int width = 1215;
    int rise = 360;
    int height = 315;
};
RecordField boxBelowCaption(const QString& name, RecordField::Kind kind, const QRect& place, const QString& labelName,
                            const QString& caption, const CaptionAbove& at = {});

// Box names written as plain Latin text, for a table's `show`, `clear`.
QStringList boxNames(std::initializer_list<const char*> names);

// A text into the box as its kind shows it: a check box checked on a number other than 0.
void showText(QWidget* box, const QString& text);
// What a box holds, as its kind writes it: a date box's mask text, a list's text, 1/0.
QVariant boxValue(const QWidget* box);

} // namespace platform::toolkit
