/*
 * Gives the order windows their grids, look-ups and saves, so each window supplies only its SQL
 * and its boxes. A grid starts read-only in grid(); editCells then opens its cells and hands
 * GridModel the check that setData asks before it writes. The data-control helpers all pass
 * through requery, which replaces the rows of the previous query, so a caller takes what it needs
 * before the next one. A query that could not run is kept apart from one that found nothing.
 */
#include "orders/order_kit.h"
#include "platform/core/typed_number.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/data_control.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/fitting_delegate.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/house.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/money_rule.h"
#include "platform/toolkit/record_steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <cmath>

namespace orders {

namespace tk = platform::toolkit;

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    const QVariant v = RecordsetModel::data(index, role);
    // A null stays null instead of turning into empty text, and other roles keep the type the base
    // model gave.
    return role == Qt::EditRole && !v.isNull() ? QVariant(v.toString()) : v;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The check comes before the base model is called, so a refused value never reaches the record
    // set. With no check set, every value goes on to the store.
    if (role == Qt::EditRole && check && !check(index.column(), value))
        return false;
    const bool written = RecordsetModel::setData(index, value, role);
    if (written && changed)
        changed();
    // A cell the store refused is told; the row stays as stored.
    if (!written && !refusal().isEmpty())
        tk::tellFailure(refusal());
    return written;
}

QTableView* grid(QWidget* body, const QString& name, GridModel*& model, platform::data::Recordset& rs, int left,
                 int top, int width, int height)
{
    auto* view = tk::control<QTableView>(body, name);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's least width is the Arabic font's widest glyph, wider than the narrow columns given.
    view->horizontalHeader()->setMinimumSectionSize(tk::twips(150));
    view->setItemDelegate(new tk::FittingDelegate(view));
    // The view is the model's parent and deletes it, which is why a window keeps its own pointer
    // to the model as a QPointer.
    model = new GridModel(rs, view);
    view->setModel(model);
    tk::place(view, left, top, width, height);
    return view;
}

void editCells(QTableView* view, GridModel* model, std::function<bool(int column, const QVariant& value)> check)
{
    // Replaces the whole-row selection that grid() set, because editing works on one cell at a
    // time.
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    model->check = std::move(check);
}

void layoutColumns(QTableView* view, GridModel* model, const QList<GridColumn>& columns)
{
    if (!view || !model)
        throw platform::Failure(QStringLiteral("the grid is not loaded"));
    for (const GridColumn& c : columns) {
        // Columns are laid out one after the other, so those ahead of a missing one keep their
        // layout. With positions 0 to 20 asked of a 20-column grid, 0 to 19 are done and 20
        // throws.
        if (c.position >= model->columnCount())
            throw platform::Failure(QStringLiteral("the grid has no column %1").arg(c.position));
        if (!c.caption.isEmpty())
            model->setCaption(c.position, c.caption);
        view->setColumnHidden(c.position, c.hidden);
        if (c.width > 0)
            view->horizontalHeader()->resizeSection(c.position, tk::twips(c.width));
        view->horizontalHeader()->setSectionResizeMode(c.position, c.fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
}

void hideFrom(QTableView* view, int first)
{
    // Nothing happens without a model, nor when first is at or past the column count.
    if (!view || !view->model())
        return;
    for (int c = first; c < view->model()->columnCount(); ++c)
        view->setColumnHidden(c, true);
}

qint64 rials(const QString& shown)
{
    // A whole number is read exactly; anything else as Val reads it.
    qint64 whole = 0;
    // The exact path comes first because Val works in floating point, where whole numbers above
    // 2^53 can lose their last digits. Text such as "2.5" falls through to Val and gives 2, "3.5"
    // gives 4.
    if (platform::wholeNumber(shown, &whole, true))
        return whole;
    return qint64(vb::Round(vb::Val(shown)));
}

namespace {
class DeleteKeyFilter : public QObject {
public:
    DeleteKeyFilter(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false lets every other event go on to the control; Delete is swallowed below,
        // so the control does not act on it as well.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Delete)
            return false;
        tk::dispatch(handler_, "delete key");
        return true;
    }

private:
    std::function<void()> handler_;
};
} // namespace

void onDeleteKey(QWidget* control, std::function<void()> handler)
{
    // The control owns the filter. Qt asks the filter installed last first, and this one swallows
    // Delete, so a second call on the same control would silence the first handler.
    control->installEventFilter(new DeleteKeyFilter(control, std::move(handler)));
}

bool numberCell(const QVariant& value)
{
    qint64 n = 0;
    // A refusal by moneyAccepted ends the check here, without the notice below.
    if (!tk::moneyAccepted(value.toString()))
        return false;
    // Blank text passes, so a user can clear an amount.
    if (value.toString().trimmed().isEmpty() || platform::wholeNumber(value.toString(), &n, true))
        return true;
    tk::msgBox(QStringLiteral("مبلغ و تعداد بايد عدد صحيح باشد"));
    return false;
}

void paintBalance(QWidget* box, qint64 balance)
{
    // Starts from the box's own palette, so only the background changes and the text keeps its
    // colour.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, balance >= 0 ? QColor(0, 255, 0) : QColor(255, 0, 0));
    box->setPalette(p);
}

void bindToSide(platform::data::DataControl& control)
{
    control.setDatabaseName(shell::Mdb_Path);
    control.setConnect(shell::Dao_Connect);
}

void requery(platform::data::DataControl& control, const QString& sql)
{
    // The source has to be set first, since Refresh runs whatever source the control holds.
    control.setRecordSource(sql);
    control.Refresh();
}

bool foundOrRefused(platform::data::DataControl& control, const QString& sql, const QString& notice, QWidget* box)
{
    // The count is read inside the same step as the query, so a failure of either is handled as a
    // look-up that could not run.
    return tk::foundOrRefused(
        [&] {
            requery(control, sql);
            return control.Recordset().RecordCount() >= 1;
        },
        notice, box);
}

namespace {

void addItems(QComboBox* list, platform::data::Recordset& rs, const QString& column)
{
    // A record count may cover only the rows visited so far; going to the last row completes it
    // before the loop relies on it.
    tk::silent({[&] { rs.MoveFirst(); }, [&] { rs.MoveLast(); }, [&] { rs.MoveFirst(); }});
    int count = 0;
    tk::attempt([&] { count = rs.RecordCount(); });
    for (int i = 0; i < count; ++i) {
        // Reading and moving are separate attempts: a row whose column cannot be read is skipped,
        // where a shared attempt would stay on that row until the count ran out.
        tk::attempt([&] { tk::AddItem(list, tk::textOrThrow(rs, column)); });
        tk::attempt([&] { rs.MoveNext(); });
    }
}

} // namespace

void fillList(QComboBox* list, platform::data::DataControl& control, const QString& sql, const QString& column)
{
    // The control is requeried at every look-up, so reading the list again on it disturbs none;
    // it opens the control's connection, which may be what failed.
    const auto read = [list = QPointer<QComboBox>(list), &control, sql, column] {
        // The read may run again after the window is gone; the QPointer is then null and the
        // control is not touched.
        if (!list)
            return;
        requery(control, sql);
        addItems(list, control.Recordset(), column);
    };
    tk::readListOrTell(list, read, read);
}

bool writeOn(platform::data::DataControl& control, const QString& first, const std::function<void()>& write)
{
    // Serves twice: ahead of each run of the write, and as the clean-up when the requery or the
    // write fails. A failed requery stops the write from starting.
    const auto undo = [&control] { control.Recordset().CancelUpdate(); };
    // A write run again after the server undid it starts with no row left half added by the
    // first run, which the next AddNew would store.
    return shell::readOrTell([&] { requery(control, first); }, undo)
           && shell::writeOrTell(control.connection(), [&] { undo(); write(); }, undo);
}

void refuse(const QString& notice, QWidget* box)
{
    tk::msgBox(notice);
    tk::attempt([box] { tk::setFocusTo(box); });
}

void refuseIncomplete(QWidget* box)
{
    // The focus moves only when the notice was really shown.
    if (tk::tellIncomplete(box, tk::house::incompleteInput))
        tk::attempt([box] { tk::setFocusTo(box); });
}

void chooseDealer(QComboBox* list, const QString& name)
{
    // An empty name is handled apart, because findText would match it to a blank item. The match
    // is exact, and a name not in the list gives -1, which clears the choice.
    tk::setListIndex(list, name.isEmpty() ? -1 : list->findText(name));
}

// The handler holds rs by reference and the rest by copy, so rs must live as long as typed can
// receive keys. The open function must leave its result in that same rs.
void lookUpOnEnter(QWidget* typed, platform::data::Recordset& rs, std::function<void()> open, const QString& column,
                   std::function<void(const QString&)> show, QWidget* onward, const QString& notice)
{
    // A look-up the store did not answer is owed: read again at the clerk's next action.
    tk::onLookUpKeyPress(typed, [=, &rs](int& k) {
        if (k != tk::vbKeyReturn)
            return;
        // A look-up that cannot run finds nothing: told with the store's reason, the focus stays.
        if (!tk::readOrTell(open)) {
            tk::attempt([&] { tk::setFocusTo(typed); });
            return;
        }
        if (tk::foundOrUnknown(rs)) {
            // Two separate steps: a column that cannot be read does not keep the focus from moving
            // on.
            tk::silent({[&] { show(tk::textOrThrow(rs, column)); },
                        [&] {
                            if (onward)
                                tk::setFocusTo(onward);
                        }});
            return;
        }
        // The old result is cleared before the notice opens, so it does not stand beside a code or
        // name that was not found.
        tk::silent({[&] { show(QString()); }, [&] { tk::setFocusTo(typed); }});
        tk::msgBox(notice);
    });
}

} // namespace orders
