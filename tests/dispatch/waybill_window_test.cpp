#include "dispatch_fixture.h"

#include "dispatch/waybill_window.h"
#include "shell/module1.h"
#include "shell/navigation.h"

#include <QCheckBox>
#include "platform/toolkit/controls.h"
#include <QTableView>

using namespace dispatch_test;
using dispatch::Form12;
using platform::toolkit::setCheckValue;

namespace {

class Waybills : public DispatchTest {
protected:
    Form12& show() { return open<Form12>(); }
    const Form12::Controls& c() { return forms::get<Form12>().controls(); }

    void loadOrder(const QString& no) { retype(c().Text3, no + "\r"); }
    void engine(const QString& no) { retype(c().Text20, no + "\r"); }
    void plate(const QString& no) { retype(c().Text22, no + "\r"); }

    // Clicks the grid row showing this engine number.
    void clickGridRow(const QString& engine)
    {
        QTableView* grid = c().DataGrid1;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString() == engine) {
                grid->setCurrentIndex(grid->model()->index(r, 0));
                emit grid->clicked(grid->model()->index(r, 0));
                return;
            }
        ADD_FAILURE() << "no grid row " << engine.toStdString();
    }

    QStringList gridEngines()
    {
        QStringList out;
        for (int r = 0; r < c().DataGrid1->model()->rowCount(); ++r)
            out << c().DataGrid1->model()->index(r, 0).data().toString();
        return out;
    }
};

// The whole day of one order: the first waybill takes a motorcycle, a new waybill takes two more
// (by engine and by plate) up to 30, the 31st is refused, one is taken off again, and the second
// waybill is deleted.
TEST_F(Waybills, SendsAnOrderOnTwoWaybillsUpToThirty)
{
    waybill("100", "1", {{"bar_date", "1403/06/01"}, {"driver_name", "رضا"}, {"yadaki1", "باطري"}, {"yadaki_amount1", "27"},
                         {"yadaki_amount5", "3"}});
    waybill("200", "41");
    waybill("200", "A99"); // not a number of the sequence
    for (int i = 1; i <= 27; ++i)
        dispatched(QString::number(i), "100", "1");
    for (int i = 28; i <= 31; ++i)
        motorcycle(QString::number(i));
    stores.sql().execute("UPDATE daily_make SET Pelak='555', Pelak_serial='ايران 11' WHERE doc_no='30'");
    stores.sql().execute("INSERT INTO order_detail_orj (motor_No, doc_no, State) VALUES ('E28', '28', '3'), ('E28', '99', '3')");

    show();
    EXPECT_EQ(focusName(), "Text3");
    loadOrder("100");
    EXPECT_EQ(c().Text1->text(), "0101");
    EXPECT_EQ(c().Text6->text(), "نمايندگي تهران");
    EXPECT_FALSE(c().Text1->isEnabled());
    EXPECT_EQ(c().Text12->text(), "1");
    EXPECT_EQ(c().Text13->Text(), "1403/06/01");
    EXPECT_EQ(c().Text5->text(), "27");
    EXPECT_EQ(c().Check[0]->isChecked(), true);
    EXPECT_EQ(c().Check[4]->isChecked(), false); // a quantity without its caption
    EXPECT_EQ(c().Quantity[4]->text(), "3");
    EXPECT_EQ(gridEngines().size(), 27);
    EXPECT_EQ(rows("SELECT order1, order2 FROM Filter"), (QList<QStringList>{{"100", "100"}}));

    // The 28th, by engine number, onto waybill 1; the header is written from the boxes.
    retype(c().Text14, "علي");
    engine("E28");
    EXPECT_EQ(c().Text21->currentText(), "F28");
    EXPECT_EQ(c().Text2->text(), "28");
    EXPECT_EQ(focusName(), "cmdOK");
    ui::click(c().cmdOK);
    EXPECT_EQ(marks("28"), (QStringList{"100", "1", "1", "<null>"}));
    EXPECT_EQ(rows("SELECT driver_name, yadaki1, yadaki5, yadaki_amount5 FROM order_bar WHERE bar_no='1'"),
              (QList<QStringList>{{"علي", "باطري", "ميل ركاب", "3"}}));
    EXPECT_EQ(c().Text5->text(), "28");
    EXPECT_EQ(c().Text20->currentText(), "");
    EXPECT_EQ(focusName(), "Text22");

    // A new waybill: the largest all-digit number over every order, plus one.
    ui::click(c().Command6);
    EXPECT_EQ(c().Text12->text(), "42");
    retype(c().Text13, "14030610\r");
    EXPECT_EQ(focusName(), "Text14");
    engine("E29");
    ui::click(c().cmdOK);
    plate("555");
    EXPECT_EQ(c().Text20->currentText(), "E30");
    EXPECT_EQ(c().Text23->currentText(), "ايران 11");
    ui::click(c().cmdOK);
    EXPECT_EQ(marks("29"), (QStringList{"100", "42", "1", "<null>"}));
    EXPECT_EQ(marks("30"), (QStringList{"100", "42", "1", "<null>"}));
    EXPECT_EQ(rows("SELECT order_no, bar_no, bar_date FROM order_bar WHERE bar_no='42'"),
              (QList<QStringList>{{"100", "42", "1403/06/10"}}));
    EXPECT_EQ(c().Text5->text(), "2");

    // The 31st: refused, nothing stored.
    const auto before = rows("SELECT * FROM order_bar ORDER BY rowid");
    engine("E31");
    prompter.answer(vbOK);
    ui::click(c().cmdOK);
    EXPECT_EQ(prompter.texts().last(), kOverThirty);
    EXPECT_EQ(marks("31"), (QStringList{"<null>", "<null>", "0", "<null>"}));
    EXPECT_EQ(rows("SELECT * FROM order_bar ORDER BY rowid"), before);
    EXPECT_EQ(c().Text20->currentText(), "E31"); // the boxes stay as they were

    // One taken off from the grid: its marks are reset and only its own movement row goes.
    clickGridRow("E28");
    EXPECT_EQ(c().Text21->currentText(), "F28");
    prompter.answer(vbYes);
    ui::click(c().Command4);
    EXPECT_EQ(prompter.boxes().last().title, "حذف موتور از بارنامه");
    EXPECT_EQ(marks("28"), (QStringList{"", "", "0", "<null>"}));
    EXPECT_EQ(rows("SELECT doc_no FROM order_detail_orj WHERE motor_No='E28'"), (QList<QStringList>{{"99"}}));
    EXPECT_FALSE(gridEngines().contains("E28"));

    // Waybill 42 deleted: its header and marks go, waybill 1 and order 200 stay.
    prompter.answer(vbYes);
    ui::click(c().Command1);
    EXPECT_EQ(count("SELECT count(*) FROM order_bar WHERE bar_no='42'"), 0);
    EXPECT_EQ(marks("29"), (QStringList{"", "", "0", "<null>"}));
    EXPECT_EQ(marks("30"), (QStringList{"", "", "0", "<null>"}));
    EXPECT_EQ(count("SELECT count(*) FROM order_bar"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM daily_make WHERE order_no='100' AND barname='1'"), 27);
    EXPECT_EQ(gridEngines().size(), 27);
    EXPECT_EQ(prompter.pending(), 0);
}

// An order without a waybill proposes a number and puts the focus in the emptied date box: the
// date typed there is the one saved.
TEST_F(Waybills, DateTypedAfterLoadingAnOrderWithoutWaybillIsSaved)
{
    waybill("200", "41");
    motorcycle("1");
    show();
    loadOrder("100");
    EXPECT_EQ(focusName(), "Text13");
    ui::type("14030610\r");
    EXPECT_EQ(focusName(), "Text14");
    engine("E1");
    ui::click(c().cmdOK);
    EXPECT_EQ(rows("SELECT bar_no, bar_date FROM order_bar WHERE order_no='100'"), (QList<QStringList>{{"42", "1403/06/10"}}));
    EXPECT_EQ(marks("1"), (QStringList{"100", "42", "1", "<null>"}));
}

// The frame list holds the frames of the engine number last looked up, and only those.
TEST_F(Waybills, EachEngineLookUpListsOnlyItsOwnFrames)
{
    motorcycle("1");
    motorcycle("2", {{"motor_No", "E1"}});
    motorcycle("3");
    show();
    loadOrder("100");
    for (const auto& [typed, frames] : QList<std::pair<QString, QStringList>>{
             {"E1", {"F1", "F2"}}, {"E3", {"F3"}}, {"E1", {"F1", "F2"}}}) {
        engine(typed);
        EXPECT_EQ(items(c().Text21), frames) << typed.toStdString();
        EXPECT_EQ(c().Text21->currentText(), frames.first()) << typed.toStdString();
    }
}

// A motorcycle already on a waybill is refused the same way, however it reached the boxes.
TEST_F(Waybills, RefusesAMotorcycleAlreadyOnAWaybillByEnginePlateOrGrid)
{
    waybill("100", "5");
    dispatched("1", "200", "41", {{"Pelak", "777"}});
    dispatched("2", "100", "5");
    show();
    loadOrder("100");

    prompter.answer(vbOK);
    engine("E1");
    EXPECT_EQ(prompter.texts().last(), kOnWaybill);
    EXPECT_EQ(c().Text2->text(), "");

    prompter.answer(vbOK);
    plate("777");
    EXPECT_EQ(prompter.texts().last(), kOnWaybill);
    EXPECT_EQ(c().Text2->text(), "");
    EXPECT_EQ(c().Text21->currentText(), "");

    clickGridRow("E2");
    prompter.answer(vbOK);
    ui::click(c().cmdOK);
    EXPECT_EQ(prompter.texts().last(), kOnWaybill);
    EXPECT_EQ(marks("1"), (QStringList{"200", "41", "1", "<null>"}));
    EXPECT_EQ(marks("2"), (QStringList{"100", "5", "1", "<null>"}));
    EXPECT_EQ(prompter.pending(), 0);
}

// A plate several motorcycles share offers their serials, then their engine numbers.
TEST_F(Waybills, PlateSharedBySeveralOffersSerialsThenEngines)
{
    waybill("100", "5");
    motorcycle("1", {{"Pelak", "321"}, {"Pelak_serial", "ايران 11"}});
    motorcycle("2", {{"Pelak", "321"}, {"Pelak_serial", "ايران 22"}});
    motorcycle("3", {{"Pelak", "321"}});
    show();
    loadOrder("100");
    plate("321");
    EXPECT_EQ(items(c().Text23), (QStringList{"ايران 11", "ايران 22"}));
    EXPECT_EQ(focusName(), "Text23");
    closePopups();
    c().Text23->setFocus();
    ui::enter(c().Text23);
    EXPECT_EQ(items(c().Text20), (QStringList{"E1", "E2", "E3"}));
    EXPECT_EQ(focusName(), "Text20");

    // The list offers the first engine number; without its frame the save stores the header
    // only and says what is missing.
    closePopups();
    EXPECT_EQ(c().Text20->currentText(), "E1");
    prompter.answer(vbOK);
    ui::click(c().cmdOK);
    EXPECT_EQ(prompter.texts().last(), "شماره بدنه معتبر نميباشد");
    EXPECT_EQ(count("SELECT count(*) FROM order_bar WHERE order_no='100'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM daily_make WHERE Sailled=1"), 0);
}

// Bad input: a clear notice and nothing stored.
TEST_F(Waybills, RefusesUnknownOrderEmptyNumberAndKeepsQuotesAsText)
{
    motorcycle("1");
    motorcycle("2", {{"motor_No", "E'2"}, {"Cover_No", "F'2"}});
    order("O'1", "0101");
    show();

    struct Case {
        const char* order;
        const char* waybill;
        const char* notice;
    };
    const Case cases[] = {{"999", "5", "اين شماره سفارش وجود ندارد"}, {"100", "", "اطلاعات ناقص است"}};
    for (const Case& k : cases) {
        loadOrder(k.order);
        retype(c().Text12, QString::fromUtf8(k.waybill));
        engine("E1");
        prompter.answer(vbOK);
        ui::click(c().cmdOK);
        EXPECT_EQ(prompter.texts().last(), QString::fromUtf8(k.notice)) << k.order;
        EXPECT_EQ(count("SELECT count(*) FROM order_bar"), 0);
        EXPECT_EQ(marks("1"), (QStringList{"<null>", "<null>", "0", "<null>"}));
    }

    // Quotes typed in every box reach the store as text.
    loadOrder("O'1");
    retype(c().Text12, "7");
    retype(c().Text14, "O'Neil");
    engine("E'2");
    EXPECT_EQ(c().Text21->currentText(), "F'2");
    ui::click(c().cmdOK);
    EXPECT_EQ(marks("2"), (QStringList{"O'1", "7", "1", "<null>"}));
    EXPECT_EQ(rows("SELECT order_no, bar_no, driver_name FROM order_bar"), (QList<QStringList>{{"O'1", "7", "O'Neil"}}));
    EXPECT_EQ(prompter.pending(), 0);
}

// The proposed number is taken again under the write lock: another office's waybill of that
// number meanwhile makes this one the next free number.
TEST_F(Waybills, ProposedNumberTakenMeanwhileGivesWayToTheNext)
{
    waybill("200", "8");
    motorcycle("1");
    show();
    loadOrder("100");
    EXPECT_EQ(c().Text12->text(), "9");
    EXPECT_EQ(focusName(), "Text13");
    waybill("200", "9");
    engine("E1");
    ui::click(c().cmdOK);
    EXPECT_EQ(marks("1"), (QStringList{"100", "10", "1", "<null>"}));
    EXPECT_EQ(c().Text12->text(), "10");
    EXPECT_EQ(count("SELECT count(*) FROM order_bar WHERE order_no='100' AND bar_no='10'"), 1);
}

// A write the store refuses leaves nothing half-done: no header without its motorcycle.
TEST_F(Waybills, RefusedWriteStoresNothing)
{
    motorcycle("1");
    show();
    loadOrder("100");
    retype(c().Text12, "3");
    engine("E1");
    refuseWrites("daily_make");
    prompter.answer(vbOK);
    ui::click(c().cmdOK);
    EXPECT_TRUE(prompter.texts().last().contains("write-protected"));
    EXPECT_EQ(count("SELECT count(*) FROM order_bar"), 0);
    EXPECT_EQ(c().Text20->currentText(), "E1");
}

TEST_F(Waybills, AnsweringNoChangesNothing)
{
    waybill("100", "5");
    dispatched("1", "100", "5");
    show();
    loadOrder("100");
    clickGridRow("E1");
    prompter.answer(vbNo).answer(vbNo);
    ui::click(c().Command4);
    ui::click(c().Command1);
    EXPECT_EQ(marks("1"), (QStringList{"100", "5", "1", "<null>"}));
    EXPECT_EQ(count("SELECT count(*) FROM order_bar"), 1);
}

// The hand-over to the order window: the order number, the code 1717, the window asked for by name.
TEST_F(Waybills, HandsTheOrderToTheOrderWindow)
{
    QStringList opened;
    shell::setOpenHook([&](const QString& kind, const QString& name) { opened << kind + ":" + name; });
    show();
    loadOrder("100");
    ui::click(c().Command5);
    shell::setOpenHook({});
    EXPECT_EQ(opened, (QStringList{"window:Form17"}));
    EXPECT_EQ(shell::Report_Code, 1717);
    auto* orders = shell::windowNamed("Form17").body();
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->findChild<QLineEdit*>("txtOrder_No")->text(), "100");

    // Shown for real, the order window takes the order over and gives the code back.
    ui::click(c().Command5);
    EXPECT_EQ(shell::Report_Code, 0);
    EXPECT_EQ(orders->findChild<QLineEdit*>("txtOrder_No")->text(), "100");
    shell::Report_Code = 0;
}

} // namespace

namespace {

// Enter in a quantity box ticks its accessory when the box starts with a number above 0, and
// moves along the accessory table.
TEST_F(Waybills, EnterInAQuantityBoxTicksItsAccessory)
{
    show();
    struct Case {
        const char* typed;
        bool ticked;
    };
    const Case cases[] = {{"3", true}, {"0", false}, {"", false}, {"abc", false}, {"  2", true}, {"2abc", true}};
    for (const Case& k : cases) {
        setCheckValue(c().Check[4], k.ticked ? 0 : 1);
        retype(c().Quantity[4], QString::fromUtf8(k.typed) + "\r");
        EXPECT_EQ(c().Check[4]->isChecked(), k.ticked) << k.typed;
        EXPECT_EQ(focusName(), "Text27") << k.typed;
    }
    retype(c().Quantity[13], "1\r");
    EXPECT_EQ(focusName(), "Text9"); // the last one leads to the cover letter's first count
}

// The menu's items open the real windows, not placeholders.
TEST_F(Waybills, MenuNamesOpenTheRealWindows)
{
    for (const char* name : {"Form12", "Form26", "Form27", "Form18"})
        EXPECT_FALSE(shell::isPlaceholder(&shell::windowNamed(QLatin1String(name)))) << name;
}

} // namespace
