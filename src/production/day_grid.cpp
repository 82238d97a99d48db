#include "production/day_grid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace production {

void DayGridModel::setCaption(int column, const QString& caption)
{
    captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant DayGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const auto it = captions_.constFind(section);
        if (it != captions_.constEnd())
            return *it;
    }
    return RecordsetModel::headerData(section, orientation, role);
}

QFont FittingDelegate::fitted(const QFont& font, const QString& text, int room)
{
    // Fractional widths: the style lays the text out unrounded and cuts it at a fraction too wide.
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    if (room <= 0 || needed <= room)
        return font;
    QFont narrow = font;
    int stretch = std::max(kNarrowest, int(room * 100 / needed));
    narrow.setStretch(stretch);
    while (stretch > kNarrowest && QFontMetricsF(narrow).horizontalAdvance(text) > room)
        narrow.setStretch(--stretch);
    return narrow;
}

void FittingDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.isEmpty() || option->rect.width() <= 0)
        return;
    const QWidget* widget = option->widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The style draws the text this far inside the cell on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget).width() - 2 * margin;
    option->font = fitted(option->font, option->text, room);
    option->fontMetrics = QFontMetrics(option->font);
    // Still too long: a left-to-right number in the right-to-left grid would show its ellipsis
    // at its start, as if its start were cut. Laid out in its own direction, in the same place,
    // the ellipsis stands where the cut is.
    if (option->direction == Qt::RightToLeft && !option->text.isRightToLeft()
        && QFontMetricsF(option->font).horizontalAdvance(option->text) > room) {
        option->displayAlignment = QStyle::visualAlignment(Qt::RightToLeft, option->displayAlignment) | Qt::AlignAbsolute;
        option->direction = Qt::LeftToRight;
        option->textElideMode = Qt::ElideRight;
    }
}

} // namespace production
