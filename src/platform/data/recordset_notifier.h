#pragma once
#include <QObject>

namespace platform::data {

// Tells a grid model that its record set changed under it.
class RecordsetNotifier : public QObject {
    Q_OBJECT
signals:
    void aboutToReset();
    void reset();
    void rowChanged(int row);
};

} // namespace platform::data
