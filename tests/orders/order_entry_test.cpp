/*
 * Drives Form17, the order entry window, through entering, looking up, changing and deleting
 * orders, and compares its boxes and grid with the rows in orderr and majore2. Header and line
 * helpers type along the Enter road; line also presses the save button, which writes the header
 * together with the line. Tests that begin with a stored order put its rows in directly and then
 * look it up by number. Answers to message boxes must be queued before the action that raises
 * them. Later tests cover how other windows open this one and how it opens the permit filter.
 */
#include "order_fixture.h"

#include "orders/order_entry.h"
#include "platform/report/report.h"
#include "shell/navigation.h"

#include <QHeaderView>

using namespace orders_test;
using orders::Form17;

namespace {

// The two questions differ, so the text of a box tells whether the whole order or a single line is
// about to go.
const QString kAskDeleteOrder = s("آيا مايل به حذف سفارش هستيد؟");
const QString kAskDeleteLine = s("آيا مايل به حذف ركورد هستيد؟");

class OrderEntry : public OrderTest {
protected:
    Form17& w() { return forms::get<Form17>(); }
    const Form17::Controls& c() { return w().controls(); }
    Form17& show() { return open<Form17>(); }

    // A new order's header along the Enter road: number, date, dealer code, city, tel, address.
    void newHeader(const QString& no, const QString& date, const QString& dealer, const QString& city)
    {
        // Only the number box is addressed by name. The later texts go wherever the focus has
        // moved, so a change in the window's Enter road breaks this helper.
        retype(c().txtOrder_No, no + "\r");
        ui::type(date + "\r");
        ui::type(dealer + "\r");
        ui::type(city + "\r\r\r"); // tel and address come from the dealer
    }
    // A line: amount, design, product, colour, then Enter on the save button.
    void line(const QString& amount, const QString& design, const QString& product, const QString& colour)
    {
        retype(c().txtAmount, amount + "\r");
        ui::type(design + "\r");
        ui::type(product + "\r");
        ui::type(colour + "\r");
        // A failed assertion leaves only this helper, not the calling test; it keeps Enter from
        // being pressed on the wrong control.
        ASSERT_EQ(focusName(), QStringLiteral("cmdOK"));
        ui::enter();
    }
    QList<QStringList> lines(const QString& no)
    {
        // Doubling the quotes keeps a number such as 7'7 inside its SQL text, as '7''7'. The
        // replacement works on a copy because QString::replace changes the string it is called on.
        return rows("SELECT design, pro_code, Color, amount FROM majore2 WHERE order_no = '" + QString(no).replace("'", "''")
                    + "' ORDER BY rowid");
    }
    int gridRows() { return c().DataGrid1->model()->rowCount(); }
    QString gridCell(int row, int column) { return cell(c().DataGrid1, row, column); }
    void pickRow(int row)
    {
        QTableView* grid = c().DataGrid1;
        // Column 4, the amount, is visible; column 0 is hidden and would offer no rectangle to
        // click.
        const QModelIndex index = grid->model()->index(row, 4);
        // The cell's rectangle is in viewport coordinates, so the click has to go to the viewport
        // rather than the grid. A real click is sent so that the window reacts as it does to a
        // user.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
};

TEST_F(OrderEntry, AnOrderOfThreeLinesIsEnteredLookedUpChangedAndDeleted)
{
    show();
    EXPECT_EQ(focusName(), QStringLiteral("txtOrder_No"));
    newHeader("1201", "14030510", "0101", s("تهران"));
    EXPECT_EQ(c().cmbKandid_Name->currentText(), s("نمايندگي تهران"));
    // A known dealer code fills the name and locks the list, so that code and name cannot drift
    // apart.
    EXPECT_FALSE(c().cmbKandid_Name->isEnabled());
    EXPECT_EQ(c().txtTel->text(), QStringLiteral("021-6600"));
    EXPECT_EQ(focusName(), QStringLiteral("txtAmount"));
    line("5", "10", "1101", "01");
    line("3", "20", "1102", "02");
    line("2", "10", "2001", "01");
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(rows("SELECT order_no, order_date, kandid_code, city, tel, Address, atf FROM orderr"),
              (QList<QStringList>{{"1201", "1403/05/10", "0101", s("تهران"), "021-6600", s("تهران خيابان آزادي"), ""}}));
    // The first and third lines share design 10 and colour 01 and differ in product, so they must
    // remain separate lines.
    EXPECT_EQ(lines("1201"), (QList<QStringList>{{"10", "1101", "01", "5"}, {"20", "1102", "02", "3"}, {"10", "2001", "01", "2"}}));
    // The grid shows the order's lines with the window's captions.
    ASSERT_EQ(gridRows(), 3);
    // Grid row 1 is the second line saved: amount 3, with the name of product 1102 in place of its
    // bare code.
    EXPECT_EQ(gridCell(1, 4), QStringLiteral("3"));
    EXPECT_EQ(gridCell(1, 8), s("ولمار 150 اسپرت"));
    EXPECT_EQ(c().DataGrid1->model()->headerData(8, Qt::Horizontal).toString(), s("نام محصول"));
    EXPECT_TRUE(c().DataGrid1->isColumnHidden(0));
    EXPECT_TRUE(c().txtAmount->text().isEmpty());
    // After the save the line boxes are empty for the next line, while the header's date is
    // locked.
    EXPECT_FALSE(c().txtOrder_Date->isEnabled());

    // Looked up again from a fresh window: header filled and locked, lines listed.
    w().Unload();
    // Unloading first makes sure that the values below come from the store and not from boxes left
    // filled.
    show();
    retype(c().txtOrder_No, "1201\r");
    EXPECT_EQ(c().txtOrder_Date->Text(), QStringLiteral("1403/05/10"));
    EXPECT_EQ(c().txtKandid_Code->text(), QStringLiteral("0101"));
    EXPECT_EQ(c().txtCity->text(), s("تهران"));
    EXPECT_FALSE(c().txtCity->isEnabled()); // city, tel and address all filled
    EXPECT_EQ(focusName(), QStringLiteral("txtAmount"));
    EXPECT_EQ(gridRows(), 3);

    // Changed: a picked line with a new amount rewrites that line.
    pickRow(0);
    EXPECT_EQ(c().txtAmount->text(), QStringLiteral("5"));
    // The list shows the code, three spaces and the name. Saving must take only the code from this
    // text, as the unchanged 1101 in the stored line shows below.
    EXPECT_EQ(c().txtPro_Code->currentText(), s("1101   ولمار 125 ساده"));
    // Text1 carries the rowid of the picked line, which ties the boxes to one stored row.
    EXPECT_EQ(c().Text1->text(), stores.scalar("SELECT rowid FROM majore2 WHERE pro_code='1101'").toString());
    retype(c().txtAmount, "7");
    ui::click(c().cmdOK);
    EXPECT_EQ(lines("1201"), (QList<QStringList>{{"10", "1101", "01", "7"}, {"20", "1102", "02", "3"}, {"10", "2001", "01", "2"}}));

    // One line deleted.
    pickRow(1);
    prompter.answer(vbYes);
    ui::click(c().cmdDelete1);
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_EQ(prompter.boxes()[0].text, kAskDeleteLine);
    // The second button, No, is the default, so a hasty Enter deletes nothing.
    EXPECT_EQ(prompter.boxes()[0].flags, platform::toolkit::vbYesNo + platform::toolkit::vbDefaultButton2);
    EXPECT_EQ(lines("1201"), (QList<QStringList>{{"10", "1101", "01", "7"}, {"10", "2001", "01", "2"}}));
    EXPECT_EQ(gridRows(), 2);

    // Deleted whole: No keeps it, Yes takes the header and empties the header boxes; the lines stay.
    prompter.answer(vbNo);
    // The first answer is No, so the header must still be there; the same click is then repeated
    // with Yes.
    ui::click(c().cmdDelete);
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM orderr").toInt(), 1);
    prompter.answer(vbYes);
    ui::click(c().cmdDelete);
    EXPECT_EQ(prompter.boxes().last().text, kAskDeleteOrder);
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM orderr").toInt(), 0);
    EXPECT_EQ(lines("1201").size(), 2);
    EXPECT_TRUE(c().txtOrder_No->text().isEmpty());
    // An empty date box still returns its mask: blanks for the digits with the two slashes between
    // them.
    EXPECT_EQ(c().txtOrder_Date->Text(), QStringLiteral("    /  /  "));
    EXPECT_EQ(focusName(), QStringLiteral("txtOrder_No"));
}

TEST_F(OrderEntry, SavingAStoredLineReplacesItsAmountAndKeepsItsNote)
{
    // The order is stored without tel and address, which lets the test tell the order's own values
    // from the dealer's.
    header("1300", "1403/01/05", "0102", {{"city", s("كرج")}});
    permitLine("1300", "10", "1101", "01", 4, {{"note", s("فوري")}});
    show();
    retype(c().txtOrder_No, "1300\r");
    EXPECT_EQ(focusName(), QStringLiteral("txtCity")); // tel and address of the order were empty
    EXPECT_EQ(c().txtTel->text(), QStringLiteral("026-3400")); // the dealer's current ones are shown
    // No row is picked: order, design, product and colour are enough to find the stored line. Its
    // amount goes from 4 to 9, and the note, which is not among the boxes typed here, must
    // survive.
    line("9", "10", "1101", "01");
    EXPECT_EQ(rows("SELECT amount, note FROM majore2"), (QList<QStringList>{{"9", s("فوري")}}));
    // Saving a line writes the header as well, so the dealer's tel shown in the box is now stored
    // with the order.
    EXPECT_EQ(rows("SELECT city, tel FROM orderr"), (QList<QStringList>{{s("كرج"), "026-3400"}}));
}

TEST_F(OrderEntry, AProductCodeOfSixCharactersIsStoredWhole)
{
    // The first four characters, 1101, are a product too. A code cut short would therefore pass
    // the check and be stored as the wrong product.
    stores.insert("produce", {{"pro_code", "110199"}, {"Pro_Name", s("ولمار 199")}});
    header("1350", "1403/01/05", "0101");
    show();
    retype(c().txtOrder_No, "1350\r");
    line("2", "10", "110199", "01");
    EXPECT_EQ(lines("1350"), (QList<QStringList>{{"10", "110199", "01", "2"}}));
    // Deletion must find the line by the whole code as well.
    pickRow(0);
    prompter.answer(vbYes);
    ui::click(c().cmdDelete1);
    EXPECT_TRUE(lines("1350").isEmpty());
}

TEST_F(OrderEntry, LineDeletionTakesOnlyTheLineWithTheSameDesign)
{
    // The second line differs from the first in design alone, and the third from the first in
    // amount alone. Deleting the second shows that the design counts in the match.
    header("1400", "1403/02/02", "0101");
    permitLine("1400", "10", "1101", "01", 4);
    permitLine("1400", "20", "1101", "01", 4);
    permitLine("1400", "10", "1101", "01", 6);
    show();
    retype(c().txtOrder_No, "1400\r");
    pickRow(1);
    prompter.answer(vbYes);
    ui::click(c().cmdDelete1);
    EXPECT_EQ(lines("1400"), (QList<QStringList>{{"10", "1101", "01", "4"}, {"10", "1101", "01", "6"}}));

    // Boxes matching no line: told, nothing deleted.
    retype(c().txtAmount, "5");
    // Two answers are queued because the question comes before the search: Yes to deleting, then
    // OK to the notice that no such line exists.
    prompter.answer(vbYes).answer(vbOK);
    ui::click(c().cmdDelete1);
    EXPECT_EQ(prompter.boxes().last().text, s("چنين ركوردي در اين سفارش وجود ندارد"));
    EXPECT_EQ(lines("1400").size(), 2);
}

TEST_F(OrderEntry, PickingALineOfAnotherOrderLoadsThatOrdersHeader)
{
    header("1501", "1403/03/01", "0101", {{"city", s("تهران")}, {"atf", "A-1"}});
    header("1502", "1403/03/09", "0102", {{"city", s("كرج")}, {"atf", "B-2"}});
    permitLine("1501", "10", "1101", "01", 2);
    permitLine("1502", "20", "1102", "02", 3);
    show();
    retype(c().txtOrder_No, "1501\r");
    // Looking up 1501 is not enough here: the refresh lists the lines of both orders, which makes
    // a line of 1502 available to pick.
    ui::click(c().cmdRefresh);
    ASSERT_EQ(gridRows(), 2);
    pickRow(1);
    EXPECT_EQ(c().txtOrder_No->text(), QStringLiteral("1502"));
    EXPECT_EQ(c().txtKandid_Code->text(), QStringLiteral("0102"));
    EXPECT_EQ(c().txtCity->text(), s("كرج"));
    EXPECT_EQ(c().txtAmount->text(), QStringLiteral("3"));
    // The save must now go to 1502 with its own header. Had any header box kept a value of 1501,
    // such as city or atf, it would be written over the stored one.
    retype(c().txtAmount, "4");
    ui::click(c().cmdOK);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(rows("SELECT order_no, order_date, kandid_code, city, atf FROM orderr ORDER BY order_no"),
              (QList<QStringList>{{"1501", "1403/03/01", "0101", s("تهران"), "A-1"},
                                  {"1502", "1403/03/09", "0102", s("كرج"), "B-2"}}));
    EXPECT_EQ(lines("1502"), (QList<QStringList>{{"20", "1102", "02", "4"}}));
}

// Each bad input: its notice, the focus in its box, nothing stored, every box as typed.
TEST_F(OrderEntry, BadInputIsRefusedWithItsNoticeAndNothingStored)
{
    struct Case {
        const char* order;
        const char* date;
        const char* dealer;
        const char* design;
        const char* product;
        const char* colour;
        const char* amount;
        QString notice;
        const char* focus;
    };
    // One box is wrong in each case. A number of blanks counts as empty, and 1101999 is refused
    // although it begins with a known code. In the last case the quote in the order number is
    // acceptable, so the notice is about the amount 2'.
    const QList<Case> cases = {
        {"", "14030101", "0101", "10", "1101", "01", "1", s(" شماره سفارش را وارد كنيد "), "txtOrder_No"},
        {"   ", "14030101", "0101", "10", "1101", "01", "1", s(" شماره سفارش را وارد كنيد "), "txtOrder_No"},
        {"77", "", "0101", "10", "1101", "01", "1", s("تاريخ سفارش را وارد كنيد"), "txtOrder_Date"},
        {"77", "14030101", "0999", "10", "1101", "01", "1", s("كد نمايندگي غير معتبر است"), "txtKandid_Code"},
        {"77", "14030101", "01'01", "10", "1101", "01", "1", s("كد نمايندگي غير معتبر است"), "txtKandid_Code"},
        {"77", "14030101", "0101", "1'", "1101", "01", "1", s("كد سيستم غير معتبر است"), "txtDesign"},
        {"77", "14030101", "0101", "10", "1101999", "01", "1", s("كد تيپ غير معتبر است"), "txtPro_Code"},
        {"77", "14030101", "0101", "10", "1101", "09", "1", s("كد رنگ غير معتبر است"), "txtColor_Code"},
        {"77", "14030101", "0101", "10", "1101", "01", "", s("تعداد سفارش را وارد كنيد."), "txtAmount"},
        {"77", "14030101", "0101", "10", "1101", "01", "5x", s("تعداد سفارش بايد عدد صحيح باشد."), "txtAmount"},
        {"7'7", "14030101", "0101", "10", "1101", "01", "2'", s("تعداد سفارش بايد عدد صحيح باشد."), "txtAmount"},
    };
    show();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.notice.toStdString() + " / " + k.amount);
        // A dealer code accepted in an earlier round can leave header boxes locked, and a disabled
        // box takes no typing.
        for (QWidget* box : std::initializer_list<QWidget*>{c().txtOrder_Date, c().txtKandid_Code, c().cmbKandid_Name})
            box->setEnabled(true);
        retype(c().txtOrder_No, k.order);
        c().txtOrder_Date->setText(QString());
        retype(c().txtOrder_Date, k.date);
        retype(c().txtKandid_Code, k.dealer);
        retype(c().Text2, "R'1");
        // The line boxes are filled without keys, so that neither Enter nor the focus rules
        // between them step in before the save button is pressed.
        c().txtAmount->setText(k.amount);
        c().txtDesign->setEditText(k.design);
        c().txtPro_Code->setEditText(k.product);
        c().txtColor_Code->setEditText(k.colour);
        prompter.answer(vbOK);
        ui::click(c().cmdOK);
        // Exactly one box may appear: checking stops at the first fault instead of listing
        // several.
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, k.notice);
        EXPECT_EQ(focusName(), QString::fromLatin1(k.focus));
        EXPECT_EQ(c().txtOrder_No->text(), QString::fromLatin1(k.order));
        EXPECT_EQ(c().txtAmount->text(), QString::fromLatin1(k.amount));
        EXPECT_EQ(c().txtPro_Code->currentText(), QString::fromLatin1(k.product));
        EXPECT_EQ(c().Text2->text(), QStringLiteral("R'1"));
        prompter.clear();
    }
    // Checked once after all the rounds, since a row written in any of them would still be
    // counted.
    EXPECT_EQ(stores.scalar("SELECT (SELECT count(*) FROM orderr) + (SELECT count(*) FROM majore2)").toInt(), 0);

    // Quotes in every header box are stored as typed.
    for (QComboBox* list : {c().txtDesign, c().txtPro_Code, c().txtColor_Code})
        list->setEditText(QString());
    retype(c().txtOrder_No, "7'7");
    c().txtOrder_Date->setText("1403/01/01");
    retype(c().txtKandid_Code, "0101");
    retype(c().txtCity, "O'Rak");
    retype(c().txtTel, "0'21");
    retype(c().txtAddress, "St'");
    line("2", "10", "1101", "01");
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    // R'1 was typed into Text2 during the refused rounds and has stayed there; it is now stored as
    // atf.
    EXPECT_EQ(rows("SELECT order_no, city, tel, Address, atf FROM orderr"),
              (QList<QStringList>{{"7'7", "O'Rak", "0'21", "St'", "R'1"}}));
    EXPECT_EQ(lines("7'7").size(), 1);
}

TEST_F(OrderEntry, ALineTheStoreRefusesLeavesNoHeaderAndTheBoxesAsTyped)
{
    // The header is accepted and only the line's table refuses, so the header must be undone along
    // with the line.
    refuseWrites("majore2");
    show();
    newHeader("1601", "14030601", "0101", s("تهران"));
    // Queued before line() because the message comes up inside it, at the final Enter on the save
    // button.
    prompter.answer(vbOK);
    line("5", "10", "1101", "01");
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains("write-protected")) << prompter.boxes()[0].text.toStdString();
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM orderr").toInt(), 0);
    EXPECT_EQ(c().txtAmount->text(), QStringLiteral("5"));
    EXPECT_EQ(c().txtColor_Code->currentText(), QStringLiteral("01"));
    // The header stays open for typing, unlike after a successful save, so the user can correct it
    // and try again.
    EXPECT_TRUE(c().txtKandid_Code->isEnabled());
}

TEST_F(OrderEntry, AnotherWindowHandsItAnOrderThroughCode1717)
{
    header("1701", "1403/07/01", "0102", {{"city", s("كرج")}});
    permitLine("1701", "10", "1101", "01", 2);
    // As the waybill window's order-edit button does.
    auto& w17 = forms::get(QStringLiteral("Form17"));
    // The number has to be in the box before the window is shown, because the window reads it
    // while opening with code 1717.
    w17.findChild<QLineEdit*>("txtOrder_No")->setText("1701");
    shell::Report_Code = 1717;
    w17.Show();
    ui::activate(&w17);
    // The code is used up on opening; left at 1717, it would make a later opening act on it again.
    EXPECT_EQ(shell::Report_Code, 0);
    EXPECT_EQ(c().txtKandid_Code->text(), QStringLiteral("0102"));
    EXPECT_EQ(gridRows(), 1);
    // The focus stays on the number, whereas a number typed with Enter leads on to other boxes.
    EXPECT_EQ(focusName(), QStringLiteral("txtOrder_No"));
}

TEST_F(OrderEntry, PermitPrintWritesTheOrdersBoundsAndShowsTheFilterWindow)
{
    header("1801", "1403/08/01", "0103");
    std::vector<QString> opened;
    // The hook notes the names of the windows asked for, so the test can check the request for
    // Form19.
    shell::setOpenHook([&](const QString&, const QString& name) { opened.push_back(name); });
    show();
    retype(c().txtOrder_No, "1801\r");
    ui::click(c().Command1);
    // The hook refers to a local list, so it must be removed before the test ends.
    shell::setOpenHook({});
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("Form19")});
    EXPECT_EQ(shell::Report_Code, 129);
    // Lower and upper bounds are equal for date, dealer and order, which narrows the filter to
    // order 1801 alone.
    EXPECT_EQ(rows("SELECT date1, date2, kandid1, kandid2, order1, order2, pro1 FROM Filter"),
              (QList<QStringList>{{"1403/08/01", "1403/08/01", "0103", "0103", "1801", "1801", "0"}}));
}

TEST_F(OrderEntry, LineBoxesWaitForTheBoxBeforeThemAndDealersAreFoundByName)
{
    show();
    // Tabbing into a line list while the box before it is empty sends the focus back to it.
    struct Case {
        const char* amount;
        const char* design;
        QWidget* box;
        const char* focus;
    };
    // The product box is emptied in every round, so the colour list sends the focus back to it.
    // The last case is the counterpart: with the amount filled, the design list keeps the focus.
    for (const Case& k : {Case{"", "", c().txtDesign, "txtAmount"}, Case{"1", "", c().txtPro_Code, "txtDesign"},
                          Case{"1", "10", c().txtColor_Code, "txtPro_Code"}, Case{"1", "", c().txtDesign, "txtDesign"}}) {
        closePopups();
        c().txtAmount->setText(k.amount);
        c().txtDesign->setEditText(k.design);
        c().txtPro_Code->setEditText({});
        // The reason is given as Tab because the rule is about tabbing in; the name list further
        // down is entered as if by mouse.
        k.box->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(focusName(), QString::fromLatin1(k.focus));
    }

    // By name: each key empties the code; Enter fills it from the name, or tells it is unknown.
    retype(c().txtOrder_No, "1900\r");
    // A code for another dealer is put in first, so 0103 below can only have come from the name.
    c().txtKandid_Code->setText("0101");
    closePopups();
    c().cmbKandid_Name->setFocus(Qt::MouseFocusReason);
    closePopups();
    c().cmbKandid_Name->setEditText(s("نمايندگي قم"));
    ui::enter(c().cmbKandid_Name);
    EXPECT_EQ(c().txtKandid_Code->text(), QStringLiteral("0103"));
    EXPECT_EQ(focusName(), QStringLiteral("txtCity"));
    c().cmbKandid_Name->setEditText(s("ناشناس"));
    prompter.answer(vbOK);
    ui::enter(c().cmbKandid_Name);
    EXPECT_EQ(prompter.texts(), QStringList{s("چنين نماينده اي تعريف نشده است")});
    // An unknown name must not leave the previous dealer's code behind, or the order would be
    // saved for 0103.
    EXPECT_TRUE(c().txtKandid_Code->text().isEmpty());

    // An unknown code: told, the focus stays, the list is not locked.
    prompter.clear();
    prompter.answer(vbOK);
    retype(c().txtKandid_Code, "0'9\r");
    EXPECT_EQ(prompter.texts(), QStringList{s("چنين نماينده اي تعريف نشده است")});
    EXPECT_EQ(focusName(), QStringLiteral("txtKandid_Code"));
    // The list stays usable so that the dealer can still be found by name after a wrong code.
    EXPECT_TRUE(c().cmbKandid_Name->isEnabled());
}

TEST_F(OrderEntry, OpensByNameFromTheMenuAsDoTheOtherOrderWindows)
{
    for (const char* name : {"Form17", "Form5", "Form14", "Form16", "Form11"})
        EXPECT_TRUE(forms::isRegistered(QString::fromLatin1(name))) << name;
    EXPECT_NE(platform::report::reports::get(QStringLiteral("ActiveReport1")), nullptr);
    shell::openWindow(QStringLiteral("Form17"));
    // Being registered is not enough: the menu must bring up the real window, with its own
    // caption, rather than a placeholder.
    EXPECT_FALSE(shell::isPlaceholder(forms::peek(QStringLiteral("Form17"))));
    EXPECT_EQ(forms::peek(QStringLiteral("Form17"))->Caption(), s("ثبت سفارش"));
}

} // namespace
