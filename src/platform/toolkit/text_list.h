#pragma once
#include <QAbstractListModel>
#include <QByteArray>
#include <QStringList>

#include <vector>

class QComboBox;

namespace platform::toolkit {

// The rows of a long list box (a register's documents: hundreds of thousands of rows) held as
// one block of UTF-8 and the end of each row, a few bytes a row where a standard item would take
// hundreds. Rows are only added at the end (AddItems) or all taken away (Clear).
class TextListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    void append(const QStringList& texts);
    QString text(int row) const;

private:
    QByteArray utf8_;
    std::vector<quint32> ends_;
};

// Makes a combo box ready for a long list: its rows in a TextListModel, and neither the box nor
// its drop-down measures every row (each row is one line of the box's font).
void useLongList(QComboBox* box);

} // namespace platform::toolkit
