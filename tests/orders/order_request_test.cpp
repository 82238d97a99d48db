/*
 * Drives the order request window from typed header to saved order, and checks both the boxes and
 * the rows left in the store. A save writes one header to orderr and stamps its order number on
 * motorcycles in daily_make, so the tests read both tables after it. The fixture adds four
 * motorcycles in different states of sale before the window opens. The last test runs one dealer
 * look-up script over three windows that share the same header boxes.
 */
#include "order_fixture.h"

#include "orders/older_orders.h"
#include "orders/order_request.h"
#include "orders/payments.h"

using namespace orders_test;
using orders::Form5;

namespace {

class OrderRequest : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        motorcycle("E101");
        motorcycle("E102");
        // Sold on another order, so a save of 1201 must leave this row as it is.
        motorcycle("E103", {{"order_no", "900"}, {"Sailled", 1}});
        // It has a sold flag but no order number: the grid of unsold ones leaves it out, yet the
        // next saved order stamps it.
        motorcycle("E104", {{"Sailled", -1}}); // marked sold by an older program
    }
    Form5& w() { return forms::get<Form5>(); }
    const Form5::Controls& c() { return w().controls(); }
    QTableView* grid() { return c().DataGrid1; }
    // Finds a motorcycle by the engine number in column 3 and gives -1 when the grid does not list
    // it, so callers check the result before they build an index from it.
    int row(const QString& engine)
    {
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            if (cell(grid(), r, 3) == engine)
                return r;
        return -1;
    }
    // The rowid order is the order of the inserts in SetUp, so expected lists run from E101 to
    // E104.
    QList<QStringList> stamped() { return rows("SELECT motor_No, order_no, Sailled, Price FROM daily_make ORDER BY rowid"); }
};

TEST_F(OrderRequest, ARequestMarksMotorcyclesSoldAndItsSaveStampsThem)
{
    open<Form5>();
    EXPECT_EQ(focusName(), QStringLiteral("Text3"));
    EXPECT_EQ(grid()->model()->rowCount(), 2); // the unsold ones
    EXPECT_EQ(grid()->model()->headerData(14, Qt::Horizontal).toString(), s("فروش"));
    EXPECT_TRUE(grid()->isColumnHidden(17));

    // Order 1201 is not stored yet, so Enter leaves the blank date mask and moves on to it. Once
    // it is stored, the same key fills the boxes, as the end of this test shows.
    retype(c().Text3, "1201\r");
    EXPECT_EQ(c().Text4->Text(), QStringLiteral("    /  /  "));
    EXPECT_EQ(focusName(), QStringLiteral("Text4"));
    // Only the digits are typed; the mask adds the slashes, and the header is saved with
    // 1403/05/10.
    ui::type("14030510\r");
    EXPECT_EQ(focusName(), QStringLiteral("Text6"));
    // Enter on the date leads to the name list, so the code box has to be picked with the mouse.
    retype(c().Text1, "0102\r");
    EXPECT_EQ(c().Text6->currentText(), s("نمايندگي كرج"));
    EXPECT_EQ(focusName(), QStringLiteral("Command9"));

    // In the grid: a click on the engine column lands on the sold flag; the flag and the amount typed.
    const int r = row("E102");
    ASSERT_GE(r, 0);
    grid()->setCurrentIndex(grid()->model()->index(r, 3));
    EXPECT_EQ(grid()->currentIndex().column(), 14);
    typeInCell(grid(), r, 14, "1");
    typeInCell(grid(), r, 15, "250000000");
    ui::click(c().Command9);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(rows("SELECT order_no, order_date, kandid_code FROM orderr"), (QList<QStringList>{{"1201", "1403/05/10", "0102"}}));
    // E102 receives the number, the flag and the amount. E104 was flagged without an order, so it
    // takes 1201 and keeps its -1. The unsold E101 and E103 of order 900 are unchanged.
    EXPECT_EQ(stamped(), (QList<QStringList>{{"E101", "<null>", "0", "<null>"},
                                             {"E102", "1201", "1", "250000000"},
                                             {"E103", "900", "1", "<null>"},
                                             {"E104", "1201", "-1", "<null>"}}));

    // Looked up again: date, dealer and the order's motorcycles.
    c().Text1->clear();
    // The code box has just been emptied, so 0102 can only come back from the saved header.
    retype(c().Text3, "1201\r");
    EXPECT_EQ(c().Text1->text(), QStringLiteral("0102"));
    EXPECT_EQ(c().Text6->currentText(), s("نمايندگي كرج"));
    // These are E102 and E104, the two rows that now carry 1201.
    EXPECT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_EQ(focusName(), QStringLiteral("Text3"));
}

TEST_F(OrderRequest, WithoutADealerCodeTheGridTakesNoEdits)
{
    open<Form5>();
    grid()->setCurrentIndex(grid()->model()->index(0, 14));
    // The step from row 0 to row 1 makes the current cell change while the dealer code is still
    // empty; the sold flag must stay closed to edits after it.
    grid()->setCurrentIndex(grid()->model()->index(1, 14));
    EXPECT_FALSE(grid()->model()->flags(grid()->model()->index(1, 14)) & Qt::ItemIsEditable);
}

TEST_F(OrderRequest, BadInputStoresNothingAndKeepsTheBoxes)
{
    struct Case {
        QString order, date, dealer, notice;
    };
    // Each case spoils one field and leaves the others valid. The quote in 01'02 would end an SQL
    // text early, so this code must bring the same notice as one that is merely unknown.
    const QList<Case> cases = {
        {"1201", "1403/05/10", "0999", s("كد نمايندگي غير معتبر است")},
        {"1201", "1403/05/10", "01'02", s("كد نمايندگي غير معتبر است")},
        {"", "1403/05/10", "0102", s("اطلاعات ناقص است")},
        {"1201", "", "0102", s("تاريخ سفارش را وارد كنيد")},
    };
    open<Form5>();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.notice.toStdString());
        c().Text3->setText(k.order);
        c().Text4->setText(k.date);
        c().Text1->setText(k.dealer);
        // The answer must be ready before the click, because the message box opens during it.
        prompter.answer(vbOK);
        ui::click(c().Command9);
        EXPECT_EQ(prompter.texts(), QStringList{k.notice});
        EXPECT_EQ(c().Text1->text(), k.dealer);
        prompter.clear();
    }
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM orderr").toInt(), 0);
    // The one row is E103, seeded with order 900.
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM daily_make WHERE order_no IS NOT NULL").toInt(), 1);

    // Unknown code typed: told, the name emptied, the focus kept.
    prompter.answer(vbOK);
    retype(c().Text1, "0999\r");
    EXPECT_EQ(prompter.texts(), QStringList{s("چنين نماينده اي تعريف نشده است")});
    EXPECT_EQ(c().Text6->currentIndex(), -1);
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
}

TEST_F(OrderRequest, AStampingTheStoreRefusesLeavesNoHeader)
{
    // Only daily_make refuses writes, so the header alone could still be stored. The count at the
    // end shows that header and stamps are kept together or not at all.
    refuseWrites("daily_make");
    open<Form5>();
    c().Text3->setText("1201");
    c().Text4->setText("1403/05/10");
    c().Text1->setText("0102");
    prompter.answer(vbOK);
    ui::click(c().Command9);
    // The next line reads the first box, so the test must stop here if none was shown.
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains("write-protected"));
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM orderr").toInt(), 0);
}

// The three windows that take an order by number look a dealer up alike: Enter in the code box
// chooses the dealer's name, Enter in the name list fills the code; an unknown one (or none
// chosen) is told, empties the other box and keeps the focus where it was typed.
TEST_F(OrderRequest, TheOrderWindowsLookADealerUpByCodeAndByName)
{
    const QStringList unknown = {s("چنين نماينده اي تعريف نشده است")};
    // An editable list takes a name it does not hold as text. In a fixed list findText gives -1
    // for it, which means nothing is chosen; the windows must answer both alike.
    auto pick = [](QComboBox* list, const QString& name) {
        if (list->isEditable())
            list->setEditText(name);
        else
            list->setCurrentIndex(list->findText(name));
    };
    // The lambda is generic because the windows are of different types, while their controls all
    // bind to OrderHeaderBoxes. The store passed in is the one whose kandid table that window
    // reads: sql for Form5, mdb for the other two.
    auto lookUps = [&](auto& w, platform::data::Connection* store) {
        const orders::OrderHeaderBoxes& h = w.controls();
        retype(h.Text1, "0102\r");
        EXPECT_EQ(h.Text6->currentText(), s("نمايندگي كرج"));
        prompter.answer(vbOK);
        retype(h.Text1, "0999\r");
        EXPECT_EQ(prompter.texts(), unknown);
        EXPECT_EQ(h.Text6->currentText(), QString());
        EXPECT_EQ(focusName(), QStringLiteral("Text1"));
        prompter.clear();

        closePopups();
        h.Text6->setFocus(Qt::MouseFocusReason);
        closePopups();
        pick(h.Text6, s("نمايندگي قم"));
        ui::enter(h.Text6);
        EXPECT_EQ(h.Text1->text(), QStringLiteral("0103"));
        prompter.answer(vbOK);
        pick(h.Text6, s("نمايندگي ساري"));
        ui::enter(h.Text6);
        EXPECT_EQ(prompter.texts(), unknown);
        EXPECT_EQ(h.Text1->text(), QString());
        EXPECT_EQ(focusName(), QStringLiteral("Text6"));
        prompter.clear();

        // A look-up that cannot run is told with the store's reason, not as an unknown dealer.
        stores.changeMake("ALTER TABLE kandid RENAME TO kandid_away", store);
        prompter.answer(vbOK);
        retype(h.Text1, "0102\r");
        // The table gets its name back before any check, because a failing ASSERT leaves the
        // lambda at once and the next window would then find no dealers.
        stores.changeMake("ALTER TABLE kandid_away RENAME TO kandid", store);
        ASSERT_EQ(prompter.texts().size(), 1);
        EXPECT_NE(prompter.texts(), unknown);
        EXPECT_EQ(focusName(), QStringLiteral("Text1"));
        prompter.clear();
        closePopups();
        w.Unload();
    };
    {
        SCOPED_TRACE("Form5");
        lookUps(open<Form5>(), &stores.sql());
    }
    {
        SCOPED_TRACE("Form11");
        lookUps(open<orders::Form11>(), &stores.mdb());
    }
    {
        SCOPED_TRACE("Form14");
        lookUps(open<orders::Form14>(), &stores.mdb());
    }
}

} // namespace
