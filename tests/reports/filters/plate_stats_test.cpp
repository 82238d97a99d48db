// Plates installed against buyers registered.
#include "filters_fixture.h"

#include "reports/filters/filter_kit.h"
#include "reports/filters/plate_stats.h"
#include "platform/toolkit/flex_grid.h"

using namespace filters_test;
using namespace filters;

namespace {

// Seeds six documents before the window opens. The tests then drive it through c and compare what
// grid() reads back with counts worked out from those rows.
class PlateStats : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        // Each row is a separate case: document 2 has the placeholder buyer "0  0", 3 has no buy
        // row, 5 has a buyer but an empty plate, and 6 lies outside 1403.
        const struct {
            const char* doc;
            const char* plate;
            const char* fixDate;
            const char* buyer; // nullptr: no buy row
        } rows[] = {
            {"1", "11ب111", "1403/02/01", "رضا احمدي"}, {"2", "12ب222", "1403/02/01", "0  0"},
            {"3", "13ب333", "1403/02/01", nullptr},     {"4", "14ب444", "1403/03/15", "مينا كريمي"},
            {"5", "", "1403/03/15", "حسن نوري"},          {"6", "16ب666", "1402/11/11", "علي راد"},
        };
        for (const auto& r : rows) {
            stores.insert(QStringLiteral("daily_make"),
                          {{"doc_no", r.doc}, {"Pelak", QString::fromUtf8(r.plate)}, {"Fix_Date", r.fixDate}});
            if (r.buyer)
                stores.insert(QStringLiteral("buy"), {{"doc_no", r.doc}, {"Buy_Name", QString::fromUtf8(r.buyer)}});
        }
        choose("allreports", 50);
        c = &forms::get<Form33>().controls();
    }

    QList<QStringList> grid()
    {
        QList<QStringList> out;
        for (int r = 0; r < c->Flex1->Rows(); ++r) {
            QStringList row;
            // Column 0 is skipped, so index 0 of a returned row is grid column 1. Row 0 is the
            // header.
            for (int col = 1; col < c->Flex1->Cols(); ++col)
                row << c->Flex1->TextMatrix(r, col);
            out << row;
        }
        return out;
    }

    const Form33::Controls* c = nullptr;
};

} // namespace

TEST_F(PlateStats, RunListsPlatesAndBuyersPerInstallationDate)
{
    EXPECT_EQ(ui::focused(), c->Mask1);
    // No target is named, so the keys go to the focused box; the focus checks between the steps
    // show that Enter moved on.
    ui::type(QStringLiteral("14030101\r"));
    EXPECT_EQ(ui::focused(), c->Mask2);
    ui::type(QStringLiteral("14031229\r"));
    EXPECT_EQ(ui::focused(), c->Command1);
    ui::click(c->Command1);
    // On 1403/02/01 documents 1, 2 and 3 give three plates, but only document 1 has a real buyer.
    // On 1403/03/15 only document 4 counts, as 5 has no plate.
    EXPECT_EQ(grid(), (QList<QStringList>{{QString::fromUtf8("تاريخ نصب از1403/01/01 تا 1403/12/29"),
                                           QString::fromUtf8("تعداد پلاک نصب شده"), QString::fromUtf8("تعداد پلاک ثبت خريدار")},
                                          {"1403/02/01", "3", "1"},
                                          {"1403/03/15", "1", "1"}}));
    EXPECT_EQ(c->Text2->text(), QStringLiteral("4")) << "plates installed";
    EXPECT_EQ(c->Text1->text(), QStringLiteral("2")) << "with a buyer";

    // A range without plates: header only, and the totals emptied.
    retype("Form33", "Mask1", QStringLiteral("13990101"));
    retype("Form33", "Mask2", QStringLiteral("13991229"));
    ui::click(c->Command1);
    EXPECT_EQ(grid().size(), 1);
    EXPECT_EQ(grid()[0][0], QString::fromUtf8("تاريخ نصب از1399/01/01 تا 1399/12/29"));
    EXPECT_TRUE(c->Text1->text().isEmpty());
    EXPECT_TRUE(c->Text2->text().isEmpty());
}

TEST_F(PlateStats, EmptyDateBoxesAskForEveryDate)
{
    ui::click(c->Command1);
    EXPECT_EQ(c->Mask1->Text(), kLowDate);
    EXPECT_EQ(c->Mask2->Text(), kHighDate);
    // The header plus three dates: open bounds also admit document 6 of 1402/11/11, raising the
    // totals from 4 and 2 to 5 and 3.
    EXPECT_EQ(grid().size(), 4);
    EXPECT_EQ(c->Text2->text(), QStringLiteral("5"));
    EXPECT_EQ(c->Text1->text(), QStringLiteral("3"));
}

TEST_F(PlateStats, PrintHandsTheGridToThePrinterAndSaysWhenItFails)
{
    QList<QWidget*> printed;
    bool works = true;
    // The lambda captures works by reference, so changing it later makes the same printer fail
    // without installing another.
    setGridPrinter([&](QWidget* g) {
        printed << g;
        return works;
    });
    ui::click(c->Command2);
    EXPECT_EQ(printed, QList<QWidget*>{c->Flex1});
    EXPECT_TRUE(prompter.boxes().isEmpty());
    works = false;
    prompter.answer(1);
    ui::click(c->Command2);
    EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8("چاپ جدول انجام نشد")});
    // The printer refers to this test's locals, so it must be removed before they go out of scope.
    setGridPrinter({});
}
