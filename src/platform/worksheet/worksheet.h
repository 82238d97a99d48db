#pragma once
#include "platform/toolkit/form.h"
#include "platform/worksheet/sheet_query.h"
#include "platform/worksheet/sheet_rows.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform::data {
class Connection;
}

namespace platform::worksheet {

// One grid column with the sort button and the filter box laid over it.
struct Pair {
    QString button;       // sort button's name; its caption is the column's title
    QString caption;
    QString box;          // filter box's name
    Column query;         // what the box stores and the button appends
    int left = 0;         // where the pair stands before the first placement (twips)
    int width = 0;
    double buttonPoints = 8.25;
    QString mask;         // a masked box ("#") instead of a plain one
};

// What the window does each time it becomes active.
enum class Activation {
    Nothing,
    Restart, // Sql_Cur := the start select; the grid keeps its rows
    Reopen,  // the start select is opened and counted
};

// A worksheet window as data: its view, columns, boxes, texts and the differences between the
// windows of the kind.
struct Sheet {
    QString caption;      // design caption
    QString countCaption; // caption before the row count; empty: the caption shows no count
    QString where;        // Sql_Where
    QString start;        // the select after load or activation (Sql_Start)
    QString allEmpty;     // Sql_Cur when every condition is empty
    QString reset;        // Srch1's select
    QList<Pair> pairs;    // grid column i carries pairs[i]
    QList<int> widths;    // caption1's column widths (twips), column 0 first; 0 keeps the grid's
    int fixedFrom = 0, fixedTo = -1; // columns the user cannot resize
    QSize client;         // twips
    QColor back;
    QString gridName = QStringLiteral("DataGrid1");
    QRect grid;           // twips
    int buttonTop = 0, boxTop = 0, rowHeight = 375;
    bool gridHeader = false; // the grid shows its own column names
    bool gridFollowsWidth = false; // the grid takes the window's width when it is resized
    bool opensMaximized = false;
    bool openAtLoad = false;
    Activation activation = Activation::Nothing;
    QString focusOnActivate;
    QStringList tabOrder; // the first has the focus when the window opens
    bool layoutNeedsRows = false; // a filter without rows does not lay the columns out again
    QString report;       // the report printing the grid's query; empty: none
    QString reportButton;
    QRect reportRect;
    std::function<platform::data::Connection&()> connection;
};

// The worksheet window: a grid over a view, a row of sort buttons and a row of filter boxes
// laid over its right-to-left columns and kept there on scroll and resize, the query built by
// SheetQuery, the row count in the caption, and the report of what the grid shows. Windows
// of the kind are a Sheet and, where they have more, a subclass.
class Worksheet : public platform::toolkit::Form {
    Q_OBJECT
public:
    explicit Worksheet(Sheet sheet);
    ~Worksheet() override;

    const Sheet& sheet() const { return sheet_; }
    SheetQuery& query() { return query_; }
    SheetRows Rs1;
    QString Sql_Start;
    QString countText; // the row count of the last counted query ("" before any, and while it is counted)

    // The window's procedures.
    void Srch();
    void Srch1();
    void caption1();
    void Caption3();

    // Handlers of the column pairs and the report button.
    void filterEnter(int column);
    void sortClick(int column);
    void reportClick();

    QTableView* grid() const;
    QPushButton* sortButton(int column) const;
    QLineEdit* filterBox(int column) const;
    QString boxText(int column) const; // "" for an empty box (a mask box with no digit too)

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void resizeEvent(QResizeEvent* event) override;

    // Opens `sql` on Rs1 and runs the tail of every filter: the columns laid out, the count in
    // the caption. A statement the database rejects changes nothing but `undo`, which is given
    // back, and tells the user why. False when it failed.
    bool showFilter(const QString& sql, const SheetQuery::Saved& undo);
    // Opens `sql` on Rs1 (`unordered`: the same without its ORDER BY, for the count); a failure
    // is told and leaves the rows as they were.
    bool show(const QString& sql, const QString& unordered = {});
    // The count in the caption: at once when the rows' count is known, else once it comes, the
    // caption showing none meanwhile.
    void setCount();
    // setCount where the caption shows a count.
    void showCount();

    QWidget* strip() const { return strip_; }

private:
    void place();
    QStringList boxTexts() const;

    Sheet sheet_;
    SheetQuery query_;
    SheetModel* model_ = nullptr;
    QPointer<QWidget> strip_;
    QPointer<QTableView> grid_;
    QList<QPointer<QPushButton>> buttons_;
    QList<QPointer<QLineEdit>> boxes_;
    bool shownSinceLoad_ = false;
    std::shared_ptr<RowCount> captionCount_; // the count the caption waits for
};

} // namespace platform::worksheet
