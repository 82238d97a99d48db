// The reports on the demo data as a user reaches them: menu item, filter window, "گزارش"; the
// PDF holds the rows and totals counted here straight from the tables.
#include "reports/filters/filters_fixture.h"

#include "platform/report/render.h"
#include "shell/demo_data.h"
#include "support/waits.h"

#include <QCheckBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using namespace platform::report;
namespace reports = platform::report::reports;

// Drives the reports through menu, filter window and button on the demo data, then compares page
// model and PDF with figures queried straight from the tables. A test chooses a menu item, types
// bounds where it needs them, presses the report button and fetches the open report by name; pdf()
// then writes it to a temporary folder and reads the text back. The waybill test goes further and
// uses the position of the words on the page, which the free functions below rebuild into lines
// and whole words.
class FromMenus : public filters_test::FilterTest {
protected:
    // The open hook is cleared last, so that none set by the base set-up is still in force when a
    // report opens.
    void SetUp() override
    {
        shell::seedDemo(stores.sql(), stores.mdb());
        FilterTest::SetUp();
        shell::setOpenHook({}); // reports show for real
    }

    // Call it after the step that opens the report: it looks the report up by name and opens
    // nothing itself.
    Report& shown(const char* name)
    {
        Report* r = reports::get(QString::fromLatin1(name));
        EXPECT_TRUE(r && r->viewer()) << name << " is not shown";
        return *r;
    }

    // Writes the pages as they are now laid out and returns the text read back from the file. A
    // second call for the same report uses the same path.
    QString pdf(Report& r)
    {
        const QString path = dir.filePath(r.name() + QStringLiteral(".pdf"));
        EXPECT_TRUE(writePdf(r.pageModel(), path, r.title()));
        return velmar_test::pdfText(path);
    }

    // A sum over no rows is null and becomes 0 here, which is why tests check that a figure is
    // above 0 before relying on it.
    qint64 count(const QString& sql) { return stores.scalar(sql).toLongLong(); }
    // The locale is fixed, so 3500 gives "3,500" whatever the machine's own settings are.
    static QString grouped(qint64 n) { return QLocale(QLocale::English).toString(n); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FromMenus, StockOfAPeriodFromTheStatisticsMenu)
{
    choose("allreports7", 20);
    // The date is typed as digits alone; the query and the printed range carry the slashes.
    retype("Form19", "Text1", "14030101");
    retype("Form19", "Text2", "14031229");
    press("Form19", "Command1");
    Report& r = shown("ActiveReport56");
    // Dates of the form yyyy/mm/dd have a fixed width, so comparing them as text also compares
    // them by time.
    const QString where = "make_date >= '1403/01/01' and make_date <= '1403/12/29'";
    const qint64 made = count("select count(*) from daily_make where " + where);
    const qint64 sold = count("select count(*) from daily_make where Sailled = 1 and " + where);
    ASSERT_GT(made, 0);
    EXPECT_EQ(r.pageModel().texts("Field15"), QStringList{QString::number(made)});
    EXPECT_EQ(r.pageModel().texts("Field16"), QStringList{QString::number(sold)});
    // What is left in stock is made less sold: 10 made and 4 sold must print 6.
    EXPECT_EQ(r.pageModel().texts("Field17"), QStringList{QString::number(made - sold)});
    const QString text = pdf(r);
    for (qint64 n : {made, sold, made - sold})
        EXPECT_TRUE(text.contains(QString::number(n))) << n;
    EXPECT_TRUE(text.contains("1403/01/01")) << "the printed range";
}

TEST_F(FromMenus, DeliveriesFromTheOperationalMenu)
{
    choose("allreports2", 3);
    press("Form19", "Command1");
    Report& r = shown("ActiveReport3");
    // With exists, a motorcycle counts once however many order rows match, and one whose order is
    // not in orderr is left out.
    const qint64 delivered = count("select count(*) from daily_make d where d.Sailled = 1 and "
                                   "exists (select 1 from orderr o where o.order_no = d.order_no)");
    ASSERT_GT(delivered, 0);
    EXPECT_EQ(r.pageModel().texts("Field22"), QStringList{QString::number(delivered)});
    const QString first = stores.scalar("select k.Kandid_Name from daily_make d join orderr o on o.order_no = d.order_no "
                                        "join kandid k on k.kandid_code = o.kandid_code where d.Sailled = 1 "
                                        "order by o.kandid_code limit 1").toString();
    const QString text = pdf(r);
    EXPECT_TRUE(text.contains(first.normalized(QString::NormalizationForm_KC))) << first.toStdString();
    // Totals of billions print whole, on one line of their boxes: every dealer's and the grand one.
    const qint64 total = count("select sum(price) from order_sailed_Q");
    // Makes sure the total has at least eleven digits, beyond what 32 bits hold; a smaller one
    // would not test the width of the boxes.
    ASSERT_GT(total, 10'000'000'000);
    EXPECT_EQ(r.pageModel().texts("Field18"), QStringList{grouped(total)});
    // A total broken over two lines or cut off would not be found as one unbroken string.
    for (const QString& sum : r.pageModel().texts("Field17") + r.pageModel().texts("Field18"))
        EXPECT_TRUE(text.contains(sum)) << sum.toStdString();
}

TEST_F(FromMenus, PaymentsSummaryAndBalancesAgreeWithThePayments)
{
    choose("allreports2", 13);
    press("Form19", "Command1");
    Report& summary = shown("ActiveReport12");
    const qint64 paid = count("select sum(Price_Payment) from payment");
    const qint64 value = count("select sum(price_sum) from majore2");
    ASSERT_GT(paid, 0);
    EXPECT_EQ(summary.pageModel().texts("Field18"), QStringList{grouped(paid)});
    EXPECT_EQ(summary.pageModel().texts("Field17"), QStringList{grouped(value)});
    EXPECT_TRUE(pdf(summary).contains(grouped(paid)));

    choose("allreports2", 14); // resets the bounds, shows the balances at once
    Report& balances = shown("ActiveReport16");
    // Field17 is the sum paid in this report, whereas in the summary above the same name holds the
    // order value and Field18 the payments.
    EXPECT_EQ(balances.pageModel().texts("Field17"), QStringList{grouped(paid)});
    EXPECT_TRUE(pdf(balances).contains(grouped(value)));
}

TEST_F(FromMenus, DailyProductionFromTheProductionFilter)
{
    choose("allreports2", 8);
    retype("Form20", "Text1", "14030101");
    retype("Form20", "Text2", "14030131");
    press("Form20", "Command1");
    Report& r = shown("ActiveReport10");
    const qint64 made = count("select count(*) from daily_make where make_date >= '1403/01/01' and make_date <= '1403/01/31'");
    const qint64 days = count("select count(distinct make_date) from daily_make where make_date >= '1403/01/01' and "
                              "make_date <= '1403/01/31'");
    ASSERT_GT(made, 0);
    EXPECT_EQ(r.pageModel().texts("Field18"), QStringList{QString::number(made)});
    // One heading per date on which something was made; days without production get none.
    EXPECT_EQ(r.pageModel().texts("Field12").size(), days);
    EXPECT_TRUE(pdf(r).contains(QString::number(made)));
}

namespace {

// A word of a PDF page as `pdftotext -bbox` places it, in points from the top left.
struct Word {
    QString text;
    // The y axis runs downwards, as in the tool's output, so a smaller top means higher on the
    // page.
    QRectF box;
};

// Pages count from 1. The same number is given as first and last page, and the final "-" sends the
// result to standard output instead of a file.
QList<Word> pdfWords(const QString& path, int page)
{
    const QString html = QString::fromUtf8(velmar_test::outputOf(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                      QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")}));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // PDF text may hold Arabic letters in their presentation forms. NFKC turns them into the
        // plain letters, and the words searched for later are normalized the same way.
        out.push_back({m.captured(5).normalized(QString::NormalizationForm_KC),
                       QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

// The words standing on the same line as `w`, right to left.
QList<Word> lineOf(const QList<Word>& words, const Word& w)
{
    // A word is on the line if its centre is less than half the height of w away, so within 6
    // points for a height of 12. The result includes w itself.
    QList<Word> line;
    for (const Word& o : words)
        if (std::abs(o.box.center().y() - w.box.center().y()) < w.box.height() / 2)
            line.push_back(o);
    // joined() compares a word with the one before it and depends on this order from right to
    // left.
    std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.box.right() > b.box.right(); });
    return line;
}

// pdftotext gives a Persian word letter by letter: letters that touch are joined again, read
// from the right.
QList<Word> joined(const QList<Word>& line)
{
    QList<Word> out;
    for (const Word& w : line) {
        // The gap runs from the left edge of the previous piece to the right edge of this one.
        // With edges at 100 and 99.8 it is 0.2 and the pieces join; at 97 it is 3 and a new word
        // starts. Overlapping pieces give a negative gap and join too.
        if (!out.isEmpty() && out.back().box.left() - w.box.right() < 0.5)
            out.back() = {out.back().text + w.text, out.back().box.united(w.box)};
        else
            out.push_back(w);
    }
    return out;
}

} // namespace

// The waybill as the menu prints it, "بدون مجوز فروش" ticked: its own number and date where no
// second ones were written, each count in its own gap of the sentence, and sentences that read
// from their first word at the right.
TEST_F(FromMenus, WaybillFromTheOperationalMenu)
{
    // These queries share the same order and limit, so number, date and freight come from one and
    // the same waybill.
    const QString bar = stores.scalar("select bar_no from order_bar order by rowid limit 1").toString();
    const QString date = stores.scalar("select bar_date from order_bar order by rowid limit 1").toString();
    const QString freight = grouped(stores.scalar("select k_haml from order_bar order by rowid limit 1").toLongLong());
    ASSERT_FALSE(bar.isEmpty());
    choose("allreports2", 9);
    EXPECT_TRUE(box<QCheckBox>("Form19", "Check1")->isVisible());
    EXPECT_TRUE(box<QCheckBox>("Form19", "Check1")->isChecked());
    retype("Form19", "Text9", bar);
    // Equal lower and upper bounds narrow the report to this one waybill.
    retype("Form19", "Text10", bar);
    press("Form19", "Command1");
    Report& r = shown("ActiveReport13");
    ASSERT_FALSE(r.pageModel().pages.isEmpty());
    const Page& page = r.pageModel().pages.front();
    EXPECT_EQ(page.text("Field22"), bar);
    EXPECT_EQ(page.text("Field23"), date);

    const QString path = dir.filePath(QStringLiteral("waybill.pdf"));
    ASSERT_TRUE(writePdf(r.pageModel(), path, r.title()));
    if (const QString keep = qEnvironmentVariable("VELMAR_KEEP_PDF"); !keep.isEmpty()) {
        // QFile::copy does not overwrite, so a copy kept from an earlier run has to go first.
        QFile::remove(keep + QStringLiteral("/waybill.pdf"));
        QFile::copy(path, keep + QStringLiteral("/waybill.pdf"));
    }
    const QList<Word> words = pdfWords(path, 1);
    // The four counts and the freight stand apart from every letter of their sentences.
    auto sentence = [&](const char* second) {
        const QString word = QString::fromUtf8(second).normalized(QString::NormalizationForm_KC);
        for (const Word& w : words) {
            const QList<Word> line = lineOf(words, w);
            const QList<Word> read = joined(line);
            // The search needs whole words, but the line is returned in its unjoined pieces so
            // that their boxes can be checked one by one. If the word is not found the list is
            // empty, and the count of values below falls short.
            if (std::any_of(read.begin(), read.end(), [&](const Word& j) { return j.text == word; }))
                return line;
        }
        return QList<Word>();
    };
    const QString count = page.text("Field45");
    int values = 0;
    // The first sentence must hold the count four times and the second the freight once, which
    // makes the five values expected after the loop.
    for (const auto& [line, value] : {std::pair{sentence("بدينوسيله"), count}, std::pair{sentence("كرايه"), freight}}) {
        for (const Word& w : line) {
            if (w.text != value)
                continue;
            ++values;
            for (const Word& o : line)
                if (o.box != w.box)
                    EXPECT_FALSE(o.box.intersects(w.box)) << w.text.toStdString() << " over " << o.text.toStdString();
        }
    }
    EXPECT_EQ(values, 5) << "cards, documents, insurance and guarantee cards, freight";
    // Each sentence starts at the right with its first word; a period only ends one.
    QStringList seen;
    // The first two openings share their first word, so the second word is what tells the
    // sentences apart.
    for (const char* first : {"احتراما بدينوسيله", "احتراما از بابت", "اجناس مشروحه", "کليه اجناس"}) {
        const QStringList two = QString::fromUtf8(first).normalized(QString::NormalizationForm_KC).split(u' ');
        for (const Word& w : words) {
            const QList<Word> line = joined(lineOf(words, w));
            // Lines are found by their second word, so a sentence with something else at its right
            // edge is still found and fails the check below. Each word of a line leads back to the
            // same line, and seen keeps it from being checked again.
            if (line.size() < 2 || line[1].text != two[1] || seen.contains(two.join(u' ')))
                continue;
            seen << two.join(u' ');
            EXPECT_EQ(line[0].text, two[0]) << "the sentence of " << first << " starts at the right";
        }
    }
    // Without this count, a sentence that was never found would go unnoticed.
    EXPECT_EQ(seen.size(), 4) << seen.join(u',').toStdString();
}
