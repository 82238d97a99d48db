// The reports reached as a user reaches them: a menu item, the report filter window's boxes and
// its report button, then the report's own questions; over the demo data.
#include "reports/filters/filters_fixture.h"

#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "shell/demo_data.h"

#include <QLabel>

using filters_test::FilterTest;
namespace reports = platform::report::reports;

namespace {

class FromFilter : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        for (const char* table : {"daily_make", "produce", "color", "design", "serial", "kandid", "orderr", "majore2", "buy",
                                  "garanty", "bime"})
            stores.sql().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        shell::seedDemo(stores.sql(), stores.mdb());
        // Reports show for real; windows as the fixture opens them.
        shell::setOpenHook({});
    }

    platform::report::Report& shown(const char* name)
    {
        platform::report::Report* r = reports::get(QString::fromLatin1(name));
        if (!r || !r->viewer())
            throw std::runtime_error(std::string(name) + " is not shown");
        return *r;
    }
};

} // namespace

TEST_F(FromFilter, StatisticsLettersAndBuyerListsOpenWithTheBoundsTyped)
{
    // Orders of 1403 per product: the totals are the store's.
    choose("allreports7", 60);
    retype("Form19", "Text1", "14030101");
    retype("Form19", "Text2", "14031229");
    press("Form19", "Command1");
    auto& perProduct = shown("ActiveReport60");
    const QString ordered = stores.scalar("SELECT SUM(m.amount) FROM majore2 m JOIN orderr o ON o.order_no = m.order_no "
                                          "WHERE o.order_date BETWEEN '1403/01/01' AND '1403/12/29' AND m.pro_code BETWEEN '0' AND '9999'")
                                .toString();
    EXPECT_EQ(perProduct.pageModel().texts("Field19"), QStringList{ordered});
    EXPECT_EQ(perProduct.pageModel().texts("Field9"), QStringList{"1403/01/01"});

    // The ownership-document letters: who delivers, who receives.
    prompter.answerInput(QStringLiteral("رضا")).answerInput(QStringLiteral("حسين"));
    choose("allreports6", 20);
    retype("Form19", "Text1", "");
    retype("Form19", "Text2", "");
    press("Form19", "Command1");
    auto& letters = shown("ActiveReport25");
    const int sent = stores.scalar("SELECT count(*) FROM buy b JOIN daily_make d ON d.doc_no = b.doc_no JOIN orderr o ON "
                                   "o.order_no = d.order_no WHERE b.completed_sanad = 1 AND o.kandid_code BETWEEN '0000' AND '9999'")
                         .toInt();
    int counted = 0;
    for (const QString& n : letters.pageModel().texts("Field21"))
        counted += n.toInt();
    EXPECT_GT(sent, 0);
    EXPECT_EQ(counted, sent) << "the letters' counts add up to the rows listed";
    EXPECT_EQ(letters.pageModel().texts("Field1").size(), sent);

    // The buyer report, answer 5: the ownership documents sent, with the bottom margin asked.
    prompter.answerInput("5").answerInput("400");
    choose("allreports2", 6);
    press("Form19", "Command1");
    auto& list = shown("ActiveReport33");
    EXPECT_EQ(list.pageModel().texts("Field9").size(), stores.scalar("SELECT count(*) FROM buy WHERE completed_sanad = 1").toInt());
    ASSERT_EQ(prompter.boxes().size(), 4);
    EXPECT_EQ(prompter.boxes()[2].title, QStringLiteral("انتخاب نوع گزارش"));
    EXPECT_EQ(prompter.boxes()[3].title, QStringLiteral("تنظيم فاصله از پائين"));
}

// The daily production list over a register of thousands: the viewer shows page 1 while the rest
// waits; the last page, reached with "Last", counts every motorcycle and numbers every page.
TEST_F(FromFilter, DailyProductionListShowsItsFirstPageBeforeLayingOutTheRest)
{
    shell::generateProduction(stores.sql(), 4000, 7);
    choose("allreports2", 8);
    for (const char* b : {"Text1", "Text2", "Text3", "Text4"})
        retype("Form20", b, "");
    press("Form20", "Command1");
    auto& list = shown("ActiveReport10");
    platform::report::ReportViewer* v = list.viewer();
    auto* status = v->findChild<QLabel*>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(v->pageCount(), 1);
    EXPECT_EQ(status->text().trimmed(), QStringLiteral("1 / 1 و بیشتر"));
    EXPECT_LT(list.pagesLaidOut().texts("Field13").size(), 40);

    v->toolAction("Last")->trigger();
    const int pages = v->pageCount();
    EXPECT_GT(pages, 100);
    EXPECT_EQ(v->currentPage(), pages - 1);
    EXPECT_EQ(status->text().trimmed(), QStringLiteral("%1 / %1").arg(pages));
    const QString all = stores.scalar("SELECT count(*) FROM Daily_Make_Date_Q WHERE make_date>='00/00/00' AND "
                                      "make_date<='99/99/99' AND doc_no>='000000' AND doc_no<='999999'").toString();
    const auto& m = list.pagesLaidOut();
    EXPECT_EQ(m.texts("Field18"), QStringList{all});
    EXPECT_EQ(m.texts("Field13").size(), all.toInt());
    EXPECT_EQ(m.pages.back().text("Field8"), QString::number(pages));
}
