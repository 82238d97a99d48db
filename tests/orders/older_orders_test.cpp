/*
 * Drives Form11, the older order window, with keys and clicks, and checks what reaches the order,
 * line, motorcycle and waybill tables. The fixture's helpers follow the window's Enter road:
 * newOrder fills the header and line fills one order line, but neither saves, so each test presses
 * the button it is about. Queries on the store then show what was written, while the prompter
 * holds the notices and gives the answers queued for them beforehand.
 */
#include "order_fixture.h"

#include "orders/older_orders.h"
#include "shell/save_checks.h"

#include <QPushButton>

using namespace orders_test;
using orders::Form11;

namespace {

class OlderOrders : public OrderTest {
protected:
    Form11& w() { return forms::get<Form11>(); }
    const Form11::Controls& c() { return w().controls(); }
    QList<QStringList> details()
    {
        // Rowid order is the order of saving, not the product order in which the window pages.
        return rows("SELECT order_no, pro_code, Price, amount, design, Color, Model, price_sabt FROM order_detail ORDER BY rowid");
    }
    // A new order's header: number, date, dealer code.
    void newOrder(const QString& no)
    {
        // The date goes to whichever box has the focus after the number's Enter. It is typed as
        // bare digits: 14030301 is stored as 1403/03/01.
        retype(c().Text3, no + "\r");
        ui::type("14030301\r");
        retype(c().Text1, "0101\r");
    }
    // A line along the Enter road from the product code to the model.
    void line(const QString& product, const QString& amount, const QString& price)
    {
        retype(c().Text2, product + "\r");
        // From here on the focus decides which box takes the text, so the calls must keep the
        // window's order: amount, price, design 10, colour 01, model 1403. The last box, Text14,
        // is reached directly and gets no Enter; its 95 is stored as price_sabt.
        typeOver(amount + "\r");
        typeOver(price + "\r");
        typeOver("10\r");
        typeOver("01\r");
        typeOver("1403\r");
        retype(c().Text14, "95");
    }
};

TEST_F(OlderOrders, SavesHeaderAndLinesAndPagesThroughThemStoppingAtTheEnds)
{
    open<Form11>();
    newOrder("1201");
    EXPECT_EQ(c().Text6->currentText(), s("نمايندگي تهران"));
    EXPECT_EQ(focusName(), QStringLiteral("Text7"));
    line("1102", "4", "120");
    EXPECT_EQ(c().Text7->currentText(), s("ولمار 150 اسپرت"));
    ui::click(c().Command1);
    line("1101", "2", "100");
    ui::click(c().Command1);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(rows("SELECT order_no, order_date, kandid_code FROM orderr"), (QList<QStringList>{{"1201", "1403/03/01", "0101"}}));
    // The price stands before the amount here, though line() takes the amount first: 4 and 120
    // come back as 120, 4.
    EXPECT_EQ(details(), (QList<QStringList>{{"1201", "1102", "120", "4", "10", "01", "1403", "95"},
                                             {"1201", "1101", "100", "2", "10", "01", "1403", "95"}}));
    EXPECT_TRUE(c().Text2->text().isEmpty());

    retype(c().Text3, "1201\r"); // the lines come in product order
    // Command8 goes to the first line. That is 1101, although 1102 was saved before it.
    ui::click(c().Command8);
    EXPECT_EQ(c().Text2->text(), QStringLiteral("1101"));
    ui::click(c().Command6); // previous on the first stays there
    EXPECT_EQ(c().Text2->text(), QStringLiteral("1101"));
    ui::click(c().Command7);
    EXPECT_EQ(c().Text2->text(), QStringLiteral("1102"));
    EXPECT_EQ(c().Text5->text(), QStringLiteral("4"));
    // The step back that follows proves that this click did not move: from 1102 it lands on 1101,
    // whereas a position past the end would have led back to 1102.
    ui::click(c().Command7); // next on the last stays there
    ui::click(c().Command6);
    EXPECT_EQ(c().Text2->text(), QStringLiteral("1101"));
    ui::click(c().Command4);
    EXPECT_EQ(c().Text2->text(), QStringLiteral("1102"));

    // The same product again replaces its line.
    line("1102", "6", "130");
    ui::click(c().Command1);
    // Row 0 is still product 1102, the first one saved, and column 3 is its amount, now 6 instead
    // of 4. The line count stays at two, so nothing was added beside it.
    EXPECT_EQ(details()[0][3], QStringLiteral("6"));
    EXPECT_EQ(details().size(), 2);

    // Deleted: lines then header.
    prompter.answer(vbYes);
    retype(c().Text3, "1201");
    ui::click(c().Command2);
    // Adding both counts lets one zero prove that neither a header nor an orphaned line is left.
    EXPECT_EQ(stores.scalar("SELECT (SELECT count(*) FROM orderr) + (SELECT count(*) FROM order_detail)").toInt(), 0);
}

TEST_F(OlderOrders, ChecksComeBeforeTheHeaderIsWritten)
{
    struct Case {
        QString order, date, dealer, product, amount, notice;
    };
    // One box is wrong in each case, so the notice tells which check fired. The quote in 0'1 must
    // give the ordinary notice for an unknown dealer, not a database error.
    const QList<Case> cases = {
        {"1201", "1403/03/01", "0101", "9999", "1", s("كد محصول غير معتبر است")},
        {"1201", "1403/03/01", "0'1", "1101", "1", s("كد نمايندگي غير معتبر است")},
        {"", "1403/03/01", "0101", "1101", "1", s("لطفا شماره سفارش را مشخص نمائيد")},
        {"1201", "", "0101", "1101", "1", s("تاريخ سفارش را وارد كنيد")},
        {"1201", "1403/03/01", "0101", "1101", "x", s("تعداد و نرخ بايد عدد صحيح باشد")},
    };
    open<Form11>();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.notice.toStdString());
        // The texts are set without keys or Enter, so the save button's own checks have to catch
        // them.
        c().Text3->setText(k.order);
        c().Text4->setText(k.date);
        c().Text1->setText(k.dealer);
        c().Text2->setText(k.product);
        c().Text5->setText(k.amount);
        prompter.answer(vbOK);
        ui::click(c().Command1);
        EXPECT_EQ(prompter.texts(), QStringList{k.notice});
        EXPECT_EQ(c().Text2->text(), k.product);
        prompter.clear();
    }
    EXPECT_EQ(stores.scalar("SELECT (SELECT count(*) FROM orderr) + (SELECT count(*) FROM order_detail)").toInt(), 0);
}

TEST_F(OlderOrders, AllotmentTakesEveryMotorcycleMarkedSoldAsTrueOrOne)
{
    // E301 and E302 carry the two forms of the sold mark, -1 and 1. E303 is unsold, and E304 is
    // sold but already belongs to order 77, which it must keep.
    motorcycle("E301", {{"Sailled", -1}});
    motorcycle("E302", {{"Sailled", 1}});
    motorcycle("E303");
    motorcycle("E304", {{"Sailled", 1}, {"order_no", "77"}});
    open<Form11>();
    EXPECT_EQ(c().DataGrid1->model()->rowCount(), 1); // the unsold one
    newOrder("1201");
    // A sale mark typed in the grid; a click on another column lands on the mark.
    c().DataGrid1->setCurrentIndex(c().DataGrid1->model()->index(0, 2));
    // The current cell was set to column 2, yet the grid moves it to column 14, where the sale
    // mark is typed.
    EXPECT_EQ(c().DataGrid1->currentIndex().column(), 14);
    typeInCell(c().DataGrid1, 0, 14, "1");
    ui::click(c().Command9);
    // E303 is allotted too, because its mark was typed just before the button was pressed.
    EXPECT_EQ(rows("SELECT motor_No, order_no FROM daily_make ORDER BY rowid"),
              (QList<QStringList>{{"E301", "1201"}, {"E302", "1201"}, {"E303", "1201"}, {"E304", "77"}}));
}

// Another workstation deletes the dealer between the window's check and the write (a trigger
// stands in for it): neither save leaves an order header naming a dealer that is gone.
TEST_F(OlderOrders, ADealerDeletedMeanwhileTakesNoOrder)
{
    const QString gone = QStringLiteral("DELETE FROM kandid WHERE kandid_code = '0101'");
    // PostgreSQL wants a trigger's body in a function of its own; SQLite takes the statement
    // inside the trigger.
    if (stores.onServer()) {
        stores.changeMake(QStringLiteral("CREATE FUNCTION dealer_gone() RETURNS trigger LANGUAGE plpgsql AS "
                                         "$$ BEGIN %1; RETURN NEW; END $$").arg(gone));
        stores.changeMake(QStringLiteral("CREATE TRIGGER dealer_gone AFTER INSERT ON orderr FOR EACH ROW EXECUTE FUNCTION dealer_gone()"));
    } else {
        stores.changeMake(QStringLiteral("CREATE TRIGGER dealer_gone AFTER INSERT ON orderr BEGIN %1; END").arg(gone));
    }
    motorcycle("E301", {{"Sailled", 1}});
    open<Form11>();
    // Both buttons write a header, so both set off the trigger. Its delete belongs to the refused
    // write and is undone with it; the second round therefore finds dealer 0101 again and gets the
    // same notice.
    for (QPushButton* save : {c().Command9, c().Command1}) {
        SCOPED_TRACE(save->objectName().toStdString());
        newOrder("1201");
        if (save == c().Command1)
            line("1102", "4", "120");
        prompter.clear();
        prompter.answer(vbOK);
        ui::click(save);
        EXPECT_EQ(prompter.texts(), QStringList{shell::kChangedMeanwhile});
        EXPECT_EQ(stores.scalar("SELECT (SELECT count(*) FROM orderr) + (SELECT count(*) FROM order_detail)").toInt(), 0);
        // E301 was sold and free, so the allotment would have given it the order number had its
        // write been kept.
        EXPECT_EQ(stores.scalar("SELECT count(*) FROM daily_make WHERE order_no IS NOT NULL").toInt(), 0);
    }
}

TEST_F(OlderOrders, WaybillHeaderNeedsAStoredOrder)
{
    open<Form11>();
    // The number is typed without Enter and no such order is stored yet, so the button itself has
    // to find that out.
    retype(c().Text3, "1201");
    retype(c().Text12, "B1");
    prompter.answer(vbOK);
    ui::click(c().Command5);
    EXPECT_EQ(prompter.texts(), QStringList{s("شماره سفارش غير معتبر است")});
    header("1201", "1403/03/01", "0101");
    c().Text13->setText("1403/03/05");
    ui::click(c().Command5);
    EXPECT_EQ(focusName(), QStringLiteral("Text3"));
    // The emptied number box shows that the waybill was accepted; the next click relies on it
    // being empty.
    EXPECT_TRUE(c().Text12->text().isEmpty());
    prompter.clear();
    prompter.answer(vbOK);
    ui::click(c().Command5); // no waybill number: nothing stored
    EXPECT_EQ(prompter.texts(), QStringList{s("اطلاعات ناقص است")});
    retype(c().Text12, "B1");
    // Text3 still holds 1201, so order and waybill number match the stored row. Its date goes from
    // 1403/03/05 to 1403/03/09, and no second row appears.
    c().Text13->setText("1403/03/09");
    ui::click(c().Command5); // the same number again: its date overwritten
    EXPECT_EQ(rows("SELECT order_no, bar_no, bar_date FROM order_bar"), (QList<QStringList>{{"1201", "B1", "1403/03/09"}}));
}

} // namespace
