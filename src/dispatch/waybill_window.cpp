/*
 * Builds the window in which an order's motorcycles are put on waybills, loads an order into it
 * and keeps the proposed waybill number. Return in the order box clears the previous order, reads
 * the order, its dealer and its motorcycle list, and then either shows the order's waybill or
 * proposes a new number. Rs2 feeds the list, Rs3 serves the filter row, and Rs1 is reused for the
 * waybill row and for the count, so whatever is needed from one read has to be taken before the
 * next. The controls are built and bound first and connected to their handlers last.
 */
#include "dispatch/waybill_window.h"
#include "shell/filter_row.h"
#include "masterdata/dealers.h"
#include "production/dealer_orders.h"
#include "dispatch/dispatch_kit.h"

#include "platform/toolkit/house.h"
#include "production/daily_make.h"
#include "platform/core/vb.h"
#include "platform/data/recordset_model.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace dispatch {

using namespace platform::toolkit;
using platform::data::sqlText;
namespace kit = platform::toolkit::house;

namespace {

const QString kCaption = QStringLiteral(" ثبت بارنامه") + QString(10, QLatin1Char(' '));

// The count of one waybill's motorcycles, grouped by order and waybill.
QString waybillCount(const QString& order, const QString& waybill)
{
    // The having clause fixes both grouping columns, so the result is one row, or no row at all
    // when the waybill has no motorcycles; it does not give a zero. The count is the third column,
    // and showCount reads it by that position.
    return QStringLiteral("SELECT daily_make.order_no, daily_make.barname, Count(daily_make.barname) AS Count From daily_make"
                          " GROUP BY daily_make.order_no, daily_make.barname having daily_make.order_no =  ")
           + sqlText(order) + QStringLiteral(" and daily_make.barname=") + sqlText(waybill);
}

// Pair j of a row, counted from the right: where its box starts.
constexpr int pairLeft(int j) { return 12440 - j * 2850; }

} // namespace

// The position in the table is the accessory's number less one: entry i goes with Check(i+1),
// Quantity[i] and the columns yadaki(i+1) and yadaki_amount(i+1), so moving an entry would tie it
// to another accessory's stored data. enterNext follows the columns on the screen instead: Text18
// of the fourth entry leads to Text40 of the fifteenth, and that one to Text19 of the fifth. The
// chain ends by leaving the accessories for Text9, the first count of the cover letter.
const std::array<Form12::Accessory, Form12::kAccessories>& Form12::accessories()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::array<Accessory, kAccessories> table = {{
        {QStringLiteral("باطري"), QStringLiteral("Text10"), QStringLiteral("Text11")},
        {QStringLiteral("كمر بند باطري"), QStringLiteral("Text11"), QStringLiteral("Text17")},
        {QStringLiteral("جك بغل"), QStringLiteral("Text17"), QStringLiteral("Text18")},
        {QStringLiteral("فنر جك بغل"), QStringLiteral("Text18"), QStringLiteral("Text40")},
        {QStringLiteral("ميل ركاب"), QStringLiteral("Text19"), QStringLiteral("Text27")},
        {QStringLiteral("كيسه آچار با متعلقات"), QStringLiteral("Text27"), QStringLiteral("Text28")},
        {QStringLiteral("لاستيك ركاب"), QStringLiteral("Text28"), QStringLiteral("Text29")},
        {QStringLiteral("گل پخش كن"), QStringLiteral("Text29"), QStringLiteral("Text41")},
        {QStringLiteral("پيچ آلات"), QStringLiteral("Text30"), QStringLiteral("Text31")},
        {QStringLiteral("كاور"), QStringLiteral("Text31"), QStringLiteral("Text32")},
        {QStringLiteral("آينه"), QStringLiteral("Text32"), QStringLiteral("Text33")},
        {QStringLiteral("كلاه ايمني"), QStringLiteral("Text33"), QStringLiteral("Text42")},
        {QStringLiteral("قفل پا شاخ"), QStringLiteral("Text34"), QStringLiteral("Text35")},
        {QStringLiteral("ترك بند"), QStringLiteral("Text35"), QStringLiteral("Text9")},
        {QStringLiteral("جك تعويض چرخ "), QStringLiteral("Text40"), QStringLiteral("Text19")},
        {QStringLiteral("زاپاس"), QStringLiteral("Text41"), QStringLiteral("Text30")},
        {QStringLiteral("آچار چرخ"), QStringLiteral("Text42"), QStringLiteral("Text34")},
    }};
    return table;
}

// Creates the controls in dependent steps: the two field tables make the boxes, bind puts their
// pointers into c_, and the code below then sizes, positions and connects them through c_. A box
// used before its bind would still be a null pointer.
void Form12::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(kCaption);
    setClientTwips(15300, 8100);
    kit::paintBody(body);
    using F = platform::toolkit::RecordField;
    // The pairs stand in three columns counted from the right: pairLeft gives 12440, 9590 and 6740
    // for 0, 1 and 2. A box with on() belongs to a column of the waybill's row, while shown()
    // names a value that comes from elsewhere. Text3 and Text5 have neither: the first is typed by
    // the clerk, the second is filled by showCount.
    table_ = platform::toolkit::RecordFields({
        box(QStringLiteral("Text3"), F::Text, QStringLiteral("شماره سفارش"), pairLeft(0), 150),
        // The order's date and dealer, shown from the order and the dealer, never written here.
        box(QStringLiteral("Text4"), F::Text, QStringLiteral("تاريخ سفارش"), pairLeft(1), 150).shown("order_date"),
        box(QStringLiteral("Text1"), F::Text, QStringLiteral("كد نمايندگي"), pairLeft(2), 150).shown("kandid_code"),
        box(QStringLiteral("Text6"), F::Text, QStringLiteral("نام نماينده"), pairLeft(1), 550, 4350).shown("Kandid_Name"),
        box(QStringLiteral("Text12"), F::Text, QStringLiteral("شماره بارنامه"), pairLeft(0) + 500, 1000, 1000).on("bar_no"),
        box(QStringLiteral("Text13"), F::Date, QStringLiteral("تاريخ بارنامه"), pairLeft(1), 1000).on("bar_date"),
        box(QStringLiteral("Text5"), F::Disabled, QStringLiteral("تعداد ثبت شده در بارنامه"), pairLeft(2), 1000, 700),
        box(QStringLiteral("Text14"), F::Text, QStringLiteral("نام راننده"), pairLeft(0), 1400).on("driver_name"),
        box(QStringLiteral("Text15"), F::Text, QStringLiteral("نوع وسيله"), pairLeft(1), 1400).on("trans_type"),
        box(QStringLiteral("Text16"), F::Text, QStringLiteral("شماره شهرباني"), pairLeft(2), 1400).on("trans_no"),
        box(QStringLiteral("Text39"), F::Text, QStringLiteral("كرايه حمل"), pairLeft(0), 1800).on("k_haml"),
        box(QStringLiteral("Text43"), F::Text, QStringLiteral("توضيحات"), pairLeft(2), 4500, 7200).on("note"),
        // The cover letter's four counts, set into its gaps once it is laid out.
        box(QStringLiteral("Text9"), F::Text, {}, 0, 0).on("kart"),
        box(QStringLiteral("Text36"), F::Text, {}, 0, 0).on("sanad"),
        box(QStringLiteral("Text37"), F::Text, {}, 0, 0).on("bime"),
        box(QStringLiteral("Text38"), F::Text, {}, 0, 0).on("garanti"),
    });
    // The motorcycle band shows the register's row: engine and frame numbers, plate with its
    // serial, are wider than the header's pairs, so the band keeps its own columns.
    band_ = platform::toolkit::RecordFields({
        box(QStringLiteral("Text20"), F::List, QStringLiteral("شماره موتور"), 12040, 5850, 1900).on("motor_No"),
        box(QStringLiteral("Text21"), F::List, QStringLiteral("شماره شاسي"), 8490, 5850, 2200).on("Cover_No"),
        box(QStringLiteral("Text22"), F::Text, QStringLiteral("شماره شهرباني"), 13040, 6250, 900).on("Pelak"),
        box(QStringLiteral("Text23"), F::List, QString(), 11900, 6250, 1100).on("Pelak_serial"),
        box(QStringLiteral("Text24"), F::Text, QStringLiteral("رنگ"), 9250, 6250, 1300).on("Color"),
        box(QStringLiteral("Text25"), F::Text, QStringLiteral("مدل"), 6900, 6250, 1000).on("Model"),
        box(QStringLiteral("Text26"), F::Text, QStringLiteral("سيستم"), pairLeft(0), 6650).on("design"),
        box(QStringLiteral("Text2"), F::Text, QStringLiteral("شماره سند"), pairLeft(1), 6650).on("doc_no"),
    });
    table_.build(body, kit::boxBack);
    band_.build(body, kit::boxBack);
    // The names must match those given to the boxes above, since they are the link between a built
    // box and its pointer in c_.
    table_.bind({{"Text3", c_.Text3}, {"Text4", c_.Text4}, {"Text1", c_.Text1}, {"Text6", c_.Text6},
                 {"Text12", c_.Text12}, {"Text13", c_.Text13}, {"Text5", c_.Text5}, {"Text14", c_.Text14},
                 {"Text15", c_.Text15}, {"Text16", c_.Text16}, {"Text39", c_.Text39}, {"Text43", c_.Text43},
                 {"Text9", c_.Text9}, {"Text36", c_.Text36}, {"Text37", c_.Text37}, {"Text38", c_.Text38}});
    band_.bind({{"Text20", c_.Text20}, {"Text21", c_.Text21}, {"Text22", c_.Text22}, {"Text23", c_.Text23},
                {"Text24", c_.Text24}, {"Text25", c_.Text25}, {"Text26", c_.Text26}, {"Text2", c_.Text2}});
    c_.Text43->setMaxLength(200);
    // Makes the note box taller and keeps the width it was built with.
    c_.Text43->resize(c_.Text43->width(), twips(630));
    c_.Command6 = kit::button(body, QStringLiteral("Command6"), QStringLiteral("جديد"), pairLeft(0), 1000, 450, 315, 8.25);

    // The accessories, four columns read from the right: 1-4 and 15; 5-8 and 16; 9-12 and 17; 13, 14.
    kit::label(body, QStringLiteral("Label20"), QStringLiteral("لوازم  جانبي"), 13800, 2200, 1300, 285);
    // Grid place of each accessory by its index. The last three entries, 14 to 16, go to the fifth
    // row of the first three columns, which is why the table order differs from the order on the
    // screen.
    static const int column[kAccessories] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 0, 1, 2};
    static const int row[kAccessories] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 4, 4, 4};
    for (int i = 0; i < kAccessories; ++i) {
        // Right edge of the column, from which both controls are measured. For i = 14, column 0
        // and row 4 give right 15150 and top 3990: the quantity box covers 14750 to 15150, and the
        // check box 13060 to 14710, 40 twips to its left.
        const int right = 15150 - column[i] * 2100;
        const int top = 2550 + row[i] * 360;
        c_.Quantity[i] = kit::textBox(body, accessories()[i].quantityBox, right - 400, top, 400, 300);
        c_.Check[i] = control<QCheckBox>(body, QStringLiteral("Check%1").arg(i + 1));
        c_.Check[i]->setText(accessories()[i].caption);
        place(c_.Check[i], right - 2090, top, 1650, 300);
    }

    // The cover letter: one sentence with the four counts set into its gaps.
    const QString parts[] = {QStringLiteral("احتراما بدينوسيله تعداد"), QString(13, u' '), QStringLiteral("كارت موتور سيكلت"),
                             QString(12, u' '), QStringLiteral("سند"), QString(13, u' '), QStringLiteral("كارت بيمه و"),
                             QString(13, u' '), QStringLiteral("كارت گارانتي ارسال ميگردد")};
    auto* letter = control<QLabel>(body, QStringLiteral("Label19"));
    // The entries with odd index are runs of spaces that hold the gaps open. The loop below
    // measures these same strings, so a changed wording or gap moves the count boxes with it.
    letter->setText(QStringList(std::begin(parts), std::end(parts)).join(QString()));
    // The gaps are measured from the right edge, so the text has to start there. AlignAbsolute
    // keeps Qt from turning right into left in a right-to-left layout.
    letter->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    place(letter, 6740, 5300, 8410, 330);
    // Measured with the label's own font, and after the label has been placed, because the boxes
    // take their position and height from its geometry.
    const QFontMetrics metrics(letter->font());
    const int rightEdge = letter->geometry().right();
    QLineEdit* counts[] = {c_.Text9, c_.Text36, c_.Text37, c_.Text38};
    QString before;
    // Walks the sentence from the right: before holds the text already passed, start is its width
    // and gap the width of the spaces that follow. With a right edge of 1000, start 200 and gap
    // 50, the box begins at 752 and is 46 wide, which leaves 2 pixels free on either side. A
    // narrow gap still gets a box of 24 pixels. The ninth part only closes the sentence and has no
    // box.
    for (int k = 0; k < 4; ++k) {
        before += parts[2 * k];
        const int start = metrics.horizontalAdvance(before);
        const int gap = metrics.horizontalAdvance(parts[2 * k + 1]);
        before += parts[2 * k + 1];
        counts[k]->setGeometry(rightEdge - start - gap + 2, letter->y() + 2, std::max(gap - 4, 24), letter->height() - 4);
        counts[k]->raise(); // over the letter they stand in
    }

    c_.DataGrid1 = control<QTableView>(body, QStringLiteral("DataGrid1"));
    place(c_.DataGrid1, 120, 150, 6400, 7750);
    c_.DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    c_.DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model stands on Rs2, so Grid_Init changes the list by reopening that record set, and the
    // view keeps its model.
    model_ = new platform::data::RecordsetModel(Rs2, c_.DataGrid1);
    c_.DataGrid1->setModel(model_);

    // The bottom row shares top, size and font. The buttons are 1550 wide and 1700 apart, which
    // leaves 150 twips between neighbours.
    auto button = [&](const QString& name, const QString& text, int left) {
        return kit::button(body, name, text, left, 7300, 1550, 450, 9);
    };
    c_.cmdOK = button(QStringLiteral("cmdOK"), QStringLiteral(" ثبت بارنامه"), 13600);
    c_.Command1 = button(QStringLiteral("Command1"), QStringLiteral("حذف بارنامه"), 11900);
    c_.Command4 = button(QStringLiteral("Command4"), QStringLiteral("حذف موتور از بارنامه"), 10200);
    c_.Command5 = button(QStringLiteral("Command5"), QStringLiteral("اصلاح سفارش"), 8500);
    c_.cmdExit = button(QStringLiteral("cmdExit"), QStringLiteral("خروج"), 6800);

    platform::toolkit::onLookUpKeyPress(c_.Text3, [this](int& k) { Text3_KeyPress(k); });
    onKeyPress(c_.Text12, [this](int& k) { Text12_KeyPress(k); });
    platform::toolkit::onLookUpKeyPress(c_.Text20, [this](int& k) { Text20_KeyPress(k); });
    platform::toolkit::onLookUpKeyPress(c_.Text22, [this](int& k) { Text22_KeyPress(k); }, c_.Text20);
    platform::toolkit::onLookUpKeyPress(c_.Text23, [this](int& k) { Text23_KeyPress(k); }, c_.Text20);
    // Return moves from the first box of a pair to the second. Text39 leads into the first
    // quantity box; from there the enterNext names carry the focus through the accessories to
    // Text9, where these pairs take over again. Text12 is missing because its own handler moves
    // the focus after counting.
    shell::enterMovesOn({{c_.Text13, c_.Text14}, {c_.Text14, c_.Text15}, {c_.Text15, c_.Text16}, {c_.Text16, c_.Text20},
                         {c_.Text39, c_.Quantity[0]}, {c_.Text9, c_.Text36}, {c_.Text36, c_.Text37},
                         {c_.Text37, c_.Text38}, {c_.Text38, c_.Text22}, {c_.Text24, c_.Text25}, {c_.Text25, c_.Text26},
                         {c_.Text26, c_.cmdOK}});
    // The index is captured by value: the handler runs long after the loop variable is gone.
    for (int i = 0; i < kAccessories; ++i)
        onKeyPress(c_.Quantity[i], [this, i](int& k) { Quantity_KeyPress(i, k); });
    onGotFocus(c_.Text20, [this] { silent({[this] { dropDownNext(c_.Text20); }}); });
    onGotFocus(c_.Text23, [this] { silent({[this] { dropDownNext(c_.Text23); }}); });
    connect(c_.DataGrid1, &QTableView::clicked, this, [this] { platform::toolkit::dispatch([this] { DataGrid1_Click(); }, "DataGrid1_Click"); });
    onClick(c_.Command6, [this] { Command6_Click(); });
    onClick(c_.cmdOK, [this] { cmdOK_Click(); });
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClick(c_.Command4, [this] { Command4_Click(); });
    onClick(c_.Command5, [this] { Command5_Click(); });
    onClose(c_.cmdExit, this);
}

// Rs2 and Rs3 are this window's own record sets and get their connection here, before a key in the
// order box can open them.
void Form12::Form_Load()
{
    DispatchWindow::Form_Load();
    for (auto* rs : {&Rs3, &Rs2})
        platform::toolkit::prepareSkippingFailures(*rs, shell::Sql_Conn());
}

// Reloads the motorcycle list for the order number that stands in Text3 at the moment of the call,
// so the box has to hold its number first.
void Form12::Grid_Init()
{
    // Rs2 may still be open on the previous order's list.
    silent({[this] { Rs2.Close(); },
            [this] {
                // doc_no is compared as a number, so 9 comes before 10, where a text order would
                // put 10 first; the column must therefore hold digits. The order of the selected
                // columns matters too, since the widths below are set by position.
                Rs2.Open(QStringLiteral("select motor_no,cover_no,pelak,pelak_serial,color_name from barnameh_Q where order_no=")
                         + sqlText(c_.Text3->text()) + QStringLiteral(" order by convert(bigint,doc_no)"));
            },
            [this] { c_.DataGrid1->resizeColumnToContents(0); },
            [this] { c_.DataGrid1->resizeColumnToContents(1); },
            [this] { c_.DataGrid1->setColumnWidth(2, twips(600)); },
            [this] { c_.DataGrid1->setColumnWidth(3, twips(800)); },
            [this] { c_.DataGrid1->setColumnWidth(4, twips(900)); }});
}

// ---- the order -------------------------------------------------------------------------

void Form12::Text3_KeyPress(int& KeyAscii)
{
    // Loads an order on Return. The reads depend on one another: the dealer is looked up by the
    // code that the order's own read has just put into Text1, and a failure of either ends the
    // load before the list or the waybill is touched.
    if (KeyAscii != vbKeyReturn)
        return;
    const QString order = c_.Text3->text();
    // A proposal made for the previous order must not pass for one made for this order.
    proposed_.clear();
    // Text3 has to keep its number, because Grid_Init and showCount read it again from the box.
    table_.clear(table_.names({QStringLiteral("Text3")}));
    band_.clear();
    // The quantity and check boxes belong to neither field table, so the two clears above do not
    // reach them.
    for (QLineEdit* box : c_.Quantity)
        box->clear();
    for (QCheckBox* box : c_.Check)
        setCheckValue(box, 0);
    // An order that could not be read is neither shown nor numbered as one without a waybill.
    if (!showFrom(production::orderr::byNumber(order), boxNames({"Text4", "Text1"}))
        || !showFrom(masterdata::dealers::byCode(c_.Text1->text()), boxNames({"Text6"})))
        return;
    for (QLineEdit* box : {c_.Text4, c_.Text1, c_.Text6})
        box->setEnabled(false);
    // Both values take the same order number. The row is written before the list is read, and
    // through Rs3, so Rs1 and Rs2 are not involved.
    shell::filter_row::writeSkipping(Rs3, [this] { kit::cancelAndClose(Rs3); }, shell::filter_row::kSql,
                                     {{QStringLiteral("order1"), order}, {QStringLiteral("order2"), order}});
    Grid_Init();

    kit::cancelAndClose(Rs1);
    if (!readOrTell([&] { Rs1.Open(production::order_bar::ofOrder(order)); }))
        return;
    if (platform::toolkit::foundOrUnknown(Rs1)) {
        table_.show(Rs1);
        // Entry i reads the columns numbered i + 1: for i = 14 these are yadaki15 and
        // yadaki_amount15. Any text in the first one ticks the box.
        for (int i = 0; i < kAccessories; ++i) {
            bool travels = true; // a column that cannot be read ticks its box: the test is a skipped step
            attempt([&] { travels = !platform::toolkit::textOrEmpty(Rs1, QStringLiteral("yadaki%1").arg(i + 1)).isEmpty(); });
            if (travels)
                silent({[&] { setCheckValue(c_.Check[i], 1); }});
            // Read apart from the tick, so a stored amount is shown even where the accessory's box
            // stays unticked.
            silent({[&] { c_.Quantity[i]->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("yadaki_amount%1").arg(i + 1))); }});
        }
        // Has to come last: it closes Rs1, from which the waybill and its accessories were just
        // read, and it needs the number that show has put into Text12.
        showCount();
        return;
    }
    kit::cancelAndClose(Rs1);
    // A number the store could not give is told, and proposed at the clerk's next action unless
    // one was typed meanwhile; the focus waits in the number's box.
    platform::toolkit::proposeOrTell(c_.Text12, [this] {
        const qint64 next = production::order_bar::nextNumber(shell::Sql_Conn());
        // A next number of 1 or less is not proposed: the box stays empty and proposed_ too. With
        // 58, both hold "58".
        if (next <= 1)
            return QString();
        proposed_ = QString::number(next);
        return proposed_;
    });
    // With a number proposed the clerk goes on to the date; with none, the focus waits for one to
    // be typed.
    attempt([this] { setFocusTo(c_.Text12->text().isEmpty() ? c_.Text12 : c_.Text13); });
}

void Form12::Quantity_KeyPress(int index, int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    // The tick follows the quantity: 3 sets it, while an empty box or 0 takes it away.
    setCheckValue(c_.Check[index], vb::Val(c_.Quantity[index]->text()) > 0 ? 1 : 0);
    // Searched by object name in the whole body, not in the Quantity array, because the last
    // accessory leads to Text9, which is no quantity box.
    auto* next = body()->findChild<QWidget*>(accessories()[index].enterNext);
    shell::Enter_Next(KeyAscii, next, c_.Quantity[index]);
}

// ---- the waybill number ------------------------------------------------------------------

void Form12::Command6_Click()
{
    // Emptied first, since a number standing in the box would count as typed and hold back the
    // proposal. The rest of the window stays as it is, and here a next number of 1 is proposed as
    // well.
    c_.Text12->clear();
    kit::cancelAndClose(Rs1);
    // A number the store could not give is told, and proposed at the clerk's next action unless
    // one was typed meanwhile.
    platform::toolkit::proposeOrTell(c_.Text12, [this] {
        proposed_ = QString::number(production::order_bar::nextNumber(shell::Sql_Conn()));
        return proposed_;
    });
}

// Counts the motorcycles already on the waybill named by Text3 and Text12. Text5 is emptied first,
// so a failed read or a waybill without motorcycles leaves it blank and not with the previous
// count. Rs1 stays on the count afterwards and no longer holds a waybill row.
void Form12::showCount()
{
    c_.Text5->clear();
    kit::cancelAndClose(Rs1);
    silent({[this] { Rs1.Open(waybillCount(c_.Text3->text(), c_.Text12->text())); },
            [this] { c_.Text5->setText(Rs1.Fields(2).Value().toString()); }});
}

void Form12::Text12_KeyPress(int& KeyAscii)
{
    // Return here refreshes the count for the typed number and goes on to the date; it does not
    // load that waybill's other data.
    if (KeyAscii != vbKeyReturn)
        return;
    showCount();
    attempt([this] { setFocusTo(c_.Text13); });
}

VELMAR_FORM(Form12);

} // namespace dispatch
