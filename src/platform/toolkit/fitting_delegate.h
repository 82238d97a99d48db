#pragma once
#include <QFont>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace platform::toolkit {

// The grid's columns are as narrow as the window's layout gives them, and an engine number in
// Latin letters is wider in our font than in the one those widths were made for. A cell whose
// text does not fit is drawn in a narrower cut of the grid's font, so the number stays whole;
// only a text too long even for the narrowest cut is shortened, at its end.
class FittingDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Narrowest cut, in percent of the font's normal width.
    static constexpr int kNarrowest = 70;

    // `font` as narrow as `text` needs to fit into `room` pixels, down to kNarrowest.
    static QFont fitted(const QFont& font, const QString& text, int room);

    // A cell's editor takes no control characters, as every text box.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Rows and headers sized by the view's font rather than the style's roomy defaults, so a grid
// or list shows the rows its layout was drawn for: a row is one line of the font; a caption
// wider than its column wraps at its blanks and the header grows to two lines of the font.
// Applied to every grid and list made with control<>(); a window's own row height stands
// where it is at least one line of the font.
void fitRowsToFont(QAbstractItemView* view);

} // namespace platform::toolkit
