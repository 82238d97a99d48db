#pragma once
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace platform::data {
class Recordset;
}

namespace platform::toolkit {

// One box of a record window: the column it shows and writes, its caption, its length limit,
// whether it is written trimmed, and where box and caption stand (twips). The box is named
// Text<number>, its caption Label<number>.
struct RecordField {
    int number = 0;
    QString column;
    QString caption;
    int maxLength = 0; // 0: no limit
    bool trimmed = false;
    QRect boxPlace, labelPlace;
};

// A record window's boxes described once, in the order the save writes the columns: the table
// lays them out, shows a row in them and writes them back.
class RecordFields {
public:
    explicit RecordFields(QList<RecordField> fields) : fields_(std::move(fields)) {}

    const QList<RecordField>& fields() const { return fields_; }

    // A text box and its caption for every field, in order. A colour left out keeps the style's.
    void build(QWidget* body, const QColor& boxBack = QColor());
    // The box of field `number` made by the last build (null before).
    QLineEdit* box(int number) const;
    QLabel* label(int number) const;

    // Each box but `skip`'s from its column of the current row. A column that cannot be read
    // (missing, NULL) is a skipped step: its box keeps what it showed.
    void show(data::Recordset& rs, int skip = 0) const;
    // Each column from its box, trimmed where the field says. Throws platform::Failure.
    void write(data::Recordset& rs) const;

private:
    QList<RecordField> fields_;
    QList<QLineEdit*> boxes_;
    QList<QLabel*> labels_;
};

} // namespace platform::toolkit
