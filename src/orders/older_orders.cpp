/*
 * Puts up a dealer order window, fills its lists and grid, and loads an order when Return is
 * pressed on its number. buildControls makes and wires the widgets; Form_Load connects the data
 * controls and does the first reads, and the look-ups rely on those connections. Text3_KeyPress
 * then drives the window: it reads the header through Data3, the dealer's name through Data2, the
 * motorcycles through Ado1 and the order's lines into Data5, which moveLine walks. Data2 and Data3
 * also serve the product and dealer look-ups, so a row in either lasts only until the next query
 * on it.
 */
#include "production/dealer_orders.h"
#include "orders/older_orders.h"
#include "masterdata/dealers.h"
#include "orders/order_kit.h"
#include "platform/core/typed_number.h"
#include "orders/order_request.h"

#include "platform/toolkit/house.h"
#include "platform/core/vb.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

namespace orders {

using namespace platform::toolkit;
namespace kit = platform::toolkit::house;
using platform::data::sqlText;

namespace {
const QString kNoSuchProduct = QStringLiteral("چنين محصولي تعريف نشده است");
} // namespace

Form11::Form11() = default;

// Widgets come first and wiring last: the handlers are attached to the pointers in c_, which stay
// null until bind, nav, buttonRow and motorcycleGrid have filled them.
void Form11::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("Form11"));
    setClientTwips(11880, 7155);
    kit::paintBody(body, QColor(197, 216, 248));
    // The panels group the boxes by their top: the header in 120 to 1335, the line in 1320 to
    // 3495, the waybill in 3480 to 4215. A box moved to another group has to land inside that
    // group's span.
    kit::shape(body, QStringLiteral("Shape1"), QColor(255, 224, 192), 120, 120, 10695, 1215);
    kit::shape(body, QStringLiteral("Shape2"), QColor(255, 255, 192), 120, 1320, 10695, 2175);
    kit::shape(body, QStringLiteral("Shape3"), QColor(203, 237, 214), 120, 3480, 10695, 735);

    // Boxes with their labels: right-hand ones at 6960 and the lists at 5400 (label 8520),
    // middle ones at 2520 (label 4080).
    using F = RecordField;
    // The gap is what remains between the box's right edge and its label column, so labels line up
    // whatever the width. Text3 gives 8520 - 6960 - 1455 = 105, and the wider list Text6 gives
    // 8520 - 5400 - 3015 = 105 as well.
    auto box = [](const QString& name, F::Kind kind, const QString& caption, int left, int top, int width = 1455) {
        const int gap = (left >= 5400 ? 8520 : 4080) - left - width;
        return placedBox(name, kind, QRect(left, top, width, kind == F::List ? 315 : 375), QStringLiteral("Label_") + name,
                         caption, {1215, gap, 0, 255});
    };
    F count = box(QStringLiteral("Text5"), F::Text, QStringLiteral("تعداد"), 600, 1440, 495).on("amount", platform::wholeOrNull);
    // The count box is narrow and ends at 600 + 495 = 1095, so the shared rule would put its label
    // 2985 away, at the middle column. Its own rectangle starts at 1200, which restores the usual
    // 105.
    count.labelPlace = QRect(1200, 1560, 735, 255);
    // Only the line's boxes carry columns, order_detail's: the header and the waybill are written apart.
    boxes_ = RecordFields({
        box(QStringLiteral("Text3"), F::Text, QStringLiteral("شماره سفارش"), 6960, 240),
        box(QStringLiteral("Text4"), F::Date, QStringLiteral("تاريخ سفارش"), 2520, 240),
        box(QStringLiteral("Text6"), F::List, QStringLiteral("نام نماينده"), 5400, 720, 3015),
        box(QStringLiteral("Text1"), F::Text, QStringLiteral("كد نمايندگي"), 2520, 720),
        box(QStringLiteral("Text7"), F::List, QStringLiteral("نام محصول"), 5400, 1440, 3015),
        box(QStringLiteral("Text2"), F::Text, QStringLiteral("كد محصول"), 2520, 1440).on("pro_code"),
        count,
        box(QStringLiteral("Text14"), F::Text, QStringLiteral("نرخ فروش"), 6960, 1920).on("price_sabt", platform::wholeOrNull),
        box(QStringLiteral("Text8"), F::Text, QStringLiteral("نرخ ثبتي"), 2520, 1920).on("Price", platform::wholeOrNull),
        box(QStringLiteral("Text9"), F::Text, QStringLiteral("طرح"), 6960, 2400).on("design"),
        box(QStringLiteral("Text10"), F::Text, QStringLiteral("رنگ"), 2520, 2400).on("Color"),
        box(QStringLiteral("Text11"), F::Text, QStringLiteral("مدل"), 6960, 2880).on("Model"),
        box(QStringLiteral("Text12"), F::Text, QStringLiteral("شماره بارنامه"), 6960, 3600),
        box(QStringLiteral("Text13"), F::Date, QStringLiteral("تاريخ بارنامه"), 2520, 3600),
    });
    // The boxes exist only after build, so the pointers are bound after it. The names given to
    // bind must match the names in the list above.
    boxes_.build(body, Qt::white);
    boxes_.bind({{"Text3", c_.Text3}, {"Text4", c_.Text4}, {"Text6", c_.Text6}, {"Text1", c_.Text1},
                 {"Text7", c_.Text7}, {"Text2", c_.Text2}, {"Text5", c_.Text5}, {"Text14", c_.Text14},
                 {"Text8", c_.Text8}, {"Text9", c_.Text9}, {"Text10", c_.Text10}, {"Text11", c_.Text11},
                 {"Text12", c_.Text12}, {"Text13", c_.Text13}});

    auto nav = [&](const QString& name, const QString& caption, const QString& tip, int left) {
        auto* b = kit::button(body, name, caption, left, 2880, 615, 495, 9.75);
        QFont f = b->font();
        f.setFamily(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        b->setFont(f);
        b->setToolTip(tip);
        return b;
    };
    // The row reads from right to left, first line at 4080 and last at 1920, so the single left
    // arrow means next and the right one previous. The click handlers below follow the tool tips,
    // not the arrows' usual sense.
    c_.Command8 = nav(QStringLiteral("Command8"), QStringLiteral("|<<"), QStringLiteral("اولين كالا"), 4080);
    c_.Command7 = nav(QStringLiteral("Command7"), QStringLiteral("<"), QStringLiteral("كالاي بعدي"), 3360);
    c_.Command6 = nav(QStringLiteral("Command6"), QStringLiteral(">"), QStringLiteral("كالاي قبلي"), 2640);
    c_.Command4 = nav(QStringLiteral("Command4"), QStringLiteral(">>|"), QStringLiteral("آخرين كالا"), 1920);
    buttonRow(body, 3960, 1455, 495, 8.25, kit::buttonBack,
              {{c_.Command1, "Command1", QStringLiteral("ثبت سفارش"), 3480},
               {c_.Command5, "Command5", QStringLiteral("ثبت بارنامه"), 1800},
               {c_.Command2, "Command2", QStringLiteral("حذف سفارش"), 120}});
    // Command9 has the same caption as Command1 but saves something else: the header and the
    // allotment of the motorcycles marked sold, without an order_detail line.
    buttonRow(body, 4440, 1455, 495, 8.25, kit::buttonBack,
              {{c_.Command9, "Command9", QStringLiteral("ثبت سفارش"), 6360}, {c_.Command3, "Command3", QStringLiteral("خروج"), 3600}});

    // motorcycleGrid hands the model back through this local. It is kept in model_ because
    // caption1 needs it again after every read of the grid.
    GridModel* model = nullptr;
    c_.DataGrid1 = motorcycleGrid(body, model, Ado1.Recordset(), 120, 5040, 10695, 2415, [] { return true; });
    model_ = model;
    model->setEditable(true);

    // The four line navigation buttons are not part of this chain.
    kit::tabOrder({c_.Text3, c_.Text4, c_.Text6, c_.Text1, c_.Text7, c_.Text2, c_.Text5, c_.Text14, c_.Text8, c_.Text9,
                   c_.Text10, c_.Text11, c_.Text12, c_.Text13, c_.Command1, c_.Command5, c_.Command2, c_.Command9,
                   c_.Command3, c_.DataGrid1});

    onLookUpKeyPress(c_.Text3, [this](int& k) { Text3_KeyPress(k); });
    // The look-up boxes are missing here because they move the focus themselves once their query
    // has found a row. Return in the count goes to Text8 and passes over Text14, the sale price.
    enterMovesOn({{c_.Text4, c_.Text6}, {c_.Text5, c_.Text8}, {c_.Text8, c_.Text9}, {c_.Text9, c_.Text10},
                  {c_.Text10, c_.Text11}, {c_.Text11, c_.Text12}, {c_.Text12, c_.Text13}, {c_.Text13, c_.Command1}});
    // Look-ups by code or name: found fills the other box and moves on, else empties it.
    const QString byProduct = QStringLiteral("select * from produce where ");
    // The look-ups come in pairs that share a record set, dealers on Data3 and products on Data2.
    // Both boxes of a pair lead to the same next box: Text7 after the dealer, Text5 after the
    // product.
    lookUpOnEnter(c_.Text1, Data3.Recordset(), [this] { requery(Data3, masterdata::dealers::byCode(c_.Text1->text())); },
                  QStringLiteral("Kandid_Name"), [this](const QString& v) { c_.Text6->setEditText(v); }, c_.Text7,
                  kNoSuchDealer);
    lookUpOnEnter(c_.Text6, Data3.Recordset(),
                  [this] { requery(Data3, masterdata::dealers::byName(vb::Trim(c_.Text6->currentText()))); },
                  QStringLiteral("kandid_code"), [this](const QString& v) { c_.Text1->setText(v); }, c_.Text7,
                  kNoSuchDealer);
    // byProduct is a local of buildControls and the query runs long after that has returned, so
    // the lambda holds a copy; a reference would dangle.
    lookUpOnEnter(c_.Text2, Data2.Recordset(),
                  [=, this] { requery(Data2, byProduct + QStringLiteral("pro_code=") + sqlText(c_.Text2->text())); },
                  QStringLiteral("Pro_Name"), [this](const QString& v) { c_.Text7->setEditText(v); }, c_.Text5,
                  kNoSuchProduct);
    lookUpOnEnter(c_.Text7, Data2.Recordset(),
                  [=, this] { requery(Data2, byProduct + QStringLiteral("pro_name=") + sqlText(c_.Text7->currentText())); },
                  QStringLiteral("pro_code"), [this](const QString& v) { c_.Text2->setText(v); }, c_.Text5,
                  kNoSuchProduct);
    onGotFocus(c_.Text6, [this] { silent({[this] { dropDown(c_.Text6); }}); });

    onClick(c_.Command1, [this] { Command1_Click(); });
    onClick(c_.Command9, [this] { Command9_Click(); });
    onClick(c_.Command5, [this] { Command5_Click(); });
    onClick(c_.Command2, [this] { Command2_Click(); });
    onClick(c_.Command8, [this] { moveLine(0); });
    onClick(c_.Command7, [this] { moveLine(1); });
    onClick(c_.Command6, [this] { moveLine(-1); });
    onClick(c_.Command4, [this] { moveLine(2); });
    onClose(c_.Command3, this);
}

void Form11::Form_Load()
{
    // Each control is bound in an attempt of its own, so that trouble with one does not keep the
    // others from being bound.
    for (auto* d : {&Data1, &Data2, &Data3, &Data4, &Data5})
        attempt([d] { bindToSide(*d); });
    // Ado1 does not go through bindToSide but gets its own connection string, and it needs that
    // before the first read of the grid below.
    silent({[this] { Ado1.setConnectionString(shell::Jet_ConnStr); }});
    // The grid is the control's own, requeried at every order load, so it is read again on it.
    const auto read = [this] {
        // The window opens on the motorcycles with sailled 0, with or without an order; loading an
        // order replaces this view.
        requery(Ado1, QStringLiteral("select * from daily_make_date_Q where sailled=0"));
        silent({[this] { caption1(); }});
    };
    readListOrTell(c_.DataGrid1, read, read);
    setKeyPreview(true);
    setEscUnloads(true);
    fillList(c_.Text6, Data3, QStringLiteral("select * from kandid order by kandid_name"), QStringLiteral("kandid_name"));
    fillList(c_.Text7, Data3, QStringLiteral("select * from produce order by pro_name"), QStringLiteral("pro_name"));
}

void Form11::Form_Activate()
{
    attempt([this] { setFocusTo(c_.Text3); });
}

// Columns are addressed by their position in daily_make_date_Q, so a change in that query's column
// order has to be followed in captions, hidden and widths alike.
void Form11::caption1()
{
    const QStringList captions = {
        QStringLiteral("تاريخ توليد"), QStringLiteral("كد كالا"), QStringLiteral("نام كالا"), QStringLiteral("شماره موتور"),
        QStringLiteral("شماره بدنه"), QStringLiteral("كد رنگ"), QStringLiteral("رنگ"), QStringLiteral("كد طرح"),
        QStringLiteral("طرح"), QStringLiteral("مدل"), QStringLiteral("شماره سند"), QStringLiteral("راهور"),
        QStringLiteral("نام راهور"), QStringLiteral("توضيحات"), QStringLiteral("فروش"), QStringLiteral("مبلغ فروش"),
        QStringLiteral("مبلغ ثبتي")};
    const QSet<int> hidden = {0, 1, 3, 4, 5, 7, 10, 13};
    const QHash<int, int> widths = {{2, 1200}, {6, 900}, {8, 900}, {9, 700}, {11, 600}, {12, 1400}, {14, 600}};
    QList<GridColumn> layout;
    // A column without an entry in widths gets 0. Position 2 becomes a shown column of 1200,
    // position 3 a hidden one, and positions 15 and 16 are shown with width 0.
    for (int i = 0; i < captions.size(); ++i)
        layout.append({i, captions[i], widths.value(i, 0), hidden.contains(i)});
    // The captions cover positions 0 to 16; the column after them has no caption and is hidden.
    layout.append({17, {}, 0, true});
    layoutColumns(c_.DataGrid1, model_, layout);
}

// The layout is applied again after the requery, as in Form_Load, so the captions and hidden
// columns hold for the new rows too.
void Form11::showGrid(const QString& sql)
{
    silent({[&] { requery(Ado1, sql); }, [this] { caption1(); }});
}

// Runs on each key but acts on Return alone. A number with no header row starts a new order at the
// date; a known one fills the header and goes on to the product.
void Form11::Text3_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    const QString number = sqlText(c_.Text3->text());
    const bool read = readOrTell([&] { requery(Data3, production::orderr::byNumber(c_.Text3->text())); });
    // The previous order's dealer is emptied even when the read failed, so it cannot stand beside
    // a number it does not belong to.
    silent({[this] { c_.Text6->setEditText({}); }, [this] { c_.Text1->clear(); }});
    // An order that could not be read is not taken for a new one.
    if (!read)
        return;
    // Starting at 1 sends a count that fails down the branch of a known order, so the order is not
    // mistaken for a new one.
    int count = 1;
    attempt([&] { count = Data3.Recordset().RecordCount(); });
    if (count < 1) {
        silent({[this] { c_.Text4->setText(kEmptyDate); }, [this] { c_.Text4->setCursorPosition(0); }});
        // A new order is offered only motorcycles that have no order and are not marked sold.
        showGrid(QStringLiteral("select * from daily_make_date_Q where isnull(order_no) and sailled=0"));
        attempt([this] { setFocusTo(c_.Text4); });
    } else {
        auto& rs = Data3.Recordset();
        // The steps depend on their order: the dealer's code must be in Text1 before the last one
        // looks the name up by it.
        silent({[&] { c_.Text4->setText(textOrThrow(rs, QStringLiteral("order_date"))); },
                [&] { c_.Text1->setText(textOrThrow(rs, QStringLiteral("kandid_code"))); },
                [this] { setFocusTo(c_.Text7); },
                [this] {
                    // The name is read through Data2 because rs is still Data3's record set and
                    // holds the order's row.
                    requery(Data2, masterdata::dealers::byCode(c_.Text1->text()));
                    c_.Text6->setEditText(textOrThrow(Data2.Recordset(), QStringLiteral("kandid_name")));
                }});
        showGrid(QStringLiteral("select * from daily_make_date_Q where order_no=") + number);
    }
    // Done for new and known orders alike, so Data5 never keeps the lines of the number before
    // when the query succeeds. The line boxes are not filled here: moveLine does that on a
    // navigation button, stepping in the pro_code order set by this query.
    attempt([&] {
        requery(Data5, QStringLiteral("select * from order_detail where order_no=") + number + QStringLiteral(" order by pro_code"));
    });
}

VELMAR_FORM(Form11);

} // namespace orders
