#pragma once
#include "platform/data/recordset_model.h"

#include <QHash>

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

} // namespace production
