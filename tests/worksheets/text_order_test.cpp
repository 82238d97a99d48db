// The worksheets list names and codes in the files' order on either store, whatever the locale
// the database server was made with, and a filter box finds the letters the files find.
#include "worksheet_fixture.h"

#include "support/text_order.h"
#include "worksheets/worksheet_windows.h"

#include <algorithm>

namespace worksheets_test {

using velmar_test::kCodesInFilesOrder;
using velmar_test::kNamesInFilesOrder;
using worksheets::Form6;

namespace {

QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

} // namespace

// A motorcycle of each product, the products named so that a linguistic order differs from the
// files'; the sort button goes down, then up, over the product names.
TEST_F(WorksheetTest, Form6SortsProductNamesInTheFilesOrder)
{
    const QStringList names = velmar_test::shuffled(kNamesInFilesOrder);
    for (int i = 0; i < names.size(); ++i) {
        const QString code = QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
        stores.insert("produce", {{"pro_code", code}, {"Pro_Name", names[i]}});
        stores.insert("daily_make", {{"doc_no", QString::number(200 + i)}, {"pro_code", code},
                                     {"motor_No", QStringLiteral("NM%1").arg(i)}, {"Color", "01"}, {"design", "10"}});
    }
    Form6& w = show<Form6>("Form6");
    filter(w, "txtMotor_No", "NM");
    ui::click(button(w, "cmdPro_Name"));
    EXPECT_EQ(column(w, "pro_name"), reversed(kNamesInFilesOrder));
    ui::click(button(w, "cmdPro_Name"));
    EXPECT_EQ(column(w, "pro_name"), kNamesInFilesOrder);
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

// Engine numbers are codes, which ignore the case of Latin letters only: they list in the files'
// order, and a filter with a letter outside Latin's 26 finds only that letter as typed.
TEST_F(WorksheetTest, Form6ListsAndFindsEngineNumbersAsTheFilesDo)
{
    const QStringList codes = velmar_test::shuffled(kCodesInFilesOrder);
    for (int i = 0; i < codes.size(); ++i)
        stores.insert("daily_make", {{"doc_no", QString::number(300 + i)}, {"pro_code", "1101"},
                                     {"motor_No", codes[i] + QStringLiteral("Q9")}});
    stores.insert("daily_make", {{"doc_no", "320"}, {"pro_code", "1101"}, {"motor_No", QStringLiteral("XÉ1")}});
    stores.insert("daily_make", {{"doc_no", "321"}, {"pro_code", "1101"}, {"motor_No", QStringLiteral("xé2")}});
    Form6& w = show<Form6>("Form6");
    filter(w, "txtMotor_No", "q9");
    QStringList expected;
    for (const QString& code : kCodesInFilesOrder)
        expected << code + QStringLiteral("Q9");
    EXPECT_EQ(column(w, "motor_no"), expected);
    filter(w, "txtMotor_No", QStringLiteral("é"));
    EXPECT_EQ(column(w, "motor_no"), QStringList{QStringLiteral("xé2")});
    filter(w, "txtMotor_No", QStringLiteral("x"));
    EXPECT_EQ(column(w, "motor_no"), (QStringList{QStringLiteral("XÉ1"), QStringLiteral("xé2")}));
}

} // namespace worksheets_test
