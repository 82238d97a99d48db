// The production register by day, by production date or by plate date, within the production
// filter window's dates and documents.
#include "management_fixture.h"
#include "reports/management/daily_production.h"

#include "platform/report/render.h"

using namespace management_test;
using namespace Qt::StringLiterals;

namespace {

// The texts of the pages that their boxes print cut ("…").
QStringList cutTexts(const PageModel& m)
{
    // Fits each text again into its box, with the padding taken off on both sides: a box 100 wide
    // with padding 3 leaves 94. A text that comes back changed was cut. The result names the box
    // and its text, so a failed comparison with the empty list tells what to widen.
    QStringList out;
    for (const Page& p : m.pages)
        for (const PageItem& it : p.items)
            if (it.kind == PageItem::Kind::Text && !it.text.isEmpty()
                && platform::report::fitText(it.text, it.font, it.rect.width() - 2 * it.padding, it.rect.height(), it.wordWrap) != it.text)
                out << it.name + QStringLiteral(" «") + it.text + QStringLiteral("»");
    return out;
}

} // namespace

TEST_F(ManagementTest, DailyProductionGroupsByTheCodesDateAndCountsEachDay)
{
    struct M { const char* doc; const char* motor; const char* made; QVariant fixed; };
    // Entered out of order, so that the sorting shows. Document 1300 is produced outside the first
    // month asked for, 1200 has no plate date, and 1300 has one made of blanks and slashes.
    for (const M& m : {M{"1500", "B", "1403/01/02", "1403/02/01"}, M{"1200", "A", "1403/01/02", QVariant()},
                       M{"10000", "C", "1403/01/03", "1403/02/01"}, M{"300", "D", "1403/01/03", "1403/02/02"},
                       M{"1300", "E", "1403/02/09", "    /  /  "}})
        addMotor({{"doc_no", m.doc}, {"motor_No", m.motor}, {"make_date", m.made}, {"Fix_Date", m.fixed}});
    // Documents compare as text: 10000 is inside 1000..2000, 300 is not.
    setBoxes("Form20", {{"Text1", "1403/01/01"}, {"Text2", "1403/01/31"}, {"Text3", "1000"}, {"Text4", "2000"}});
    Report& made = open("ActiveReport10", 26);
    const PageModel& m = made.pageModel();
    EXPECT_EQ(m.texts("Field12"), QStringList({"1403/01/02", "1403/01/03"}));
    // The text order decides: "10000" comes after "1000" and before "2000", while "300" comes
    // after "2000" because 3 is greater than 2. Document 1300 lies inside the document bounds but
    // is left out by its date.
    EXPECT_EQ(m.texts("Field13"), QStringList({"1200", "1500", "10000"})) << "by document in each day";
    // The row number starts again with each date: two rows on the first day, one on the second.
    // Field17 counts the day and Field18 the whole report.
    EXPECT_EQ(m.texts("Field1"), QStringList({"1", "2", "1"}));
    EXPECT_EQ(m.texts("Field17"), QStringList({"2", "1"}));
    EXPECT_EQ(m.texts("Field18"), QStringList{"3"});
    EXPECT_EQ(m.pages[0].text("Label19"), QStringLiteral("تاريخ توليد"));
    EXPECT_TRUE(pdfText(made).contains("10000"));
    EXPECT_EQ(cutTexts(m), QStringList()) << "headings and values print whole";

    setBoxes("Form20", {{"Text1", "1403/02/01"}, {"Text2", "1403/02/31"}, {"Text3", "000000"}, {"Text4", "999999"}});
    // The same bounds boxes now apply to the plate date. The null date of 1200 drops out, and so
    // does the blank one of 1300, since a blank sorts before any digit.
    Report& fixed = open("ActiveReport10", 27);
    const PageModel& f = fixed.pageModel();
    EXPECT_EQ(f.texts("Field12"), QStringList({"1403/02/01", "1403/02/02"}));
    // On the shared date 10000 comes before 1500, because as text "10" sorts before "15"; the
    // production dates play no part here.
    EXPECT_EQ(f.texts("Field13"), QStringList({"10000", "1500", "300"}));
    EXPECT_EQ(f.texts("Field17"), QStringList({"2", "1"}));
    EXPECT_EQ(f.pages[0].text("Label19"), QStringLiteral("تاريخ نصب"));
    EXPECT_EQ(cutTexts(f), QStringList());

    // Any other code lists nothing.
    EXPECT_TRUE(open("ActiveReport10", 5).pageModel().texts("Field13").isEmpty());
}

// A code stored twice in its table (as typed, or in another case) prints the name of its first
// row and lists the motorcycle once; a code without a row prints nothing.
TEST_F(ManagementTest, DailyProductionNamesEachCodeFromTheFirstRowOfItsTable)
{
    // The order of these rows matters: the first name entered for a code is the one expected on
    // the report, the second is there to be ignored. D1 has one row only, to test the difference
    // in case alone.
    for (const auto& [table, code, name] : {std::tuple{"produce", "P1", "ونوس"}, {"produce", "p1", "آپاچي"},
                                            {"color", "c1", "قرمز"}, {"color", "c1", "آبي"},
                                            {"design", "D1", "اسپرت"}, {"rahvar", "R1", "تهران"},
                                            {"rahvar", "r1", "کرج"}}) {
        const QString t = QString::fromLatin1(table);
        // The produce table has column names of its own; the others are formed from the table's
        // name, so "color" gives color_code and color_name.
        const QString key = t == u"produce"_s ? u"pro_code"_s : t + u"_code"_s;
        const QString named = t == u"produce"_s ? u"Pro_Name"_s : t + u"_name"_s;
        stores.insert(t, {{key, code}, {named, QString::fromUtf8(name)}});
    }
    struct M { const char* doc; const char* pro; const char* color; const char* design; const char* rahvar; };
    // Document 1 writes three of its codes in another case than the first row of their tables, and
    // document 2 does so for rahvar. X stands in no table.
    for (const M& m : {M{"1", "p1", "C1", "d1", "R1"}, M{"2", "P1", "c1", "X", "r1"}, M{"3", "X", "X", "D1", "X"}})
        addMotor({{"doc_no", m.doc}, {"make_date", "1403/01/02"}, {"pro_code", m.pro}, {"Color", m.color},
                  {"design", m.design}, {"rahvar_code", m.rahvar}});
    setBoxes("Form20", {{"Text1", "1403/01/01"}, {"Text2", "1403/01/31"}, {"Text3", "000000"}, {"Text4", "999999"}});
    const PageModel& m = open("ActiveReport10", 26).pageModel();
    // A plain join that ignores case would list document 1 eight times: two product rows, two
    // colour rows, one design row and two rahvar rows.
    EXPECT_EQ(m.texts("Field13"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(m.texts("Field3"), QStringList({"ونوس", "ونوس", ""}));
    EXPECT_EQ(m.texts("Field6"), QStringList({"قرمز", "قرمز", ""}));
    EXPECT_EQ(m.texts("Field11"), QStringList({"اسپرت", "", "اسپرت"}));
    EXPECT_EQ(m.texts("Field14"), QStringList({"تهران", "تهران", ""}));
    EXPECT_EQ(m.texts("Field18"), QStringList{"3"});
}

TEST(DailyProductionSql, OneTextPerCodeAndSort)
{
    struct Case { int code; management::DateDocBounds b; QString sql; };
    // The code picks the date column, 26 make_date and 27 fix_date. The number after the bounds
    // picks the second sort column: 1 motor_no, 2 cover_no, 3 doc_no. Bounds go in as given, even
    // "a" and "b", with quotes doubled. A code outside the two gives an empty text, whatever the
    // sort.
    const Case cases[] = {
        {26, {{.date1 = "1387/01/01", .date2 = "1387/01/31", .doc1 = "000000", .doc2 = "999999"}, 3},
         "SELECT * FROM Daily_Make_Date_Q where make_date>='1387/01/01' and make_date<='1387/01/31' and "
         "doc_no>='000000' and doc_no<='999999' ORDER BY Make_Date,doc_no"},
        {27, {{.date1 = "00/00/00", .date2 = "99/99/99", .doc1 = "1", .doc2 = "2"}, 1},
         "SELECT * FROM Daily_Make_Date_Q where fix_date>='00/00/00' and fix_date<='99/99/99' and doc_no>='1' and "
         "doc_no<='2' ORDER BY fix_Date,motor_no"},
        {26, {{.date1 = "a", .date2 = "b", .doc1 = "1'", .doc2 = "2"}, 2},
         "SELECT * FROM Daily_Make_Date_Q where make_date>='a' and make_date<='b' and doc_no>='1''' and "
         "doc_no<='2' ORDER BY Make_Date,cover_no"},
        {4, {{.date1 = "a", .date2 = "b", .doc1 = "1", .doc2 = "2"}, 2}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(management::ActiveReport10::dailySql(c.code, c.b), c.sql);
}
