/*
 * Stores list rows packed in one UTF-8 block and serves them to a combo box through a list model.
 * ends_ holds the offset just past each row, so a row starts where the one before it ended, and
 * text is decoded when asked for. Additions and removals must keep block and offsets in step,
 * between the model's begin and end calls.
 */
#include "platform/toolkit/text_list.h"

#include <QComboBox>
#include <QListView>
#include <QStringEncoder>

#include <algorithm>

namespace platform::toolkit {

// Lengthens the block by `bytes` and returns where they start; the pointer holds until the block
// next grows or moves.
char* TextRows::room(qsizetype bytes)
{
    const qsizetype at = utf8_.size();
    if (at + bytes > utf8_.capacity())
        utf8_.reserve(qMax(at + bytes, 2 * utf8_.capacity()));
    utf8_.resize(at + bytes);
    return utf8_.data() + at;
}

// Each row is written straight into the block: no text of its own per row.
void TextRows::add(QStringView text)
{
    QStringEncoder utf8(QStringEncoder::Utf8);
    // A UTF-16 unit needs at most 3 bytes (a surrogate pair takes 4 of its 6), so room for the
    // worst case is taken and the unused tail cut off below.
    char* end = utf8.appendToBuffer(room(3 * text.size()), text);
    utf8_.resize(end - utf8_.constData());
    ends_.push_back(quint32(utf8_.size()));
}

void TextRows::addUtf8(std::initializer_list<QByteArrayView> parts)
{
    qsizetype bytes = 0;
    for (QByteArrayView p : parts)
        bytes += p.size();
    char* at = room(bytes);
    for (QByteArrayView p : parts)
        at = std::copy(p.begin(), p.end(), at);
    ends_.push_back(quint32(utf8_.size()));
}

QString TextRows::text(int row) const
{
    if (row < 0 || row >= size())
        return {};
    // With rows "ab" and "c" the ends are 2 and 3: row 1 is the byte from 2 up to 3.
    const quint32 begin = row == 0 ? 0 : ends_[size_t(row) - 1];
    return QString::fromUtf8(utf8_.constData() + begin, qsizetype(ends_[size_t(row)] - begin));
}

int TextListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_.size();
}

QVariant TextListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return text(index.row());
}

bool TextListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    std::vector<quint32>& ends = rows_.ends_;
    const quint32 begin = row == 0 ? 0 : ends[size_t(row) - 1];
    const quint32 end = ends[size_t(row + count) - 1];
    rows_.utf8_.remove(begin, end - begin);
    ends.erase(ends.begin() + row, ends.begin() + row + count);
    // Later rows moved down by the bytes cut: ends 2, 3, 6 without row 1 become 2, 5.
    for (size_t i = size_t(row); i < ends.size(); ++i)
        ends[i] -= end - begin;
    if (ends.empty())
        rows_ = TextRows(); // give the memory back
    endRemoveRows();
    return true;
}

void TextListModel::append(const QStringList& texts)
{
    TextRows rows;
    rows.reserve(texts.size());
    for (const QString& t : texts)
        rows.add(t);
    append(std::move(rows));
}

void TextListModel::append(TextRows rows)
{
    if (rows.size() == 0)
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + rows.size() - 1);
    // The new rows' ends count from their own block: after 3 bytes held, a new end of 4 becomes 7.
    const quint32 shift = quint32(rows_.utf8_.size());
    if (first == 0) {
        rows_ = std::move(rows);
        rows_.utf8_.squeeze(); // the block is kept while the list shows: no room to grow
    } else {
        rows_.utf8_ += rows.utf8_;
        rows_.ends_.reserve(rows_.ends_.size() + rows.ends_.size());
        for (quint32 e : rows.ends_)
            rows_.ends_.push_back(e + shift);
    }
    endInsertRows();
}

void useLongList(QComboBox* box)
{
    box->setModel(new TextListModel(box));
    if (auto* view = qobject_cast<QListView*>(box->view()))
        view->setUniformItemSizes(true);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

} // namespace platform::toolkit
