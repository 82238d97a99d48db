/*
 * Drives the payment window: an order is looked up, a payment typed and saved, and payments are
 * edited or deleted in the grid. After each step the tests compare two balances, that of the order
 * and that of its dealer over all the dealer's orders. A balance is what was paid less what the
 * orders are worth, so a debt is negative. Other tests hold the limits on an amount, in the box
 * and in the grid, and the last two reach the window through the order request window, where
 * prices may be typed for motorcycles.
 */
#include "order_fixture.h"

#include "orders/order_request.h"
#include "orders/payments.h"

#include <QHeaderView>

#include <limits>

using namespace orders_test;
using orders::Form14;

namespace {

// The expected backgrounds of a balance box: green at 0, red below it.
const QColor kGreen(0, 255, 0), kRed(255, 0, 0);
// The same notice is expected from the amount box, from the payments grid and from the price
// column of the order request grid.
const QString kMoneyTooLarge = QString::fromUtf8("مبلغ بيش از حد مجاز است؛ حداكثر 15 رقم وارد كنيد.");

// Dealer 0101 owes for 1201, worth 3 000 000 000 and unpaid, and has paid 1202, worth 400 000 000,
// in full. The dealer is therefore worth 3 400 000 000, has paid 400 000 000 and stands at -3 000
// 000 000.
class Payments : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        header("1201", "1403/05/10", "0101");
        header("1202", "1403/05/20", "0101");
        header("1301", "1403/06/01", "0102");
        permitLine("1201", "10", "1101", "01", 2, {{"price_unit", 1'500'000'000}}); // 3 000 000 000
        permitLine("1202", "10", "1101", "01", 1, {{"price_unit", 400'000'000}});
        // This order is another dealer's. If it slipped into the sums of 0101, their total would
        // end in 100.
        permitLine("1301", "10", "1101", "01", 1, {{"price_unit", 100}});
        stores.insert("payment", {{"order_no", "1202"}, {"Price_Payment", 400'000'000}, {"Pay_Type", s("نقد")}});
        // Order 9 has no header, so this payment belongs to no dealer, but the grid still lists
        // it.
        stores.insert("payment", {{"order_no", "9"}, {"Price_Payment", 5}, {"Pay_Type", s("نقد")}});
    }
    Form14& w() { return forms::get<Form14>(); }
    const Form14::Controls& c() { return w().controls(); }
    static QColor back(QWidget* box) { return box->palette().color(QPalette::Base); }
    QTableView* grid() { return c().DataGrid1; }

    // Order number, Enter; kind, amount, cheque number, due date, notes along the Enter road; saved.
    void pay(const QString& order, int kind, const QString& amount)
    {
        retype(c().Text3, order + "\r");
        c().Combo1->setCurrentIndex(kind);
        // From here on the text goes to whatever box has the focus, so the steps must keep the
        // order in which Enter moves through the window.
        ui::type(c().Combo1, "\r");
        typeOver(amount + "\r");
        // The quote checks that the cheque number is stored just as typed.
        typeOver("55'1\r");
        // The digits must fill the mask from its first place, so that 14030901 becomes 1403/09/01.
        c().Mask2->setCursorPosition(0);
        ui::type("14030901\r");
        typeOver(s("قسط اول") + "\r");
        // A failure here ends only this helper, before the save; the calling test runs on.
        ASSERT_EQ(focusName(), QStringLiteral("Command9"));
        ui::enter();
    }
};

TEST_F(Payments, APaymentChangesTheOrderAndTheDealerBalance)
{
    open<Form14>();
    // No order is chosen yet, so the grid lists both seeded payments.
    ASSERT_EQ(grid()->model()->rowCount(), 2);
    // Sorted as texts, "1202" would come before "9".
    EXPECT_EQ(cell(grid(), 0, 0), QStringLiteral("9")); // in the numeric order of order numbers
    EXPECT_EQ(grid()->model()->headerData(2, Qt::Horizontal).toString(), s("شماره فيش/چك"));

    retype(c().Text3, "1201\r");
    EXPECT_EQ(c().Text4->Text(), QStringLiteral("1403/05/10"));
    EXPECT_EQ(c().Text1->text(), QStringLiteral("0101"));
    EXPECT_EQ(c().Text6->currentText(), s("نمايندگي تهران"));
    EXPECT_EQ(c().Text11->text(), QStringLiteral("3400000000"));
    EXPECT_EQ(c().Text2->text(), QStringLiteral("400000000"));
    // 400 000 000 paid less 3 400 000 000 of orders.
    EXPECT_EQ(c().Text5->text(), QStringLiteral("-3000000000"));
    EXPECT_EQ(back(c().Text5), kRed);
    EXPECT_EQ(c().Text7->text(), QStringLiteral("3000000000"));
    EXPECT_TRUE(c().Text8->text().isEmpty()); // nothing paid on it yet
    // The order's own balance is 0 less 3 000 000 000. It equals the dealer's only because the
    // dealer's other order is fully paid.
    EXPECT_EQ(c().Text12->text(), QStringLiteral("-3000000000"));
    EXPECT_EQ(focusName(), QStringLiteral("Combo1"));

    pay("1201", 0, "3000000000");
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    // The amount is above what 32 signed bits hold, and typeof shows that it was stored as an
    // integer, not as a real or a text.
    EXPECT_EQ(rows("SELECT order_no, Price_Payment, typeof(Price_Payment), Pay_No, Pay_Type, SarResid, note FROM payment "
                   "WHERE order_no = '1201'"),
              (QList<QStringList>{{"1201", "3000000000", "integer", "55'1", s("چك"), "1403/09/01", s("قسط اول")}}));
    EXPECT_EQ(c().Text12->text(), QStringLiteral("0"));
    EXPECT_EQ(back(c().Text12), kGreen);
    EXPECT_EQ(c().Text2->text(), QStringLiteral("3400000000"));
    EXPECT_EQ(c().Text5->text(), QStringLiteral("0"));
    EXPECT_EQ(back(c().Text5), kGreen);
    EXPECT_TRUE(c().Text9->text().isEmpty());
    EXPECT_EQ(c().Mask2->Text(), QStringLiteral("    /  /  "));
    EXPECT_EQ(c().Combo1->currentText(), s("چك")); // the kind stays for the next payment
    // Only the new payment, since the grid now lists order 1201 alone.
    EXPECT_EQ(grid()->model()->rowCount(), 1);
}

TEST_F(Payments, GridEditsAndDeletesRecomputeBothBalances)
{
    open<Form14>();
    retype(c().Text3, "1202\r");
    EXPECT_EQ(c().Text12->text(), QStringLiteral("0"));
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    typeInCell(grid(), 0, 1, "100000000");
    EXPECT_EQ(stores.scalar("SELECT Price_Payment FROM payment WHERE order_no='1202'").toLongLong(), 100'000'000);
    // 100 000 000 paid less 400 000 000 for the order; the dealer's balance falls by the same 300
    // 000 000, from -3 000 000 000 to -3 300 000 000.
    EXPECT_EQ(c().Text12->text(), QStringLiteral("-300000000"));
    EXPECT_EQ(back(c().Text12), kRed);
    EXPECT_EQ(c().Text5->text(), QStringLiteral("-3300000000"));

    // An amount that is no whole number above 0 is refused in the grid too.
    prompter.answer(vbOK);
    typeInCell(grid(), 0, 1, "12.5");
    EXPECT_EQ(prompter.texts(), QStringList{s("مبلغ پرداختي بايد عدد صحيح بزرگتر از صفر باشد.")});
    EXPECT_EQ(stores.scalar("SELECT Price_Payment FROM payment WHERE order_no='1202'").toLongLong(), 100'000'000);

    // Deleting asks first, so the Yes has to be ready before the key is pressed.
    prompter.answer(vbYes);
    grid()->setCurrentIndex(grid()->model()->index(0, 1));
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM payment WHERE order_no='1202'").toInt(), 0);
    // With no payment left the paid sum counts as 0, so the whole value is owed again.
    EXPECT_EQ(c().Text12->text(), QStringLiteral("-400000000"));
}

TEST_F(Payments, AnAmountMustBeAWholeNumberAboveZero)
{
    open<Form14>();
    for (const QString& amount : {QString("abc"), QString("0"), QString("-5"), QString("12.5"), QString("1'2"), QString("")}) {
        SCOPED_TRACE(amount.toStdString());
        prompter.answer(vbOK);
        pay("1201", 1, amount);
        EXPECT_EQ(prompter.texts(), QStringList{amount.isEmpty() ? s("مبلغ پرداختي را وارد كنيد.")
                                                                 : s("مبلغ پرداختي بايد عدد صحيح بزرگتر از صفر باشد.")});
        // A refused payment leaves the boxes as typed; the next round types over them.
        EXPECT_EQ(c().Text9->text(), amount);
        EXPECT_EQ(c().Text10->text(), QStringLiteral("55'1"));
        prompter.clear();
    }
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM payment").toInt(), 2);
    // A Persian-keyboard amount is a number.
    pay("1201", 1, QString::fromUtf8("۲۵۰"));
    // The Persian digits were read as 250.
    EXPECT_EQ(stores.scalar("SELECT Price_Payment FROM payment WHERE order_no='1201'").toLongLong(), 250);
}

// A 19-digit amount would overflow every sum of the dealer: no box takes more than 15 digits, and
// a sum that cannot be held (a row stored before the bound) is told, not shown empty.
TEST_F(Payments, AnAmountPastFifteenDigitsIsRefusedAndAnOverflowingSumIsTold)
{
    open<Form14>();
    // The first is the largest signed 64-bit number. The second is written in Persian digits, so
    // the bound must count those as well.
    for (const QString& amount : {QString("9223372036854775807"), QString::fromUtf8("۱۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰")}) {
        SCOPED_TRACE(amount.toStdString());
        prompter.answer(vbOK);
        pay("1201", 1, amount);
        EXPECT_EQ(prompter.texts(), QStringList{kMoneyTooLarge});
        prompter.clear();
    }
    pay("1201", 1, "000999999999999999"); // fifteen digits after the zeros
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(stores.scalar("SELECT Price_Payment FROM payment WHERE order_no='1201'").toLongLong(), 999'999'999'999'999);

    retype(c().Text3, "1202\r");
    prompter.answer(vbOK);
    typeInCell(grid(), 0, 1, "9223372036854775807");
    EXPECT_EQ(prompter.texts(), QStringList{kMoneyTooLarge});
    EXPECT_EQ(stores.scalar("SELECT Price_Payment FROM payment WHERE order_no='1202'").toLongLong(), 400'000'000);
    prompter.clear();

    // Written straight to the store, because the window would refuse it. Added to the 400 000 000
    // already paid, it passes what 64 bits hold.
    stores.insert("payment", {{"order_no", "1202"}, {"Price_Payment", std::numeric_limits<qint64>::max()}});
    prompter.answer(vbOK);
    retype(c().Text3, "1202\r");
    // The sum of the order and that of the dealer both overflow, yet one notice is expected, not
    // two.
    EXPECT_EQ(prompter.texts(),
              QStringList{s("جمع مبالغ از حد مجاز بيشتر است و نمايش داده نمي شود؛ مبالغ ثبت شده را بررسي كنيد.")});
    EXPECT_TRUE(c().Text5->text().isEmpty());  // no balance over a sum not held
    EXPECT_TRUE(c().Text12->text().isEmpty());
    EXPECT_EQ(c().Text7->text(), QStringLiteral("400000000")); // the order's value is still shown
}

TEST_F(Payments, AnUnknownOrderIsToldAndTakesNoPayment)
{
    open<Form14>();
    prompter.answer(vbOK);
    retype(c().Text3, "9\r");
    EXPECT_EQ(prompter.texts(), QStringList{s("چنين سفارشي وجود ندارد")});
    EXPECT_EQ(grid()->model()->rowCount(), 1); // its payments are listed all the same
    EXPECT_EQ(focusName(), QStringLiteral("Text3"));
    prompter.clear();
    c().Combo1->setCurrentIndex(1);
    // Kind and amount are valid here, so the order number alone can stop the save.
    c().Text9->setText("10");
    prompter.answer(vbOK);
    ui::click(c().Command9);
    EXPECT_EQ(prompter.texts(), QStringList{s("شماره سفارش غير معتبر است")});
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM payment").toInt(), 2);
}

// An order made in the order request window has no permit lines: the prices typed there for
// its motorcycles are what it is worth.
TEST_F(Payments, PricesTypedForAnOrdersMotorcyclesAreItsValue)
{
    motorcycle("E201");
    motorcycle("E202", {{"Color", "02"}});
    auto& request = open<orders::Form5>();
    const auto& r = request.controls();
    retype(r.Text3, "1401\r");
    ui::type("14030601\r");
    retype(r.Text1, "0101\r");
    for (const auto& [engine, price, registered] :
         {std::tuple{"E201", "250000000", "230000000"}, std::tuple{"E202", "260000000", "240000000"}}) {
        int row = 0;
        // The loop ends at the row count when the engine is not listed, and the ASSERT below
        // reports that before the row is used.
        while (row < r.DataGrid1->model()->rowCount() && cell(r.DataGrid1, row, 3) != engine)
            ++row;
        ASSERT_LT(row, r.DataGrid1->model()->rowCount()) << engine;
        typeInCell(r.DataGrid1, row, 14, "1");
        prompter.answer(vbOK);
        typeInCell(r.DataGrid1, row, 15, "9223372036854775807"); // past fifteen digits: refused
        EXPECT_EQ(prompter.texts(), QStringList{kMoneyTooLarge});
        prompter.clear();
        typeInCell(r.DataGrid1, row, 15, price);
        typeInCell(r.DataGrid1, row, 16, registered);
    }
    ui::click(r.Command9);
    // This button opens the payment window, which the rest of the test reads through c().
    ui::click(r.Command1);
    ASSERT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();

    retype(c().Text3, "1401\r");
    // 250 000 000 + 260 000 000; the registered prices, 470 000 000 together, do not count.
    EXPECT_EQ(c().Text7->text(), QStringLiteral("510000000"));
    EXPECT_TRUE(c().Text8->text().isEmpty());
    EXPECT_EQ(c().Text12->text(), QStringLiteral("-510000000"));
    EXPECT_EQ(back(c().Text12), kRed);
    EXPECT_EQ(c().Text11->text(), QStringLiteral("3910000000")); // with the dealer's other orders
    // 400 000 000 paid less 3 910 000 000, which is the earlier 3 400 000 000 plus this order's
    // 510 000 000.
    EXPECT_EQ(c().Text5->text(), QStringLiteral("-3510000000"));
    EXPECT_EQ(back(c().Text5), kRed);

    pay("1401", 1, "510000000");
    EXPECT_EQ(c().Text12->text(), QStringLiteral("0"));
    EXPECT_EQ(back(c().Text12), kGreen);
}

TEST_F(Payments, TheOrderRequestWindowOpensItAndEscClosesIt)
{
    auto& request = open<orders::Form5>();
    ui::click(request.controls().Command1);
    ASSERT_TRUE(w().isLoaded());
    EXPECT_TRUE(w().isVisible());
    // Esc goes to the amount box, not to the window, and must still close it.
    ui::esc(c().Text9);
    EXPECT_FALSE(forms::peek<Form14>()->isLoaded());
}

} // namespace
