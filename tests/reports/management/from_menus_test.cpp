// The reports on the demo data as a user reaches them: menu item, filter window, "گزارش"; the
// PDF holds the rows and totals counted here straight from the tables.
#include "reports/filters/filters_fixture.h"

#include "platform/report/render.h"
#include "shell/demo_data.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace platform::report;
namespace reports = platform::report::reports;

class FromMenus : public filters_test::FilterTest {
protected:
    void SetUp() override
    {
        QSqlDatabase main = stores.sql().database(), side = stores.mdb().database();
        shell::seedDemo(main, side);
        FilterTest::SetUp();
        shell::setOpenHook({}); // reports show for real
    }

    Report& shown(const char* name)
    {
        Report* r = reports::get(QString::fromLatin1(name));
        EXPECT_TRUE(r && r->viewer()) << name << " is not shown";
        return *r;
    }

    QString pdf(Report& r)
    {
        const QString path = dir.filePath(r.name() + QStringLiteral(".pdf"));
        EXPECT_TRUE(writePdf(r.pageModel(), path, r.title()));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    }

    qint64 count(const QString& sql) { return stores.scalar(sql).toLongLong(); }
    static QString grouped(qint64 n) { return QLocale(QLocale::English).toString(n); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FromMenus, StockOfAPeriodFromTheStatisticsMenu)
{
    choose("allreports7", 20);
    retype("Form19", "Text1", "14030101");
    retype("Form19", "Text2", "14031229");
    press("Form19", "Command1");
    Report& r = shown("ActiveReport56");
    const QString where = "make_date >= '1403/01/01' and make_date <= '1403/12/29'";
    const qint64 made = count("select count(*) from daily_make where " + where);
    const qint64 sold = count("select count(*) from daily_make where Sailled = 1 and " + where);
    ASSERT_GT(made, 0);
    EXPECT_EQ(r.pageModel().texts("Field15"), QStringList{QString::number(made)});
    EXPECT_EQ(r.pageModel().texts("Field16"), QStringList{QString::number(sold)});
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
    ASSERT_GT(total, 10'000'000'000);
    EXPECT_EQ(r.pageModel().texts("Field18"), QStringList{grouped(total)});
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
    EXPECT_EQ(r.pageModel().texts("Field12").size(), days);
    EXPECT_TRUE(pdf(r).contains(QString::number(made)));
}
