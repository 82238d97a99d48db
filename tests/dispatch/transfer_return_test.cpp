#include "dispatch_fixture.h"

#include "dispatch/return_window.h"
#include "dispatch/transfer_window.h"

using namespace dispatch_test;
using dispatch::Form26;
using dispatch::Form27;

namespace {

const QString kAskMove = QStringLiteral("آيا انتقال ثبت شود؟");

// Motorcycle 7 left on waybill 2 of order 100, whose first waybill row is 1.
class Movements : public DispatchTest {
protected:
    void SetUp() override
    {
        DispatchTest::SetUp();
        waybill("100", "1", {{"bar_date", "1403/06/01"}});
        waybill("100", "2", {{"bar_date", "1403/06/05"}});
        waybill("200", "41", {{"bar_date", "1403/06/09"}, {"driver_name", "حسن"}});
        dispatched("7", "100", "2");
        dispatched("8", "100", "2");
    }

    // Looks motorcycle 7 up and names waybill 41 of dealer 0205 as where it goes.
    void toWaybill41(const Form26::Controls& c)
    {
        retype(c.Text1, "E7\r");
        retype(c.Text6, "0205\r");
        closePopups();
        retype(c.Combo1, "41\r");
    }

    QList<QStringList> fidback() { return rows("SELECT kandid_code1, order_no1, bar_no1, motor_no, date, price, kandid_code2, order_no2, bar_no2, state FROM fidback ORDER BY rowid"); }
    QList<QStringList> detail() { return rows("SELECT kandid_code1, Order_no1, bar_no1, motor_No, Cover_No, doc_no, kandid_code2, Order_no2, bar_no2, Date, State FROM order_detail_orj ORDER BY rowid"); }
};

using Transfers = Movements;
using Returns = Movements;

TEST_F(Transfers, MovesAMotorcycleToAnotherDealersWaybill)
{
    Form26& w = open<Form26>();
    const auto& c = w.controls();
    EXPECT_EQ(focusName(), "Text1");
    retype(c.Text1, "E7\r");
    EXPECT_EQ(c.Text4->text(), "0101");
    EXPECT_EQ(c.Text5->text(), "100");
    EXPECT_EQ(c.Text8->text(), "2"); // the waybill it left on, not the order's first
    EXPECT_EQ(c.Text2->currentText(), "7");
    EXPECT_EQ(c.Text3->currentText(), "F7");
    EXPECT_EQ(focusName(), "Text6");

    retype(c.Text6, "0205\r");
    EXPECT_EQ(c.Text7->text(), "نمايندگي شيراز");
    EXPECT_EQ(items(c.Combo1), (QStringList{"41"}));
    closePopups();
    retype(c.Combo1, "41\r");
    EXPECT_EQ(c.Text9->text(), "200");
    retype(c.Text10, "14030612");
    c.Text9->setFocus(Qt::MouseFocusReason);
    ui::enter(c.Text9);
    EXPECT_EQ(focusName(), "Text13");
    retype(c.Text13, "14030699\r");
    EXPECT_EQ(focusName(), "Command1");
    prompter.answer(vbYes);
    ui::click(c.Command1);
    EXPECT_EQ(prompter.boxes().last().title, "انتقال كالا");

    EXPECT_EQ(marks("7"), (QStringList{"200", "41", "1", "2"}));
    EXPECT_EQ(fidback(), (QList<QStringList>{{"0101", "100", "2", "E7", "1403/06/12", "0", "0205", "200", "41", "1"}}));
    EXPECT_EQ(detail(), (QList<QStringList>{{"0101", "100", "2", "E7", "F7", "7", "0205", "200", "41", "1403/06/12", "3"}}));
    // The destination order and waybill exist: they are another's records and stay as they were.
    EXPECT_EQ(rows("SELECT order_date, kandid_code FROM orderr WHERE order_no='200'"), (QList<QStringList>{{"1403/05/01", "0205"}}));
    EXPECT_EQ(rows("SELECT bar_no, bar_date, driver_name FROM order_bar WHERE order_no='200'"),
              (QList<QStringList>{{"41", "1403/06/09", "حسن"}}));
    EXPECT_EQ(c.Text1->text(), "");
    EXPECT_EQ(c.Text6->text(), "0205");
    EXPECT_EQ(focusName(), "Text1");

    // The next one to the same place: the waybill box offers the last saved number, also after
    // the window was closed and opened again.
    ui::esc(c.Text1);
    Form26& again = open<Form26>();
    again.controls().Combo1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(again.controls().Combo1->currentText(), "41");
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(Transfers, ToANewOrderAddsItsOrderAndWaybill)
{
    Form26& w = open<Form26>();
    const auto& c = w.controls();
    retype(c.Text2, "8\r"); // by document number
    EXPECT_EQ(c.Text1->text(), "E8");
    retype(c.Text6, "0205\r");
    closePopups();
    retype(c.Combo1, "77");
    retype(c.Text9, "300");
    retype(c.Text13, "14030701");
    retype(c.Text10, "14030702");
    prompter.answer(vbYes);
    ui::click(c.Command1);
    EXPECT_EQ(marks("8"), (QStringList{"300", "77", "1", "2"}));
    EXPECT_EQ(rows("SELECT order_date, kandid_code FROM orderr WHERE order_no='300'"), (QList<QStringList>{{"1403/07/02", "0205"}}));
    EXPECT_EQ(rows("SELECT bar_no, bar_date FROM order_bar WHERE order_no='300'"), (QList<QStringList>{{"77", "1403/07/01"}}));
}

// A look-up shows the numbers as the register holds them, so an engine number typed in another
// letter case is moved, and recorded, as the register's; a waybill the dealer does not have
// leaves the focus in the waybill box for its order to be typed.
TEST_F(Transfers, EngineTypedInAnotherCaseMovesAsTheRegisterHoldsIt)
{
    Form26& w = open<Form26>();
    const auto& c = w.controls();
    retype(c.Text1, "e7\r");
    EXPECT_EQ(c.Text1->text(), "E7");
    retype(c.Text6, "0205\r");
    closePopups();
    retype(c.Combo1, "99\r");
    EXPECT_EQ(focusName(), "Combo1");
    EXPECT_EQ(c.Text9->text(), "");
    retype(c.Combo1, "41\r");
    EXPECT_EQ(c.Text9->text(), "200");
    prompter.answer(vbYes);
    ui::click(c.Command1);
    EXPECT_EQ(marks("7"), (QStringList{"200", "41", "1", "2"}));
    EXPECT_EQ(fidback().value(0).value(3), "E7");
    EXPECT_EQ(prompter.pending(), 0);
}

// The save needs a completed look-up and a named destination.
TEST_F(Transfers, RefusesWithoutLookUpOrDestination)
{
    Form26& w = open<Form26>();
    const auto& c = w.controls();

    retype(c.Text1, "E7"); // typed, never looked up
    retype(c.Text6, "0205");
    retype(c.Combo1, "41");
    retype(c.Text9, "200");
    prompter.answer(vbOK);
    ui::click(c.Command1);
    EXPECT_EQ(prompter.texts().last(), kIncomplete);

    toWaybill41(c);
    retype(c.Text9, "");
    prompter.answer(vbOK);
    ui::click(c.Command1);
    EXPECT_EQ(prompter.texts().last(), kIncomplete);

    EXPECT_EQ(marks("7"), (QStringList{"100", "2", "1", "<null>"}));
    EXPECT_EQ(count("SELECT count(*) FROM fidback"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM order_detail_orj"), 0);
    EXPECT_EQ(prompter.pending(), 0);
}

// The 30 per order is the waybill window's limit: a transfer onto an order that holds 30 goes through.
TEST_F(Transfers, AFullOrderStillTakesATransfer)
{
    for (int i = 1; i <= 30; ++i)
        dispatched(QString::number(100 + i), "200", "41");
    Form26& w = open<Form26>();
    toWaybill41(w.controls());
    prompter.answer(vbYes);
    ui::click(w.controls().Command1);
    EXPECT_EQ(prompter.texts().last(), kAskMove);
    EXPECT_EQ(marks("7"), (QStringList{"200", "41", "1", "2"}));
    EXPECT_EQ(count("SELECT count(*) FROM barnameh_Q WHERE order_no='200'"), 31);
    EXPECT_EQ(count("SELECT count(*) FROM fidback WHERE state='1'"), 1);
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(Returns, TakesAMotorcycleBackAndLowersItsPermitLine)
{
    Form27& w = open<Form27>();
    const auto& c = w.controls();
    retype(c.Text1, "E7\r");
    EXPECT_EQ(c.Text4->text(), "0101");
    EXPECT_EQ(c.Combo1->text(), "2");
    EXPECT_EQ(c.Text13->text(), "1403/06/05");
    EXPECT_EQ(c.Text6->text(), "900");
    EXPECT_EQ(c.Text7->text(), "1000");
    EXPECT_EQ(focusName(), "Text20");
    ui::type("14030715\r");
    EXPECT_EQ(focusName(), "Command1");
    prompter.answer(vbYes);
    ui::click(c.Command1);
    EXPECT_EQ(prompter.boxes().last().text, kAskMove);

    EXPECT_EQ(marks("7"), (QStringList{"0", "0", "0", "2"}));
    EXPECT_EQ(fidback(), (QList<QStringList>{{"0101", "100", "2", "E7", "1403/07/15", "1000", "0", "0", "0", "0"}}));
    EXPECT_EQ(detail(), (QList<QStringList>{{"0101", "100", "2", "E7", "F7", "7", "0", "0", "0", "1403/07/15", "2"}}));
    // The line of this product and colour; the other product's line of the same colour stays.
    EXPECT_EQ(rows("SELECT pro_code, amount, price_sum FROM majore2 ORDER BY rowid"),
              (QList<QStringList>{{"1101", "4", "4000"}, {"2001", "3", "2100"}}));
    EXPECT_EQ(c.Text1->text(), "");
    EXPECT_EQ(c.Text20->Text(), kEmptyDate);
    c.Combo1->setFocus(Qt::TabFocusReason); // the waybill of the last save comes back
    EXPECT_EQ(c.Combo1->text(), "2");

    // "Remove from the returns list" takes the return row, never a transfer's.
    stores.sql().execute("INSERT INTO fidback (motor_no, state) VALUES ('E7', '1')");
    retype(c.Text1, "E7");
    ui::click(c.Command4);
    EXPECT_EQ(rows("SELECT state FROM fidback"), (QList<QStringList>{{"1"}}));
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(Returns, PermitLineNeverGoesBelowNoneAndALookUpIsNeeded)
{
    stores.sql().execute("UPDATE majore2 SET amount=0, price_sum=0 WHERE pro_code='1101'");
    Form27& w = open<Form27>();
    const auto& c = w.controls();
    retype(c.Text1, "E8");
    prompter.answer(vbOK);
    ui::click(c.Command1);
    EXPECT_EQ(prompter.texts().last(), kIncomplete);
    EXPECT_EQ(marks("8"), (QStringList{"100", "2", "1", "<null>"}));

    retype(c.Text1, "E8\r");
    prompter.answer(vbYes);
    ui::click(c.Command1);
    EXPECT_EQ(rows("SELECT amount, price_sum FROM majore2 WHERE pro_code='1101'"), (QList<QStringList>{{"0", "0"}}));
    EXPECT_EQ(marks("8"), (QStringList{"0", "0", "0", "2"}));
}

// A write the store refuses undoes the whole return.
TEST_F(Returns, RefusedWriteLeavesNothingHalfDone)
{
    Form27& w = open<Form27>();
    const auto& c = w.controls();
    retype(c.Text1, "E7\r");
    refuseWrites("order_detail_orj");
    prompter.answer(vbYes).answer(vbOK);
    ui::click(c.Command1);
    EXPECT_TRUE(prompter.texts().last().contains("write-protected"));
    EXPECT_EQ(marks("7"), (QStringList{"100", "2", "1", "<null>"}));
    EXPECT_EQ(count("SELECT count(*) FROM fidback"), 0);
    EXPECT_EQ(rows("SELECT amount FROM majore2 WHERE pro_code='1101'"), (QList<QStringList>{{"5"}}));
    EXPECT_EQ(c.Text1->text(), "E7");
}

} // namespace
