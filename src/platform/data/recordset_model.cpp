/*
 * Answers Qt's table-model calls straight from a record set and turns the set's notifier signals
 * into model resets and data changes. Reads of rows, columns and cells pass through live(), so a
 * closed or destroyed set shows as an empty table. Edits go through setData(), which moves the
 * set's current record to the edited row.
 */
#include "platform/data/recordset_model.h"
#include "platform/core/failure.h"
#include "platform/data/recordset.h"

namespace platform::data {

RecordsetModel::RecordsetModel(Recordset& rs, QObject* parent) : QAbstractTableModel(parent), rs_(&rs)
{
    RecordsetNotifier* n = rs.notifier();
    // Qt needs these two calls in pairs, so aboutToReset must come before the set changes and
    // reset after it.
    connect(n, &RecordsetNotifier::aboutToReset, this, [this] { beginResetModel(); });
    connect(n, &RecordsetNotifier::reset, this, [this] { endResetModel(); });
    // A set that goes before its grid leaves an empty grid, not a dangling one.
    connect(n, &QObject::destroyed, this, [this] {
        beginResetModel();
        rs_ = nullptr;
        endResetModel();
    });
    connect(n, &RecordsetNotifier::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

bool RecordsetModel::live() const { return rs_ && rs_->isOpen(); }

void RecordsetModel::setEditable(bool editable) { editable_ = editable; }

void RecordsetModel::setCaption(int column, const QString& caption)
{
    captions_[column] = caption;
    // A caption for a column the set does not have yet is kept without a signal and shows once a
    // query brings that column.
    if (column < columnCount())
        emit headerDataChanged(Qt::Horizontal, column, column);
}

void RecordsetModel::setCaptions(const QStringList& captions)
{
    captions_.clear();
    for (int i = 0; i < captions.size(); ++i)
        captions_[i] = captions[i];
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() || !live() ? 0 : rs_->RecordCount();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !live() ? 0 : rs_->FieldCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || !live())
        return {};
    return rs_->value(index.row(), index.column());
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1, so section 0 shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!live() || section < 0 || section >= rs_->FieldCount())
        return {};
    const auto caption = captions_.constFind(section);
    return caption != captions_.constEnd() ? *caption : rs_->fieldName(section);
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!editable_ || !index.isValid() || role != Qt::EditRole || !live())
        return false;
    // A bound grid writes the cell's row at once; a refused value leaves the row as stored.
    refusal_.clear();
    try {
        // Positions count from 1 and model rows from 0: row 4 is position 5. The move comes first
        // because the field and Update() work on the current record.
        rs_->setAbsolutePosition(index.row() + 1);
        rs_->Fields(index.column()) = value;
        rs_->Update();
        return true;
    } catch (const Failure& f) {
        refusal_ = f.message();
        try {
            // A failing cancel is swallowed, so refusal_ keeps the message of the write itself.
            rs_->CancelUpdate();
        } catch (const Failure&) {
        }
        return false;
    }
}

} // namespace platform::data
