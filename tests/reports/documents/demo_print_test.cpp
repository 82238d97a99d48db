// Every document print over the made-up data set a newcomer sees.
#include "document_fixture.h"

#include "shell/demo_data.h"

#include "platform/report/render.h"

using namespace documents_test;

namespace {

// Only the data differs from the base fixture: DocumentTest::SetUp() calls the virtual seed()
// last, so this override fills the stores in place of the hand-made motorcycles.
class DemoDocumentTest : public DocumentTest {
protected:
    void seed() override
    {
        shell::seedDemo(stores.sql(), stores.mdb());
    }

    QStringList column(const QString& sql)
    {
        // Reads just the first field of each row, so a query passed here should select the wanted
        // value first. An empty result gives an empty list.
        platform::data::Recordset rs;
        rs.Open(sql, stores.sql());
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).Value().toString();
        return out;
    }
};

// Joins the text of all items on all pages. The bar keeps neighbours apart, so a motor number
// cannot be found by accident across the end of one item and the start of the next.
QString allTexts(const PageModel& m)
{
    QStringList out;
    for (const Page& p : m.pages)
        for (const PageItem& it : p.items)
            out << it.text;
    return out.join(u'|');
}

} // namespace

TEST_F(DemoDocumentTest, EveryPrintHoldsTheNumbersAndNamesOfTheDemoRange)
{
    // Three sold motorcycles and whatever lies between them.
    const QStringList sold = column("SELECT doc_no FROM buy ORDER BY CAST(doc_no AS INTEGER) LIMIT 3");
    // Stops here on a short list, since front(), back() and the buyer indexes below rely on three
    // entries.
    ASSERT_EQ(sold.size(), 3);
    const QString first = sold.front(), last = sold.back();
    // The cast compares numbers: as text, a range such as 998 to 1002 would hold nothing. The
    // motors may outnumber the buyers, because unsold ones between the bounds count too.
    const QString range = QStringLiteral(" WHERE CAST(doc_no AS INTEGER) BETWEEN %1 AND %2").arg(first, last);
    const QStringList motors = column("SELECT motor_No FROM daily_make" + range);
    const QStringList buyers = column("SELECT Buy_Name FROM buy" + range + " ORDER BY CAST(doc_no AS INTEGER)");
    ASSERT_EQ(buyers.size(), 3);
    typeRange(first, last, "900", "500");
    for (const char* report : {"ActiveReport6", "ActiveReport54", "ActiveReport67", "ActiveReport69", "ActiveReport70",
                               "ActiveReport34", "ActiveReport37", "ActiveReport38", "ActiveReport39", "ActiveReport40",
                               "ActiveReport49"}) {
        SCOPED_TRACE(report);
        const QString texts = allTexts(print(report));
        for (const QString& m : motors)
            EXPECT_TRUE(texts.contains(m)) << m.toStdString();
    }
    const QString keep = qEnvironmentVariable("VELMAR_DOCUMENT_PDFS"); // a folder to look at the prints in
    const PageModel& sale = print("ActiveReport49");
    // The middle buyer is neither bound of the range, so finding the name shows that the rows
    // between the bounds are printed as well.
    EXPECT_TRUE(allTexts(sale).contains(buyers[1]));
    if (!keep.isEmpty())
        writePdf(sale, keep + "/demo-ActiveReport49.pdf");
    // These sheets print one page for the first buyer of the range, so only buyers[0] is looked
    // for.
    for (const char* report : {"ActiveReport31", "ActiveReport32", "ActiveReport35"}) {
        SCOPED_TRACE(report);
        EXPECT_TRUE(allTexts(print(report)).contains(buyers[0]));
    }
    // These two list the whole range, so each of the three buyers must appear.
    for (const char* report : {"ActiveReport68", "ActiveReport21"}) {
        SCOPED_TRACE(report);
        const PageModel& m = print(report);
        if (!keep.isEmpty())
            writePdf(m, keep + "/demo-" + report + ".pdf");
        const QString texts = allTexts(m);
        for (const QString& b : buyers)
            EXPECT_TRUE(texts.contains(b)) << b.toStdString();
    }
}
