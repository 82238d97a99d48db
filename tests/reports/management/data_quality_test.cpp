// Gaps and clashes in the register: repeated numbers, motorcycles without plate, plate date or
// buyer from a typed production date on.
#include "management_fixture.h"
#include "reports/management/data_quality.h"

using namespace management_test;
using management::MissingBounds;

namespace {

const QString kAskTitle = QStringLiteral("انتخاب نوع گزارش");
const QString kNeedDate = QStringLiteral("لطفا تاريخ شروع گزارش را مشخص كنيد");

// Six motorcycles in which each gap occurs in more than one form, and the dialogue that the
// reports on missing entries go through before they list anything.
class DataQuality : public ManagementTest {
protected:
    void SetUp() override
    {
        ManagementTest::SetUp();
        struct M { const char* doc; QVariant motor; const char* date; QVariant pelak, serial, fix; };
        // Motor number A stands three times, B once, and two rows have none. Document 2 lacks the
        // plate number and document 3 the serial. The plate date is missing as null and as blanks
        // in two lengths, because both lengths have to count as empty.
        const M motors[] = {
            {"1", "A", "1403/01/01", "11", "22", "1403/02/01"},
            {"2", "A", "1403/01/02", QVariant(), "22", QVariant()},
            {"3", "A", "1403/01/03", "13", QVariant(), "  /  /  "},
            {"4", "B", "1403/01/04", "14", "22", "    /  /  "},
            {"5", QVariant(), "1402/12/29", QVariant(), QVariant(), QVariant()}, // before the from-date
            {"6", QVariant(), "1403/01/05", "16", "22", "1403/02/05"},
        };
        for (const M& m : motors)
            addMotor({{"doc_no", m.doc}, {"motor_No", m.motor}, {"make_date", m.date}, {"Pelak", m.pelak},
                      {"Pelak_serial", m.serial}, {"Fix_Date", m.fix}});
    }

    Report& openAsking(const QString& name, int16_t code, const QString& sort, const QString& sortPrompt,
                       const QString& from = QStringLiteral("1403/01/01"))
    {
        // Plays four boxes in order: the sort answer, an empty date, the dismissal of the message
        // asking for one, then the real date. The empty answer is there to show that the date is
        // asked for again.
        prompter.answerInput(sort).answerInput("").answer(1).answerInput(from);
        Report& r = open(name, code);
        const auto& boxes = prompter.boxes();
        EXPECT_EQ(boxes.size(), 4);
        // The count check above lets the run go on, so the boxes are read only when all four
        // exist.
        if (boxes.size() == 4) {
            EXPECT_EQ(boxes[0].text, sortPrompt);
            EXPECT_EQ(boxes[0].defaultText, "1");
            EXPECT_EQ(boxes[1].text, ":از تاريخ");
            EXPECT_EQ(boxes[1].title, kAskTitle);
            EXPECT_EQ(boxes[1].defaultText, "81/01/01");
            EXPECT_EQ(boxes[2].text, kNeedDate) << "cancel asks again";
            EXPECT_EQ(boxes[3].kind, ScriptedPrompter::Box::Input);
        }
        // The prompter belongs to the fixture and serves several openings in one test. Without
        // clearing, the next opening would find more than four boxes and read the old ones.
        prompter.clear();
        return r;
    }
};

} // namespace

TEST_F(DataQuality, DuplicatesListEachRepeatedNumberOnceWithItsCount)
{
    struct Case { int code; QString sql; };
    // The count is taken over the column and not over rows, and SQL leaves nulls out of it.
    // Documents 5 and 6 both lack a motor number, yet their group counts 0 and is not listed.
    const Case cases[] = {
        {29, "SELECT Count(daily_make.doc_no) AS Count_doc_no, daily_make.doc_no From daily_make GROUP BY "
             "daily_make.doc_no HAVING Count(daily_make.doc_no)>1"},
        {30, "SELECT Count(daily_make.motor_no) AS Count_motor_no, daily_make.motor_no From daily_make GROUP BY "
             "daily_make.motor_no HAVING Count(daily_make.motor_no)>1"},
        {32, "SELECT Count(daily_make.cover_no) AS Count_cover_no, daily_make.cover_no From daily_make GROUP BY "
             "daily_make.cover_no HAVING Count(daily_make.cover_no)>1"},
        {26, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(management::ActiveReport43::duplicateSql(c.code), c.sql) << c.code;

    // The filter window titles the list, whatever its dates.
    setFilter({{"date1", "1404/01/01"}});
    // The caption is set on the report before it is opened, as the filter window does; the last
    // checks show that opening keeps it, while the heading of the number column follows the code.
    auto& r = reports::get<management::ActiveReport43>();
    r.label("Label2").setCaption(QStringLiteral("گزاش شماره موتورهاي تکراري"));
    open("ActiveReport43", 30);
    const Page& p = r.pageModel().pages.front();
    EXPECT_EQ(p.texts("Field2"), QStringList{"A"}) << "B stands once; missing numbers are no duplicates";
    EXPECT_EQ(p.texts("Field3"), QStringList{"3"});
    EXPECT_EQ(p.text("Label6"), QStringLiteral("شماره موتور"));
    EXPECT_EQ(p.text("Label2"), QStringLiteral("گزاش شماره موتورهاي تکراري"));
    // The expected word is brought to the compatibility form (NFKC), in which the joined Arabic
    // letter shapes become plain letters, before it is looked for in the PDF text.
    EXPECT_TRUE(pdfText(r).contains(QStringLiteral("تکرار").normalized(QString::NormalizationForm_KC)));
}

TEST_F(DataQuality, MissingPlateAndPlateDateFromTheTypedDateOn)
{
    const QString prompt = QStringLiteral("ترتيب شماره سند 1 --- ترتيب شماره موتور 2 --- ترتيب شماره شاسي 3");
    Report& plates = openAsking("ActiveReport24", 114, "1", prompt);
    // One missing half of the plate is enough: document 2 has a serial without a number, document
    // 3 a number without a serial. Document 5 lacks both but was produced before the typed date.
    EXPECT_EQ(plates.pageModel().texts("Field2"), QStringList({"2", "3"}));
    EXPECT_EQ(plates.pageModel().pages[0].text("Label2"), QStringLiteral("ليست اسناد فاقد پلاك"));
    EXPECT_EQ(plates.pageModel().pages[0].text("Field16"), "1403/01/01");

    // Both empty forms of a plate date count; the earlier production never does.
    Report& dates = openAsking("ActiveReport24", 115, "1", prompt);
    EXPECT_EQ(dates.pageModel().texts("Field2"), QStringList({"2", "3", "4"}));
    EXPECT_EQ(dates.pageModel().pages[0].text("Label2"), QStringLiteral("ليست اسناد فاقد تاريخ ثبت پلاك"));
    EXPECT_TRUE(pdfText(dates).contains("1403/01/01"));

    struct Case { int code; MissingBounds b; QString sql; };
    // The sort answer picks the last column: "2" gives motor_no and "3" gives cover_no. An answer
    // outside the offered ones, or none, gives an empty text. The typed date goes in with its
    // quote doubled.
    const Case cases[] = {
        {114, {{.date1 = "1403/01/01"}, "2"},
         "SELECT * FROM daily_make where make_date>='1403/01/01' and (pelak is null or pelak_serial is null) order by motor_no"},
        {115, {{.date1 = "14'03"}, "3"},
         "SELECT * FROM daily_make where make_date>='14''03' and (fix_date is null or fix_date='  /  /  ' or "
         "fix_date='    /  /  ') order by cover_no"},
        {114, {{.date1 = "1403/01/01"}, "4"}, ""},
        {114, {{.date1 = "1403/01/01"}, ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(management::ActiveReport24::missingSql(c.code, c.b), c.sql);
}

TEST_F(DataQuality, MissingBuyerListsMotorcyclesWithoutANamedBuyer)
{
    // Document 1 has a named buyer and document 2 a buyer row without a name. The left join gives
    // a null name both for document 2 and for motorcycles with no buyer row, so 2, 3, 4 and 6 are
    // listed.
    stores.insert("buy", {{"doc_no", "1"}, {"Buy_Name", QStringLiteral("رضا")}});
    stores.insert("buy", {{"doc_no", "2"}, {"Buy_Name", QVariant()}});
    const QString prompt = QStringLiteral("ترتيب شماره سند 1 --- ترتيب شماره موتور 2 --- ترتيب پلاك 3");
    Report& r = openAsking("ActiveReport26", 0, "1", prompt);
    EXPECT_EQ(r.pageModel().texts("Field2"), QStringList({"2", "3", "4", "6"}));
    press(r, "To Excell");
    EXPECT_EQ(exported, QStringList{
        "SELECT daily_make.doc_no, daily_make.motor_no, daily_make.cover_no, daily_make.pelak, daily_make.make_date, "
        "daily_make.pelak_serial, Buy.Buy_Name FROM daily_make LEFT JOIN Buy ON daily_make.doc_no = Buy.Doc_No WHERE "
        "daily_make.make_date>='1403/01/01' and (((Buy.Buy_Name) Is Null)) order by daily_make.doc_no"});

    // Another sort answer closes the report without a list.
    reports::unloadAll();
    openAsking("ActiveReport26", 0, "7", prompt);
    // Pending events are handled before the lookup, so that a close left to the event loop has
    // been carried out.
    QApplication::processEvents();
    EXPECT_EQ(reports::detail::find(typeid(management::ActiveReport26)), nullptr);
}

// A two-digit year is a year of the 1300s: the default from-date lists from 1381 on; a date with
// its four-digit year stays as typed.
TEST_F(DataQuality, ATwoDigitYearIsOfThe1300s)
{
    // These two rows lie on either side of the start of 1381, one on the last day asked for below
    // and one on the first day of the new year.
    addMotor({{"doc_no", "7"}, {"make_date", "1380/12/29"}});
    addMotor({{"doc_no", "8"}, {"make_date", "1381/01/01"}});
    const QString prompt = QStringLiteral("ترتيب شماره سند 1 --- ترتيب شماره موتور 2 --- ترتيب پلاك 3");
    const struct Case {
        const char* typed;
        const char* printed;
        QStringList docs;
    } cases[] = {
        {"81/01/01", "1381/01/01", {"1", "2", "3", "4", "5", "6", "8"}},
        {"80/12/29", "1380/12/29", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"1403/01/02", "1403/01/02", {"2", "3", "4", "6"}},
        {"\u06F8\u06F1/\u06F0\u06F1/\u06F0\u06F1", "1381/01/01", {"1", "2", "3", "4", "5", "6", "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf8(c.typed).toStdString());
        Report& r = openAsking("ActiveReport26", 0, "1", prompt, QString::fromUtf8(c.typed));
        EXPECT_EQ(r.pageModel().texts("Field2"), c.docs);
        EXPECT_EQ(r.pageModel().pages[0].text("Field16"), QString::fromLatin1(c.printed));
    }
    const QString plates = QStringLiteral("ترتيب شماره سند 1 --- ترتيب شماره موتور 2 --- ترتيب شماره شاسي 3");
    // The plate list reads the year the same way. From 1381 on it gains document 5 and the new
    // document 8, which has no plate, while 7 stays before the bound.
    EXPECT_EQ(openAsking("ActiveReport24", 114, "1", plates, "81/01/01").pageModel().texts("Field2"),
              QStringList({"2", "3", "5", "8"}));
}
