// What a report's boxes print of their texts: wrapping, growing rows, whole numbers and plates, cuts and formats.
#include "engine_fixture.h"

#include "platform/report/render.h"

using namespace rt;

TEST_F(ReportEngine, CanGrowFieldPushesTheNextRowDown)
{
    struct R : Report {
        R() : Report("R")
        {
            Detail().setHeight(300);
            Field& f = Detail().addField("Text", 0, 0, 1500, 300, "t");
            f.canGrow = true;
        }
    } r;
    const QString longText = QStringLiteral("این متن بلند باید در چند سطر شکسته شود تا جای آن بیشتر شود");
    r.setRows(table({"t"}, {{longText}, {"x"}}));
    const auto items = r.run().pages.front().find("Text");
    ASSERT_EQ(items.size(), 2);
    EXPECT_GT(items[0]->rect.height(), 600);
    EXPECT_DOUBLE_EQ(items[1]->rect.top(), items[0]->rect.bottom());
    EXPECT_DOUBLE_EQ(items[1]->rect.height(), 300);
}

// By default a field wraps and its row grows: the row's other boxes and the ruled lines
// reaching its bottom follow, the next row starts below it. A field fixed to one line, or to
// its designed height, keeps its box.
TEST_F(ReportEngine, FieldsWrapByDefaultAndTheirRuledRowGrowsWithThem)
{
    struct R : Report {
        R() : Report("R")
        {
            Detail().setHeight(450);
            Detail().addField("Name", 3000, 0, 1200, 425, "name").setBorder(BorderAll);
            Detail().addField("Code", 1500, 0, 1500, 425, "code");
            Detail().addField("Fixed", 0, 0, 700, 425, "name").setWordWrap(false);
            Detail().addLine("Bottom", 0, 425, 4200, 425);
            Detail().addLine("Rule", 3000, 0, 3000, 425);
            Detail().addLabel("Below", 0, 430, 500, 20, "-");
        }
    } r;
    const QString name = QStringLiteral("ولمار سه چرخ باري 200");
    r.setRows(table({"name", "code"}, {{name, "7"}, {"x", "8"}}));
    const Page& p = r.run().pages.front();
    const auto names = p.find("Name");
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0]->text, name); // the whole text, on more lines
    const double grown = names[0]->rect.height();
    EXPECT_GT(grown, 600);
    const double growth = grown - 425;
    EXPECT_DOUBLE_EQ(p.find("Code")[0]->rect.height(), grown) << "a box of the same row follows";
    EXPECT_DOUBLE_EQ(p.find("Fixed")[0]->rect.height(), grown);
    EXPECT_DOUBLE_EQ(p.find("Bottom")[0]->line.y1() - names[0]->rect.top(), 425 + growth);
    EXPECT_DOUBLE_EQ(p.find("Rule")[0]->rect.height(), 425 + growth);
    EXPECT_DOUBLE_EQ(p.find("Below")[0]->rect.top() - names[0]->rect.top(), 430 + growth);
    EXPECT_DOUBLE_EQ(names[1]->rect.top() - names[0]->rect.top(), 450 + growth) << "the next row starts below";
    EXPECT_DOUBLE_EQ(names[1]->rect.height(), 425);

    r.field("Name").canGrow = false;
    const Page& fixed = r.run().pages.front();
    EXPECT_DOUBLE_EQ(fixed.find("Name")[0]->rect.height(), 425);
    EXPECT_DOUBLE_EQ(fixed.find("Name")[1]->rect.top() - fixed.find("Name")[0]->rect.top(), 450);
}

// A field wraps at its blanks only. A dealer's total, a date, an engine number or a phone number
// wider than its box prints whole on one line in smaller type, so no digit lands on the next
// line; text of several words keeps its type and wraps between them.
TEST_F(ReportEngine, NumbersPrintWholeAndTextWrapsOnlyBetweenWords)
{
    struct R : Report {
        R() : Report("R")
        {
            Detail().setHeight(300);
            Detail().addField("Narrow", 0, 0, 1000, 300, "v").setFont(10).setBorder(BorderAll);
            Detail().addField("Wide", 3000, 0, 2500, 300, "v").setFont(10);
        }
    } r;
    const QStringList whole{"11,420,000,000", "1403/05/12", "021-44556677", "VLM1A2345678", "Pelak-12345-67"};
    const QStringList words{QStringLiteral("420,000 ريال"), QStringLiteral("ولمار سه چرخ باري 200")};
    QVector<QVector<QVariant>> rows;
    for (const QString& t : whole + words)
        rows.push_back({t});
    r.setRows(table({"v"}, rows));
    const PageModel& m = r.run();
    QVector<const PageItem*> narrow, wide;
    for (const Page& p : m.pages) {
        narrow += p.find("Narrow");
        wide += p.find("Wide");
    }
    ASSERT_EQ(narrow.size(), whole.size() + words.size());
    for (int i = 0; i < narrow.size(); ++i) {
        const PageItem& it = *narrow[i];
        const double inner = it.rect.width() - 2 * it.padding;
        const QString what = it.text;
        EXPECT_EQ(it.text, rows[i][0].toString());
        EXPECT_EQ(fitText(it.text, it.font, inner, it.rect.height(), true), it.text) << what.toStdString() << ": cut";
        if (i < whole.size()) {
            EXPECT_LT(it.font.pointSize, 10) << what.toStdString();
            EXPECT_GE(it.font.pointSize, 5) << what.toStdString();
            EXPECT_EQ(measureText(it.text, it.font, inner, true).lines, 1) << what.toStdString();
            EXPECT_DOUBLE_EQ(it.rect.height(), 300) << what.toStdString() << ": one line keeps the row";
        } else {
            // Every word fits alone: the text wraps, its row grows.
            EXPECT_EQ(it.font.pointSize, 10) << what.toStdString();
            EXPECT_GE(measureText(it.text, it.font, inner, true).lines, 2) << what.toStdString();
            EXPECT_GT(it.rect.height(), 300 * 1.5) << what.toStdString() << ": the row grows";
        }
    }
    // The same values in a box wide enough keep their type.
    for (const PageItem* it : wide)
        EXPECT_EQ(it->font.pointSize, 10) << it->text.toStdString();
}

// A plate is one unit, as a number is: marked so, or bound to a column the report keeps whole,
// it prints on one line, all of it and in its order, in smaller type where its box is narrow;
// the same text unmarked wraps between its words. A box wide enough keeps the type.
TEST_F(ReportEngine, APlatePrintsWholeOnOneLineLikeANumber)
{
    struct R : Report {
        R() : Report("R")
        {
            setUnbrokenColumns({"Trans_No"});
            Detail().setHeight(300);
            Detail().addField("Bound", 0, 0, 1000, 300, "trans_no").setFont(10);
            Detail().addField("Marked", 1500, 0, 1000, 300, "note").setFont(10).setUnbroken(true);
            Detail().addField("Words", 3000, 0, 1000, 300, "note").setFont(10);
            Detail().addField("Wide", 4500, 0, 4000, 300, "trans_no").setFont(10);
        }
    } r;
    const QString plate = QStringLiteral("84 ع 999 ايران 99");
    r.setRows(table({"trans_no", "note"}, {{plate, plate}}));
    const Page& p = r.run().pages.front();
    for (const char* name : {"Bound", "Marked"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(p.find(name).size(), 1);
        const PageItem& it = *p.find(name).front();
        const double inner = it.rect.width() - 2 * it.padding;
        EXPECT_EQ(it.text, plate);
        EXPECT_FALSE(it.wordWrap);
        EXPECT_LT(it.font.pointSize, 10);
        EXPECT_EQ(measureText(it.text, it.font, inner, it.wordWrap).lines, 1);
        EXPECT_LE(textWidth(it.text, it.font), inner + 1);
        EXPECT_EQ(fitText(it.text, it.font, inner, it.rect.height(), it.wordWrap), it.text) << "cut";
    }
    const PageItem& words = *p.find("Words").front();
    EXPECT_EQ(words.font.pointSize, 10);
    EXPECT_GE(measureText(words.text, words.font, words.rect.width() - 2 * words.padding, true).lines, 2);
    EXPECT_EQ(p.find("Wide").front()->font.pointSize, 10);
}

// What a box prints of its text: all of it when it fits, else what fits ending in a sign.
TEST(ReportText, ABoxCutsTextOnlyWithAnEllipsis)
{
    const FontSpec font;
    const QString name = QStringLiteral("ولمار سه چرخ باري 200");
    struct Case {
        const char* what;
        double width, height;
        bool wrap;
        bool whole;
    };
    const Case cases[] = {
        {"fits one line", 9000, 300, true, true},
        {"wraps into a tall box", 1200, 2000, true, true},
        {"one line, too narrow", 1200, 300, false, false},
        {"wraps but the box is too low", 1200, 300, true, false},
    };
    for (const Case& c : cases) {
        const QString shown = fitText(name, font, c.width, c.height, c.wrap);
        if (c.whole) {
            EXPECT_EQ(shown, name) << c.what;
        } else {
            EXPECT_NE(shown, name) << c.what;
            // An ellipsis, or three dots where the font has no ellipsis.
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)) || shown.endsWith(QLatin1String("...")))
                << c.what << ": " << shown.toStdString();
            EXPECT_EQ(measureText(shown, font, c.width, c.wrap).lines, 1) << c.what;
        }
    }
}

// Output formats as the layouts give them: money with and without parentheses, and a birth date
// typed as digits printed through "##/##/##"; text that is no number prints as it is.
TEST_F(ReportEngine, BoundValuesPrintThroughTheirOutputFormat)
{
    struct Case { QVariant value; QString format, printed; };
    const Case cases[] = {
        {1234567, "#,##0", "1,234,567"},
        {-1500, "#,##0", "-1,500"},
        {-1500, "#,##0;(#,##0)", "(1,500)"},
        {2500.0, "#,##0;(#,##0)", "2,500"},
        {"1500", "#,##0", "1,500"},
        {600512, "##/##/##", "60/05/12"},
        {"600512", "##/##/##", "60/05/12"},
        {"60512", "##/##/##", "6/05/12"},
        {"1360512", "##/##/##", "136/05/12"},
        {"1360/05/12", "##/##/##", "1360/05/12"},
        {"0101", "", "0101"},
        {QVariant(), "##/##/##", ""},
    };
    for (const Case& c : cases) {
        struct R : Report {
            explicit R(const QString& format) : Report("R")
            {
                Detail().setHeight(300);
                Detail().addField("Field5", 0, 0, 2000, 300, "v").setFormat(format);
            }
        } r(c.format);
        r.setRows(table({"v"}, {{c.value}}));
        EXPECT_EQ(r.run().texts("Field5"), QStringList({c.printed})) << c.value.toString().toStdString() << " "
                                                                    << c.format.toStdString();
    }
}
