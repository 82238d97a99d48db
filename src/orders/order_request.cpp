/*
 * Takes a dealer's order from its number to the saved header and the motorcycles stamped with it.
 * Enter in the number box reads the header through Rs1 on the main store, then shows the matching
 * motorcycles through Rs2 on the side store. Sold flags and amounts are written as each cell is
 * edited, before the order itself is saved. The save checks dealer, number and date, then writes
 * header and stamps together. Rs1 serves every look-up and the save, so each use closes it first
 * and loses the row it held.
 */
#include "production/dealer_orders.h"
#include "orders/order_request.h"
#include "masterdata/dealers.h"
#include "orders/order_kit.h"

#include "platform/toolkit/house.h"
#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <memory>

namespace orders {

using namespace platform::toolkit;
namespace kit = platform::toolkit::house;
using platform::data::sqlText;

QTableView* motorcycleGrid(QWidget* body, GridModel*& model, platform::data::Recordset& rs, int left, int top, int width,
                           int height, std::function<bool()> editable)
{
    QTableView* view = grid(body, QStringLiteral("DataGrid1"), model, rs, left, top, width, height);
    editCells(view, model, [](int, const QVariant& value) { return numberCell(value); });
    // The grid shows a query but its edits go to this table, so any SQL opened on rs has to keep
    // supplying these three columns.
    rs.setWriteTarget(QStringLiteral("daily_make"),
                      {QStringLiteral("motor_No"), QStringLiteral("Cover_No"), QStringLiteral("doc_no")});
    // Moving the cursor here moves it again: the guard does not run inside itself.
    auto guarding = std::make_shared<bool>(false);
    // The selection model exists only once grid() has set the model, so this connection must come
    // after it. The model pointer is copied because the caller's variable may be a local that is
    // gone when the cursor moves.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view, [=, model = model] {
        dispatch(
            [&] {
                if (*guarding)
                    return;
                *guarding = true;
                // Asked again at each cursor move, so a change in the condition takes effect at
                // the next move and not at once.
                model->setEditable(editable());
                const QModelIndex current = view->currentIndex();
                // A click on column 3 of row 5 lands on row 5, column 14, the sold flag. A grid
                // with 14 columns or fewer has no such cell and the cursor is left alone.
                if (current.isValid() && current.column() < 14 && model->columnCount() > 14)
                    view->setCurrentIndex(model->index(current.row(), 14));
                *guarding = false;
            },
            "DataGrid1_RowColChange");
    });
    return view;
}

Form5::Form5() = default;

void Form5::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("ثبت درخواست سفارش"));
    setClientTwips(11490, 7140);
    kit::paintBody(body, QColor(197, 216, 248));
    kit::label(body, QStringLiteral("Label13"), QStringLiteral("شماره سفارش"), 9000, 240, 1215, 255);
    c_.Text3 = kit::textBox(body, QStringLiteral("Text3"), 7440, 240, 1455, 375, 0, Qt::white);
    kit::label(body, QStringLiteral("Label12"), QStringLiteral("تاريخ سفارش"), 4560, 240, 1215, 255);
    c_.Text4 = dateBox(body, QStringLiteral("Text4"), 3000, 240, 1455, 375);
    kit::label(body, QStringLiteral("Label6"), QStringLiteral("نام نماينده"), 9000, 720, 1215, 255);
    c_.Text6 = comboBox(body, QStringLiteral("Text6"), false);
    c_.Text6->setLayoutDirection(Qt::RightToLeft);
    place(c_.Text6, 5880, 720, 3015, 315);
    kit::label(body, QStringLiteral("Label1"), QStringLiteral("كد نمايندگي"), 4560, 720, 1215, 255);
    c_.Text1 = kit::textBox(body, QStringLiteral("Text1"), 3000, 720, 1455, 375, 0, Qt::white);

    // motorcycleGrid fills a plain pointer, which a QPointer member cannot be bound to, so a local
    // takes it first.
    GridModel* model = nullptr;
    // Cells stay locked while the dealer code is empty, so motorcycles are not marked sold before
    // a dealer is given.
    c_.DataGrid1 = motorcycleGrid(body, model, Rs2, 120, 1200, 11295, 5295,
                                  [this] { return !c_.Text1->text().isEmpty(); });
    model_ = model;

    buttonRow(body, 6600, 1200, 450, 9.75, QColor(227, 236, 251),
              {{c_.Command9, "Command9", QStringLiteral("ثبت سفارش"), 6600},
               {c_.Command1, "Command1", QStringLiteral("ثبت پرداختها"), 4800},
               {c_.Command3, "Command3", QStringLiteral("خروج"), 3000}});
    kit::tabOrderByIndex({{0, c_.Command3}, {1, c_.Text1}, {4, c_.Text3}, {5, c_.Text4}, {8, c_.Text6},
                          {9, c_.Command9}, {10, c_.Command1}, {11, c_.DataGrid1}});

    // The order number has its own handler because it fills the date, the dealer and the grid,
    // more than the single column lookUpOnEnter passes on.
    onLookUpKeyPress(c_.Text3, [this](int& k) { Text3_KeyPress(k); });
    enterMovesOn({{c_.Text4, c_.Text6}});
    // Code and name fill each other: a code found selects the name and moves to the save button, a
    // name found writes the code and leaves the focus where it is.
    lookUpOnEnter(c_.Text1, Rs1, [this] { openDealer(masterdata::dealers::byCode(c_.Text1->text())); },
                  QStringLiteral("Kandid_Name"), [this](const QString& name) { chooseDealer(c_.Text6, name); }, c_.Command9,
                  kNoSuchDealer);
    lookUpOnEnter(c_.Text6, Rs1, [this] { openDealer(masterdata::dealers::byName(vb::Trim(c_.Text6->currentText()))); },
                  QStringLiteral("kandid_code"), [this](const QString& code) { c_.Text1->setText(code); }, nullptr,
                  kNoSuchDealer);
    onGotFocus(c_.Text6, [this] { silent({[this] { dropDown(c_.Text6); }}); });
    onClick(c_.Command9, [this] { Command9_Click(); });
    onClick(c_.Command1, [] { forms::get(QStringLiteral("Form14")).Show(); });
    onClose(c_.Command3, this);
}

void Form5::Form_Load()
{
    // Each set is closed before its connection changes. The steps are separate, so a Close that
    // fails on a set not yet open does not keep the connection from being set.
    silent({[this] { Rs1.Close(); }, [this] { Rs1.setActiveConnection(shell::Sql_Conn()); },
            [this] { Rs2.Close(); }, [this] { Rs2.setActiveConnection(shell::Mdb_Conn()); }});
    setKeyPreview(true);
    setEscUnloads(true);
    // Reads through Rs1, so it must follow the connection set above.
    fillListSkippingFailures(c_.Text6, Rs1, QStringLiteral("SELECT * FROM Kandid ORDER BY Kandid_Name"), QStringLiteral("Kandid_Name"));
}

void Form5::Form_Activate()
{
    attempt([this] { setFocusTo(c_.Text3); });
    // The motorcycles the clerk marks sold: a read that failed is told, and read again at the
    // next action, so the grid is there once the store answers.
    const auto read = [this] {
        // Only the Open below may fail aloud, which is what gets the read told and repeated. A
        // failing Close or column layout is passed over.
        silent({[this] { Rs2.Close(); }});
        Rs2.Open(QStringLiteral("SELECT * FROM Daily_Make_Date_Q WHERE Sailled=0"));
        silent({[this] { caption1(); }});
    };
    readListOrTell(c_.DataGrid1, read, read);
}

void Form5::showGrid(const QString& sql)
{
    // The layout comes last because it checks its positions against the columns of the query just
    // opened.
    silent({[this] { Rs2.Close(); }, [&] { Rs2.Open(sql); }, [this] { caption1(); }});
}

void Form5::caption1()
{
    // The place in this list is the column's position in the query, and the same index picks its
    // width. A caption added here needs a width at the same place, or the loop reads past the end
    // of the array.
    const QStringList captions = {
        QStringLiteral("تاريخ توليد"), QStringLiteral("كد محصول"), QStringLiteral("نام حصول"), QStringLiteral("شماره موتور"),
        QStringLiteral("شماره بدنه"), QStringLiteral("كد رنگ"), QStringLiteral("رنگ"), QStringLiteral("كد سيستم"),
        QStringLiteral("سيستم"), QStringLiteral("مدل"), QStringLiteral("شماره سند"), QStringLiteral("راهور"),
        QStringLiteral("نام راهور"), QStringLiteral("توضيحات"), QStringLiteral("فروش"), QStringLiteral("مبلغ فروش"),
        QStringLiteral("مبلغ ثبتي")};
    // Wide enough for the demo's longest values in our font (the frame number "NVM125 1402024001",
    // the office "راهور خراسان رضوي", rials of nine digits), wider than Tahoma needed.
    const int widths[] = {1000, 700, 1700, 1560, 1860, 600, 750, 700, 650, 550, 1000, 500, 1450, 900, 400, 1000, 1000};
    QList<GridColumn> layout;
    for (int i = 0; i < captions.size(); ++i)
        layout.append({i, captions[i], widths[i]});
    // Hides the query's last laid-out columns, 17 to 20. They come after the captions so that a
    // query with fewer columns still gets its visible ones laid out before layoutColumns throws.
    for (int i = 17; i <= 20; ++i)
        layout.append({i, {}, 0, true});
    layoutColumns(c_.DataGrid1, model_, layout);
}

void Form5::Text3_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    // This form of the number is for the grid's SQL at the end; byNumber is given the text as
    // typed.
    const QString number = sqlText(c_.Text3->text());
    kit::cancelAndClose(Rs1);
    const bool read = readOrTell([&] { Rs1.Open(production::orderr::byNumber(c_.Text3->text())); });
    // Cleared whatever the read gave, so the previous order's dealer does not stay beside the new
    // number.
    silent({[this] { setListIndex(c_.Text6, -1); }, [this] { c_.Text1->clear(); }});
    // An order that could not be read is not taken for a new one.
    if (!read)
        return;
    if (!foundOrUnknown(Rs1)) {
        silent({[this] { c_.Text4->setText(kEmptyDate); }, [this] { c_.Text4->setCursorPosition(0); }});
        // A new order is offered the motorcycles that are neither sold nor tied to an order; a
        // known one, further down, shows those bearing its number, whatever their sold flag.
        showGrid(QStringLiteral("SELECT * FROM Daily_Make_Date_Q WHERE ISNULL(Order_No) and Sailled=0"));
        attempt([&] { shell::Enter_Next(KeyAscii, c_.Text4); });
        return;
    }
    // Both values must be taken before the dealer look-up below, which closes Rs1 and with it the
    // order's row.
    silent({[this] { c_.Text4->setText(textOrThrow(Rs1, QStringLiteral("order_date"))); },
            [this] { c_.Text1->setText(textOrThrow(Rs1, QStringLiteral("kandid_code"))); }});
    // From here Rs1 holds the dealer, found by the code just put in the box, and the name is read
    // from that row.
    silent({[this] { openDealer(masterdata::dealers::byCode(c_.Text1->text())); },
            [this] { chooseDealer(c_.Text6, textOrThrow(Rs1, QStringLiteral("Kandid_Name"))); }});
    showGrid(QStringLiteral("SELECT * FROM Daily_Make_Date_Q WHERE Order_No=") + number);
}

void Form5::openDealer(const QString& sql)
{
    // An edit left open is cancelled and the set closed, since it cannot be opened on new SQL
    // while still open.
    kit::cancelAndClose(Rs1);
    Rs1.Open(sql);
}

// Header and stamping are one write: a stamping that fails leaves no header, and the dealer is
// checked again under the write lock.
void Form5::Command9_Click()
{
    // Copied once, so the checks and the write use the same values even if the write is run a
    // second time.
    const QString number = c_.Text3->text(), date = c_.Text4->Text(), dealer = c_.Text1->text();
    const QString byDealer = masterdata::dealers::byCode(dealer);
    // A dealer that could not be read is told as the store's failure, not as unknown.
    if (!foundOrRefused(Rs1, byDealer, kBadDealer))
        return;
    // An order without number or date would stamp motorcycles with an order nothing can find.
    if (vb::Trim(number).isEmpty())
        return refuseIncomplete(c_.Text3);
    // Equal to the empty mask means that no date was typed.
    if (date == kEmptyDate)
        return refuse(kEnterDate, c_.Text4);
    // The dealer is checked again under the write lock: one deleted meanwhile takes no order.
    shell::writeOrTell(
        shell::Sql_Conn(),
        [&] {
            // Lets go of the dealer row left by the check above, and of a half-written header
            // should this block run again.
            kit::cancelAndClose(Rs1);
            shell::stillThere(shell::Sql_Conn(), byDealer);
            // The header goes first and the stamping follows on the same record set, with the same
            // number that the checks passed.
            production::orderr::write(Rs1, number, {{QStringLiteral("order_date"), date}, {QStringLiteral("kandid_code"), dealer}});
            production::orderr::stampSold(Rs1, number);
        },
        [this] { kit::cancelAndClose(Rs1); });
}

VELMAR_FORM(Form5);

} // namespace orders
