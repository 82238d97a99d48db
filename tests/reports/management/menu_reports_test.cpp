// The reports the main window's menu items show directly, over the demo data, signed in as a
// user is.
#include "shell/shell_fixture.h"

#include "platform/report/report.h"
#include "shell/demo_data.h"


using namespace shell_test;
namespace reports = platform::report::reports;

TEST_F(ShellTest, MenuItemsShowTheBuyerAndDealerListsOverTheDemoData)
{
    // The tables are emptied before seeding, so that the row counts read from the stores further
    // down are those of the demo rows alone.
    for (const char* table : {"daily_make", "produce", "color", "design", "serial", "kandid", "orderr", "majore2", "buy",
                              "garanty", "bime"})
        stores.sql().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    shell::seedDemo(stores.sql(), stores.mdb());
    auto* window = signIn(QStringLiteral("demo"), QStringLiteral("demo"));
    ASSERT_NE(window, nullptr);
    const int buyers = stores.scalar("SELECT count(*) FROM buy").toInt();
    // Each case names the menu item by its array and index, the answers in the order the report
    // asks for them, and a field printed once per row, so that the number of its texts is the
    // number of rows.
    const struct {
        const char* array;
        int index;
        const char* report;
        QStringList answers;
        const char* rowField;
        int rows;
    } cases[] = {
        {"allreports1", 20, "ActiveReport47", {"00/00/00", "99/99/99", "0"}, "Field6", buyers},
        {"allreports2", 190, "ActiveReport66", {"", "1403"}, "Field5", buyers},
        {"allreports2", 170, "ActiveReport51", {""}, "Field9", stores.scalar("SELECT count(*) FROM daily_make").toInt()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        // The answers must be queued before the trigger, because the report asks its questions
        // while the item's action runs and is already in its viewer when the trigger returns.
        for (const QString& a : c.answers)
            prompter.answerInput(a);
        item(window, QString::fromLatin1(c.array), c.index)->trigger();
        platform::report::Report* r = reports::get(QString::fromLatin1(c.report));
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->viewer(), nullptr) << "shown in its viewer";
        EXPECT_EQ(r->pageModel().texts(QString::fromLatin1(c.rowField)).size(), c.rows);
        // The title may stand in either label, so this fails only when both are empty on the first
        // page.
        EXPECT_EQ(r->pageModel().pages.front().text("Label1").isEmpty() && r->pageModel().pages.front().text("Label3").isEmpty(), false)
            << "the company title";
    }
}
