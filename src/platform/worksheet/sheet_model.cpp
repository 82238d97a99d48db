/*
 * Puts the rows of a SheetRows before a Qt view as a table model, holding no cells itself. The
 * rows call back just before and just after they change, and the constructor turns each such pair
 * into the begin and end of a model reset or row insertion. The view's reads go straight to the
 * rows.
 */
#include "platform/worksheet/sheet_rows.h"

namespace platform::worksheet {

SheetModel::SheetModel(SheetRows& rows, QObject* parent) : QAbstractTableModel(parent), rows_(rows)
{
    rows_.aboutToChange = [this] { beginResetModel(); };
    rows_.changed = [this] { endResetModel(); };
    // The grid grows to the count; fewer rows than were read (some deleted meanwhile) show anew.
    rows_.aboutToCount = [this](int known, int count) {
        // With 200 rows known, a count of 1000 inserts rows 200 to 999, one of 180 resets, and one
        // of 200 begins nothing; the flags tell countCame which to end.
        resetOnCount_ = count < known;
        if (resetOnCount_)
            beginResetModel();
        else if (count > known)
            beginInsertRows({}, known, count - 1);
        growOnCount_ = count > known;
    };
    rows_.aboutToGrow = [this](int known, int now) { beginInsertRows({}, known, now - 1); };
    rows_.grown = [this] { endInsertRows(); };
    rows_.countCame = [this] {
        if (resetOnCount_)
            endResetModel();
        else if (growOnCount_)
            endInsertRows();
        // A failed count comes without aboutToCount: a flag left set would end a change never
        // begun.
        resetOnCount_ = growOnCount_ = false;
        emit counted();
    };
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    // Not RecordCount, which would wait for the count.
    return parent.isValid() ? 0 : rows_.rowsKnown();
}

bool SheetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && rows_.canReadOn();
}

void SheetModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        rows_.readOn();
}

int SheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_.FieldCount();
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return rows_.value(index.row(), index.column());
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return rows_.fieldName(section);
}

} // namespace platform::worksheet
