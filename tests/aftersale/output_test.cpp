/*
 * Checks what the clerk gets to see in the end: the printed invoice read back from its PDF,
 * pictures of the windows, the reports as files, and whether each box has room for its longest
 * value. The invoice test goes through the window, so the report runs on what F10 put into it. The
 * other two tests empty the tables and seed the shell's demo data before they judge it. Files go
 * to the temp directory under fixed names, so two runs at once would write to the same paths.
 */
#include "aftersale_fixture.h"

#include "aftersale/aftersale_reports.h"
#include "aftersale/guarantee_window.h"
#include "aftersale/insurance_window.h"
#include "aftersale/invoice_window.h"
#include "platform/report/render.h"
#include "shell/demo_data.h"
#include "support/fit.h"
#include "support/waits.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QFontMetrics>
#include <QProcess>
#include <QRegularExpression>

using namespace aftersale_test;
using namespace aftersale;
namespace reports = platform::report::reports;

namespace {

// The -layout option keeps what is printed side by side on one line of text; the tax and levy
// checks, which look for a caption and its sum on the same line, depend on it.
QString pdfText(const QString& path)
{
    // pdftotext gives Arabic presentation forms and bidi marks: compare in NFKC, without the marks.
    QString text = velmar_test::pdfText(path, {"-layout"});
    // A mark left between a number and the blank beside it would make the searches for a lone 4 or
    // 2 fail.
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return text;
}

QString tempPath(const QString& name) { return QDir::temp().filePath(name); }

// The invoice a user prints with F10, read back from its PDF: buyer, date, line and sums.
TEST_F(AftersaleTest, ThePrintedInvoiceCarriesTheRightSums)
{
    auto& w = open<Form29>();
    recordOpens();
    const auto& c = w.controls();
    c.Text1->setFocus();
    ui::type(c.Text1, QStringLiteral("500\r"));
    ui::type(c.Mask1, QStringLiteral("14030920\r"));
    c.DbGrid1->setCurrentIndex(c.DbGrid1->model()->index(0, 0));
    ui::key(c.DbGrid1, Qt::Key_F10);
    // Everything below needs the report that F10 prepared, so a refused F10 stops the test here.
    ASSERT_EQ(opened.size(), 1u);

    // The report object is shared: this run uses the record source and date that F10 set on it.
    const auto& model = reports::get<ActiveReport28>().run();
    const QString path = tempPath("velmar_invoice.pdf");
    ASSERT_TRUE(platform::report::writePdf(model, path));
    std::printf("invoice: %s\n", qPrintable(path));
    const QString text = pdfText(path);
    // 181 is the net 175 plus tax 4 and levy 2, each rounded before the addition.
    for (const QString& expected : {QStringLiteral("1403/09/20"), QStringLiteral("021-5555"), QStringLiteral("1101"),
                                    QStringLiteral("175"), QStringLiteral("181")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The surname alone passes too, so the check does not hang on the order or spacing of the two
    // words in the extracted text.
    const QString buyer = QStringLiteral("علي رضايي").normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(buyer) || text.contains(QStringLiteral("رضايي"))) << text.toStdString();
    // Tax 4 and levy 2 stand on their own lines, after their captions.
    const QStringList lines = text.split('\n');
    // Gives the first line holding the word, its blanks squeezed to one, or an empty string, which
    // makes the match fail and prints nothing after it.
    auto lineWith = [&](const QString& word) {
        for (const QString& l : lines)
            if (l.contains(word))
                return l.simplified();
        return QString();
    };
    // The sum must stand between blanks or line ends, so 14 or 40 does not pass for 4.
    EXPECT_TRUE(lineWith(QStringLiteral("ماليات")).contains(QRegularExpression("(^|\\s)4(\\s|$)")))
        << lineWith(QStringLiteral("ماليات")).toStdString();
    EXPECT_TRUE(lineWith(QStringLiteral("شهرداري")).contains(QRegularExpression("(^|\\s)2(\\s|$)")))
        << lineWith(QStringLiteral("شهرداري")).toStdString();
}

// The three windows over the demo data and the three reports, to PNG and PDF files (the paths
// are printed) for a look by eye; every Persian letter shown must have a glyph in its font.
class AftersaleOutput : public AftersaleTest {
protected:
    // Gathers the characters without a glyph from labels, line edits and buttons at any depth, so
    // that one message names them together. Text painted by other widgets, such as the cells of a
    // grid, is not looked at.
    static void expectGlyphs(const QWidget* window)
    {
        QStringList missing;
        auto check = [&](const QFont& font, const QString& text) {
            const QFontMetrics metrics(font);
            for (QChar ch : text)
                if (!ch.isSpace() && !metrics.inFont(ch))
                    missing << QString(ch);
        };
        for (const QWidget* w : window->findChildren<QWidget*>()) {
            if (auto* l = qobject_cast<const QLabel*>(w))
                check(l->font(), l->text());
            else if (auto* e = qobject_cast<const QLineEdit*>(w))
                check(e->font(), e->text());
            else if (auto* b = qobject_cast<const QAbstractButton*>(w))
                check(b->font(), b->text());
        }
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    }
    // A missing glyph does not stop the function: the picture is still written and can be looked
    // at.
    static void save(QWidget* window, const QString& name)
    {
        expectGlyphs(window);
        const QString path = tempPath(name);
        EXPECT_TRUE(window->grab().save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
    }
    // The report runs in here, so whatever it reads (report code, queued answer, record source)
    // must be set before the call.
    static void savePdf(platform::report::Report& r, const QString& name)
    {
        const auto& model = r.run();
        const QString path = tempPath(name);
        EXPECT_TRUE(platform::report::writePdf(model, path));
        EXPECT_GT(model.pageCount(), 0);
        std::printf("report: %s\n", qPrintable(path));
    }
};

TEST_F(AftersaleOutput, WindowsAndReportsForALook)
{
    auto& g = open<Form13>();
    ui::type(g.controls().txtMotor_No, QStringLiteral("VM125E1002\r"));
    // The frame is preferred, so that the picture takes in what surrounds the form. The cast gives
    // both branches of the conditional the same pointer type.
    save(g.frame() ? static_cast<QWidget*>(g.frame()) : &g, "velmar_form13.png");

    auto& i = open<Form32>();
    // The row has to be there before Enter is typed, because that is when the window reads the
    // policy.
    stores.insert("bime", {{"doc_no", "101"}, {"bime", 1}, {"bime_date", "1403/08/08"}});
    ui::type(i.controls().Text1, QStringLiteral("101\r"));
    save(i.frame() ? static_cast<QWidget*>(i.frame()) : &i, "velmar_form32.png");

    auto& f = open<Form29>();
    // With opens only recorded, F9 does not run the receipt, which would ask for two names that
    // have no answers queued here.
    recordOpens();
    ui::type(f.controls().Text1, QStringLiteral("500\r"));
    ui::type(f.controls().Mask1, QStringLiteral("14030920\r"));
    f.controls().DbGrid1->setCurrentIndex(f.controls().DbGrid1->model()->index(0, 0));
    ui::key(f.controls().DbGrid1, Qt::Key_F9);
    save(f.frame() ? static_cast<QWidget*>(f.frame()) : &f, "velmar_form29.png");

    // The reports over the demo data.
    for (const char* table : {"daily_make", "produce", "color", "kandid", "orderr", "majore2", "buy", "garanty", "bime"})
        stores.sql().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // The tables were emptied first so that the counts below speak of the demo rows alone.
    shell::seedDemo(stores.sql(), stores.mdb());
    // The demo shows every state: used guarantees, received cards, policies, invoices with
    // numbers of their own.
    for (const char* sql : {"SELECT count(*) FROM garanty WHERE Garanty = 1", "SELECT count(*) FROM garanty WHERE sharp_card = 1",
                            "SELECT count(*) FROM bime WHERE bime = 1", "SELECT count(*) FROM daily_make WHERE print = 1"})
        EXPECT_GT(stores.scalar(QString::fromLatin1(sql)).toInt(), 0) << sql;
    // count(DISTINCT) skips NULL, so equality demands a number for each printed motorcycle as well
    // as no repeats: five printed with one number missing would give 5 against 4 at best.
    EXPECT_EQ(stores.scalar("SELECT count(*) FROM daily_make WHERE print = 1").toInt(),
              stores.scalar("SELECT count(DISTINCT factor_no) FROM daily_make WHERE print = 1").toInt());
    // The report reads this when it runs; 35 chooses the smart card list and 33 the guarantee
    // list.
    shell::Report_Code = 35;
    savePdf(reports::get<ActiveReport11>(), "velmar_report11.pdf");
    // The report asks for a dealer while it runs, so the answer is queued first; an empty one
    // means all dealers.
    prompter.answerInput(QString());
    savePdf(reports::get<ActiveReport48>(), "velmar_report48.pdf");
    const QString doc = stores.scalar("SELECT doc_no FROM daily_make WHERE print = 1 AND doc_no IN (SELECT doc_no FROM buy) ORDER BY rowid LIMIT 1").toString();
    const QString order = stores.scalar("SELECT order_no FROM daily_make WHERE doc_no = '" + doc + "'").toString();
    ASSERT_FALSE(doc.isEmpty());
    auto& invoice = reports::get<ActiveReport28>();
    // Sets by hand what F10 sets from the window: the record source here and the invoice date on
    // the next line.
    invoice.Data1.setRecordSource(ActiveReport28::invoiceSql(order, doc));
    invoice.field("Field17").setText("1403/09/20");
    savePdf(invoice, "velmar_report28.pdf");
    // Field16 is the total. An invoice that has a page but no data would get through savePdf and
    // fail here.
    EXPECT_FALSE(invoice.pageModel().texts("Field16").isEmpty());
}

// On the demo data, each box of the guarantee and insurance windows shows the widest value it
// can be given whole, in its own font: no engine, frame or plate number runs out of its box.
TEST_F(AftersaleTest, BoxesShowTheDemosWidestNumbersWhole)
{
    for (const char* table : {"daily_make", "produce", "color", "kandid", "orderr", "majore2", "buy", "garanty", "bime"})
        stores.sql().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    shell::seedDemo(stores.sql(), stores.mdb());
    auto values = [&](const QString& column) {
        QStringList out;
        for (const QStringList& row : rows("SELECT DISTINCT " + column + " FROM Kandid_Q WHERE " + column + " IS NOT NULL"))
            out << row[0];
        return out;
    };
    auto& g = open<Form13>();
    auto& i = open<Form32>();
    const struct {
        QLineEdit* box;
        const char* column;
    } boxes[] = {
        {g.controls().txtPelak->lineEdit(), "Pelak"}, {g.controls().txtPelak_Serial, "Pelak_Serial"},
        {g.controls().txtMotor_No, "motor_No"},        {g.controls().txtCover_NO, "Cover_No"},
        {g.controls().Text1, "doc_No"},                {g.controls().txtKandid_Name, "Kandid_Name"},
        {i.controls().Text2, "Pelak"},                 {i.controls().txtPelak_Serial, "Pelak_Serial"},
        {i.controls().txtMotor_No, "motor_No"},        {i.controls().txtCover_NO, "Cover_No"},
        {i.controls().Text1, "doc_No"},                {i.controls().txtKandid_Name, "Kandid_Name"},
    };
    for (const auto& b : boxes) {
        const QStringList all = values(QLatin1String(b.column));
        // Without this a column with no values would pass although nothing was measured.
        ASSERT_FALSE(all.isEmpty()) << b.column;
        // Widest as drawn in the box's own font, not longest by count: in a proportional font a
        // shorter text can take more room.
        const QString widest = fit::widest(b.box->font(), all);
        EXPECT_LE(fit::width(b.box->font(), widest), fit::room(b.box))
            << b.box->objectName().toStdString() << " " << b.column << ": " << widest.toStdString();
    }
}

} // namespace
