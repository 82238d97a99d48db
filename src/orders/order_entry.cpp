/*
 * Lets a sale order be entered: a header with its dealer, a row of boxes for one line, and a grid
 * of the order's lines. Form_Load prepares the record sets and fills the lists, after which
 * lookupOrder decides on Return whether the number is a known order, whose header it fills and
 * locks, or a new one, whose boxes it opens. Rs1 is the shared working set for lists, orders and
 * dealers, so each Open discards the row before it and values must be taken out first. Rs2 feeds
 * the grid, and caption1 lays its columns out after a read.
 */
#include "orders/order_entry.h"
#include "masterdata/dealers.h"
#include "production/dealer_orders.h"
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
#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"
#include "shell/navigation.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace orders {

using namespace platform::toolkit;
namespace kit = platform::toolkit::house;
using platform::data::sqlText;

namespace {

const QColor kBack(197, 216, 248);
const QColor kPanel(255, 224, 192);
const QColor kButton(227, 236, 251);

// A box of the header; its label stands at its right.
RecordField headerBox(const char* name, const char* label, const QString& caption, int left, int top,
                      RecordField::Kind kind = RecordField::Text, int width = 1455)
{
    // The label starts 105 past the box's right edge: txtOrder_No ends at 9600 + 1455 = 11055, so
    // its label stands at 11160. Lists are 315 high, other boxes 375.
    return placedBox(QLatin1String(name), kind, QRect(left, top, width, kind == RecordField::List ? 315 : 375),
                     QLatin1String(label), caption, {1215, 105, 0, 315});
}

// A line's code with its name after three blanks, as a picked line shows it.
std::function<QString(platform::data::Recordset&, const QString&)> coded(const char* name)
{
    // The lambda keeps the bare pointer, not a copy of the text, so name must live as long as the
    // fields do. The callers pass string literals, which last for the whole program.
    return [name](platform::data::Recordset& row, const QString& code) {
        return codedItem(textOrEmpty(row, code), textOrEmpty(row, QLatin1String(name)), 3);
    };
}

} // namespace

Form17::Form17() = default;

void Form17::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("ثبت سفارش"));
    setClientTwips(12750, 8190);
    kit::paintBody(body, kBack);
    kit::shape(body, QStringLiteral("Shape1"), kPanel, 120, 120, 12510, 2040);
    kit::shape(body, QStringLiteral("Shape2"), kPanel, 120, 2220, 12510, 960);

    // The order number has no column because it is the key the user types; lookupOrder leaves it
    // out of both its clear and its show. Text1 has no column either.
    header_ = RecordFields({
        headerBox("txtOrder_No", "Label1", QStringLiteral("شماره سفارش"), 9600, 240),
        headerBox("Text2", "Label17", QStringLiteral("شماره عطف"), 3360, 240).on("atf"),
        headerBox("txtKandid_Code", "Label3", QStringLiteral("كد نمايندگي"), 9600, 720).on("Kandid_Code"),
        headerBox("txtCity", "Label14", QStringLiteral("شهر "), 9600, 1200).on("City"),
        headerBox("txtTel", "Label15", QStringLiteral("تلفن "), 6480, 1200).on("Tel"),
        headerBox("txtOrder_Date", "Label2", QStringLiteral("تاريخ سفارش"), 6480, 240, RecordField::Date).on("Order_Date"),
        headerBox("Text1", "", {}, 240, 240, RecordField::Text, 735),
        headerBox("cmbKandid_Name", "Label9", QStringLiteral("نام نماينده "), 4440, 720, RecordField::List, 3495).on("Kandid_Name"),
        headerBox("txtAddress", "Label16", QStringLiteral("آدرس"), 1800, 1680, RecordField::Text, 9255).on("Address"),
    });
    header_.build(body, Qt::white);
    header_.bind({{"txtOrder_No", c_.txtOrder_No}, {"Text2", c_.Text2}, {"txtKandid_Code", c_.txtKandid_Code},
                  {"txtCity", c_.txtCity}, {"txtTel", c_.txtTel}, {"txtOrder_Date", c_.txtOrder_Date},
                  {"Text1", c_.Text1}, {"cmbKandid_Name", c_.cmbKandid_Name}, {"txtAddress", c_.txtAddress}});
    // A label is fetched by its box's name, and only after build has made it.
    header_.label(QStringLiteral("txtOrder_Date"))->setFont(uiFont(8.25, true));
    c_.Text1->setFont(QFont());

    // Row 5: the line, each caption above its box.
    auto lineBox = [](const char* name, RecordField::Kind kind, int left, int width, const char* label,
                      const QString& caption) {
        return boxBelowCaption(QLatin1String(name), kind, QRect(left, 2640, width, kind == RecordField::List ? 315 : 375),
                               QLatin1String(label), caption);
    };
    // Each list is tied to a code column but shows the code together with its name, so a record
    // set shown through these boxes has to carry both columns, such as design_code and
    // Design_Name.
    line_ = RecordFields({
        lineBox("txtAmount", RecordField::Text, 11040, 1335, "Label4", QStringLiteral("تعداد")).on("amount"),
        lineBox("txtDesign", RecordField::List, 8400, 2535, "Label5", QStringLiteral("طرح"))
            .on("design_code")
            .readAs(coded("Design_Name")),
        lineBox("txtPro_Code", RecordField::List, 4560, 3735, "Label6", QStringLiteral("سيستم"))
            .on("pro_code")
            .readAs(coded("Pro_Name")),
        lineBox("txtColor_Code", RecordField::List, 1800, 2655, "Label7", QStringLiteral("رنگ"))
            .on("color_code")
            .readAs(coded("color_name")),
    });
    line_.build(body, Qt::white);
    c_.txtAmount = line_.box<QLineEdit>(QStringLiteral("txtAmount"));
    c_.txtDesign = line_.box<QComboBox>(QStringLiteral("txtDesign"));
    c_.txtPro_Code = line_.box<QComboBox>(QStringLiteral("txtPro_Code"));
    c_.txtColor_Code = line_.box<QComboBox>(QStringLiteral("txtColor_Code"));

    buttonRow(body, 3300, 1335, 450, 8.25, kButton,
              {{c_.cmdOK, "cmdOK", QStringLiteral("ثبت"), 11160},
               {c_.cmdDelete, "cmdDelete", QStringLiteral("حذف سفارش"), 9720},
               {c_.cmdDelete1, "cmdDelete1", QStringLiteral("حذف ركورد"), 8280},
               {c_.cmdRefresh, "cmdRefresh", QStringLiteral("مشاهده كلي"), 3120},
               {c_.Command1, "Command1", QStringLiteral("چاپ مجوز"), 1680},
               {c_.cmdExit, "cmdExit", QStringLiteral("خروج"), 240}});

    GridModel* model = nullptr;
    // The grid reads Rs2, so lookupOrder and showLines change its lines by opening that set on
    // another query.
    c_.DataGrid1 = grid(body, QStringLiteral("DataGrid1"), model, Rs2, 120, 3900, 12510, 4170);
    model_ = model;

    // Tab and Return take different ways through the line. By these indexes Tab goes from the
    // amount (4) straight to cmdOK (5), while Return goes from the amount through design, product
    // and colour before it reaches cmdOK.
    kit::tabOrderByIndex({{0, c_.txtOrder_No}, {1, c_.txtOrder_Date}, {2, c_.cmbKandid_Name}, {3, c_.txtKandid_Code},
                          {4, c_.txtAmount}, {5, c_.cmdOK}, {6, c_.cmdDelete}, {7, c_.cmdDelete1}, {8, c_.cmdRefresh},
                          {9, c_.cmdExit}, {21, c_.txtCity}, {22, c_.txtTel}, {23, c_.txtAddress}, {24, c_.Command1},
                          {25, c_.DataGrid1}, {26, c_.txtDesign}, {27, c_.txtPro_Code}, {28, c_.txtColor_Code},
                          {29, c_.Text1}, {30, c_.Text2}});

    onLookUpKeyPress(c_.txtOrder_No, [this](int& k) {
        if (k == vbKeyReturn)
            lookupOrder();
    });
    onKeyPress(c_.Text2, [this](int& k) { attempt([&] { shell::Enter_Next(k, c_.txtKandid_Code); }); });
    // The code and the name look up the same dealer.
    onLookUpKeyPress(c_.txtKandid_Code, [this](int& k) { txtKandid_Code_KeyPress(k); });
    onLookUpKeyPress(c_.cmbKandid_Name, [this](int& k) { cmbKandid_Name_KeyPress(k); }, c_.txtKandid_Code);
    enterMovesOn({{c_.txtOrder_Date, c_.txtKandid_Code}, {c_.txtCity, c_.txtTel}, {c_.txtTel, c_.txtAddress},
                  {c_.txtAddress, c_.txtAmount}, {c_.txtAmount, c_.txtDesign}, {c_.txtDesign, c_.txtPro_Code},
                  {c_.txtPro_Code, c_.txtColor_Code}, {c_.txtColor_Code, c_.cmdOK}});
    // A line is entered in its order: amount, design, product, colour.
    auto backTo = [](QWidget* previous, std::function<QString()> text) {
        // Both parameters are captured by value because the returned handler outlives the call
        // that made it. Only an empty text sends the focus back; blanks count as filled.
        return [previous, text] {
            if (text().isEmpty())
                setFocusTo(previous);
        };
    };
    // The three checks work as a chain. Entering the colour on an empty line goes back to the
    // product, whose own check sends the focus on to the design and from there to the amount,
    // which has no check.
    onGotFocus(c_.txtDesign, backTo(c_.txtAmount, [this] { return c_.txtAmount->text(); }));
    onGotFocus(c_.txtPro_Code, backTo(c_.txtDesign, [this] { return c_.txtDesign->currentText(); }));
    onGotFocus(c_.txtColor_Code, backTo(c_.txtPro_Code, [this] { return c_.txtPro_Code->currentText(); }));
    onGotFocus(c_.cmbKandid_Name, [this] { silent({[this] { dropDownNext(c_.cmbKandid_Name); }}); });

    onClick(c_.cmdOK, [this] { cmdOK_Click(); });
    onClick(c_.cmdDelete, [this] { cmdDelete_Click(); });
    onClick(c_.cmdDelete1, [this] { cmdDelete1_Click(); });
    onClick(c_.cmdRefresh, [this] { cmdRefresh_Click(); });
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClose(c_.cmdExit, this);

    // currentRowChanged covers moves by keyboard as well as by mouse. It belongs to the selection
    // model the view has now, so giving the view another model later would lose this connection.
    connect(c_.DataGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dispatch([this] { DataGrid1_RowPick(); }, "DataGrid1_RowPick"); });
    // A click on the row that is already current changes no row and raises only this signal. A
    // click on another row raises both, so DataGrid1_RowPick must bear running twice for one
    // click.
    connect(c_.DataGrid1, &QTableView::clicked, this,
            [this] { dispatch([this] { DataGrid1_RowPick(); }, "DataGrid1_RowPick"); });
}

void Form17::Form_Load()
{
    // The connection has to be in place first, since the list fills below already open Rs1.
    for (auto* rs : {&Rs1, &Rs2, &Rs3})
        prepareSkippingFailures(*rs, shell::Sql_Conn());
    // The four lists are read one after another through Rs1. Products and no others are sorted, by
    // name; the rest come in whatever order the store returns.
    fillListSkippingFailures(c_.txtDesign, Rs1, QStringLiteral(" SELECT * FROM design"), QStringLiteral("design_code"),
                             QStringLiteral("Design_Name"), 4);
    fillListSkippingFailures(c_.txtPro_Code, Rs1, QStringLiteral(" SELECT * FROM produce order by Pro_Name"),
                             QStringLiteral("pro_code"), QStringLiteral("Pro_Name"), 4);
    fillListSkippingFailures(c_.txtColor_Code, Rs1, QStringLiteral(" SELECT * FROM color"), QStringLiteral("color_code"),
                             QStringLiteral("color_name"), 4);
    // Dealers are listed by name alone, without a code. The code is found when Return is pressed
    // on the name, in cmbKandid_Name_KeyPress.
    fillListSkippingFailures(c_.cmbKandid_Name, Rs1, QStringLiteral(" SELECT * FROM Kandid"), QStringLiteral("Kandid_Name"));
}

void Form17::Form_Activate()
{
    silent({[this] { c_.Text1->clear(); }});
    // Report_Code works as a one-time signal: 1717 makes this activation load the number standing
    // in txtOrder_No, and the reset to 0 keeps the next activation from loading it again.
    if (shell::Report_Code == 1717) {
        lookupOrder();
        shell::Report_Code = 0;
    }
    // This comes after lookupOrder and so overrides the focus set there: activation ends on the
    // order number either way.
    silent({[this] { setFocusTo(c_.txtOrder_No); }});
}

// ---- look-ups ---------------------------------------------------------------------------

void Form17::showLines(const QString& sql)
{
    // Opens the lines without laying out the columns; a caller that wants the captions has to call
    // caption1 afterwards.
    attempt([&] { Rs2.Open(sql); });
}

void Form17::caption1()
{
    // There is nothing to lay out until buildControls has made both the grid and its model.
    if (!c_.DataGrid1 || !model_)
        return;
    // Columns are addressed by position, and lookupOrder uses this one layout for Sale_Permision_Q
    // and for the query in kLinesOf. Both must therefore deliver their columns in the same order,
    // with the amount at 4 and the remarks at 11.
    const QList<GridColumn> layout = {
        {0, {}, 0, true},
        {1, {}, 0, true},
        {2, {}, 0, true},
        {3, {}, 0, true, false},
        {4, QStringLiteral("تعداد"), 800},
        {5, QStringLiteral("کد طرح"), 510},
        {6, QStringLiteral("طرح"), 1200},
        {7, QStringLiteral("کد محصول"), 900},
        {8, QStringLiteral("نام محصول"), 3000, false, false},
        {9, QStringLiteral("کد رنگ"), 800},
        {10, QStringLiteral("رنگ"), 1500},
        {11, QStringLiteral("توضيحات"), 2800, false, false},
        {12, {}, 0, true},
        {13, {}, 0, false},
        {14, {}, 0, false},
        {15, {}, 0, false},
    };
    attempt([&] { layoutColumns(c_.DataGrid1, model_, layout); });
}

void Form17::lookupOrder()
{
    // Taken once, so that the header and the lines are asked for under the same number.
    const QString number = c_.txtOrder_No->text();
    const bool read = readOrTell([&] { Rs1.Open(production::orderr::byNumber(number)); });
    // The boxes are emptied before the result of the read is looked at, so a failed read does not
    // leave the former order's dealer under the new number. The date is not among them: the two
    // branches below set it themselves.
    header_.clear(boxNames({"txtKandid_Code", "cmbKandid_Name", "txtCity", "txtTel", "txtAddress", "Text2"}));
    // An order that could not be read is not taken for a new one.
    if (!read)
        return;
    if (foundOrUnknown(Rs1)) {
        // The dealer's name is left out here because it is taken from the dealer's own row further
        // down.
        header_.show(Rs1, boxNames({"txtOrder_Date", "txtKandid_Code", "txtCity", "txtTel", "txtAddress", "Text2"}));
        c_.txtOrder_Date->setEnabled(false);
        c_.txtKandid_Code->setEnabled(false);
        // City, phone and address are locked together and only when all three are filled. With
        // city and phone present but no address, none of the three is locked here, so the gap can
        // be completed.
        if (!c_.txtCity->text().isEmpty() && !c_.txtTel->text().isEmpty() && !c_.txtAddress->text().isEmpty())
            for (const QString& name : boxNames({"txtCity", "txtTel", "txtAddress"}))
                header_.widget(name)->setEnabled(false);
        // Opening the dealer in Rs1 replaces the order's row, so everything needed from the order
        // must be in its boxes by now.
        const QString code = c_.txtKandid_Code->text();
        if (!readOrTell([&] { Rs1.Open(masterdata::dealers::byCode(code)); }))
            return;
        // The dealer's current phone and address overwrite those the order brought, while the city
        // stays the order's. The locking above was decided on the order's values, before this
        // step.
        header_.show(Rs1, boxNames({"cmbKandid_Name", "txtTel", "txtAddress"}));
        c_.cmbKandid_Name->setEnabled(false);
        // A locked city means the header is complete, so entry goes straight to the line's amount.
        attempt([this] { setFocusTo(c_.txtCity->isEnabled() ? static_cast<QWidget*>(c_.txtCity) : c_.txtAmount); });
        if (readOrTell([&] { Rs2.Open(QStringLiteral("SELECT * FROM Sale_Permision_Q  WHERE Order_No=") + sqlText(number)); }))
            caption1();
        return;
    }
    // From here on the number is new. Rs2 is closed before the next read, so that a failure there
    // does not leave the former order's lines open.
    silent({[this] { c_.txtOrder_Date->setText(kEmptyDate); }, [this] { c_.txtOrder_Date->setCursorPosition(0); },
            [this] { Rs2.Close(); }});
    if (!readOrTell([&] { Rs2.Open(kLinesOf + sqlText(number)); }))
        return;
    // Lines can exist even though no header was found. A count that fails stays 0 and is treated
    // as no lines, which skips the layout.
    int lines = 0;
    attempt([&] { lines = Rs2.RecordCount(); });
    if (lines > 0)
        caption1();
    // Undoes the locks a known order may have left behind; without this, a new order entered after
    // a known one could not be given its dealer or date.
    for (const QString& name :
         boxNames({"cmbKandid_Name", "txtOrder_Date", "txtKandid_Code", "txtCity", "txtTel", "txtAddress"}))
        header_.widget(name)->setEnabled(true);
    attempt([this] { setFocusTo(c_.txtOrder_Date); });
}

void Form17::txtKandid_Code_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    if (!readOrTell([this] { Rs1.Open(masterdata::dealers::byCode(c_.txtKandid_Code->text())); }))
        return;
    if (!foundOrUnknown(Rs1)) {
        // The focus is set before the notice, so the user is back in the code box when it closes.
        attempt([this] { setFocusTo(c_.txtKandid_Code); });
        msgBox(kNoSuchDealer);
        return;
    }
    // The name always follows the code, but phone and address are filled only where empty: a phone
    // already typed stays, a blank address is taken from the dealer. The name is then locked so it
    // cannot drift from the code; lookupOrder opens it again for a new number.
    silent({[this] { c_.cmbKandid_Name->setEditText(textOrThrow(Rs1, QStringLiteral("Kandid_Name"))); },
            [this] {
                if (c_.txtTel->text().isEmpty())
                    c_.txtTel->setText(textOrThrow(Rs1, QStringLiteral("Tel")));
            },
            [this] {
                if (c_.txtAddress->text().isEmpty())
                    c_.txtAddress->setText(textOrThrow(Rs1, QStringLiteral("Address")));
            },
            [this] { c_.cmbKandid_Name->setEnabled(false); }, [this] { setFocusTo(c_.txtCity); }});
}

void Form17::cmbKandid_Name_KeyPress(int& KeyAscii)
{
    // Comes before the test for Return on purpose of order: any key in the name may make the code
    // wrong, so the code stays empty until Return has found the dealer again.
    c_.txtKandid_Code->clear();
    if (KeyAscii != vbKeyReturn)
        return;
    if (!readOrTell([this] { Rs1.Open(masterdata::dealers::byName(vb::Trim(c_.cmbKandid_Name->currentText()))); }))
        return;
    if (!foundOrUnknown(Rs1)) {
        c_.txtKandid_Code->clear();
        attempt([this] { setFocusTo(c_.cmbKandid_Name); });
        msgBox(kNoSuchDealer);
        return;
    }
    // Unlike the look-up by code, this fills only the code. Phone and address are left as they are
    // and the name stays open for another choice.
    silent({[this] { c_.txtKandid_Code->setText(textOrThrow(Rs1, QStringLiteral("kandid_code"))); },
            [this] { caption1(); }, [this] { setFocusTo(c_.txtCity); }});
}

VELMAR_FORM(Form17);

} // namespace orders
