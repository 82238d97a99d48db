#pragma once
#include "platform/data/recordset_notifier.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QObject>
#include <QStringList>

namespace platform::data {

class Recordset;

// A grid's view of a record set: reads the set's rows in place, never copies them. A set that
// is destroyed first leaves the model empty, so a window's grid may outlive its record sets.
// Editable models write a changed cell through the set at once (move, set, Update), as a
// bound grid does. Captions, given by position, stand over the column names and stay through
// every new query of the set.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(Recordset& rs, QObject* parent = nullptr);
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    void setCaption(int column, const QString& caption);
    // Captions for columns 0, 1, …; replaces every caption given before.
    void setCaptions(const QStringList& captions);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The store's message for the last cell it refused to write; empty after one it wrote.
    const QString& refusal() const { return refusal_; }

private:
    bool live() const;
    Recordset* rs_;
    bool editable_ = false;
    QHash<int, QString> captions_;
    QString refusal_;
};

} // namespace platform::data
