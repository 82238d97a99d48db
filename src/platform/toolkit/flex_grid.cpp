/*
 * Shows a record set in a Qt table while callers count as a flex grid does, with row 0 and column
 * 0 as headers; the methods subtract one to reach Qt's data cells. bind() replaces the cells and
 * picks the current one, holding filling_ so that its own moves stay silent. Alignments are kept
 * in alignment_ by grid column and outlast a fill, whereas pictures belong to the cell items, go
 * with them, and are painted from their data by PictureDelegate.
 */
#include "platform/toolkit/flex_grid.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace platform::toolkit {

namespace {

// Under Qt's decoration role the base delegate would draw the picture itself, beside the text.
constexpr int kPictureRole = Qt::UserRole + 1;

// Draws a cell's picture in the middle of the cell, over its usual look.
class PictureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant v = index.data(kPictureRole);
        if (!v.isValid())
            return;
        const QPixmap pic = v.value<QPixmap>();
        // The picture is not scaled: one of 16 by 16 in a cell 40 wide and 18 high starts 12
        // pixels in and 1 down.
        const QRect r = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, pic.size(), option.rect);
        painter->drawPixmap(r.topLeft(), pic);
    }
};

QString gridText(const QVariant& v, bool yesNo)
{
    if (!v.isValid() || v.isNull())
        return {};
    // The text "True" converts to the number 0, so it is compared by itself. A null has already
    // returned as an empty text, not as "0".
    if (yesNo)
        return v.toLongLong() != 0 || v.toString() == u"True" ? QStringLiteral("-1") : QStringLiteral("0");
    return v.toString();
}

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The view takes no ownership of a delegate; the grid, as its parent, deletes it.
    setItemDelegate(new PictureDelegate(this));
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(18);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int oldRow, int oldCol) {
        if (!filling_ && (row != oldRow || col != oldCol))
            emit RowColChange();
    });
}

void FlexGrid::bind(platform::data::Recordset& rs, const QSet<int>& yesNo, bool keepRow)
{
    // Read before the fill, since changing the row and column counts can move the current cell.
    const int previous = Row();
    const int previousCol = currentColumn();
    filling_ = true;
    clearContents();
    const bool open = rs.isOpen();
    const int cols = open ? rs.FieldCount() : 0;
    const int rows = open ? rs.RecordCount() : 0;
    setRowCount(rows);
    setColumnCount(cols);
    for (int c = 0; c < cols; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(rs.fieldName(c)));
    for (int r = 0; r < rows; ++r) {
        setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
        for (int c = 0; c < cols; ++c) {
            auto* item = new QTableWidgetItem(gridText(rs.value(r, c), yesNo.contains(c + 1)));
            if (alignment_.contains(c + 1))
                item->setTextAlignment(alignment_.value(c + 1));
            setItem(r, c, item);
        }
    }
    // With keepRow and three rows now, a former row 2 stays 2 and a former row 5 becomes 1;
    // without rows the target is 0.
    const int target = keepRow && previous >= 1 && previous <= rows ? previous : (rows > 0 ? 1 : 0);
    if (target > 0) {
        // The former column is kept while it is still visible, else the first visible one is
        // taken.
        int col = previousCol >= 0 && previousCol < cols && !isColumnHidden(previousCol) ? previousCol : -1;
        for (int c = 0; col < 0 && c < cols; ++c)
            if (!isColumnHidden(c))
                col = c;
        setCurrentCell(target - 1, col < 0 ? 0 : col);
    } else {
        setCurrentCell(-1, -1);
    }
    filling_ = false;
}

int FlexGrid::Rows() const { return rowCount() + 1; }
int FlexGrid::Cols() const { return columnCount() + 1; }
int FlexGrid::Row() const { return currentRow() < 0 ? 0 : currentRow() + 1; }

void FlexGrid::setRow(int row)
{
    if (row >= 1 && row <= rowCount())
        setCurrentCell(row - 1, currentColumn() < 0 ? 0 : currentColumn());
}

QTableWidgetItem* FlexGrid::cell(int row, int col) const
{
    // The count itself is a valid number here: with 3 data rows, 0 to 3 pass. The corner cell has
    // no item, which TextMatrix() turns into an empty text.
    if (row < 0 || row > rowCount() || col < 0 || col > columnCount())
        return nullptr;
    if (row == 0)
        return col == 0 ? nullptr : horizontalHeaderItem(col - 1);
    if (col == 0)
        return verticalHeaderItem(row - 1);
    return item(row - 1, col - 1);
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem* it = cell(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row > rowCount() || col < 1 || col > columnCount() || (row > 0 && col == 0))
        return;
    if (row == 0) {
        if (QTableWidgetItem* h = horizontalHeaderItem(col - 1))
            h->setText(text);
        else
            setHorizontalHeaderItem(col - 1, new QTableWidgetItem(text));
        return;
    }
    if (QTableWidgetItem* it = item(row - 1, col - 1))
        it->setText(text);
    else
        setItem(row - 1, col - 1, new QTableWidgetItem(text));
}

void FlexGrid::setColWidth(int col, int twips)
{
    // Whole pixels: 1200 twips give 80, while 14 give 0 and so hide the column.
    const int px = toolkit::twips(twips);
    if (col == 0) {
        verticalHeader()->setVisible(px > 0);
        verticalHeader()->setFixedWidth(px);
        return;
    }
    if (col > columnCount())
        return;
    setColumnHidden(col - 1, px == 0);
    if (px > 0)
        setColumnWidth(col - 1, px);
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    // Stored before the range check, so an alignment may be set before its column exists; bind()
    // applies it then.
    alignment_[col] = alignment;
    if (col < 1 || col > columnCount())
        return;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col - 1))
            it->setTextAlignment(alignment);
}

void FlexGrid::setCellPicture(int row, int col, const QPixmap& picture)
{
    if (row < 1 || row > rowCount() || col < 1 || col > columnCount())
        return;
    QTableWidgetItem* it = item(row - 1, col - 1);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row - 1, col - 1, it);
    }
    // An invalid value removes the picture; a null pixmap stored as such would still count in
    // hasCellPicture().
    it->setData(kPictureRole, picture.isNull() ? QVariant() : QVariant(picture));
}

bool FlexGrid::hasCellPicture(int row, int col) const
{
    const QTableWidgetItem* it = row >= 1 && col >= 1 ? cell(row, col) : nullptr;
    return it && it->data(kPictureRole).isValid();
}

QRect FlexGrid::cellRect(int row, int col) const
{
    // Row or column 0 becomes -1, an invalid index, whose rectangle is empty.
    return visualRect(model()->index(row - 1, col - 1));
}

} // namespace platform::toolkit
