#include "support/fit.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTableView>

namespace fit {

int room(const QLineEdit* box)
{
    // QLineEdit draws its text inside the style's contents rectangle, less its text margins and
    // two pixels on either side.
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->contentsRect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

int room(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = button->autoDefault() ? QStyleOptionButton::AutoDefaultButton : QStyleOptionButton::None;
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

int cellRoom(const QTableView* grid, int column)
{
    // An item view draws its text this far inside the cell on either side; the grid line takes
    // a pixel of the column.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return grid->horizontalHeader()->sectionSize(column) - (grid->showGrid() ? 1 : 0) - 2 * margin;
}

qreal width(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

QString widest(const QFont& font, const QStringList& values)
{
    QString best;
    for (const QString& v : values)
        if (width(font, v) > width(font, best))
            best = v;
    return best;
}

} // namespace fit
