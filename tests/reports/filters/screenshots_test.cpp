// The filter windows and the chart report over the demo data, written to PNG and PDF files (the
// paths are printed) for a look by eye. Every Persian letter shown must have a glyph in its font:
// a missing font draws boxes without any warning.
#include "filters_fixture.h"

#include "platform/report/render.h"
#include "reports/filters/order_chart.h"
#include "shell/demo_data.h"

#include <QDir>
#include <QFontMetrics>

using namespace filters_test;

namespace {

class Screenshots : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        shell::seedDemo(stores.sql(), stores.mdb());
    }

    static void shoot(QWidget* window, const QString& name)
    {
        QStringList missing;
        auto check = [&](const QFont& font, const QString& text) {
            const QFontMetrics metrics(font);
            for (QChar ch : text)
                if (!ch.isSpace() && !metrics.inFont(ch))
                    missing << QString(ch);
        };
        for (const QLabel* l : window->findChildren<QLabel*>())
            check(l->font(), l->text());
        for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
            check(b->font(), b->text());
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
        const QString path = QDir::temp().filePath(name);
        EXPECT_TRUE(window->grab().save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
    }
};

} // namespace

TEST_F(Screenshots, FilterWindowsChartAndStatistics)
{
    choose("allreports2", 9); // waybill report: titled, with its check box
    retype("Form19", "Text1", QStringLiteral("14030101"));
    shoot(&window("Form19"), QStringLiteral("velmar_form19.png"));

    choose("allreports3", 20);
    shoot(&window("Form20"), QStringLiteral("velmar_form20.png"));

    shell::openWindow(QStringLiteral("Form21"));
    retype("Form21", "Text5", QStringLiteral("77"));
    shoot(&window("Form21"), QStringLiteral("velmar_form21.png"));

    choose("allreports2", 11);
    retype("Form22", "Text1", QStringLiteral("1001"));
    retype("Form22", "Text2", QStringLiteral("1010"));
    shoot(&window("Form22"), QStringLiteral("velmar_form22.png"));

    choose("allreports2", 150);
    ui::click(box<QPushButton>("Form31", "Command3")); // the first dealer
    ui::click(box<QPushButton>("Form31", "Command1"));
    EXPECT_GT(forms::get<filters::Form31>().controls().Chart1->chart().rowCount(), 0) << "the demo orders by month";
    shoot(&window("Form31"), QStringLiteral("velmar_form31.png"));

    shell::setOpenHook({});
    retype("Form31", "Text1", QString());
    ui::click(box<QPushButton>("Form31", "Command2"));
    auto* report = platform::report::reports::get(QStringLiteral("ActiveReport46"));
    ASSERT_NE(report, nullptr);
    const QString pdf = QDir::temp().filePath(QStringLiteral("velmar_activereport46.pdf"));
    EXPECT_TRUE(platform::report::writePdf(report->pageModel(), pdf));
    std::printf("report: %s\n", qPrintable(pdf));

    choose("allreports", 50);
    ui::click(box<QPushButton>("Form33", "Command1"));
    shoot(&window("Form33"), QStringLiteral("velmar_form33.png"));
}
