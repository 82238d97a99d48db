#pragma once
#include "platform/data/recordset_model.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/window_parts.h"
#include "shell/module1.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class QComboBox;
class QLineEdit;
class QTableView;
class QWidget;

namespace platform::data {
class DataControl;
class Recordset;
} // namespace platform::data
namespace platform::toolkit {
class MaskedBox;
}

// What the order windows share: their grids, their masked boxes and the checks on typed numbers.
namespace orders {

using platform::toolkit::buttonRow;
using shell::enterMovesOn;

inline const QString kNoSuchDealer = QStringLiteral("چنين نماينده اي تعريف نشده است");
inline const QString kBadDealer = QStringLiteral("كد نمايندگي غير معتبر است");
inline const QString kBadOrder = QStringLiteral("شماره سفارش غير معتبر است");
inline const QString kEnterDate = QStringLiteral("تاريخ سفارش را وارد كنيد");

// The header boxes of the windows that take an order by its number.
struct OrderHeaderBoxes {
    QLineEdit* Text3 = nullptr; // order number
    platform::toolkit::MaskedBox* Text4 = nullptr;
    QComboBox* Text6 = nullptr; // dealer name
    QLineEdit* Text1 = nullptr; // dealer code
};

// A grid's view of a record set, edited as text. A value the window refuses (check returns
// false) is not written; one the store refuses is told; after each write `changed` runs.
class GridModel : public platform::data::RecordsetModel {
    Q_OBJECT
public:
    using RecordsetModel::RecordsetModel;

    // Cells are edited as text: a number editor would refuse rials above 2^31 and hide what
    // was typed from the window's check.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    std::function<bool(int column, const QVariant& value)> check;
    std::function<void()> changed;
};

// One column of a grid's layout, by position: caption (none keeps the column's own), width in
// twips (0 keeps the grid's), hidden, and whether the user may resize it.
struct GridColumn {
    int position;
    QString caption;
    int width = 0;
    bool hidden = false;
    bool fixed = true;
};

// A read-only row grid over `rs`, placed in twips.
QTableView* grid(QWidget* body, const QString& name, GridModel*& model, platform::data::Recordset& rs, int left,
                 int top, int width, int height);
// The grid edited cell by cell (typing or a double click opens a cell); `check` guards each value.
void editCells(QTableView* grid, GridModel* model, std::function<bool(int column, const QVariant& value)> check);
// Applies the layout; a position the grid does not have throws platform::Failure (the rest of
// the layout is then left undone, as the windows' caption routines stop at their first failure).
void layoutColumns(QTableView* grid, GridModel* model, const QList<GridColumn>& columns);
// Hides every column from `first` on.
void hideFrom(QTableView* grid, int first);

// Rials shown in a box, as the balances add them up: Val of the text, rounded half to even.
qint64 rials(const QString& shown);

// Runs `handler` when Delete is pressed in `control` (a grid deletes its current row so).
void onDeleteKey(QWidget* control, std::function<void()> handler);
// The grid cells where a user types money or a count: a whole number, or nothing. Anything else
// is refused with a notice.
bool numberCell(const QVariant& value);
// Background colour of a balance box: green from 0 up, red below.
void paintBalance(QWidget* box, qint64 balance);

// A data control on the side store, as the Access-side windows give it at load.
void bindToSide(platform::data::DataControl& control);
// Record source and refresh.
void requery(platform::data::DataControl& control, const QString& sql);
// The control requeried on `sql`: true when it finds a row. None found shows `notice` (the focus
// then in `box`); a look-up that cannot run is told as what it is, never as none found.
bool foundOrRefused(platform::data::DataControl& control, const QString& sql, const QString& notice,
                    QWidget* box = nullptr);
using platform::toolkit::foundOrRefused; // on a record set
// The list given `column` of every row of `sql` on the control; each step that fails is skipped,
// but a query that fails is told and read again at the window's next action.
void fillList(QComboBox* list, platform::data::DataControl& control, const QString& sql, const QString& column);
// The control opened on `first`, which opens its connection, then `write` in one transaction
// there. A failure of either is told once and the edit cancelled; true when committed.
bool writeOn(platform::data::DataControl& control, const QString& first, const std::function<void()>& write);

// A failed check of a save: its notice, and the focus in its box.
void refuse(const QString& notice, QWidget* box);
// The save's notice that input is missing, and the focus in `box`; none while a read of the
// window is owed (its failure was told).
void refuseIncomplete(QWidget* box);
// The dealer-name list with `name` chosen; none chosen for "" or a name it does not hold.
void chooseDealer(QComboBox* list, const QString& name);
// Enter in `typed` looks up what it holds: `open` runs the query on `rs`; one that cannot run is
// told with the store's reason and the focus stays. A count that cannot be read counts as found. Found, `show` gets the row's `column` and the focus moves to `onward`
// (none: it stays), each step skipped when it fails; not found, `show` gets "", the focus goes
// back to `typed` and `notice` is told.
void lookUpOnEnter(QWidget* typed, platform::data::Recordset& rs, std::function<void()> open,
                   const QString& column, std::function<void(const QString&)> show, QWidget* onward,
                   const QString& notice);

} // namespace orders
