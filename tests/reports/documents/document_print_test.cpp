// The document prints run over the stores for the range typed in the document-print window.
#include "document_fixture.h"

#include "platform/report/render.h"

using namespace documents_test;

namespace {

// Texts of one control, page by page.
QStringList perPage(const PageModel& m, const QString& name)
{
    // Keeps one entry for each page, even where the control is absent, so the list also shows the
    // page count and any blank page. Several texts on one page are joined by commas.
    QStringList out;
    for (const Page& p : m.pages)
        out << p.texts(name).join(u',');
    return out;
}

} // namespace

// The bounds are chosen so that text and number comparison give different results. As text, 998 to
// 1002 and 11 to 100 select nothing, because "998" sorts after "1002" and "11" after "100". As
// text, 100 to 120 would also take in 1000, 1001, 1002 and 1150. ActiveReport67 selects by number
// but sorts by text, so it lists 1000, 1001 and 1002 before 998 and 999.
TEST_F(DocumentTest, EachPrintTakesTheTypedRangeInItsOrder)
{
    struct Case {
        // The field names the control whose texts identify the rows: a document number, a motor
        // number or a buyer's name, depending on the report.
        const char *report, *first, *last, *field;
        QStringList docs;
    } cases[] = {
        // The ownership documents read the range as numbers.
        {"ActiveReport6", "998", "1002", "doc_no", {"998", "999", "1000", "1001", "1002"}},
        {"ActiveReport54", "998", "1002", "doc_no", {"998", "999", "1000", "1001", "1002"}},
        {"ActiveReport67", "998", "1002", "doc_no", {"1000", "1001", "1002", "998", "999"}},
        {"ActiveReport70", "998", "1002", "doc_no", {"998", "999", "1000", "1001", "1002"}},
        {"ActiveReport69", "998", "1000", "Label25", {"MTR998", "MTR999", "MTR1000"}},
        // The sale documents and sheets compare two all-digit bounds as numbers too.
        {"ActiveReport37", "998", "1002", "doc_no", {"998", "999", "1000", "1001", "1002"}},
        {"ActiveReport38", "100", "120", "doc_no", {"100", "101", "120"}},
        {"ActiveReport39", "1150", "1150", "doc_no", {"1150"}},
        {"ActiveReport40", "11", "100", "doc_no", {"11", "12", "100"}},
        {"ActiveReport49", "998", "1002", "doc_no", {"998", "999", "1000", "1001", "1002"}},
        {"ActiveReport68", "100", "120", "Field1", {"BUYER100", "BUYER101", "BUYER120"}},
        {"ActiveReport21", "998", "1000", "Field1", {"BUYER998", "BUYER999", "BUYER1000"}},
        // A sheet of one page shows the first buyer of the range in its order.
        {"ActiveReport30", "100", "1000", "Field1", {"BUYER100"}},
        {"ActiveReport32", "100", "1000", "Field1", {"BUYER100"}},
        {"ActiveReport31", "998", "1000", "Field1", {"BUYER998"}},
        {"ActiveReport35", "998", "1000", "Field1", {"BUYER998"}},
        {"ActiveReport55", "1000", "1150", "Field1", {"BUYER1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        typeRange(c.first, c.last, "900", "500");
        const PageModel& m = print(c.report);
        // Gathers the texts over all pages and compares them as a list, so a wrong order or a
        // repeated row fails as well as a missing one.
        EXPECT_EQ(m.texts(c.field), c.docs);
        reports::unloadAll();
    }
}

// The three pairs are blank boxes, a range above the highest document 1150, and bounds that are
// not numbers. The quote in x' would end an SQL string early if it went into the statement
// unescaped.
TEST_F(DocumentTest, RangesThatSelectNothingPrintNothing)
{
    for (const char* report : {"ActiveReport6", "ActiveReport67", "ActiveReport37", "ActiveReport34", "ActiveReport32"}) {
        SCOPED_TRACE(report);
        for (auto [first, last] : {std::pair{"", ""}, std::pair{"2000", "3000"}, std::pair{"x'", "y"}}) {
            typeRange(first, last);
            const PageModel& m = print(report);
            // Some of these reports show doc_no and others Field1, so both are joined and the sum
            // must be empty.
            EXPECT_EQ(m.texts("doc_no").join("") + m.texts("Field1").join(""), "") << first;
            reports::unloadAll();
        }
    }
}

TEST_F(DocumentTest, EveryDocumentTakesItsOwnSheetWithNoBlankPageBetween)
{
    // One-copy blocks taller than the page between the stored margins fit the letter sheet.
    for (const char* report : {"ActiveReport37", "ActiveReport38", "ActiveReport39", "ActiveReport40", "ActiveReport49"}) {
        SCOPED_TRACE(report);
        typeRange("998", "1000");
        const PageModel& m = print(report);
        // One number on each page, and no empty entry between, shows that each document starts its
        // own sheet and that no block spills onto a second one.
        EXPECT_EQ(perPage(m, "doc_no"), QStringList({"998", "999", "1000"}));
        // A block could keep to one page in the model and still run off the paper, so the lower
        // edge of each item is checked too.
        for (const Page& p : m.pages)
            for (const PageItem& it : p.items)
                EXPECT_LE(it.rect.bottom(), p.size.height()) << it.name.toStdString();
        reports::unloadAll();
    }
    // The continuous print gives each of the four copies of a document its own sheet.
    typeRange("998", "999");
    const PageModel& m = print("ActiveReport34");
    // Two documents of four copies each.
    ASSERT_EQ(m.pageCount(), 8);
    const QStringList captions{"نسخه مخصوص راهور", "نسخه مخصوص کارخانه", "نسخه مخصوص خريدار", "نسخه مخصوص راهگشا"};
    for (int i = 0; i < 8; ++i) {
        const Page& p = m.pages[i];
        // Each copy has its own number control, doc_no to doc_no4. Joined together they must give
        // one number: two copies on a sheet would give 998998. Pages 0 to 3 belong to 998 and
        // pages 4 to 7 to 999.
        EXPECT_EQ(p.texts("doc_no").value(0) + p.texts("doc_no2").value(0) + p.texts("doc_no3").value(0) +
                      p.texts("doc_no4").value(0),
                  i < 4 ? "998" : "999");
        QStringList shown;
        for (const PageItem& it : p.items)
            if (captions.contains(it.text))
                shown << it.text;
        // The copies repeat in the same order for each document, so page 5 is the second copy of
        // 999 and carries captions[1]. Comparing the whole list also rules out a second caption on
        // the page.
        EXPECT_EQ(shown, QStringList{captions[i % 4]}) << "page " << i;
        // Each copy stands at the same place on its sheet.
        EXPECT_NEAR(p.items.front().rect.top(), m.pages[0].items.front().rect.top(), 1) << "page " << i;
    }
}

// Uses document 998 because it has a waybill: the values appear without the tick, so the blanks
// with it can only come from the tick.
TEST_F(DocumentTest, TheKardexTickHidesTheWaybillOnTheOwnershipDocuments)
{
    for (const char* report : {"ActiveReport6", "ActiveReport67", "ActiveReport70"}) {
        SCOPED_TRACE(report);
        for (bool kardex : {false, true}) {
            typeRange("998", "998", {}, {}, kardex);
            // value(0) returns a copy, which the reference keeps alive for this block. A print
            // without pages gives an empty page, and the pass without the tick then fails on the
            // missing 77.
            const Page& p = print(report).pages.value(0);
            EXPECT_EQ(p.text("barname"), kardex ? "" : "77");
            EXPECT_EQ(p.text("bar_date"), kardex ? "" : "1403/02/02");
            bool caption = false;
            // The caption has to go along with the values, or the paper would show a heading with
            // nothing after it. It is looked up by its text.
            for (const PageItem& it : p.items)
                caption |= it.text == QStringLiteral(":طي بارنامه");
            EXPECT_EQ(caption, !kardex);
            reports::unloadAll();
        }
    }
}

// The pair sets a document of the full product 0007 beside 1001, whose product 0009 lacks most
// values.
TEST_F(DocumentTest, PerDocumentValues)
{
    typeRange("1000", "1001");
    const PageModel& six = print("ActiveReport6");
    EXPECT_EQ(six.texts("Label24"), QStringList({"CVR1000", "CVR1001"}));
    EXPECT_EQ(six.texts("Label25"), QStringList({"MTR1000", "MTR1001"}));
    EXPECT_EQ(six.texts("Label16"), QStringList({"1", ""})) << "a product without a cylinder count";
    // The report puts one space before the value and two after it. With no value the three spaces
    // remain.
    EXPECT_EQ(six.texts("tafsili"), QStringList({" T7  ", "   "}));
    // Neither document has an order number, so there is no way from it to a kandid.
    EXPECT_EQ(six.texts("kandid_name"), QStringList({"", ""})) << "never delivered";
}

// Prints the same reports twice, first without particulars and then with them. The blank pass
// would also succeed if a report had no such controls, so it is the second pass that proves the
// places exist.
TEST_F(DocumentTest, TheOfficesParticularsPrintInTheirPlacesAndNothingStandsInForThem)
{
    typeRange("1000", "1000");
    const char* const all[] = {"ActiveReport6",  "ActiveReport54", "ActiveReport67", "ActiveReport70",
                               "ActiveReport34", "ActiveReport37", "ActiveReport49"};
    // The company's places on the paper: its roles, and the forms' signature name.
    auto particularTexts = [](const PageModel& m) {
        QStringList out;
        for (const Page& p : m.pages)
            for (const PageItem& it : p.items)
                if (it.name.startsWith(u"Role_") || it.name == u"Label6")
                    out << it.text;
        return out;
    };
    // A new data folder: no particulars, so those places print blank.
    for (const char* report : all) {
        SCOPED_TRACE(report);
        for (const QString& t : particularTexts(print(report)))
            EXPECT_EQ(t, QString());
        reports::unloadAll();
    }

    // Made only after the blank pass, because the prints from here on must show these particulars.
    const velmar_test::OfficeParticulars office(stores.folder());
    // The texts of one copy. ActiveReport34 prints four copies of the document, so its expected
    // list holds the block four times.
    const QStringList copyBlock{"حسن", "اميني", "مهدي", "نوري", "تبريز، خيابان امام، پلاك 7", "تلفن: 041-3333   فاکس: 041-4444",
                                "7788", "80/01/15", "تبريز، امام 7", "041-3333", "5155"};
    const struct {
        const char* report;
        QStringList texts;
    } cases[] = {
        {"ActiveReport6", {"مهدي", "نوري"}},
        {"ActiveReport54", {"مهدي", "نوري"}},
        {"ActiveReport67", {"مهدي نوري"}},
        {"ActiveReport70", {"مهدي نوري"}},
        {"ActiveReport34", copyBlock + copyBlock + copyBlock + copyBlock},
        {"ActiveReport37", copyBlock},
        {"ActiveReport49", {"آدرس : تبريز، خيابان امام، پلاك 7", "تلفن: 041-3333   فاکس: 041-4444", "حسن اميني", "مهدي نوري"}},
    };
    const QString keep = qEnvironmentVariable("VELMAR_DOCUMENT_PDFS"); // a folder to look at the prints in
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        const PageModel& m = print(c.report);
        if (!keep.isEmpty())
            writePdf(m, keep + "/office-" + c.report + ".pdf");
        // Sorting both lists leaves the order on the page out of the comparison, while a text that
        // is missing, extra or repeated too often still fails.
        QStringList want = c.texts, got = particularTexts(m);
        want.sort();
        got.sort();
        EXPECT_EQ(got, want);
        reports::unloadAll();
    }
}

// Blocks follow one another down the page instead of each taking a sheet. The date is that of the
// first document, 998, although 999 and 1000 have dates of their own.
TEST_F(DocumentTest, TheThreeWheelerFormPrintsItsDateOnceAndRunsTheDocumentsOn)
{
    typeRange("998", "1000");
    const PageModel& m = print("ActiveReport69");
    EXPECT_EQ(m.texts("make_date"), QStringList({"1403/01/98"}));
    const auto motors = m.pages[0].find("Label25");
    ASSERT_EQ(motors.size(), 2) << "the third no longer fits the page";
    // The distance in twips between two blocks, which must equal the height of one block with no
    // gap added.
    EXPECT_DOUBLE_EQ(motors[1]->rect.top() - motors[0]->rect.top(), 4785);
    EXPECT_EQ(m.texts("Label25"), QStringList({"MTR998", "MTR999", "MTR1000"}));
}

TEST_F(DocumentTest, TheOfficeNameAndTheBuyerOnTheSaleDocumentWithBuyer)
{
    typeRange("1000", "1001");
    // The text is set on the report before it runs and must survive the run, then show on both
    // sheets.
    reports::get("ActiveReport49")->field("Field9").setText(QStringLiteral("راهور تهران"));
    const PageModel& m = print("ActiveReport49");
    EXPECT_EQ(m.texts("Field9"), QStringList({"راهور تهران", "راهور تهران"}));
    // Document 1001 keeps its sheet with the buyer's places blank, because the statement joins the
    // buyers with a LEFT JOIN.
    EXPECT_EQ(perPage(m, "buy_name"), QStringList({"BUYER1000", ""})) << "1001 has no buyer";
    EXPECT_EQ(perPage(m, "buy_address"), QStringList({"ADDR1000", ""}));
}

TEST_F(DocumentTest, TheEndorsementPageHasNoDataAndHandsNothingToExcel)
{
    // A marker value: if the Excel button stored a statement for this report, the text would
    // change and the last check would fail.
    shell::Export_Sql = QStringLiteral("earlier");
    Report& r = *reports::get("ActiveReport36");
    // Runs with nothing typed in the window, since this page does not depend on a range.
    const PageModel& m = r.run();
    ASSERT_EQ(m.pageCount(), 1);
    int blocks = 0;
    for (const PageItem& it : m.pages[0].items)
        blocks += it.text == QStringLiteral("موتور سيكلت شماره");
    // A comparison adds 1 for each match, so blocks counts the caption once for each block on the
    // single page.
    EXPECT_EQ(blocks, 4);
    r.toolbarClick(kToExcell);
    EXPECT_EQ(shell::Export_Sql, QStringLiteral("earlier"));
}

TEST_F(DocumentTest, SheetsFormatTheirDatesAndPlaceOfIssue)
{
    // The buyer's row for 998 holds 600512 and 700101 without slashes, and the sheets print them
    // as 60/05/12 and 70/01/01.
    typeRange("998", "998", "900", "500");
    EXPECT_EQ(print("ActiveReport30").texts("Field5"), QStringList{"60/05/12"});
    const PageModel& m68 = print("ActiveReport68");
    EXPECT_EQ(m68.texts("Field12"), QStringList{"70/01/01"});
    EXPECT_EQ(m68.texts("Field6"), QStringList{"BORN998"});
    // Comes from Buy_Sodor with two spaces on each side, while Field6 above takes BirthPlace.
    EXPECT_EQ(print("ActiveReport32").texts("Label3"), QStringList{"  SODOR998  "});
    // Set just before the print that shows it. TearDown() puts the earlier name back.
    shell::Rahvar_Name = QStringLiteral("راهور شمال");
    EXPECT_EQ(print("ActiveReport21").texts("Field11"), QStringList{"راهور شمال"});
}
