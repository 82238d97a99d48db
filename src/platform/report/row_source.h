#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace platform::report {

// The rows a report reads: a fixed table with named columns, read at random.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QVariant value(int row, int column) const = 0;
    // Case-insensitive; -1 when there is no such column.
    virtual int columnIndex(const QString& name) const;
    // The engine calls this as it moves, so a record set behind the source follows the report.
    virtual void setCurrentRow(int /*row*/) {}
};

// Rows held in memory: for reports filled in code, tests and benchmarks.
class TableRowSource : public RowSource {
public:
    TableRowSource() = default;
    explicit TableRowSource(QStringList columns, QVector<QVector<QVariant>> rows = {});

    void addRow(QVector<QVariant> row) { rows_.push_back(std::move(row)); }
    int rowCount() const override { return int(rows_.size()); }
    int columnCount() const override { return int(columns_.size()); }
    QString columnName(int column) const override { return columns_.value(column); }
    QVariant value(int row, int column) const override;

private:
    QStringList columns_;
    QVector<QVector<QVariant>> rows_;
};

} // namespace platform::report
