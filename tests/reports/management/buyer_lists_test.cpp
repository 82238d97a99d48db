// Buyer lists: the answers at the start make the SQL text; the demo data from the menu items;
// the plate column, the numbering per region, and the two export tools of the region list.
#include "stat_fixture.h"
#include "reports/management/buyer_lists.h"

#include "platform/toolkit/forms.h"

using namespace stat_test;
using management::ActiveReport47;
using management::ActiveReport66;

TEST(BuyerListSql, ProductAnswerAndRegionMakeTheText)
{
    const QString all = "select * from buy_Q where make_date>='00/00/00' and make_date<='99/99/99' order by make_date,doc_no";
    // Zero in any length, blanks, an empty answer and letters put no product in the text. A
    // product code is otherwise kept as typed, so "0007" and "7" stay different codes, and a quote
    // is doubled: 7' becomes '7'''.
    const struct {
        const char* product;
        QString sql;
    } products[] = {
        {"0", all}, {"00", all}, {" 0 ", all}, {"", all}, {"abc", all},
        {"0007", "select * from buy_Q where make_date>='00/00/00' and make_date<='99/99/99' and pro_code='0007' order by make_date,doc_no"},
        {"7", "select * from buy_Q where make_date>='00/00/00' and make_date<='99/99/99' and pro_code='7' order by make_date,doc_no"},
        {"7'", "select * from buy_Q where make_date>='00/00/00' and make_date<='99/99/99' and pro_code='7''' order by make_date,doc_no"},
    };
    for (const auto& c : products)
        EXPECT_EQ(ActiveReport47::buyerSql({{.date1 = "00/00/00", .date2 = "99/99/99"}, QString::fromLatin1(c.product)}), c.sql) << c.product;

    // Without a region the year is dropped as well: 1390 is given here but does not appear in the
    // text. The year narrows the list only together with a region.
    EXPECT_EQ(ActiveReport66::regionSql({"", "1390"}), "select * from Detail_Buy_Q order by Pelak_serial");
    EXPECT_EQ(ActiveReport66::regionSql({"21", "1390"}),
              "select * from Detail_Buy_Q where pelak_serial='21' and left(fix_date,4)='1390' order by Pelak_serial");
    EXPECT_EQ(ActiveReport66::regionSql({"21", ""}), "select * from Detail_Buy_Q where pelak_serial='21' order by Pelak_serial");
}

class BuyerLists : public StatTest {
protected:
    void SetUp() override
    {
        StatTest::SetUp();
        seedDemo();
    }
};

TEST_F(BuyerLists, BuyersByProductionDateFromTheMenu)
{
    ScriptedPrompter prompter;
    // The answers are taken in the order of the questions: from-date, to-date, product. The two
    // dates are the widest bounds and "0" stands for all products, so the whole demo list is
    // expected.
    prompter.answerInput("00/00/00").answerInput("99/99/99").answerInput("0");
    Report& r = show("ActiveReport47");
    ASSERT_EQ(prompter.boxes().size(), 3);
    EXPECT_EQ(prompter.boxes()[2].title, QStringLiteral("انتخاب نوع سيستم"));
    EXPECT_EQ(prompter.boxes()[2].defaultText, "0");

    platform::data::Recordset rs;
    // Joins the two tables directly instead of reading buy_Q, which the report uses, so an error
    // in that view would show. The sort by production date and document is the one the report's
    // text has.
    rs.Open("SELECT b.doc_no, d.Pelak, d.Pelak_serial FROM buy b JOIN daily_make d ON d.doc_no = b.doc_no "
            "ORDER BY d.make_date, b.doc_no", stores.sql());
    QStringList docs, plates;
    for (; !rs.Eof(); rs.MoveNext()) {
        docs << rs.Fields(0).Value().toString();
        const QString pelak = rs.Fields(1).Value().toString(), serial = rs.Fields(2).Value().toString();
        // A plate with both parts prints as "12--22", and one with a single part keeps the dashes,
        // as in "12--". Only when both parts are missing is the field empty.
        plates << (pelak.isEmpty() && serial.isEmpty() ? QString() : pelak + "--" + serial);
    }
    ASSERT_FALSE(docs.isEmpty());
    EXPECT_EQ(texts(r, "Field6"), docs);
    EXPECT_EQ(texts(r, "Field13"), plates) << "each row's own plate";
    EXPECT_EQ(r.pageModel().pages.front().text("Label2"), QStringLiteral("اطلاعات كارت هوشمند سوخت موتور سيكلت"));
    EXPECT_EQ(texts(r, "Field8").last(), QString::number(r.pageModel().pageCount()));
    const QString text = pdfText(r, "velmar_ActiveReport47.pdf");
    EXPECT_TRUE(text.contains(docs.first()) && hasWords(text, r.title())) << text.left(2000).toStdString();

    // One product only, its code as typed.
    const QString product = stores.scalar("SELECT min(pro_code) FROM buy_Q").toString();
    const int count = stores.scalar(QStringLiteral("SELECT count(*) FROM buy_Q WHERE pro_code = '%1'").arg(product)).toInt();
    reports::unloadAll();
    prompter.answerInput("00/00/00").answerInput("99/99/99").answerInput(product);
    Report& one = show("ActiveReport47");
    EXPECT_EQ(texts(one, "Field6").size(), count);
    EXPECT_LT(count, docs.size());
}

// Date bounds typed with a two-digit year, in either digits, are years of the 1300s, as the
// filter windows' default "81/01/01" is 1381/01/01.
TEST_F(BuyerLists, ShortYearsAreYearsOfThe1300s)
{
    // Opens the list afresh for a pair of bounds, with product "0", and returns the document
    // numbers by value, so the result outlives the report that the next call unloads.
    auto listed = [&](const QString& from, const QString& to) {
        reports::unloadAll();
        ScriptedPrompter prompter;
        prompter.answerInput(from).answerInput(to).answerInput("0");
        return texts(show("ActiveReport47"), "Field6");
    };
    // The upper bound 99/99/99 stays an open end and is not read as 1399: the sales come after
    // 1399/12/29, so as 1399/99/99 it would come before them too and this list would be empty.
    const QStringList all = listed("1381/01/01", "99/99/99");
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(listed("81/01/01", "99/99/99"), all);
    EXPECT_EQ(listed(QStringLiteral("۸۱/۰۱/۰۱"), "99/99/99"), all);
    EXPECT_EQ(listed("00/00/00", "99/12/29"), QStringList()) << "1399/12/29 is before every sale";
}

TEST_F(BuyerLists, RegionListNumbersEachRegionAndHandsItsTextToBothExports)
{
    ScriptedPrompter prompter;
    // An empty region with a year: following regionSql the year is ignored, so the expected rows
    // below are taken from the whole view.
    prompter.answerInput("").answerInput("1403");
    Report& r = show("ActiveReport66");
    ASSERT_EQ(prompter.boxes().size(), 2);
    EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("انتخاب منطقه پلاک"));

    platform::data::Recordset rs;
    // The counts are turned into the numbering of each region: counts of 2 and 3 give 1, 2, 1, 2,
    // 3. At least two regions are needed to see the number start again.
    rs.Open("SELECT Pelak_serial, count(*) FROM Detail_Buy_Q GROUP BY Pelak_serial ORDER BY Pelak_serial", stores.sql());
    QStringList regions, numbers;
    for (; !rs.Eof(); rs.MoveNext()) {
        regions << rs.Fields(0).Value().toString();
        for (int i = 1; i <= rs.Fields(1).Value().toInt(); ++i)
            numbers << QString::number(i);
    }
    ASSERT_GT(regions.size(), 1);
    EXPECT_EQ(texts(r, "Field3"), regions);
    EXPECT_EQ(texts(r, "Field5"), numbers) << "numbered from 1 in every region";
    EXPECT_TRUE(texts(r, "Field1").first().startsWith("1403/09/20 "));
    QStringList pages;
    for (int i = 1; i <= r.pageModel().pageCount(); ++i)
        pages << QString::number(i);
    EXPECT_EQ(texts(r, "Field2"), pages);
    const QString text = pdfText(r, "velmar_ActiveReport66.pdf");
    EXPECT_TRUE(hasWords(text, r.title())) << text.left(2000).toStdString();

    press(r, "To Excell");
    // The whole list is compared, so the button must export once and no more, and the text carries
    // no trace of the typed year.
    EXPECT_EQ(exported, QStringList{"select * from Detail_Buy_Q order by Pelak_serial"});
    // Emptied first, so that the text found afterwards was put there by Copy and not by an earlier
    // step.
    shell::Export_Sql.clear();
    press(r, "Copy");
    EXPECT_EQ(shell::Export_Sql, "select * from Detail_Buy_Q order by Pelak_serial");
    EXPECT_NE(platform::toolkit::forms::peek("Form35"), nullptr) << "the workbook window is shown";

    // One region of one year.
    const QString region = regions.first();
    // Takes the first four characters of the date with mid, where the report's own text uses left.
    // Both pick the year, so the counts have to agree.
    const int inYear = stores.scalar(QStringLiteral("SELECT count(*) FROM Detail_Buy_Q WHERE Pelak_serial = '%1' AND "
                                                    "mid(fix_date,1,4) = '1403'").arg(region)).toInt();
    reports::unloadAll();
    prompter.answerInput(region).answerInput("1403");
    Report& one = show("ActiveReport66");
    EXPECT_EQ(texts(one, "Field5").size(), inYear);
}
