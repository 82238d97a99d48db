#pragma once
#include "platform/data/recordset_model.h"

#include <QHash>
#include <QStyledItemDelegate>

namespace production {

// The production grid's model: the record set's rows, with the captions the window gives by
// position over the column names.
class DayGridModel : public platform::data::RecordsetModel {
    Q_OBJECT
public:
    using RecordsetModel::RecordsetModel;

    void setCaption(int column, const QString& caption);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QHash<int, QString> captions_;
};

// The grid's columns are as narrow as the window's layout gives them, and an engine number in
// Latin letters is wider in our font than in the one those widths were made for. A cell whose
// text does not fit is drawn in a narrower cut of the grid's font, so the number stays whole;
// only a text too long even for the narrowest cut is shortened, at its end.
class FittingDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Narrowest cut, in percent of the font's normal width.
    static constexpr int kNarrowest = 70;

    // `font` as narrow as `text` needs to fit into `room` pixels, down to kNarrowest.
    static QFont fitted(const QFont& font, const QString& text, int room);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace production
