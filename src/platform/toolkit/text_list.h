#pragma once
#include <QAbstractListModel>
#include <QByteArray>
#include <QStringList>

#include <initializer_list>
#include <vector>

class QComboBox;

namespace platform::toolkit {

// Rows of text held as one block of UTF-8 and the end of each row: a few bytes a row where a
// QString or a standard item would take dozens or hundreds.
class TextRows {
public:
    void reserve(qsizetype rows) { ends_.reserve(size_t(rows)); }
    void add(QStringView text);
    void addUtf8(std::initializer_list<QByteArrayView> parts); // one row made of these pieces
    int size() const { return int(ends_.size()); }
    QString text(int row) const;

private:
    friend class TextListModel;
    char* room(qsizetype bytes); // at the block's end, which grows by doubling
    QByteArray utf8_;
    std::vector<quint32> ends_;
};

// The rows of a long list box (a register's documents: hundreds of thousands of rows). Rows are
// only added at the end (AddItems) or all taken away (Clear).
class TextListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    void append(const QStringList& texts);
    void append(TextRows rows);
    QString text(int row) const { return rows_.text(row); }

private:
    TextRows rows_;
};

// Makes a combo box ready for a long list: its rows in a TextListModel, and neither the box nor
// its drop-down measures every row (each row is one line of the box's font).
void useLongList(QComboBox* box);

} // namespace platform::toolkit
