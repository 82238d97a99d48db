// The dealer list: the branch question, the two orders, landscape ruled layout, "To Excell".
#include "report_fixture.h"
#include "masterdata/dealer_report.h"
#include "support/scripted_prompter.h"
#include "support/run_day.h"

#include <QDate>

using namespace report_test;

namespace {

// Compared by exact code points. The text mixes the Arabic yeh with the Persian kaf, so retyping
// it with look-alike letters would fail the comparison.
const QString kPrompt =
    QStringLiteral("براي انتخاب نمايندگان تهران عدد يک ،ورکان عدد دو و همه نمايندگان عدد صفر را وارد نمائيد");
const QString kTitle = QStringLiteral("انتخاب نوع نماينده");

// Seeds five dealers and opens the report on them. Two belong to branch 0101, one to 0102, one to
// 0103 and one has a null branch; the last two can turn up only when all dealers are listed.
class DealerList : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        struct Dealer { const char* code; QString name; QVariant branch; };
        // The rows go in by neither code nor name, so both orders have to come from the SQL. Codes
        // are text: "0007" and "100" sort before "20", where a numeric order would put 100 last.
        const Dealer dealers[] = {
            {"100", QStringLiteral("بهمن"), "0101"},
            {"20", QStringLiteral("آرش"), "0102"},
            {"0007", QStringLiteral("كاوه"), "0101"},
            {"35", QStringLiteral("داريوش"), "0103"},
            {"41", QStringLiteral("سينا"), QVariant()},
        };
        for (const Dealer& d : dealers)
            stores.insert("kandid", {{"kandid_code", d.code}, {"Kandid_Name", d.name}, {"Branch", d.branch},
                                     {"market", QStringLiteral("فروشگاه ") + d.name}});
    }

    // Opens the list as its menu item does, answering the branch question with `answer`.
    Report& open(int16_t code, const QString& answer)
    {
        // The answer is queued and the menu code set before the report is shown, because showing
        // it raises the question and both values shape the query.
        ScriptedPrompter prompter;
        prompter.answerInput(answer);
        shell::Report_Code = code;
        Report& r = show("ActiveReport2");
        // An ASSERT macro returns void and cannot stand in a function that returns a reference, so
        // the count is only expected and the isEmpty test guards first().
        EXPECT_EQ(prompter.boxes().size(), 1);
        if (!prompter.boxes().isEmpty()) {
            const auto& box = prompter.boxes().first();
            EXPECT_EQ(box.kind, ScriptedPrompter::Box::Input);
            EXPECT_EQ(box.text, kPrompt);
            EXPECT_EQ(box.title, kTitle);
            EXPECT_EQ(box.defaultText, "0"); // never the earlier answer
        }
        return r;
    }
};

} // namespace

TEST_F(DealerList, BranchAnswerAndMenuCodeChooseTheRowsAndTheirOrder)
{
    const QStringList all{"0007", "100", "20", "35", "41"};
    const QStringList allByName{"20", "100", "35", "41", "0007"}; // آرش بهمن داريوش سينا كاوه
    // The branch member is what shell::Branch_Choice must hold after the question, which differs
    // from the answer when that is normalised. The codes member lists the rows top to bottom.
    struct Case {
        int16_t code;
        QString answer; // "" is a cancel
        QString branch;
        QString sql;
        QStringList codes;
    };
    // Answers compare with "2" as text. "20" begins with "2" and is longer, so it ranks above and
    // becomes "0"; "10" begins with "1", ranks below and stays "10". The last four cases alternate
    // 551 and 550, so SQL left over from the run before would carry the wrong order and be
    // noticed.
    const Case cases[] = {
        {550, "0", "0", "select * from kandid order by kandid_code", all},
        {550, "1", "1", "select * from kandid where branch='0101' order by kandid_code", {"0007", "100"}},
        {551, "1", "1", "select * from kandid where branch='0101' order by kandid_name", {"100", "0007"}},
        {550, "2", "2", "select * from kandid where branch='0102' order by kandid_code", {"20"}},
        {551, "0", "0", "select * from kandid order by kandid_name", allByName},
        {551, "", "0", "select * from kandid order by kandid_name", allByName},
        // Normalised to all dealers: above "2" by character codes.
        {550, "3", "0", "select * from kandid order by kandid_code", all},
        {550, "9", "0", "select * from kandid order by kandid_code", all},
        {550, "a", "0", "select * from kandid order by kandid_code", all},
        {550, "2 ", "0", "select * from kandid order by kandid_code", all},
        {550, "20", "0", "select * from kandid order by kandid_code", all},
        {550, QStringLiteral("۱"), "0", "select * from kandid order by kandid_code", all},
        // Below "2" yet no branch: kept as answered, and all dealers, never the text of the run before.
        {551, "10", "10", "select * from kandid order by kandid_name", allByName},
        {550, "01", "01", "select * from kandid order by kandid_code", all},
        {551, " 1", " 1", "select * from kandid order by kandid_name", allByName},
        {550, "-1", "-1", "select * from kandid order by kandid_code", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 \"%2\"").arg(c.code).arg(c.answer).toStdString());
        // Emptied for each case so that the one-element comparison at the end counts this export
        // alone.
        exported.clear();
        Report& r = open(c.code, c.answer);
        EXPECT_EQ(shell::Branch_Choice, c.branch);
        EXPECT_EQ(r.pageModel().texts("Field2"), c.codes);
        // Row numbers restart at 1 for each report: two dealers give "1", "2", the first two
        // entries of the full list.
        EXPECT_EQ(r.pageModel().texts("Field1"), QStringList({"1", "2", "3", "4", "5"}).mid(0, c.codes.size()));
        press(r, "To Excell");
        EXPECT_EQ(shell::Export_Sql, c.sql);
        EXPECT_EQ(exported, QStringList{c.sql});
    }
}

TEST_F(DealerList, LandscapePageWithTitlesAndRuledColumns)
{
    // Made before the report opens; its is() later turns the date conversion into the matcher for
    // the printed date.
    const velmar_test::RunDay day;
    Report& r = open(551, "0");
    const PageModel& m = r.pageModel();
    // Fatal on a wrong count, because pages[0] is read next.
    ASSERT_EQ(m.pageCount(), 1);
    const Page& p = m.pages[0];
    EXPECT_GT(p.size.width(), p.size.height());
    EXPECT_EQ(p.text("Label1"), kCompany);
    EXPECT_EQ(p.text("Label2"), QStringLiteral("ليست نمايندگيها"));
    EXPECT_THAT(p.text("Field7"), day.is([](const QDate& d) { return shell::Persian_Date(d); }));
    EXPECT_EQ(p.text("Field8"), "1");
    // The title block stands at the top right, date and page at the left edge.
    EXPECT_GT(p.find("Label1").first()->rect.left(), p.size.width() / 2);
    EXPECT_LT(p.find("Field7").first()->rect.right(), p.size.width() / 4);
    // Headings and fields are paired by position. Field9 follows Field6 because Field7 and Field8
    // hold the date and the page number.
    expectRuledColumns(p,
                       {QStringLiteral("رديف"), QStringLiteral("كد نمايندگي"), QStringLiteral("نام نماينده"),
                        QStringLiteral("فروشگاه"), QStringLiteral("تلفن"), QStringLiteral("فكس"), QStringLiteral("آدرس")},
                       {"Field1", "Field2", "Field3", "Field4", "Field5", "Field6", "Field9"});
    // Every column lies on the paper.
    for (const PageItem& it : p.items)
        EXPECT_LE(it.rect.right(), p.size.width()) << it.name.toStdString();
    // Code 551 orders by name, which puts آرش first; by code the first row would be كاوه with
    // "0007".
    EXPECT_EQ(p.texts("Field4").first(), QStringLiteral("فروشگاه آرش"));
}

// The SQL text as a pure function of the bounds the branch question gives.
TEST(DealerListSql, FollowsTheOrderCodeAndTheBranch)
{
    // Of the codes tried, 551 alone orders by name, while 0 and its neighbours 550 and 552 order
    // by code. "01" and "-1" drop the where clause just as "0" does.
    const struct {
        int code;
        const char* branch;
        const char* sql;
    } cases[] = {
        {550, "1", "select * from kandid where branch='0101' order by kandid_code"},
        {551, "1", "select * from kandid where branch='0101' order by kandid_name"},
        {550, "2", "select * from kandid where branch='0102' order by kandid_code"},
        {551, "2", "select * from kandid where branch='0102' order by kandid_name"},
        {551, "0", "select * from kandid order by kandid_name"},
        {551, "01", "select * from kandid order by kandid_name"}, // names no branch
        {0, "1", "select * from kandid where branch='0101' order by kandid_code"}, // any other code: by code
        {552, "-1", "select * from kandid order by kandid_code"},
    };
    // No window or question is involved: the code and branch go straight in. Both are streamed
    // into the failure message, as the loop sets no trace.
    for (const auto& c : cases)
        EXPECT_EQ(masterdata::ActiveReport2::dealerSql({c.code, QString::fromLatin1(c.branch)}),
                  QString::fromLatin1(c.sql))
            << c.code << " " << c.branch;
}
