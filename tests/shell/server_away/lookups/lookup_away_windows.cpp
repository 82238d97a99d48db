// The windows of the look-ups that meet the server away, each typed in as a clerk does.
#include "lookup_away.h"
#include "aftersale/guarantee_window.h"
#include "aftersale/insurance_window.h"
#include "aftersale/invoice_window.h"
#include "buyers/buyer_window.h"
#include "dispatch/return_window.h"
#include "dispatch/transfer_window.h"
#include "dispatch/waybill_window.h"
#include "orders/older_orders.h"
#include "orders/order_entry.h"
#include "orders/order_request.h"
#include "orders/payments.h"
#include "orders/unsold_permits.h"
#include "production/plate_entry.h"
#include "production/production_entry.h"

#include "platform/toolkit/masked_box.h"
#include "shell/navigation.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

namespace away_test {

// Builds the table the test walks from top to bottom on one fixture, so an entry meets the rows
// that earlier entries saved. The test finds the form by the name up to its first space: "Form3
// product" and "Form3 number" both lead to Form3, whose owed reads are then checked and which is
// unloaded at the end. The first word must therefore be the form that open brings up.
QList<LookUpAway::Window> LookUpAway::windows()
{
    using namespace production;
    // Only typeInto works out the Enter mark, from a closing carriage return; a step written as a
    // bare callback has to give its own, or the count of notices fails. Each saved must grow by
    // exactly one, so the removals return 1 - count: 0 while the single row is there, 1 once it is
    // gone. The fields are filled in order, so an entry with shown writes its number of questions
    // first, even when that is 0.
    return {
        {"Form18",
         [this] {
             // Queued before the window opens, because the question comes during the opening; the
             // test clears the prompter only afterwards.
             prompter.answerInput({}); // no dealer chosen
             open<buyers::Form18>();
         },
         [this] { retypeInto(controls<buyers::Form18>().txtDoc_No, u"1\r"_s); },
         {typeInto([this] { return controls<buyers::Form18>().txtBuy_Name; }, u"خريدار يك"_s)},
         [this] { ui::click(controls<buyers::Form18>().cmdOK); },
         [this] { return count(u"SELECT count(*) FROM buy WHERE doc_no = '1' AND Buy_Name = 'خريدار يك'"_s); }},
        {"Form3 product",
         [this] {
             // open runs before the server goes away, so these two Enters are answered and only
             // the product's choice is left to fail.
             open<Form3>();
             ui::retype(controls<Form3>().Text9, u"14030701\r"_s);
             ui::retype(controls<Form3>().Text11, u"1403\r"_s);
         },
         [this] { ui::choose(controls<Form3>().Text8, u"1101"_s); },
         {{[this] {
             const auto& c = controls<Form3>();
             // Set from code, which in Qt does not emit the activated signal of a choice made by
             // hand. The step carries no Enter mark, so the test expects it to bring no notice
             // even while the server is away; in the next entry a choice in this same box is the
             // look-up itself.
             c.Combo2->setCurrentIndex(0);
             c.Combo1->setCurrentIndex(0);
             // Only the end of the engine number is given here; the stored one begins with VM,
             // which is why saved matches it with LIKE.
             c.Text2->setText(u"7000001"_s);
             c.Text3->setText(u"1403000001"_s);
             // A number given by hand, so that saved can ask for document 500 and this entry does
             // not hang on a proposed one.
             c.Text7->setText(u"500"_s);
         }}},
         [this] { ui::click(controls<Form3>().Command1); },
         [this] { return count(u"SELECT count(*) FROM daily_make WHERE doc_no = '500' AND motor_No LIKE 'VM%7000001'"_s); }},
        {"Form3 number",
         [this] {
             open<Form3>();
             const auto& c = controls<Form3>();
             // The motorcycle is typed while the server still answers, and nothing is typed
             // afterwards. The proposed document number is all the failed action owes, and saved
             // finds the row by its engine because the number is not known beforehand.
             away_test::typeMotorcycle(c, u"7000002"_s);
         },
         [this] { ui::choose(controls<Form3>().Combo1, u"01"_s); }, // the document box proposes
         {},
         [this] { ui::click(controls<Form3>().Command1); },
         [this] { return count(u"SELECT count(*) FROM daily_make WHERE motor_No LIKE 'VM%7000002'"_s); }},
        {"Form12",
         [this] {
             open<dispatch::Form12>();
             // The order is looked up while the server answers, so the engine's look-up is the one
             // that fails. Motorcycle 28 starts with no waybill and not sent, so saved goes from 0
             // to 1 only when the save puts it on waybill 7.
             retypeInto(controls<dispatch::Form12>().Text3, u"100\r"_s);
         },
         [this] { retypeInto(controls<dispatch::Form12>().Text20, u"E28\r"_s); },
         {},
         [this] { ui::click(controls<dispatch::Form12>().cmdOK); },
         [this] { return count(u"SELECT count(*) FROM daily_make WHERE doc_no = '28' AND Sailled = 1 AND barname = '7'"_s); }},
        {"Form13",
         [this] { open<aftersale::Form13>(); },
         [this] { retypeInto(controls<aftersale::Form13>().txtMotor_No, u"E1\r"_s); },
         {{[this] {
             const auto& c = controls<aftersale::Form13>();
             c.Check1->setChecked(true);
             // This date is part of what saved asks for, so a guarantee saved without the typed
             // date would not be counted.
             c.Mask3->setText(u"1403/08/01"_s);
         }}},
         [this] { ui::click(controls<aftersale::Form13>().cmdOK); },
         [this] { return count(u"SELECT count(*) FROM garanty WHERE motor_no = 'E1' AND sharp_Date = '1403/08/01'"_s); }},
        {"Form14",
         [this] { open<orders::Form14>(); },
         [this] { retypeInto(controls<orders::Form14>().Text3, u"100\r"_s); },
         {{[this] {
             const auto& c = controls<orders::Form14>();
             c.Combo1->setCurrentIndex(0);
             // The amount tells this payment from that of the later "Form14 dealer" entry, which
             // pays 2000 on the same order; with equal amounts the two counts would mix.
             c.Text9->setText(u"1000"_s);
         }}},
         [this] { ui::click(controls<orders::Form14>().Command9); },
         [this] { return count(u"SELECT count(*) FROM payment WHERE order_no = '100' AND Price_Payment = 1000"_s); }},
        // The engine, then the destination dealer, a new waybill and its order typed box by box.
        {"Form26",
         [this] { open<dispatch::Form26>(); },
         [this] { retypeInto(controls<dispatch::Form26>().Text1, u"E2\r"_s); },
         {typeInto([this] { return controls<dispatch::Form26>().Text6; }, u"0101\r"_s),
          typeInto([this] { return controls<dispatch::Form26>().Combo1; }, u"9\r"_s),
          typeInto([this] { return controls<dispatch::Form26>().Text9; }, u"109\r"_s),
          typeInto([this] { return controls<dispatch::Form26>().Text10; }, u"14030720"_s)},
         [this] { ui::click(controls<dispatch::Form26>().Command1); },
         [this] {
             // Engine E2 starts on order 100 and waybill 7, so the row counts only once both have
             // changed to the typed 109 and 9.
             return count(u"SELECT count(*) FROM daily_make WHERE motor_No = 'E2' AND barname = '9' AND order_no = '109'"_s);
         },
         1,
         [this] {
             const auto& c = controls<dispatch::Form26>();
             // The document number 2, the order 100 and the dealer's name were never typed and
             // must come from reads. The last three boxes were typed while the server was away,
             // and the late answer must not write over them.
             EXPECT_EQ(c.Text2->currentText(), u"2"_s);
             EXPECT_EQ(c.Text5->text(), u"100"_s);
             EXPECT_EQ(c.Text7->text(), u"نمايندگي تهران"_s);
             EXPECT_EQ(c.Text6->text(), u"0101"_s);
             EXPECT_EQ(c.Combo1->currentText(), u"9"_s);
             EXPECT_EQ(c.Text9->text(), u"109"_s);
         }},
        {"Form27",
         [this] { open<dispatch::Form27>(); },
         [this] { retypeInto(controls<dispatch::Form27>().Text1, u"E3\r"_s); },
         {},
         [this] { ui::click(controls<dispatch::Form27>().Command1); },
         [this] { return count(u"SELECT count(*) FROM daily_make WHERE motor_No = 'E3' AND Sailled = 0"_s); }, 1},
        {"Form29",
         [this] {
             auto& w = forms::get(u"Form29"_s);
             w.Show();
             ui::activate(&w);
         },
         [this] { retypeInto(controls<aftersale::Form29>().Text1, u"100\r"_s); },
         {{[this] {
             const auto& c = controls<aftersale::Form29>();
             c.Mask1->setText(u"1403/09/20"_s);
             // The save is a key pressed in the grid, so the focus goes there first. The step has
             // no Enter mark: leaving the order's box must not try the owed look-up again.
             c.DbGrid1->setFocus(Qt::OtherFocusReason);
         }}},
         [this] { ui::key(controls<aftersale::Form29>().DbGrid1, Qt::Key_F9); },
         [this] { return count(u"SELECT count(*) FROM daily_make WHERE order_no = '100' AND print = 1"_s); }},
        {"Form32",
         [this] { open<aftersale::Form32>(); },
         [this] { retypeInto(controls<aftersale::Form32>().Text1, u"4\r"_s); },
         {{[this] {
             const auto& c = controls<aftersale::Form32>();
             // The choice that saved expects to find stored as bime = 1, beside the typed date.
             c.Option1->setChecked(true);
             c.Mask3->setText(u"1403/08/02"_s);
         }}},
         [this] { ui::click(controls<aftersale::Form32>().cmdOK); },
         [this] { return count(u"SELECT count(*) FROM bime WHERE doc_no = '4' AND bime = 1 AND bime_date = '1403/08/02'"_s); }},
        // The motorcycle's plate: the look-up shows the row the save writes back, its model too.
        {"Form4",
         [this] { open<production::Form4>(); },
         [this] { retypeInto(controls<production::Form4>().Text1, u"28\r"_s); },
         {typeInto([this] { return controls<production::Form4>().Text2; }, u"12345"_s)},
         [this] { ui::click(controls<production::Form4>().Command1); },
         [this] { return count(u"SELECT count(*) FROM daily_make WHERE doc_no = '28' AND Pelak = '12345' AND Model = '1403'"_s); },
         0,
         [this] {
             // The model was never typed: 1403 is what SetUp stored for motorcycle 28. It must be
             // on show before the second save, which writes it back with the plate.
             EXPECT_EQ(controls<production::Form4>().Text11->text(), u"1403"_s);
             EXPECT_EQ(controls<production::Form4>().Text2->text(), u"12345"_s);
         }},
        // The dealer's look-up on Enter, then the order's.
        {"Form14 dealer",
         [this] { open<orders::Form14>(); },
         [this] { retypeInto(controls<orders::Form14>().Text1, u"0101\r"_s); },
         {typeInto([this] { return controls<orders::Form14>().Text3; }, u"100\r"_s),
          {[this] { ui::choose(controls<orders::Form14>().Combo1, u"نقد"_s); }, true},
          typeInto([this] { return controls<orders::Form14>().Text9; }, u"2000"_s)},
         [this] { ui::click(controls<orders::Form14>().Command9); },
         [this] { return count(u"SELECT count(*) FROM payment WHERE order_no = '100' AND Price_Payment = 2000"_s); },
         0,
         [this] {
             // With the server silent, stopped or frozen this entry is told of it four times: at
             // the dealer's Enter, the order's Enter, the choice in Combo1 and the save. The
             // amount has no Enter and brings no notice. The name proves that the dealer's read
             // was made up for, the amount that it left the typing alone.
             EXPECT_EQ(controls<orders::Form14>().Text6->currentText(), u"نمايندگي تهران"_s);
             EXPECT_EQ(controls<orders::Form14>().Text9->text(), u"2000"_s);
         }},
        // An order looked up, then a line typed along the Enter road.
        {"Form17",
         [this] { open<orders::Form17>(); },
         [this] { retypeInto(controls<orders::Form17>().txtOrder_No, u"100\r"_s); },
         {typeInto([this] { return controls<orders::Form17>().txtAmount; }, u"3\r"_s),
          {[] { ui::type(u"10\r"_s); }, true},
          {[] { ui::type(u"1101\r"_s); }, true},
          {[] { ui::type(u"01\r"_s); }, true}},
         [this] { ui::click(controls<orders::Form17>().cmdOK); },
         [this] { return count(u"SELECT count(*) FROM majore2 WHERE order_no = '100' AND amount = 3"_s); },
         0,
         [this] {
             // The date comes from the order that SetUp stored, the amount from the clerk. The
             // steps after the amount name no box and type wherever the focus is, so they rely on
             // each Enter moving it on even when its look-up fails.
             EXPECT_EQ(controls<orders::Form17>().txtOrder_Date->Text(), u"1403/05/01"_s);
             EXPECT_EQ(controls<orders::Form17>().txtAmount->text(), u"3"_s);
         }},
        // The invoice's F9 meets the server away: the order's lists come back at the next F9.
        {"Form29 F9",
         [this] {
             auto& w = forms::get(u"Form29"_s);
             w.Show();
             ui::activate(&w);
             const auto& c = controls<aftersale::Form29>();
             // The order and date are completed while the server answers, so the first failure
             // falls on F9 itself. The same key then serves as look-up and save, and the test
             // checks that the tries before the last one mark no row as printed.
             retypeInto(c.Text1, u"100\r"_s);
             ui::type(c.Mask1, u"14030920\r"_s);
             // An open popup would take the key presses in Qt, and F9 would not reach the grid.
             closePopups();
             c.DbGrid1->setFocus(Qt::MouseFocusReason);
         },
         [this] { ui::key(controls<aftersale::Form29>().DbGrid1, Qt::Key_F9); },
         {},
         [this] { ui::key(controls<aftersale::Form29>().DbGrid1, Qt::Key_F9); },
         [this] { return count(u"SELECT count(*) FROM daily_make WHERE order_no = '100' AND print = 1"_s); },
         0,
         [this] { EXPECT_GT(controls<aftersale::Form29>().DbGrid1->model()->rowCount(), 0); }},
        // The order's waybill removed: its number comes from the order's look-up.
        {"Form12 removal",
         [this] { open<dispatch::Form12>(); },
         [this] { retypeInto(controls<dispatch::Form12>().Text3, u"100\r"_s); },
         {},
         [this] { ui::click(controls<dispatch::Form12>().Command1); },
         [this] { return 1 - count(u"SELECT count(*) FROM order_bar WHERE order_no = '100' AND bar_no = '7'"_s); },
         1,
         [this] { EXPECT_EQ(controls<dispatch::Form12>().Text12->text(), u"7"_s); }},
        // A new order request: its number looked up on Enter, then its date and dealer typed.
        {"Form5",
         [this] { open<orders::Form5>(); },
         [this] { retypeInto(controls<orders::Form5>().Text3, u"5001\r"_s); },
         {typeInto([this] { return controls<orders::Form5>().Text4; }, u"14030801"_s),
          typeInto([this] { return controls<orders::Form5>().Text1; }, u"0101"_s)},
         [this] { ui::click(controls<orders::Form5>().Command9); },
         [this] {
             // Number, dealer and date are asked for together, so a request saved after the late
             // look-up had emptied a typed box would not count.
             return count(u"SELECT count(*) FROM orderr WHERE order_no = '5001' AND kandid_code = '0101' "
                          u"AND order_date = '1403/08/01'"_s);
         },
         0,
         [this] {
             // The date was typed as 14030801 and the box gives it back with its slashes.
             EXPECT_EQ(controls<orders::Form5>().Text4->Text(), u"1403/08/01"_s);
             EXPECT_EQ(controls<orders::Form5>().Text1->text(), u"0101"_s);
         }},
        // A line of an older order: the order, then the product looked up on Enter; the order's
        // look-up shows its date and dealer, which the save writes back.
        {"Form11",
         [this] { open<orders::Form11>(); },
         [this] { retypeInto(controls<orders::Form11>().Text3, u"100\r"_s); },
         {typeInto([this] { return controls<orders::Form11>().Text2; }, u"1101\r"_s),
          typeInto([this] { return controls<orders::Form11>().Text5; }, u"2\r"_s),
          typeInto([this] { return controls<orders::Form11>().Text8; }, u"1000"_s)},
         [this] { ui::click(controls<orders::Form11>().Command1); },
         [this] {
             // The join checks the order itself as well as its new line: a save made before the
             // order's look-up was shown could write back an empty dealer or date, and the count
             // would then stay as it was.
             return count(u"SELECT count(*) FROM order_detail d JOIN orderr o ON o.order_no = d.order_no "
                          u"WHERE d.order_no = '100' AND d.pro_code = '1101' AND d.amount = 2 AND d.Price = 1000 "
                          u"AND o.kandid_code = '0101' AND o.order_date = '1403/05/01'"_s);
         },
         0,
         [this] {
             const auto& c = controls<orders::Form11>();
             // Two reads are owed here, the order's and the product's. The date, the dealer and
             // the two names come from them; the amount and price below are the clerk's and must
             // outlast both.
             EXPECT_EQ(c.Text4->Text(), u"1403/05/01"_s);
             EXPECT_EQ(c.Text1->text(), u"0101"_s);
             EXPECT_EQ(c.Text6->currentText(), u"نمايندگي تهران"_s);
             EXPECT_EQ(c.Text7->currentText(), u"ولمار 125"_s);
             EXPECT_EQ(c.Text5->text(), u"2"_s);
             EXPECT_EQ(c.Text8->text(), u"1000"_s);
         }},
        // The permits' dealer looked up on Enter, then the typed order's one line deleted (last:
        // the rows above read that line).
        {"Form16",
         [this] { open<orders::Form16>(); },
         [this] { retypeInto(controls<orders::Form16>().txtKandid_Code, u"0101\r"_s); },
         {typeInto([this] { return controls<orders::Form16>().txtOrder_No; }, u"100"_s)},
         [this] { ui::click(controls<orders::Form16>().cmdDelete); },
         [this] { return 1 - count(u"SELECT count(*) FROM majore2 WHERE order_no = '100'"_s); },
         1,
         [this] {
             // In this window the box named txtOrder_Date is expected to show the dealer's name,
             // found from the code 0101.
             EXPECT_EQ(controls<orders::Form16>().txtOrder_Date->text(), u"نمايندگي تهران"_s);
             EXPECT_EQ(controls<orders::Form16>().txtOrder_No->text(), u"100"_s);
         }},
    };
}

} // namespace away_test
