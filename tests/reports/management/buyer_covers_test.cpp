// The buyer report's members over the demo data, each with the SQL text the report filter window
// gives it for the kind of report answered: rows, numbering, each dealer's count of its rows,
// the dealer code line, the bottom margin typed at the start.
#include "stat_fixture.h"
#include "reports/management/buyer_covers.h"
#include "support/office_particulars.h"
#include "support/run_day.h"

using namespace stat_test;

namespace {

// Opens each report the way the filter window would, with an SQL text set from outside, and reads
// the demo stores a second time through column() to get the expected values. The report and the
// check thus reach the same rows by separate paths.
class BuyerCovers : public StatTest {
protected:
    void SetUp() override
    {
        StatTest::SetUp();
        seedDemo();
    }

    // What the filter window does for answer 1 to 8: the report's SQL text, then Show.
    Report& openWith(const QString& name, const QString& sql, const QStringList& answers)
    {
        // Local, so the scripted answers and the recorded boxes belong to this one opening.
        // Answers are queued in the order in which the report asks.
        ScriptedPrompter prompter;
        for (const QString& a : answers)
            prompter.answerInput(a);
        shell::Report_Code = 25;
        Report* r = reports::get(name);
        if (!r)
            throw std::runtime_error("report not registered: " + name.toStdString());
        // The text has to be in place before Show, since the rows checked afterwards are those of
        // this text.
        r->Data1.setRecordSource(sql);
        r->Show();
        // A report that asks one question more or fewer than scripted fails here. For
        // ActiveReport9 the list is empty, so it must open without asking anything.
        EXPECT_EQ(prompter.boxes().size(), answers.size()) << name.toStdString();
        // The count check above does not stop the run, so both lists are tested before box 0 is
        // read. The margin question has to be the first one, also for ActiveReport15, which asks a
        // second.
        if (!answers.isEmpty() && !prompter.boxes().isEmpty()) {
            EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("تنظيم فاصله از پائين"));
            EXPECT_EQ(prompter.boxes()[0].defaultText, "400");
        }
        return *r;
    }

    // Runs a text straight on the stores and returns column c of its rows as text, in row order.
    // No rows give an empty list, so callers that need rows must assert that themselves.
    QStringList column(const QString& sql, int c = 0)
    {
        platform::data::Recordset rs;
        rs.Open(sql, stores.sql());
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(c).Value().toString();
        return out;
    }
};

// numbers(3) gives "1", "2", "3"; numbers(0) gives an empty list, because the loop starts at 1.
QStringList numbers(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QString::number(i);
    return out;
}

// The two cover letters as the filter window opens them, with what they ask at the start.
struct Letter {
    const char* report;
    QString sql;
    QStringList answers;
};
const std::vector<Letter>& letters()
{
    // Built once, on the first call, and shared by the tests as a constant. A test that needs
    // another report in the list has to copy it first.
    static const std::vector<Letter> all{
        {"ActiveReport15", " SELECT * FROM Sanad_trans_Q ORDER BY Doc_No", {"400", "12"}},
        {"ActiveReport45", " SELECT * FROM garanti2_Q where sharp_card= 1  ORDER BY kandid_code,barname", {"400"}},
    };
    return all;
}

} // namespace

TEST_F(BuyerCovers, EachAnswerPrintsTheRowsOfItsText)
{
    const struct {
        const char* name;
        QString sql;
        QStringList answers;
        const char* docField; // the field of the listed document or waybill
        const char* docColumn;
    } cases[] = {
        {"ActiveReport9", " SELECT * FROM Sanad_Buy_Q ORDER BY Doc_No", {}, "Field9", "doc_No"},
        {"ActiveReport9", " SELECT * FROM Sanad_Buy_Q where buy_name<>'0  0' ORDER BY Doc_No", {}, "Field9", "doc_No"},
        {"ActiveReport9", " SELECT * FROM Sanad_Buy_Q where buy_name='0  0'  ORDER BY Doc_No", {}, "Field9", "doc_No"},
        {"ActiveReport15", " SELECT * FROM Sanad_trans_Q ORDER BY Doc_No", {"400", "12"}, "Field9", "Doc_No"},
        {"ActiveReport33", " SELECT * FROM Sanad_trans2_Q ORDER BY Doc_No", {"400"}, "Field9", "doc_No"},
        {"ActiveReport33", " SELECT * FROM Sanad_trans2_full_Q ORDER BY Doc_No", {"400"}, "Field9", "doc_No"},
        {"ActiveReport44", " SELECT * FROM Sanad_trans_Q ORDER BY recive_date,Doc_No", {"400"}, "Field9", "Doc_No"},
        {"ActiveReport45", " SELECT * FROM garanti2_Q where sharp_card= 1  ORDER BY kandid_code,barname", {"400"}, "Field9", "barname"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        // Only the column list changes, so the filter and the sort stay those of the report: "
        // SELECT * FROM Sanad_Buy_Q ORDER BY Doc_No" becomes "SELECT doc_No FROM Sanad_Buy_Q ORDER
        // BY Doc_No". The replacement needs "SELECT *" in exactly this spelling; otherwise column
        // 0 would be whichever column the view has first.
        const QStringList expected = column(c.sql.trimmed().replace("SELECT *", QStringLiteral("SELECT %1").arg(c.docColumn)));
        // With no rows the comparisons below would hold without showing anything, and first() on
        // the date texts needs an entry.
        ASSERT_FALSE(expected.isEmpty());
        // Made before the report opens; the printed date is then checked against it, with
        // Persian_Date turning the day into the form the report prints.
        const velmar_test::RunDay day;
        Report& r = openWith(c.name, c.sql, c.answers);
        EXPECT_EQ(texts(r, c.docField), expected);
        EXPECT_EQ(texts(r, "Field25"), numbers(expected.size())) << "numbered through the whole run";
        EXPECT_THAT(texts(r, "Field7").first(), day.is([](const QDate& d) { return shell::Persian_Date(d); }));
        press(r, "To Excell");
        // The export gets the text unchanged, down to its leading blank, which is why c.sql is
        // compared here and not the trimmed copy used for the expected rows.
        EXPECT_EQ(exported.last(), c.sql);
        // Several cases in a row use the same report name with another text, so each one ends by
        // unloading. The reference r must not be used after this.
        reports::unloadAll();
    }
}

// Each letter's sentence, and the list's "تعداد" under each dealer, counts the rows listed
// under that dealer, whatever the other dealers have.
TEST_F(BuyerCovers, EachDealerCountsItsOwnRows)
{
    // A copy, so that the list with ActiveReport44 added does not change the one the other tests
    // share.
    std::vector<Letter> perDealer = letters();
    perDealer.push_back({"ActiveReport44", " SELECT * FROM Sanad_trans_Q ORDER BY recive_date,Doc_No", {"400"}});
    for (const Letter& c : perDealer) {
        SCOPED_TRACE(c.report);
        // A dealer heading per run of one dealer's rows, in the order of the text.
        QStringList expected;
        QString previous;
        // Counts runs of equal neighbours, not totals per dealer: codes 5, 5, 7, 5 give "2", "1",
        // "1". The isEmpty() test is needed for the first row, because previous starts as a null
        // string and would equal an empty dealer code, leaving last() without an entry.
        for (const QString& dealer : column(c.sql.trimmed().replace("SELECT *", "SELECT kandid_code"))) {
            if (expected.isEmpty() || dealer != previous)
                expected << "0";
            expected.last() = QString::number(expected.last().toInt() + 1);
            previous = dealer;
        }
        // If the dealers all had the same count, a report that printed one dealer's number for
        // everyone would pass.
        ASSERT_GT(QSet<QString>(expected.begin(), expected.end()).size(), 1) << "dealers with different counts";
        Report& r = openWith(c.report, c.sql, c.answers);
        // A dealer starts on the page that states its count; its rows run until the next one.
        QStringList stated, listed;
        // A page holding Field30 opens a new dealer, and pages without it add their rows to the
        // dealer before. A page stating "12" with 8 rows, followed by a page with 4 rows and no
        // Field30, gives 12 in both lists.
        for (const Page& p : r.pageModel().pages) {
            if (!p.find("Field30").isEmpty()) {
                stated << p.text("Field30");
                listed << "0";
            }
            // The first page must state a count, or last() below would be called on an empty list.
            ASSERT_FALSE(listed.isEmpty());
            listed.last() = QString::number(listed.last().toInt() + p.texts("Field25").size());
        }
        EXPECT_EQ(stated, expected);
        EXPECT_EQ(listed, expected);
        reports::unloadAll();
    }
}

TEST_F(BuyerCovers, LettersPerDealerWithTheirCodeLineNumberAndMargin)
{
    const QString sql = " SELECT * FROM garanti2_Q where sharp_card= 1  ORDER BY kandid_code,barname";
    // The same filter and sort as the report's text, reduced to one row per dealer, give the codes
    // in the order in which the letters print.
    const QStringList dealers = column("SELECT DISTINCT kandid_code FROM garanti2_Q WHERE sharp_card = 1 ORDER BY kandid_code");
    ASSERT_GT(dealers.size(), 1);
    Report& cards = openWith("ActiveReport45", sql, {"1000"});
    QStringList lines;
    for (const QString& d : dealers)
        lines << d + "--";
    EXPECT_EQ(texts(cards, "Field29"), lines);
    // Holds only while each dealer's cards fit on one page; demo data with a longer list for one
    // dealer would break this count.
    EXPECT_EQ(cards.pageModel().pages.size(), size_t(dealers.size())) << "a letter per dealer, each on its own page";
    EXPECT_DOUBLE_EQ(cards.pageSettings().bottomMargin, 1000);
    // An answer that is no number keeps the margin of the last start.
    Report& again = openWith("ActiveReport45", sql, {"abc"});
    // Neither the offered default of 400 nor zero replaces the margin: after "1000" and then "abc"
    // it is still 1000. No unload stands between the two openings, so the second one starts from
    // what the first one left.
    EXPECT_DOUBLE_EQ(again.pageSettings().bottomMargin, 1000);
    const QString text = pdfText(again, "velmar_ActiveReport45.pdf");
    EXPECT_TRUE(text.contains(dealers.first())) << text.left(1500).toStdString();
    EXPECT_TRUE(hasWords(text, QStringLiteral("فقره کارت هوشمند موتور سيكلت وارک به شرح زير ارسال ميگردد"))) << text.left(1500).toStdString();

    // The second answer is a letter number, printed as typed; it need not be numeric, unlike the
    // margin before it.
    Report& ids = openWith("ActiveReport15", " SELECT * FROM Sanad_trans_Q ORDER BY Doc_No", {"400", QStringLiteral("ن-52")});
    EXPECT_EQ(texts(ids, "Field31").first(), QStringLiteral("ن-52"));
    EXPECT_EQ(texts(ids, "Label55").first(), QStringLiteral("فقره كارت شناسائي "));
    // The headings the filter window re-captions for this answer are there by name.
    EXPECT_EQ(texts(ids, "Label46").first(), QStringLiteral("خريدار"));
    EXPECT_EQ(texts(ids, "Label51").first(), QStringLiteral("نام پدر"));
    EXPECT_EQ(texts(ids, "Label52").first(), QStringLiteral("ش شناسنامه"));
    pdfText(ids, "velmar_ActiveReport15.pdf");
    Report& perDealer = openWith("ActiveReport44", " SELECT * FROM Sanad_trans_Q ORDER BY recive_date,Doc_No", {"400"});
    // Each page's dealer line names the dealer listed on that page.
    for (const Page& p : perDealer.pageModel().pages) {
        ASSERT_FALSE(p.texts("Field2").isEmpty());
        // The code is looked up from the name printed on the same page, so the check ties the two
        // fields together without relying on the order of the dealers.
        const QString code = stores.scalar(QStringLiteral("SELECT kandid_code FROM kandid WHERE Kandid_Name = '%1'").arg(p.texts("Field2").first())).toString();
        EXPECT_EQ(p.text("Field29"), code + "--");
    }
    pdfText(perDealer, "velmar_ActiveReport44.pdf");
    Report& sent = openWith("ActiveReport33", " SELECT * FROM Sanad_trans2_Q ORDER BY Doc_No", {"400"});
    for (const Page& p : sent.pageModel().pages) {
        EXPECT_LT(p.size.width(), p.size.height()) << "orientation 0 is the engine's default page";
        // Checks the right edge of every item on the page, so a field placed for a wider sheet
        // fails with its name.
        for (const PageItem& it : p.items)
            EXPECT_LE(it.rect.right(), p.size.width()) << "on the paper: " << it.name.toStdString();
    }
    pdfText(sent, "velmar_ActiveReport33.pdf");
    Report& list = openWith("ActiveReport9", " SELECT * FROM Sanad_Buy_Q where buy_name='0  0'  ORDER BY Doc_No", {});
    EXPECT_EQ(texts(list, "Field12").first(), "0  0") << "a document without a buyer shows the marker";
    pdfText(list, "velmar_ActiveReport9.pdf");
}

TEST_F(BuyerCovers, EveryLetterIsSignedAndAddressedWithTheOfficesParticulars)
{
    const velmar_test::OfficeParticulars office(stores.folder());
    for (const Letter& l : letters()) {
        SCOPED_TRACE(l.report);
        Report& r = openWith(l.report, l.sql, l.answers);
        // One code line is printed per dealer, so its count is the number of letters. Signature,
        // address and telephone must each appear that many times, with the same text on every
        // letter.
        const qsizetype dealers = texts(r, "Field29").size();
        ASSERT_GT(dealers, 0);
        EXPECT_EQ(texts(r, "Label61"), QStringList(dealers, QStringLiteral("مدير عامل مهدي نوري")));
        EXPECT_EQ(texts(r, "Label62"), QStringList(dealers, QStringLiteral("آدرس : تبريز، خيابان امام، پلاك 7")));
        EXPECT_EQ(texts(r, "Label63"), QStringList(dealers, QStringLiteral("تلفن: 041-3333   فاکس: 041-4444")));
        const QString text = pdfText(r, QStringLiteral("velmar_%1_signed.pdf").arg(QLatin1String(l.report)));
        EXPECT_TRUE(hasWords(text, QStringLiteral("مدير عامل مهدي نوري")) && hasWords(text, QStringLiteral("تبريز خيابان امام"))
                    && hasWords(text, QStringLiteral("تلفن فاکس")))
            << text.left(3000).toStdString();
        reports::unloadAll();
    }
}
