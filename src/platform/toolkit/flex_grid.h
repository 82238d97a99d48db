#pragma once
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QTableWidget>

namespace platform::data {
class Recordset;
}

namespace platform::toolkit {

// A flex grid bound to a data control's record set: one fixed header row (row 0, Qt's
// horizontal header) and one fixed column (column 0, the vertical header); data rows and
// columns count from 1. Cells hold texts, as a flex grid does; a cell may also show a picture.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    // Fills the grid from the record set (nothing when it is closed): row 0 gets the field
    // names, column k + 1 field k. Columns in `yesNo` (grid numbers) show a Yes/No value as the
    // grid's texts "-1" and "0". The current row stays where it was when `keepRow` and the row
    // still exists, else goes to row 1; no RowColChange is raised by the fill.
    void bind(platform::data::Recordset& rs, const QSet<int>& yesNo = {}, bool keepRow = false);

    int Rows() const;
    int Cols() const;
    // The current row: 0 (the header row) when the grid has no data row.
    int Row() const;
    void setRow(int row);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Width in twips; 0 hides the column.
    void setColWidth(int col, int twips);
    void setColAlignment(int col, Qt::Alignment alignment);
    // The picture shown centred in a cell (a data cell).
    void setCellPicture(int row, int col, const QPixmap& picture);
    bool hasCellPicture(int row, int col) const;

    // The on-screen rectangle (viewport coordinates) of a data cell, for clicks.
    QRect cellRect(int row, int col) const;

signals:
    // The current cell moved (by the user, or by setRow), not by a fill.
    void RowColChange();

private:
    QTableWidgetItem* cell(int row, int col) const;
    QHash<int, Qt::Alignment> alignment_;
    bool filling_ = false;
};

} // namespace platform::toolkit
