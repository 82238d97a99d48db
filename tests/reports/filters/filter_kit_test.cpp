#include "platform/core/typed_number.h"
// What the filter windows share: text ranges with open bounds, and whole-number ranges.
#include "reports/filters/filter_kit.h"

#include "platform/data/recordset.h"
#include "platform/toolkit/record_steps.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

using namespace filters;

// Open bounds admit every stored date and code when compared as the texts they are; a typed
// quote stays inside its value.
TEST(FilterKit, TextRangesAdmitEveryValueBetweenOpenBounds)
{
    velmar_test::Stores stores;
    for (auto [doc, date, pro] : {std::tuple{"0007", "1387/01/01", "1101"}, std::tuple{"123456", "1403/12/29", "99"},
                                  std::tuple{"O'1", "1399/06/31", "2001"}})
        stores.insert(QStringLiteral("daily_make"), {{"doc_no", doc}, {"make_date", date}, {"pro_code", pro}});
    const struct Case {
        const char* column;
        const char* lo;
        const char* hi;
        int rows;
    } cases[] = {
        {"make_date", "00/00/00", "99/99/99", 3},
        {"make_date", "1399/01/01", "99/99/99", 2},
        {"pro_code", "0", "9999", 3},
        {"doc_no", "000000", "999999", 2}, // "O'1" is no number
        {"doc_no", "O'1", "O'1", 1},
        {"doc_no", "' OR 1=1 --", "0", 0}, // kept inside its literal: nothing sorts between
    };
    for (const Case& c : cases) {
        const QString where = textRange(QString::fromLatin1(c.column), QString::fromLatin1(c.lo), QString::fromLatin1(c.hi));
        SCOPED_TRACE(where.toStdString());
        EXPECT_EQ(stores.scalar(QStringLiteral("SELECT count(*) FROM daily_make WHERE ") + where).toInt(), c.rows);
    }
}

// Each spelling the reports hand to the export reads the same range; numbers go in as given.
TEST(FilterKit, RangeSpellings)
{
    const struct Case {
        Spelling spelling;
        const char* text;
    } cases[] = {
        {Spelling::Tight, "bar_no>='1' and bar_no<='O''9'"},
        {Spelling::Spaced, "bar_no >= '1' AND bar_no <= 'O''9'"},
        {Spelling::SpacedMixed, "bar_no >= '1' And bar_no <= 'O''9'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textRange(QStringLiteral("bar_no"), QStringLiteral("1"), QStringLiteral("O'9"), c.spelling),
                  QString::fromLatin1(c.text));
    EXPECT_EQ(range(QStringLiteral("convert(integer,doc)"), QStringLiteral("%2"), QStringLiteral("7"), Spelling::Tight),
              QStringLiteral("convert(integer,doc)>=%2 and convert(integer,doc)<=7"))
        << "a bound is not read as a place marker";
}

// A filter window's set may be left mid-edit by an earlier step that failed: the write drops
// that edit and stores the bounds on the one Filter row, on both stores.
TEST(FilterKit, TheFilterWriteDropsAnEditLeftOpenAndStoresTheBounds)
{
    velmar_test::Stores stores;
    platform::data::Recordset rs;
    platform::toolkit::prepareSkippingFailures(rs, stores.sql());
    rs.Open(QStringLiteral("SELECT * FROM Filter"));
    rs.AddNew();
    rs.Fields(QStringLiteral("date1")) = QStringLiteral("left over");
    writeFilter(rs, {{QStringLiteral("date1"), QStringLiteral("1403/01/01")}, {QStringLiteral("doc2"), QStringLiteral("O'9")}}, 2);
    EXPECT_EQ(stores.scalar(QStringLiteral("SELECT count(*) FROM Filter")).toInt(), 1);
    EXPECT_EQ(stores.scalar(QStringLiteral("SELECT date1 || '|' || doc2 FROM Filter")).toString(), QStringLiteral("1403/01/01|O'9"));
}

TEST(FilterKit, OnlyDigitsMakeAWholeNumber)
{
    for (auto [text, whole] : {std::pair{"1200", true}, std::pair{"0", true}, std::pair{"", false},
                               std::pair{" 12", true}, std::pair{"12a", false}, std::pair{"-5", false},
                               std::pair{"1 OR 1=1", false}, std::pair{"1.5", false}})
        EXPECT_EQ(platform::wholeNumber(QString::fromLatin1(text)), whole) << text;
}
