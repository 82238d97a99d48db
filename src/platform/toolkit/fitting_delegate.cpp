#include "platform/toolkit/fitting_delegate.h"
#include "platform/toolkit/controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QEvent>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace platform::toolkit {

QWidget* FittingDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    keepPlainText(qobject_cast<QLineEdit*>(editor));
    return editor;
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

namespace {

// Room kept above and below a row's text.
constexpr int kRowPadding = 1;

// The height one line of `font` needs when drawn centred, from the ink of tall and deep
// letters rather than the font's line spacing: Noto's Arabic line is twice its letters' height.
int inkLine(const QFont& font)
{
    const QFontMetrics fm(font);
    const QRect ink = fm.tightBoundingRect(QStringLiteral("آگكژچيپ Ág19"));
    // The line box is centred; its baseline lies this far below the centre.
    const int baseline = (fm.ascent() - fm.descent()) / 2;
    return 2 * std::max(-(baseline + ink.top()), baseline + ink.bottom() + 1);
}

// Two lines where a shown caption is wider than its column, else one.
void fitHeaderHeight(QHeaderView* header)
{
    QAbstractItemModel* model = header->model();
    const QFontMetrics fm(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int lines = 1;
    for (int i = 0; model && i < header->count() && lines == 1; ++i) {
        if (header->isSectionHidden(i))
            continue;
        const QString caption = model->headerData(i, header->orientation()).toString();
        if (fm.horizontalAdvance(caption) > header->sectionSize(i) - 2 * margin && caption.contains(u' '))
            lines = 2;
    }
    const int height = (lines - 1) * fm.lineSpacing() + inkLine(header->font()) + 2 * kRowPadding;
    if (header->minimumHeight() == height && header->maximumHeight() == height)
        return;
    header->setFixedHeight(height);
    // The view places its rows below the header only when it lays itself out again.
    if (auto* view = qobject_cast<QAbstractItemView*>(header->parentWidget()))
        QMetaObject::invokeMethod(view, "updateGeometries");
}

// Sizes a table's rows and header by its font, again whenever its font changes.
class RowFitter : public QObject {
public:
    explicit RowFitter(QTableView* table) : QObject(table), table_(table)
    {
        QHeaderView* header = table->horizontalHeader();
        header->setDefaultAlignment(header->defaultAlignment() | Qt::Alignment(Qt::TextWordWrap));
        header->setTextElideMode(Qt::ElideNone);
        const auto refit = [header] { fitHeaderHeight(header); };
        connect(header, &QHeaderView::sectionResized, header, refit);
        connect(header, &QHeaderView::sectionCountChanged, header, refit);
        connect(header, &QHeaderView::geometriesChanged, header, refit);
        table->installEventFilter(this);
        fit(true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == table_ && event->type() == QEvent::FontChange)
            fit(false);
        return false;
    }

private:
    // A window's own row height stands if the font's line fits into it.
    void fit(bool first)
    {
        const int line = inkLine(table_->font()) + 2 * kRowPadding;
        QHeaderView* rows = table_->verticalHeader();
        rows->setMinimumSectionSize(line - 2);
        if (first || rows->defaultSectionSize() < line - 2)
            rows->setDefaultSectionSize(line);
        rows->setSectionResizeMode(QHeaderView::Fixed);
        fitHeaderHeight(table_->horizontalHeader());
    }

    QTableView* table_;
};

} // namespace

void fitRowsToFont(QAbstractItemView* view)
{
    if (auto* table = qobject_cast<QTableView*>(view))
        new RowFitter(table);
}

} // namespace platform::toolkit
