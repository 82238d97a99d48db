/*
 * Checks the main window's menu from two sides. The static tree from shell::menuTree() is compared
 * with fixed lists of arrays, indexes and codes; the live actions are triggered in a signed-in
 * main window and their effects read back. An item may hand over a Report_Code, a title and check
 * box on Form19 or a caption on Form20 along with the window or report it opens. Some tests set an
 * open hook to record openings, others look at the MDI area itself, and the exit tests watch the
 * backups and ends counters.
 */
#include "shell_fixture.h"

#include "backup/transfer_windows.h"
#include "shell/menu_tree.h"
#include "worksheets/worksheet_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <map>
#include <set>

using namespace shell_test;

namespace {

// Persian literals need fromUtf8(); array names are plain ASCII, so choose() can do with
// fromLatin1().
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

// The tree against the arrays, indexes and codes the rights tables and the menus rely on.
TEST(MenuTree, ArraysIndexesAndCodes)
{
    // The indexes are compared in tree order, since they are collected with push_back. Moving an
    // item within its array therefore fails the test just as renumbering it does. The gaps between
    // the numbers are part of what is fixed.
    const std::map<QString, std::vector<int>> arrays = {
        {s("info"), {1, 2, 5, 8, 10, 14}},
        {s("actions"), {1, 2, 3, 4, 5, 6, 7, 9, 12, 15, 20, 30, 40}},
        {s("allreports"), {1, 2, 4, 5, 10, 30, 40, 50}},
        {s("allreports1"), {1, 2, 3, 4, 5, 6, 10, 20}},
        {s("allreports2"), {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 22, 25, 40, 50, 70, 85, 87, 88, 90, 100, 150, 160, 170, 180, 190}},
        {s("allreports3"), {10, 20, 30}},
        {s("allreports4"), {50, 100, 150}},
        {s("allreports6"), {10, 20, 25, 30, 35, 40, 45}},
        {s("allreports7"), {10, 20, 30, 40, 50, 60}},
        {s("allreports8"), {10}},
        {s("emkan"), {0, 1, 2, 6, 8, 9, 10}},
    };
    std::map<QString, std::vector<int>> actual;
    // A multiset keeps duplicates, so a code given to two items is counted twice and no longer
    // matches the list. A set would hide it.
    std::multiset<int> codes;
    for (const shell::MenuItem& item : shell::menuTree()) {
        if (item.isTopMenu())
            continue;
        actual[item.array].push_back(item.index);
        // A negative code marks an item without a stored code, and such items stay out of the
        // comparison.
        if (item.code >= 0)
            codes.insert(item.code);
        // The rights name is how user_Access spells the array.
        EXPECT_EQ(item.rightsName().toLower(), item.array) << item.array.toStdString();
        // A sub-menu item names the array it opens in target. The first item of that array must
        // point back to it through parentArray and parentIndex; the later items of the array are
        // not looked at here.
        if (item.action == shell::MenuAction::SubMenu) {
            const shell::MenuItem* first = nullptr;
            // The scan runs to the end of the tree, but !first keeps the earliest match.
            for (const shell::MenuItem& child : shell::menuTree())
                if (child.array == item.target && !first)
                    first = &child;
            ASSERT_NE(first, nullptr) << item.target.toStdString();
            EXPECT_EQ(first->parentArray, item.array);
            EXPECT_EQ(first->parentIndex, item.index);
        }
    }
    EXPECT_EQ(actual, arrays);
    const std::multiset<int> stored = {1,   2,   3,   4,   5,   6,   7,   25,  26,  27,  28,  29,  30,  31,
                                       32,  33,  34,  35,  114, 115, 300, 301, 302, 303, 304, 305, 310, 311,
                                       327, 330, 340, 341, 342, 343, 344, 345, 356, 388, 550, 551, 810};
    EXPECT_EQ(codes, stored) << "each code is stored by exactly one item";
}

// Has both filter windows in place and a signed-in main window before a test starts, because the
// menu items write their titles, captions and check box state into Form19 and Form20.
class Menus : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ensureWindow<FakeFilter19>(QStringLiteral("Form19"));
        ensureWindow<FakeFilter20>(QStringLiteral("Form20"));
        main = signIn(QStringLiteral("demo"), QStringLiteral("demo"));
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use main
        // without checking it again.
        ASSERT_NE(main, nullptr);
    }
    void choose(const char* array, int index) { item(main, QString::fromLatin1(array), index)->trigger(); }
    // The label is looked up at each call, because Form19 may have been unloaded in between and a
    // kept pointer could be stale.
    QLabel* title() { return ui::find<QLabel>(&forms::get(QStringLiteral("Form19")), QStringLiteral("Label11")); }
    QWidget* check() { return ui::find<QWidget>(&forms::get(QStringLiteral("Form19")), QStringLiteral("Check1")); }

    shell::MDIForm1* main = nullptr;
};

TEST_F(Menus, EachItemOpensItsWindowOrReportWithItsHandOver)
{
    std::vector<std::pair<QString, QString>> opened;
    shell::setOpenHook([&](const QString& kind, const QString& name) { opened.push_back({kind, name}); });
    // No item carries a negative code as its own, so finding -7 afterwards proves that the item
    // left Report_Code alone.
    const int unchanged = -7;
    // A worked case: allreports2 9 opens Form19, sets Report_Code to 3, writes the waybill title
    // and shows Check1. By contrast allreports2 70 opens nothing and leaves the code, title,
    // caption and check box as they were.
    const struct Case {
        const char* array;
        int index;
        const char* kind; // "" when nothing opens
        const char* name;
        int code;          // Report_Code afterwards
        const char* title; // Form19's Label11 afterwards; nullptr: its design text
        const char* caption20; // Form20's caption afterwards, or nullptr
        // Cases that leave this out expect the check box to be hidden.
        bool check1 = false;
    } cases[] = {
        {"info", 1, "window", "Form2", unchanged, nullptr, nullptr},
        {"info", 14, "window", "Form25", unchanged, nullptr, nullptr},
        {"actions", 7, "window", "Form15", unchanged, nullptr, nullptr},
        {"actions", 40, "window", "Form32", unchanged, nullptr, nullptr},
        {"allreports", 5, "window", "Form19", 310, nullptr, nullptr},
        {"allreports", 50, "window", "Form33", unchanged, nullptr, nullptr},
        {"allreports1", 1, "report", "ActiveReport2", 550, nullptr, nullptr},
        {"allreports1", 2, "report", "ActiveReport2", 551, nullptr, nullptr},
        {"allreports1", 4, "report", "ActiveReport10", unchanged, nullptr, nullptr},
        {"allreports1", 20, "report", "ActiveReport47", unchanged, nullptr, nullptr},
        {"allreports2", 1, "window", "Form19", 7, "مجوز ترخيص", nullptr},
        {"allreports2", 8, "window", "Form20", 26, nullptr, "گزاش توليد روزانه"},
        {"allreports2", 9, "window", "Form19", 3, "گزارش بارنامه", nullptr, true},
        {"allreports2", 10, "window", "Form19", 345, "گزارش بارنامه رهگشا", nullptr, true},
        {"allreports2", 11, "window", "Form22", 4, nullptr, nullptr},
        {"allreports2", 12, "window", "Form22", 5, nullptr, nullptr},
        {"allreports2", 22, "window", "Form20", 27, nullptr, "گزاش تاريخ نصب پلاکها"},
        {"allreports2", 70, "", "", unchanged, nullptr, nullptr},
        {"allreports2", 150, "window", "Form31", unchanged, nullptr, nullptr},
        {"allreports2", 190, "report", "ActiveReport66", unchanged, nullptr, nullptr},
        {"allreports2", 50, "", "", unchanged, nullptr, nullptr}, // opens a sub-menu only
        {"allreports3", 30, "window", "Form20", 32, nullptr, "گزاش شماره بدنه هاي تکراري"},
        {"allreports4", 100, "report", "ActiveReport24", 115, nullptr, nullptr},
        {"allreports4", 150, "report", "ActiveReport26", unchanged, nullptr, nullptr},
        {"allreports6", 20, "window", "Form19", 31, "ارسال اسناد مالكيت براي نماينده", nullptr},
        {"allreports7", 60, "window", "Form19", 344, "آمار سفارشات كليه محصولات", nullptr},
        {"allreports8", 10, "window", "Form19", 810, nullptr, nullptr},
        {"emkan", 1, "window", "FrmBackUp", unchanged, nullptr, nullptr},
        {"emkan", 2, "window", "UserView_Form", unchanged, nullptr, nullptr},
        {"emkan", 8, "window", "Form34", unchanged, nullptr, nullptr},
        {"emkan", 9, "window", "Form24", unchanged, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.array) + " " + std::to_string(c.index));
        opened.clear();
        // Set again for each case, so a code left by the item before cannot pass for this one's.
        shell::Report_Code = unchanged;
        // The filter windows come back with their design values, as after being closed.
        forms::get(QStringLiteral("Form19")).Unload();
        // Read after the unload, so it is the text of a freshly loaded form. A case without a
        // title expects exactly this text again.
        const QString designTitle = title()->text();
        // Form20 is not unloaded but given a marker caption, which must still be there when the
        // item sets none.
        forms::get(QStringLiteral("Form20")).setCaption(QStringLiteral("design caption"));
        choose(c.array, c.index);
        // An empty kind starts with the terminating zero, so the condition is false and no opening
        // may have been recorded.
        if (*c.kind)
            EXPECT_EQ(opened, (std::vector<std::pair<QString, QString>>{{s(c.kind), s(c.name)}}));
        else
            EXPECT_TRUE(opened.empty());
        EXPECT_EQ(shell::Report_Code, c.code);
        EXPECT_EQ(title()->text(), c.title ? s(c.title) : designTitle);
        // isHidden() looks at the widget's own state. isVisible() would also be false whenever the
        // window around it is not shown.
        EXPECT_EQ(!check()->isHidden(), c.check1);
        EXPECT_EQ(forms::get(QStringLiteral("Form20")).Caption(),
                  c.caption20 ? s(c.caption20) : QStringLiteral("design caption"));
    }
    // Holds for the whole table: no item in it asks a question, makes a backup or ends the
    // program.
    EXPECT_TRUE(prompter.boxes().isEmpty());
    EXPECT_EQ(backups, 0);
    EXPECT_EQ(ends, 0);
}

// The facilities menu reaches the second production worksheet and the window that takes a
// received transfer file in, each the window itself, both open side by side.
TEST_F(Menus, FacilitiesItemsOpenTheSecondWorksheetAndTheReceivingWindow)
{
    const struct {
        int index;
        const char* caption;
        // A function rather than a pointer, because the window may not exist yet when the table is
        // built. It is called after the trigger.
        std::function<platform::toolkit::Form*()> window;
    } cases[] = {
        {8, "دريافت فايل", [] { return forms::peek<worksheets::Form34>(); }},
        {9, "ثبت فايل دريافتي در سيستم", [] { return forms::peek<backup::Form24>(); }},
        {8, "دريافت فايل", [] { return forms::peek<worksheets::Form34>(); }}, // brought forward again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        QAction* action = item(main, QStringLiteral("emkan"), c.index);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), s(c.caption));
        action->trigger();
        platform::toolkit::Form* window = c.window();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(main->activeChild(), window);
    }
    // The receiving window's item is captioned as the window is.
    EXPECT_EQ(forms::peek<backup::Form24>()->Caption(), s("ثبت فايل دريافتي در سيستم"));
    // Three triggers leave two sub-windows, so the second choice of item 8 reused the window it
    // had.
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

TEST_F(Menus, OpenFilterWindowKeepsWhatEarlierItemsHandedOver)
{
    choose("allreports2", 9); // waybill report: title and the check box
    QWidget* filter = &forms::get(QStringLiteral("Form19"));
    EXPECT_TRUE(filter->isVisible());
    // Item 1 hands over a title and a code but nothing for the check box. With Form19 still open,
    // Check1 stays as item 9 left it; in the case table, where Form19 is unloaded first, the same
    // item ends with it hidden.
    choose("allreports2", 1);
    EXPECT_EQ(&forms::get(QStringLiteral("Form19")), filter);
    EXPECT_TRUE(check()->isVisible()) << "the window was not loaded again";
    EXPECT_EQ(title()->text(), s("مجوز ترخيص"));
    EXPECT_EQ(shell::Report_Code, 7);

    choose("allreports7", 30);
    // allreports8 10 brings only its code, 810, so the title set by allreports7 30 remains.
    choose("allreports8", 10);
    EXPECT_EQ(title()->text(), s("آمار سفارشات بتفكيك مشتري")) << "items without a title leave it";
    EXPECT_EQ(shell::Report_Code, 810);
    // All four choices went to the same sub-window.
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
}

TEST_F(Menus, MissingWindowsAndReportsOpenAsPlaceholdersOnce)
{
    const QString window = QStringLiteral("NoSuchWindow"), report = QStringLiteral("NoSuchReport");
    shell::openWindow(window);
    shell::openWindow(window); // only brought forward
    shell::showReport(report);
    QStringList titles;
    for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
        titles << sub->widget()->windowTitle();
    // Sorted so that the order of the sub-windows does not matter; NoSuchReport then comes before
    // NoSuchWindow. A second placeholder for the window would make the list three long.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{report, window}));
    ASSERT_NE(shell::placeholderFor(window), nullptr);
    EXPECT_TRUE(shell::isPlaceholder(shell::placeholderFor(window)));
    EXPECT_EQ(main->activeChild(), shell::placeholderFor(report));
    // By now the report's placeholder is the active child, so this call has to bring the older one
    // forward again.
    shell::openWindow(window);
    EXPECT_EQ(main->activeChild(), shell::placeholderFor(window));
}

TEST_F(Menus, DealerBalanceItemResetsTheFilterRowThenShowsItsReport)
{
    std::vector<QString> reports;
    shell::setOpenHook([&](const QString&, const QString& name) { reports.push_back(name); });
    // Every column gets a value other than its reset value, so one that the reset misses shows up
    // in the comparison.
    stores.sql().execute(QStringLiteral("update Filter set date1='1403/01/01', date2='1403/02/01', order1='5', "
                                        "order2='6', kandid1='0101', kandid2='0102', pro1='1', pro2='2', "
                                        "doc1='7', doc2='8', bar1='3', bar2='4'"));
    choose("allreports2", 14);
    EXPECT_EQ(reports, std::vector<QString>{QStringLiteral("ActiveReport16")});
    // Lower bounds go down and upper bounds go up, each with its column's own width: kandid2
    // becomes 9999, order2 99999 and doc2 999999, while bar1 becomes 0000 rather than 0. In SQL a
    // null in any column would make the whole joined text null, so that fails too.
    EXPECT_EQ(stores.scalar(QStringLiteral("select date1||'|'||date2||'|'||order1||'|'||order2||'|'||kandid1||'|'||"
                                           "kandid2||'|'||pro1||'|'||pro2||'|'||doc1||'|'||doc2||'|'||bar1||'|'||"
                                           "bar2 from Filter")).toString(),
              QStringLiteral("00/00/00|99/99/99|0|99999|0|9999|0|99999|0|999999|0000|99999"));

    // With no row to reset the report is still shown, and no row is made.
    stores.sql().execute(QStringLiteral("delete from Filter"));
    choose("allreports2", 14);
    // reports was not cleared, so 2 means one showing for each choice.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(stores.scalar(QStringLiteral("select count(*) from Filter")).toInt(), 0);
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

TEST_F(Menus, ExitBacksUpOnceAndEndsWithoutAQuestion)
{
    choose("emkan", 10);
    EXPECT_EQ(backups, 1);
    // The end is only counted here and the test runs on, which lets it call the later steps by
    // hand.
    EXPECT_EQ(ends, 1);
    // Were the unload and the terminate to follow, they would not back up again.
    main->Unload();
    main->MDIForm_Terminate();
    EXPECT_EQ(backups, 1);
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

TEST_F(Menus, ClosingTheMainWindowClosesItsChildrenBacksUpOnceAndEnds)
{
    shell::openWindow(QStringLiteral("NoSuchWindow"));
    choose("allreports2", 1);
    // Fetched before the close and used after it, so closing has to unload the child without
    // deleting the object.
    platform::toolkit::Form* child = shell::placeholderFor(QStringLiteral("NoSuchWindow"));
    ASSERT_NE(child, nullptr);
    main->close();
    EXPECT_FALSE(main->isLoaded());
    EXPECT_FALSE(child->isLoaded());
    EXPECT_FALSE(forms::get(QStringLiteral("Form19")).isVisible());
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(ends, 1);
    // Terminate comes after the close has already made its backup, and must not make a second one.
    main->MDIForm_Terminate();
    EXPECT_EQ(backups, 1);
}
