#include "production/day_grid.h"

namespace production {

void DayGridModel::setCaption(int column, const QString& caption)
{
    captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant DayGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const auto it = captions_.constFind(section);
        if (it != captions_.constEnd())
            return *it;
    }
    return RecordsetModel::headerData(section, orientation, role);
}

} // namespace production
