/*
 * Drives the product window Form1 from the keyboard and its buttons and checks three things
 * against each other: the fifteen boxes, the rows of the produce table and the grid. Box number n
 * belongs to entry n - 1 of the column list, so typed, shown and stored values can be compared
 * position by position. Answers for message boxes are queued before the click that needs them, and
 * the recorded boxes are counted afterwards, with a clear in between where a test counts anew.
 * Rows can also be put straight into the store, which the window then has to find by a look-up or
 * by reading its grid again.
 */
#include "support/window_fixture.h"

#include "masterdata/code_table.h"
#include "masterdata/product_window.h"
#include "platform/toolkit/prompter.h"

#include <QTableView>

using velmar_test::WindowTest;
using masterdata::Form1;

namespace {

// The order is a rule: entry i is the column of box Text(i + 1), for example DocNo at index 13 and
// Text14. addProduct(), produce() and the expected lists rely on it.
const QStringList columns = {"pro_code", "Pro_Name",  "tafsili", "nombering_code", "tip",
                             "cilandr",  "capacity",  "mehvar",  "karbari",        "F_motor",
                             "F_shasi",  "CylinderCapacity", "FuelType", "DocNo",   "WNo"};

class ProductWindow : public WindowTest {
protected:
    Form1& show()
    {
        Form1& w = open<Form1>();
        return w;
    }
    // typeInto() adds to the text a box already holds, so a test that needs a fresh value empties
    // the box first or relies on a save having done so.
    QLineEdit* box(Form1& w, int n) { return ui::find<QLineEdit>(&w, QStringLiteral("Text%1").arg(n)); }
    QPushButton* button(Form1& w, int n) { return ui::find<QPushButton>(&w, QStringLiteral("Command%1").arg(n)); }
    QStringList boxes(Form1& w)
    {
        QStringList out;
        for (int i = 1; i <= 15; ++i)
            out << box(w, i)->text();
        return out;
    }
    QList<QStringList> produce()
    {
        // Names the columns one by one, so the values come back in the order of the list above,
        // whatever the table's own order is.
        return rows(QStringLiteral("select %1 from produce order by rowid").arg(columns.join(u',')));
    }
    // Takes values in column order. The marker "<null>" becomes a database null, while an empty
    // string is stored as an empty text. A shorter list leaves the remaining columns out of the
    // insert, and more than fifteen values would run past the column list.
    void addProduct(const QStringList& values)
    {
        QVariantMap row;
        for (int i = 0; i < values.size(); ++i)
            row.insert(columns[i], values[i] == u"<null>" ? QVariant() : QVariant(values[i]));
        stores.insert(QStringLiteral("produce"), row);
    }
    // Counts what the grid holds at the moment, which can lag behind the table until the window
    // reads it again.
    int gridRows(Form1& w) { return ui::find<QTableView>(&w, QStringLiteral("DataGrid1"))->model()->rowCount(); }
};

// A new product typed along the Enter road: each box hands on to the next, the fuel and wheel
// boxes keep the focus, the usage box keeps the three blanks the look-up left, and the save
// trims only the name, the two prefixes and the cylinder volume.
TEST_F(ProductWindow, NewProductAlongTheEnterRoad)
{
    Form1& w = show();
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    typeInto(box(w, 1), QStringLiteral("0125 \r"));
    EXPECT_EQ(focusName(), QStringLiteral("Text1")) << "a new code stays in the code box";
    // A look-up that finds nothing puts three blanks into the usage box. The road below types
    // nothing there, so they end up in the stored row.
    EXPECT_EQ(box(w, 9)->text(), QStringLiteral("   "));

    struct Step {
        int box;
        QString typed;
        QString next; // focus after Enter
    };
    // The road does not follow the box numbers: Enter leads from Text4 to Text14, then to Text5,
    // Text12 and Text6.
    const QList<Step> road = {
        {2, QStringLiteral(" هوندا 125 "), QStringLiteral("Text3")},
        {3, QStringLiteral("هوندا"), QStringLiteral("Text4")},
        {4, QStringLiteral("N-77"), QStringLiteral("Text14")},
        {14, QStringLiteral("پ/881"), QStringLiteral("Text5")},
        {5, QStringLiteral("CG125"), QStringLiteral("Text12")},
        {12, QStringLiteral(" 125 "), QStringLiteral("Text6")},
        {6, QStringLiteral("1"), QStringLiteral("Text7")},
        {7, QStringLiteral("2 نفر"), QStringLiteral("Text8")},
        {8, QStringLiteral("2"), QStringLiteral("Text9")},
        {9, QString(), QStringLiteral("Text10")},
        {10, QStringLiteral(" NC "), QStringLiteral("Text11")},
        {11, QStringLiteral(" 125H "), QStringLiteral("Command1")},
    };
    box(w, 2)->setFocus(); // the user reaches the name box by hand
    for (const Step& s : road) {
        SCOPED_TRACE(s.box);
        // Checks that the last Enter really landed here, since ui::type() names no box and writes
        // wherever the focus is.
        EXPECT_EQ(focusName(), QStringLiteral("Text%1").arg(s.box));
        ui::type(s.typed + u'\r');
        EXPECT_EQ(focusName(), s.next);
    }
    for (int n : {13, 15}) { // no Enter handling
        typeInto(box(w, n), n == 13 ? QStringLiteral("بنزين\r") : QStringLiteral("2\r"));
        EXPECT_EQ(focusName(), QStringLiteral("Text%1").arg(n));
    }
    ui::click(button(w, 1));
    EXPECT_TRUE(prompter.boxes().isEmpty());
    // Shows what is trimmed: " NC " is stored as "NC" and " 125 " as "125", while the three blanks
    // of the usage box are stored as they are.
    EXPECT_EQ(produce(), (QList<QStringList>{{"0125", "هوندا 125", "هوندا", "N-77", "CG125", "1", "2 نفر", "2",
                                              "   ", "NC", "125H", "125", "بنزين", "پ/881", "2"}}));
    // All fifteen boxes are empty after the save, the usage box included: its three blanks come
    // from a look-up and not from clearing.
    EXPECT_EQ(boxes(w), QStringList(15, QString()));
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    EXPECT_EQ(gridRows(w), 1);
}

TEST_F(ProductWindow, BoxesTakeNoMoreThanTheirColumnsHold)
{
    Form1& w = show();
    // Pairs of box number and the most characters it takes. Text1 and Text2 are missing here
    // because they are tested below without a limit.
    const QList<std::pair<int, int>> limits = {{3, 50}, {4, 25}, {5, 20}, {6, 20}, {7, 20}, {8, 20}, {9, 20},
                                               {10, 21}, {11, 20}, {12, 20}, {13, 20}, {14, 25}, {15, 20}};
    for (const auto& [n, limit] : limits) {
        // Clears what the box may hold, as old text would use up part of the limit.
        box(w, n)->clear();
        // Types three characters too many, so a box for 50 gets 53 and must keep exactly 50. The
        // letter lies outside ASCII, so a limit counted in UTF-8 bytes would cut earlier and fail.
        typeInto(box(w, n), QString(limit + 3, u'۷'));
        EXPECT_EQ(box(w, n)->text().size(), limit) << "Text" << n;
    }
    for (int n : {1, 2}) {
        typeInto(box(w, n), QString(120, u'a'));
        EXPECT_EQ(box(w, n)->text().size(), 120);
    }
}

TEST_F(ProductWindow, LookUpFillsTheBoxesAndANullKeepsWhatTheLookUpLeft)
{
    // Two columns are null, the usage and the fuel. The look-up leaves their boxes as its own
    // reset made them: three blanks for the usage, nothing for the fuel.
    addProduct({"12", "موتور 200", "تفصيلي", "N-1", "T", "1", "2", "2", "<null>", "FM", "FS", "200", "<null>",
                "D-9", "2"});
    Form1& w = show();
    typeInto(box(w, 1), QStringLiteral(" 12\r"));
    // The product is found although a blank was typed before the code, and the code box keeps that
    // blank.
    EXPECT_EQ(boxes(w), (QStringList{" 12", "موتور 200", "تفصيلي", "N-1", "T", "1", "2", "2", "   ", "FM", "FS",
                                     "200", "", "D-9", "2"}));
    EXPECT_EQ(focusName(), QStringLiteral("Text2"));

    typeInto(box(w, 1), QStringLiteral("3\r")); // "123": no such product
    // A miss wipes the values of the product shown before, so they cannot be saved under the new
    // code by mistake. Only the typed code stays, and the focus does not move on.
    EXPECT_EQ(boxes(w), (QStringList{" 123", "", "", "", "", "", "", "", "   ", "", "", "", "", "", ""}));
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
}

// The code is trimmed alike in the look-up, the save and the delete: a blank typed before it
// finds, overwrites and deletes the same product and never makes a second row.
TEST_F(ProductWindow, CodeWithBlanksFindsOverwritesAndDeletesTheSameProduct)
{
    addProduct({"12", "قديم", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    Form1& w = show();
    typeInto(box(w, 1), QStringLiteral(" 12 \r"));
    box(w, 2)->setText(QStringLiteral("جديد"));

    // No comes first, so the row still has its old name and the box its new one when the same save
    // is repeated with Yes.
    prompter.answer(platform::toolkit::vbNo);
    ui::click(button(w, 1));
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_EQ(prompter.boxes()[0].text, QStringLiteral("آيا مايل به تغيير اطلاعات هستيد؟"));
    EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("تغيير در اطلاعات"));
    EXPECT_EQ(prompter.boxes()[0].flags, 260);
    EXPECT_EQ(produce()[0][1], QStringLiteral("قديم"));
    EXPECT_EQ(box(w, 2)->text(), QStringLiteral("جديد"));

    prompter.answer(platform::toolkit::vbYes);
    ui::click(button(w, 1));
    // Still one row: the save matched " 12 " to the stored "12". Stored with its blanks, the code
    // would have made a second product.
    ASSERT_EQ(produce().size(), 1);
    EXPECT_EQ(produce()[0].mid(0, 2), (QStringList{"12", "جديد"}));
    EXPECT_EQ(box(w, 1)->text(), QString());

    // Blanks alone are no code: nothing is written and nothing asked.
    prompter.clear();
    box(w, 1)->setText(QStringLiteral("   "));
    box(w, 2)->setText(QStringLiteral("بي كد"));
    ui::click(button(w, 1));
    EXPECT_TRUE(prompter.boxes().isEmpty());
    EXPECT_EQ(produce().size(), 1);
    EXPECT_EQ(box(w, 2)->text(), QStringLiteral("بي كد"));

    struct Case {
        QString code;
        int answer;
        int left;
    };
    // The order matters, as the cases share one row: the first two must leave it in place for the
    // last one to delete.
    for (const Case& c : {Case{QStringLiteral("12 "), platform::toolkit::vbNo, 1},
                          Case{QStringLiteral("99"), platform::toolkit::vbYes, 1},
                          Case{QStringLiteral(" 12"), platform::toolkit::vbYes, 0}}) {
        SCOPED_TRACE(c.code.toStdString());
        prompter.clear();
        box(w, 1)->setText(c.code);
        box(w, 5)->setText(QStringLiteral("T"));
        prompter.answer(c.answer);
        ui::click(button(w, 2));
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, QStringLiteral("آيا مايل به حذف اطلاعات هستيد؟"));
        EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("حذف اطلاعات"));
        EXPECT_EQ(produce().size(), c.left);
        EXPECT_EQ(gridRows(w), c.left);
        // The boxes are emptied after Yes even for "99", which deleted nothing. What counts is the
        // answer and not whether a row was found.
        EXPECT_EQ(box(w, 5)->text(), c.answer == platform::toolkit::vbYes ? QString() : QStringLiteral("T"));
    }
}

TEST_F(ProductWindow, QuotesAreDataAndARefusedWriteKeepsTheBoxes)
{
    Form1& w = show();
    typeInto(box(w, 1), QStringLiteral("O'1"));
    box(w, 2)->setText(QStringLiteral("موتور 'ويژه'"));
    ui::click(button(w, 1));
    ASSERT_EQ(produce().size(), 1);
    EXPECT_EQ(produce()[0].mid(0, 2), (QStringList{"O'1", "موتور 'ويژه'"}));
    // The save has emptied the code box, so this types the whole code again, and the look-up must
    // find it with the quote inside.
    typeInto(box(w, 1), QStringLiteral("O'1\r"));
    EXPECT_EQ(box(w, 2)->text(), QStringLiteral("موتور 'ويژه'"));

    // Refused only now, because the overwrite and the delete below both need the product that was
    // saved before.
    refuseWrites(QStringLiteral("produce"));
    // Two answers are queued, as the click raises two boxes: the overwrite question, then the
    // message about the refused write.
    prompter.answer(platform::toolkit::vbYes).answer(platform::toolkit::vbOK);
    box(w, 2)->setText(QStringLiteral("نام تازه"));
    ui::click(button(w, 1));
    ASSERT_EQ(prompter.boxes().size(), 2);
    EXPECT_EQ(prompter.boxes()[1].flags, 0);
    EXPECT_TRUE(prompter.boxes()[1].text.contains(QStringLiteral("write-protected")));
    EXPECT_EQ(box(w, 1)->text(), QStringLiteral("O'1"));
    EXPECT_EQ(box(w, 2)->text(), QStringLiteral("نام تازه"));
    EXPECT_EQ(produce()[0][1], QStringLiteral("موتور 'ويژه'"));
    // Drops the two boxes of the save, so the count below covers the delete alone.
    prompter.clear();
    prompter.answer(platform::toolkit::vbYes).answer(platform::toolkit::vbOK);
    ui::click(button(w, 2));
    ASSERT_EQ(prompter.boxes().size(), 2);
    EXPECT_TRUE(prompter.boxes()[1].text.contains(QStringLiteral("write-protected")));
    // After a delete that went through, the boxes are emptied. A refused one must leave the code
    // standing, so the user can try again.
    EXPECT_EQ(box(w, 1)->text(), QStringLiteral("O'1"));
    EXPECT_EQ(produce().size(), 1);
}

// The grid is read again each time the window becomes the active one.
TEST_F(ProductWindow, GridShowsTheTableInCodeOrderAfreshAtEachActivation)
{
    // Added out of order, so "07" in the first grid row shows that the grid sorts by code and not
    // by insertion.
    addProduct({"20", "ب", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    addProduct({"07", "الف", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    Form1& w = show();
    auto* grid = ui::find<QTableView>(&w, QStringLiteral("DataGrid1"));
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("07"));
    EXPECT_EQ(grid->model()->columnCount(), 15);

    // Another window takes over, so that showing the first one again counts as a new activation.
    open<masterdata::Form7>();
    // Goes straight into the store, past the window, so the grid can learn of it only by reading
    // the table again.
    addProduct({"15", "ج", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    closePopups();
    w.Show();
    // The model is asked for anew at each check, so the test also holds if a fresh reading gives
    // the grid another model.
    EXPECT_EQ(grid->model()->rowCount(), 3);
    // "15" belongs between "07" and "20", so the second reading is sorted as well and the new row
    // is not just added at the end.
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("15"));
}

} // namespace
