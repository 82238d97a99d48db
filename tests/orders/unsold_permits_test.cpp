#include "order_fixture.h"

#include "orders/unsold_permits.h"

#include <QHeaderView>

using namespace orders_test;
using orders::Form16;

namespace {

class UnsoldPermits : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        header("12", "1403/05/10", "0101");
        header("9", "1403/05/12", "0102");
        permitLine("12", "10", "1101", "01", 2);
        permitLine("12", "20", "1102", "02", 3);
        permitLine("12", "10", "2001", "01", 1);
        permitLine("9", "10", "1101", "02", 1);
        motorcycle("E201", {{"order_no", "9"}, {"Color", "02"}}); // line of order 9 delivered: sold
    }
    Form16& w() { return forms::get<Form16>(); }
    const Form16::Controls& c() { return w().controls(); }
    QTableView* grid() { return c().DbGrid1; }
    QStringList column(int k)
    {
        QStringList out;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            out << cell(grid(), r, k);
        return out;
    }
    QString shown() { return w().Data6.RecordSource(); }
};

TEST_F(UnsoldPermits, OpensOnUnsoldLinesWithItsStripOverTheColumns)
{
    open<Form16>();
    EXPECT_EQ(column(0), (QStringList{"12", "12", "12"}));
    EXPECT_EQ(column(2), (QStringList{s("نمايندگي تهران"), s("نمايندگي تهران"), s("نمايندگي تهران")}));
    EXPECT_TRUE(grid()->isColumnHidden(8));
    QHeaderView* header = grid()->horizontalHeader();
    for (int k = 0; k < 8; ++k) {
        const int x = header->viewport()->mapTo(w().body(), QPoint(header->sectionViewportPosition(k), 0)).x();
        EXPECT_EQ(c().sortButtons[k]->x(), x) << k;
        EXPECT_EQ(c().filters[k]->x(), x) << k;
    }
    // Right to left: the first column is the rightmost.
    EXPECT_GT(c().sortButtons[0]->x(), c().sortButtons[1]->x());
}

TEST_F(UnsoldPermits, SortButtonsAlternateAndFiltersJoinTheirConditions)
{
    open<Form16>();
    ui::click(c().sortButtons[0]);
    EXPECT_EQ(shown(), QStringLiteral(" SELECT * FROM Sale_Permision_Q ORDER BY Order_No DESC"));
    EXPECT_EQ(column(0).size(), 4); // sold lines too
    ui::click(c().sortButtons[6]);
    EXPECT_EQ(shown(), QStringLiteral(" SELECT * FROM Sale_Permision_Q ORDER BY Color_Name"));

    retype(c().filters[0], "12\r");
    EXPECT_EQ(shown(), QStringLiteral(" SELECT * FROM Sale_Permision_Q WHERE Order_No='12' ORDER BY Order_No"));
    retype(c().filters[6], s("سفيد") + "\r");
    EXPECT_EQ(shown(), " SELECT * FROM Sale_Permision_Q WHERE Order_No='12' And Color_Name='" + s("سفيد") + "' ORDER BY Color_Name");
    EXPECT_EQ(column(4), (QStringList{"10", "10"}));
    // An amount is compared as typed text, and finds its number.
    retype(c().filters[3], "2\r");
    EXPECT_EQ(column(3), QStringList{"2"});
    retype(c().filters[3], "\r");
    // A quote typed into a filter stays a value.
    retype(c().filters[2], "O'Neil\r");
    EXPECT_TRUE(prompter.boxes().isEmpty());
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    // Emptied boxes drop their conditions; the untouched date box adds none.
    for (int k : {0, 2, 6})
        retype(c().filters[k], "");
    ui::enter(c().filters[1]);
    EXPECT_EQ(shown(), QStringLiteral("SELECT * FROM Sale_Permision_Q ORDER BY Order_Date"));
}

// The amount is a number on both stores: letters, or a number with a letter by it, find no line
// and are refused by neither store; a number however typed finds its lines, the same on the
// files and on the server, and one no amount can be finds none on either. A search the server
// cannot run is told in its words.
TEST_F(UnsoldPermits, AnAmountSearchFindsTheSameLinesOnBothStores)
{
    open<Form16>();
    const struct {
        const char* typed;
        QStringList amounts;
    } cases[] = {
        {"abc", {}},         {"2x", {}},          {"x2", {}},          {"'", {}},
        {"2", {"2"}},        {" 3 ", {"3"}},      {"3.0", {"3"}},      {"+1", {"1", "1"}},
        {"1e0", {"1", "1"}}, {"01", {"1", "1"}},  {"1.5", {}},
        // Past what an amount can hold, or read as nought
        {"1e999999", {}},    {"99999999999999999999999", {}}, {"-1e999999", {}},
        {"1e-999999", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        retype(c().filters[3], QString::fromLatin1(k.typed) + "\r");
        EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(column(3), k.amounts);
    }
    if (!stores.onServer())
        return;
    velmar_test::ServerRestarting restart(*stores.server());
    prompter.answer(vbOK);
    retype(c().filters[3], "2\r");
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].startsWith(platform::data::kServerStoppingText + u'\n'))
        << prompter.texts()[0].toStdString();
}

TEST_F(UnsoldPermits, DeleteTakesTheChosenLineOfTheTypedOrder)
{
    open<Form16>();
    grid()->setCurrentIndex(grid()->model()->index(1, 0)); // the second line of order 12
    retype(c().txtOrder_No, "12");
    prompter.answer(vbYes);
    ui::click(c().cmdDelete);
    EXPECT_EQ(rows("SELECT design, pro_code, amount FROM majore2 WHERE order_no='12' ORDER BY rowid"),
              (QList<QStringList>{{"10", "1101", "2"}, {"10", "2001", "1"}}));
    EXPECT_EQ(column(0), (QStringList{"12", "12"})); // the order's lines
    EXPECT_TRUE(c().txtOrder_No->text().isEmpty());

    // No line of that order chosen while it has several: told, nothing deleted. No deletes nothing.
    grid()->setCurrentIndex(QModelIndex());
    retype(c().txtOrder_No, "12");
    prompter.answer(vbYes).answer(vbOK);
    ui::click(c().cmdDelete);
    EXPECT_EQ(prompter.texts().last(), s("سطر مورد نظر از اين سفارش را در جدول انتخاب كنيد"));
    prompter.answer(vbNo);
    ui::click(c().cmdDelete);
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM majore2").toInt(), 3);

    // An order of one line needs no choice.
    retype(c().txtOrder_No, "9");
    prompter.answer(vbYes);
    ui::click(c().cmdDelete);
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM majore2 WHERE order_no='9'").toInt(), 0);
}

TEST_F(UnsoldPermits, DeletingForAnOrderWithoutLinesSaysSo)
{
    header("15", "1403/05/20", "0103"); // a header whose lines were never entered
    open<Form16>();
    for (const char* number : {"15", "404"}) {
        grid()->setCurrentIndex(grid()->model()->index(0, 0)); // a line of another order chosen
        retype(c().txtOrder_No, number);
        prompter.answer(vbYes).answer(vbOK);
        ui::click(c().cmdDelete);
        EXPECT_EQ(prompter.texts().last(), s("براي اين سفارش سطري ثبت نشده است")) << number;
        EXPECT_EQ(c().txtOrder_No->text(), QString::fromLatin1(number)); // kept, to be corrected
    }
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM majore2").toInt(), 4);
}

TEST_F(UnsoldPermits, AnAmountChangedInTheListReachesItsLine)
{
    open<Form16>();
    typeInCell(grid(), 1, 3, "8");
    EXPECT_EQ(rows("SELECT amount FROM majore2 ORDER BY rowid"), (QList<QStringList>{{"2"}, {"8"}, {"1"}, {"1"}}));
}

TEST_F(UnsoldPermits, DealerLookupShowsTheNameOrTellsItIsUnknown)
{
    open<Form16>();
    retype(c().txtKandid_Code, "0102\r");
    EXPECT_EQ(c().txtOrder_Date->text(), s("نمايندگي كرج"));
    EXPECT_EQ(focusName(), QStringLiteral("Text7"));
    prompter.answer(vbOK);
    retype(c().txtKandid_Code, "0'9\r");
    EXPECT_EQ(prompter.texts(), QStringList{s("چنين نماينده اي تعريف نشده است")});
    EXPECT_TRUE(c().txtOrder_Date->text().isEmpty());
    EXPECT_EQ(focusName(), QStringLiteral("txtKandid_Code"));
}

} // namespace
