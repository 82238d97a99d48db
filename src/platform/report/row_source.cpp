/*
 * Finds a column by name through the virtual columnCount and columnName, and reads cells of an
 * in-memory table, where a position outside it gives an invalid QVariant.
 */
#include "platform/report/row_source.h"

namespace platform::report {

int RowSource::columnIndex(const QString& name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TableRowSource::TableRowSource(QStringList columns, QVector<QVector<QVariant>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows))
{
}

QVariant TableRowSource::value(int row, int column) const
{
    if (row < 0 || row >= rows_.size())
        return {};
    const auto& r = rows_[row];
    // A row may be shorter than the column list, so the limit is its own length.
    return column >= 0 && column < r.size() ? r[column] : QVariant();
}

} // namespace platform::report
