// What each document print asks the store for a typed range, without running a print.
#include "reports/documents/buyer_sheets.h"
#include "reports/documents/ownership_documents.h"
#include "reports/documents/sale_documents.h"

#include "support/ui.h"

#include <gtest/gtest.h>

using namespace documents;

namespace {
// The document range as the print window hands it over.
DocumentBounds docs(const char* first, const char* last) { return {{.doc1 = first, .doc2 = last}}; }
} // namespace

// The bounds go into the statement as bare numbers, so 0998 becomes 998. If either bound is blank
// or holds anything but digits, the result is an empty statement, even when the other bound is
// good.
TEST(DocumentSql, OwnershipRangesAreNumbersOrNothing)
{
    struct Case {
        const char *first, *last, *sql;
    } cases[] = {
        {"998", "1002", "SELECT * From Daily_Make_Date_v Where doc >= 998 And doc <= 1002 ORDER BY doc"},
        {"0998", "0998", "SELECT * From Daily_Make_Date_v Where doc >= 998 And doc <= 998 ORDER BY doc"},
        {"", "1002", ""},
        {"12", "", ""},
        {"1 or 1=1", "5", ""},
        {"12a", "20", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActiveReport6().documentSql(docs(c.first, c.last)), QString::fromUtf8(c.sql)) << c.first << " " << c.last;
    // Sorts by the doc_no column and not by the number, which is why its print puts 1000 before
    // 998.
    EXPECT_EQ(ActiveReport67().documentSql(docs("1", "2")),
              QStringLiteral("SELECT * From Daily_Make_Date_v Where doc >= 1 And doc <= 2 ORDER BY doc_no"));
    EXPECT_EQ(ActiveReport70().documentSql(docs("1", "2")),
              QStringLiteral("SELECT * From Daily_Make_Date_v Where doc >= 1 And doc <= 2 ORDER BY convert(integer,doc_no)"));
}

// Two bounds of digits are compared as numbers. Otherwise both are compared as quoted text, even
// if one of them is a number, as with the 9 in the last case. Quotes inside a bound are doubled,
// so they stay part of the value. Unlike the ownership documents, blank bounds still give a
// statement, which matches only an empty doc_no.
TEST(DocumentSql, TextRangesCompareAsNumbersWhenBothBoundsAreDigits)
{
    struct Case {
        const char *first, *last, *where;
    } cases[] = {
        {"998", "1002", "convert(integer,doc_no)>=998 and convert(integer,doc_no)<=1002"},
        {"100", "120", "convert(integer,doc_no)>=100 and convert(integer,doc_no)<=120"},
        {"A100", "A120", "doc_no>='A100' and doc_no<='A120'"},
        {"", "", "doc_no>='' and doc_no<=''"},
        {"1' or '1'='1", "9", "doc_no>='1'' or ''1''=''1' and doc_no<='9'"},
    };
    for (const Case& c : cases) {
        const QString where = QString::fromUtf8(c.where);
        // The sale documents and the buyer sheets share the condition and differ in the view they
        // read.
        EXPECT_EQ(SaleDocument::documentSql(docs(c.first, c.last)),
                  QStringLiteral("select * from daily_make_date_Q where ") + where +
                      QStringLiteral(" ORDER BY convert(integer,doc_no)"));
        EXPECT_EQ(ActiveReport32().documentSql(docs(c.first, c.last)),
                  QStringLiteral("select * from buy_Q where ") + where + QStringLiteral(" ORDER BY convert(integer,doc_no)"));
    }
    // ActiveReport30 and ActiveReport55 select by number but sort by the plain doc_no column.
    EXPECT_EQ(ActiveReport30().documentSql(docs("5", "6")),
              QStringLiteral("select * from buy_Q where convert(integer,doc_no)>=5 and convert(integer,doc_no)<=6 order by doc_no"));
    EXPECT_EQ(ActiveReport55().documentSql(docs("5", "6")),
              QStringLiteral("select * from buy_Q where convert(integer,doc_no)>=5 and convert(integer,doc_no)<=6 order by (doc_no)"));
    // Both joined views have a doc_no, so the condition and the sort must name the view. The LEFT
    // JOIN keeps motorcycles that have no buyer.
    EXPECT_EQ(ActiveReport49::documentSql(docs("5", "6")),
              QStringLiteral("SELECT Daily_Make_Date_Q.*, buy_Q.Buy_Name, buy_Q.Buy_Father, buy_Q.Buy_National_Code, "
                             "buy_Q.Buy_ID_No, buy_Q.Buy_Reg_Date, buy_Q.Buy_Sodor, buy_Q.Buy_Address, buy_Q.Buy_Job, "
                             "buy_Q.Buy_Tel, buy_Q.Buy_Pro_Code FROM Daily_Make_Date_Q LEFT JOIN buy_Q ON "
                             "Daily_Make_Date_Q.doc_no = buy_Q.doc_no  where convert(integer,Daily_Make_Date_Q.doc_no)>=5 "
                             "and convert(integer,Daily_Make_Date_Q.doc_no)<=6 ORDER BY convert(integer,Daily_Make_Date_Q.doc_no)"));
}

// The second argument of offset() is the fallback. Spaces around a number are ignored, but a
// blank, a negative number or trailing letters give the fallback, here 123.
TEST(DocumentSql, SheetOffsetsAndDateMasks)
{
    struct Offset {
        const char* typed;
        double value;
    } offsets[] = {{"900", 900}, {" 450 ", 450}, {"700x", 123}, {"", 123}, {"-5", 123}};
    for (const Offset& o : offsets)
        EXPECT_EQ(BuyerSheet::offset(o.typed, 123), o.value) << o.typed;
    // In both cases the typed right offset and the resulting left one add up to 1000 twips, so 200
    // gives 800.
    EXPECT_EQ(BuyerSheet::leftForRight(500), 500) << "the form's own margins";
    EXPECT_EQ(BuyerSheet::leftForRight(200), 800) << "a smaller right offset moves the print right";

    // The mask fills from the right: the last two digits, then the two before them, then whatever
    // is left in front. So 13600512 keeps a four-digit year, and 512 gives 12, then 5, then
    // nothing before the first slash. Text that already has its slashes comes back unchanged, and
    // blank stays blank.
    struct Mask {
        const char *text, *shown;
    } masks[] = {{"600512", "60/05/12"}, {"13600512", "1360/05/12"}, {"1360/05/12", "1360/05/12"}, {"", ""}, {"512", "/5/12"}};
    for (const Mask& m : masks)
        EXPECT_EQ(digitMask(m.text, QStringLiteral("##/##/##")), QString::fromUtf8(m.shown)) << m.text;
}
