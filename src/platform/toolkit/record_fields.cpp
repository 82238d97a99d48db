#include "platform/toolkit/record_fields.h"
#include "platform/core/vb.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "platform/toolkit/window_parts.h"

#include <QLabel>
#include <QLineEdit>

namespace platform::toolkit {

void RecordFields::build(QWidget* body, const QColor& boxBack)
{
    boxes_.clear();
    labels_.clear();
    for (const RecordField& f : fields_) {
        const QRect& b = f.boxPlace;
        const QRect& l = f.labelPlace;
        boxes_ << textBox(body, QStringLiteral("Text%1").arg(f.number), b.x(), b.y(), b.width(), b.height(), f.maxLength,
                          boxBack);
        labels_ << toolkit::label(body, QStringLiteral("Label%1").arg(f.number), f.caption, l.x(), l.y(), l.width(),
                                  l.height());
    }
}

QLineEdit* RecordFields::box(int number) const
{
    for (qsizetype i = 0; i < fields_.size() && i < boxes_.size(); ++i)
        if (fields_[i].number == number)
            return boxes_[i];
    return nullptr;
}

QLabel* RecordFields::label(int number) const
{
    for (qsizetype i = 0; i < fields_.size() && i < labels_.size(); ++i)
        if (fields_[i].number == number)
            return labels_[i];
    return nullptr;
}

void RecordFields::show(data::Recordset& rs, int skip) const
{
    for (qsizetype i = 0; i < fields_.size() && i < boxes_.size(); ++i)
        if (fields_[i].number != skip)
            attempt([&] { boxes_[i]->setText(textOrThrow(rs, fields_[i].column)); });
}

void RecordFields::write(data::Recordset& rs) const
{
    for (qsizetype i = 0; i < fields_.size() && i < boxes_.size(); ++i) {
        const QString typed = boxes_[i]->text();
        rs.Fields(fields_[i].column) = fields_[i].trimmed ? vb::Trim(typed) : typed;
    }
}

} // namespace platform::toolkit
