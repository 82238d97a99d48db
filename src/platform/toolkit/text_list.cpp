#include "platform/toolkit/text_list.h"

#include <QComboBox>
#include <QListView>

namespace platform::toolkit {

int TextListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ends_.size());
}

QString TextListModel::text(int row) const
{
    if (row < 0 || row >= int(ends_.size()))
        return {};
    const quint32 begin = row == 0 ? 0 : ends_[size_t(row) - 1];
    return QString::fromUtf8(utf8_.constData() + begin, qsizetype(ends_[size_t(row)] - begin));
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
    const quint32 begin = row == 0 ? 0 : ends_[size_t(row) - 1];
    const quint32 end = ends_[size_t(row + count) - 1];
    utf8_.remove(begin, end - begin);
    ends_.erase(ends_.begin() + row, ends_.begin() + row + count);
    for (size_t i = size_t(row); i < ends_.size(); ++i)
        ends_[i] -= end - begin;
    if (ends_.empty()) {
        utf8_ = QByteArray(); // give the memory back
        ends_.shrink_to_fit();
    }
    endRemoveRows();
    return true;
}

void TextListModel::append(const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + int(texts.size()) - 1);
    ends_.reserve(ends_.size() + size_t(texts.size()));
    for (const QString& t : texts) {
        utf8_ += t.toUtf8();
        ends_.push_back(quint32(utf8_.size()));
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
