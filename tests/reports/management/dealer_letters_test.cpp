// The dealer request letter (answers, dealer look-up, a refused code) and the dealer follow-up
// list (every motorcycle per dealer, or one dealer's) from their menu items.
#include "stat_fixture.h"
#include "reports/management/dealer_letters.h"
#include "support/office_particulars.h"

#include "platform/data/sql_text.h"

using namespace stat_test;
using management::ActiveReport51;

namespace {

// Opens the dealer letter and the follow-up list with scripted answers to their questions and
// checks the boxes asked, the labels and rows laid out, and the PDF text. The letter goes through
// a helper that queues the answers, shows the report and checks the boxes before handing the
// report back. The follow-up test runs on the demo data instead and takes its expected rows from
// the same store, first for all dealers and then for one.
class DealerLetters : public StatTest {
protected:
    // Expects five answers in the order the letter asks for them. A refused code adds a sixth box,
    // the notice, which needs a button answer and not a typed one.
    Report& letter(const QStringList& answers, bool refused)
    {
        ScriptedPrompter prompter;
        for (const QString& a : answers)
            prompter.answerInput(a);
        if (refused)
            prompter.answer(1);
        Report& r = show("ActiveReport50");
        EXPECT_EQ(prompter.boxes().size(), refused ? 6 : 5);
        // The size is tested again before indexing because the check above does not stop the run:
        // a fatal assertion needs a function returning void, and this one returns the report.
        if (prompter.boxes().size() >= 5) {
            EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("ورود كد نماينده"));
            EXPECT_EQ(prompter.boxes()[1].text, QStringLiteral("تعداد:"));
            EXPECT_EQ(prompter.boxes()[4].text, QStringLiteral("شماره نامه:"));
        }
        if (refused && prompter.boxes().size() == 6) {
            EXPECT_EQ(prompter.boxes()[5].text, QStringLiteral("كد نماينده نامعتبر است"));
            EXPECT_EQ(prompter.boxes()[5].flags, 0);
        }
        return r;
    }
};

} // namespace

TEST_F(DealerLetters, RequestLetterFromTheAnswersAndTheDealersRow)
{
    stores.insert("kandid", {{"kandid_code", "0101"}, {"Kandid_Name", QStringLiteral("نمايندگي تهران")}, {"ec_code", QStringLiteral("ورامين")}});
    // Named, so that it lives to the end of the test and covers both letters.
    const velmar_test::OfficeParticulars office(stores.folder());
    Report& r = letter({"0101", "3", "", "", ""}, false);
    ASSERT_EQ(r.pageModel().pageCount(), 1);
    const Page& p = r.pageModel().pages[0];
    EXPECT_LT(p.size.width(), p.size.height());
    // A5 is 148 mm wide; at 1440 units to the inch that makes 148 / 25.4 * 1440, about 8391. The
    // tolerance of 20 units is roughly a third of a millimetre.
    EXPECT_NEAR(p.size.width(), 8391, 20) << "A5";
    EXPECT_EQ(p.text("Label21"), QStringLiteral("نمايندگي تهران"));
    EXPECT_EQ(p.text("Label22"), QStringLiteral("ورامين"));
    // The blank answers leave nothing but the dash beside the dealer code.
    EXPECT_EQ(p.text("Label24"), "0101-");
    EXPECT_EQ(p.text("Label25"), QStringLiteral("3     سري سند مالكيت"));
    EXPECT_EQ(p.text("Label1"), kCompany);
    const QString text = pdfText(r, "velmar_ActiveReport50.pdf");
    EXPECT_TRUE(hasWords(text, QStringLiteral("آن نمايندگي محترم به پيوست تقديم ميگردد."))) << text.toStdString();
    // The signatory and the three lines under the frame: head office, telephone and fax, factory.
    EXPECT_TRUE(hasWords(text, QStringLiteral("مدير عامل مهدي نوري")) && hasWords(text, QStringLiteral("آدرس تبريز خيابان امام"))
                && hasWords(text, QStringLiteral("تلفن فاکس کارخانه جاده صنعتي")))
        << text.toStdString();

    // A code nobody has: the notice, and nothing of the run before stays on the letter.
    Report& refused = letter({"9999", "3", "12", "1403/01/01", "7"}, true);
    const Page& q = refused.pageModel().pages[0];
    for (const char* name : {"Label21", "Label22", "Label24", "Label25", "Label27", "Label28", "Label30"})
        EXPECT_EQ(q.text(name), QString()) << name;
    // The greeting is fixed text and stays, which shows that the page was laid out and just the
    // filled-in labels were cleared.
    EXPECT_EQ(q.text("Label8"), QStringLiteral("با سلام"));
    press(refused, "To Excell");
    EXPECT_TRUE(exported.isEmpty()) << "the letter has no rows to export";
}

TEST_F(DealerLetters, FollowUpListsEveryMotorcyclePerDealerOrOneDealers)
{
    seedDemo();
    ScriptedPrompter prompter;
    // An empty answer means no filter, so the list takes in all dealers.
    prompter.answerInput("");
    Report& all = show("ActiveReport51");
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("فيلتر گزارش"));
    const int motorcycles = stores.scalar("SELECT count(*) FROM daily_make").toInt();
    // A lower bound, not an equality: the list may have more rows than the register, but not
    // fewer. The check on the last running number then uses the rows really laid out.
    EXPECT_GE(texts(all, "Field4").size(), motorcycles);
    EXPECT_EQ(texts(all, "Field9").last(), QString::number(texts(all, "Field4").size())) << "numbered through every dealer";
    EXPECT_EQ(texts(all, "Field15").first(), QString()) << "motorcycles without a buyer come first";
    pdfText(all, "velmar_ActiveReport51.pdf");

    // The code is taken from the store, so the filter is sure to have a match whatever dealers the
    // demo data holds.
    const QString dealer = stores.scalar("SELECT kandid_code FROM buy_daily_Q WHERE kandid_code IS NOT NULL LIMIT 1").toString();
    platform::data::Recordset rs;
    rs.Open(QStringLiteral("SELECT doc_no FROM buy_daily_Q WHERE kandid_code = %1 ORDER BY doc_no").arg(platform::data::sqlText(dealer)),
            stores.sql());
    QStringList docs;
    // Without MoveNext the loop would stay on the first row for ever; an empty result leaves docs
    // empty.
    for (; !rs.Eof(); rs.MoveNext())
        docs << rs.Fields(0).Value().toString();
    prompter.answerInput(dealer);
    Report& one = show("ActiveReport51");
    EXPECT_EQ(texts(one, "Field4"), docs);
    EXPECT_EQ(texts(one, "Field15"), QStringList{dealer});
    // The quote in the code is doubled, so it stays inside the SQL literal. The rowid at the end
    // of the order settles ties between equal document numbers.
    EXPECT_TRUE(ActiveReport51::followUpSql("1'0").endsWith(" Where buy_daily_Q.kandid_code='1''0' ORDER BY buy_daily_Q.kandid_code, daily_make.doc_no, daily_make.rowid"));
}
