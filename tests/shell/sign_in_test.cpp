#include "shell_fixture.h"

#include "platform/toolkit/flex_grid.h"
#include "shell/menu_tree.h"
#include "shell/startup.h"
#include "shell/user_store.h"

#include "platform/data/stores.h"
#include "platform/toolkit/status_panels.h"
#include "support/run_day.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <set>

using namespace shell_test;
using platform::toolkit::menuArray;

namespace {

const QString kRefused = QStringLiteral("اطلاعات وارد شده ، معتبر نمي باشد");

// (array, index) of every item that is enabled after sign-in.
std::set<std::pair<QString, int>> enabledItems(shell::MDIForm1* main)
{
    std::set<std::pair<QString, int>> enabled;
    for (const QString& array : shell::menuArrays())
        for (int index : menuArray(main, array)->indexes())
            if (menuArray(main, array)->item(index)->isEnabled())
                enabled.insert({array, index});
    return enabled;
}

// The rights grid's row that shows menu index `index`; 0 when none does.
int rowOf(platform::toolkit::FlexGrid* grid, int index)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 3) == QString::number(index))
            return r;
    return 0;
}

// Double-clicks the item's caption in the rights grid, as the administrator grants or withdraws it.
void toggle(platform::toolkit::FlexGrid* grid, int index)
{
    const int row = rowOf(grid, index);
    ASSERT_NE(row, 0) << index;
    const QPoint at = grid->cellRect(row, 4).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// The rights window, opened from the facilities menu; null when another window came up.
platform::toolkit::Form* openRights(shell::MDIForm1* main)
{
    platform::toolkit::menuArray(main, QStringLiteral("emkan"))->item(2)->trigger();
    auto* admin = qobject_cast<platform::toolkit::Form*>(main->activeChild());
    return admin && admin->inherits("shell::UserView_Form") ? admin : nullptr;
}

std::set<std::pair<QString, int>> allAvailableItems()
{
    std::set<std::pair<QString, int>> items;
    for (const shell::MenuItem& item : shell::menuTree())
        if (!item.isTopMenu() && item.action != shell::MenuAction::Unavailable)
            items.insert({item.array, item.index});
    return items;
}

} // namespace

using SignIn = ShellTest;

TEST_F(SignIn, AcceptedUserGetsTheMainWindowWithTheFullMenuAndStatusBar)
{
    const velmar_test::RunDay day;
    shell::MDIForm1* main = signIn(QStringLiteral("demo"), QStringLiteral("demo"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(prompter.boxes().isEmpty());
    EXPECT_EQ(shell::User_Name, QStringLiteral("demo"));
    EXPECT_EQ(shell::User_Pass, QStringLiteral("demo"));
    EXPECT_THAT(shell::Today_Date, day.is([](const QDate& d) { return shell::Persian_Date(d); }));
    EXPECT_FALSE(forms::peek<shell::Form10>()->isLoaded()) << "the login window closes";
    EXPECT_TRUE(shell::Sql_Conn().isOpen());
    EXPECT_TRUE(shell::Mdb_Conn().isOpen());
    EXPECT_EQ(main->Caption(), QStringLiteral("سيستم فروش"));

    EXPECT_EQ(main->StatusBar1()->count(), 4);
    EXPECT_THAT(main->StatusBar1()->text(3),
                day.is([](const QDate& d) { return d.toString(QStringLiteral("M/d/yyyy")); }));
    EXPECT_EQ(main->StatusBar1()->text(4), QStringLiteral("شركت زلوران"));

    QStringList bar;
    for (QAction* top : main->menuBar()->actions())
        bar << top->text();
    EXPECT_EQ(bar, (QStringList{QStringLiteral("&اطلاعات پايه"), QStringLiteral("&عمليات"),
                                QStringLiteral("&گزارشات"), QStringLiteral("ا&مكانات")}));
    // Every item is there under its caption; only the three unavailable ones are greyed.
    for (const shell::MenuItem& it : shell::menuTree())
        if (!it.isTopMenu())
            EXPECT_EQ(item(main, it.array, it.index)->text(), it.caption) << it.array.toStdString() << it.index;
    EXPECT_EQ(enabledItems(main), allAvailableItems());
    EXPECT_FALSE(item(main, QStringLiteral("allreports2"), 16)->isEnabled());
    EXPECT_FALSE(item(main, QStringLiteral("allreports2"), 160)->isEnabled());
    EXPECT_FALSE(item(main, QStringLiteral("emkan"), 0)->isEnabled());
    EXPECT_EQ(backups, 0);
    EXPECT_EQ(ends, 0);
}

TEST_F(SignIn, DenyRowsDisableExactlyTheItemsTheyName)
{
    struct Row {
        const char* user;
        const char* subName;
        int index;
        QVariant showHide;
        bool disables; // (array, index) below loses its enabled flag
        const char* array;
    };
    const Row rows[] = {
        {"demo", "Info", 1, 0, true, "info"},
        {"demo", "Actions", 40, 0, true, "actions"},
        {"demo", "AllReports2", 14, 0, true, "allreports2"},
        {"demo", "AllReports8", 10, 0, true, "allreports8"}, // the highest sub-menu still applies
        {"demo", "AllReports7", 60, 0, true, "allreports7"},
        {"demo", "Emkan", 10, 0, true, "emkan"},
        {"demo", "Actions", 3, 1, false, "actions"},          // granted: no effect
        {"demo", "Actions", 4, QVariant(), false, "actions"}, // empty: no effect
        {"demo", "Info", 3, 0, false, "info"},                // info has no item 3
        {"demo", "Info1", 1, 0, false, "info"},               // Info has no sub-menus
        {"demo", "AllReports5", 10, 0, false, "allreports"},  // no array allreports5
        {"demo", "AllReports", 30, 0, true, "allreports"},
        {"other", "Actions", 1, 0, false, "actions"},         // another user's row
    };
    for (const Row& r : rows)
        deny(QString::fromLatin1(r.user), QString::fromLatin1(r.subName), r.index, r.showHide);
    // A granting row never undoes a denying one.
    deny(QStringLiteral("demo"), QStringLiteral("Info"), 1, 1);

    shell::MDIForm1* main = signIn(QStringLiteral("demo"), QStringLiteral("demo"));
    ASSERT_NE(main, nullptr);
    auto expected = allAvailableItems();
    for (const Row& r : rows)
        if (r.disables)
            expected.erase({QString::fromLatin1(r.array), r.index});
    EXPECT_EQ(enabledItems(main), expected);

    // A denied item cannot be used: its action does nothing.
    std::vector<QString> opened;
    shell::setOpenHook([&](const QString&, const QString& name) { opened.push_back(name); });
    item(main, QStringLiteral("info"), 1)->trigger();
    item(main, QStringLiteral("info"), 2)->trigger();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("Form1")});
}

TEST_F(SignIn, DenyingASubMenuItemClosesTheWholeSubMenu)
{
    deny(QStringLiteral("demo"), QStringLiteral("AllReports"), 2);
    shell::MDIForm1* main = signIn(QStringLiteral("demo"), QStringLiteral("demo"));
    ASSERT_NE(main, nullptr);
    QAction* opener = item(main, QStringLiteral("allreports"), 2);
    EXPECT_FALSE(opener->isEnabled());
    ASSERT_NE(opener->menu(), nullptr);
    EXPECT_FALSE(opener->menu()->menuAction()->isEnabled());
}

TEST_F(SignIn, RefusedPairsShowTheNoticeAndEndBeforeTheMainWindow)
{
    addUser(QStringLiteral("alice"), QStringLiteral("secret"));
    const struct { const char* name; const char* password; } pairs[] = {
        {"demo", "wrong"},
        {"", ""},
        {"demo", ""},
        {"", "demo"},
        {"   ", "demo"},
        {" demo", "demo"}, // typed blanks are kept
        {"x' or '1'='1", "x' or '1'='1"},
        {"alice' --", "anything"},
        {"alice", "' or '1'='1"},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string("name [") + p.name + "] password [" + p.password + "]");
        prompter.answer(platform::toolkit::vbOK);
        EXPECT_EQ(signIn(QString::fromUtf8(p.name), QString::fromUtf8(p.password)), nullptr);
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, kRefused);
        EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("رمز عبور"));
        EXPECT_EQ(prompter.boxes()[0].flags, 524352);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(backups, 0) << "a refused user gets no backup";
        auto* main = forms::peek<shell::MDIForm1>();
        EXPECT_TRUE(!main || !main->isVisible());
        forms::destroyAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prompter.clear();
        ends = 0;
    }
    EXPECT_EQ(stores.scalar(QStringLiteral("select count(*) from password")).toInt(), 2)
        << "the sign-in writes nothing";
}

TEST_F(SignIn, QuotedNameIsLookedUpAsTypedAndGetsOnlyItsOwnRights)
{
    const QString odd = QStringLiteral("x' or '1'='1");
    addUser(odd, QStringLiteral("p"));
    addUser(QStringLiteral("guest"), QString()); // an empty password is a password like any other
    deny(odd, QStringLiteral("Actions"), 1);
    deny(QStringLiteral("demo"), QStringLiteral("Info"), 2);

    shell::MDIForm1* main = signIn(odd, QStringLiteral("p"));
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(item(main, QStringLiteral("actions"), 1)->isEnabled());
    EXPECT_TRUE(item(main, QStringLiteral("info"), 2)->isEnabled()) << "demo's row is not the odd user's";
    forms::destroyAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    main = signIn(QStringLiteral("guest"), QString());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(enabledItems(main), allAvailableItems());
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

TEST_F(SignIn, UnreachableMainStoreRefusesACorrectPair)
{
    stores.sql().Close();
    stores.mdb().Close();
    if (stores.onServer()) // a server that does not answer
        platform::data::setServerConnection(QStringLiteral("host=/nonexistent/velmar-server dbname=velmar"));
    else
        ASSERT_TRUE(QFile::remove(platform::data::storePath(platform::data::Store::Main)));
    prompter.answer(platform::toolkit::vbOK);
    EXPECT_EQ(signIn(QStringLiteral("demo"), QStringLiteral("demo")), nullptr);
    EXPECT_EQ(prompter.texts(), QStringList{kRefused});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(backups, 0);
}

TEST_F(SignIn, LoginWindowTakesTheFocusAndTheDateAndEscEndsWithoutSigningIn)
{
    const velmar_test::RunDay day;
    shell::User_Name = QStringLiteral("before");
    auto& login = forms::get<shell::Form10>();
    login.Show();
    ui::activate(&login);
    EXPECT_EQ(login.Caption(), QStringLiteral("ورود به سيستم توليد موتور"));
    EXPECT_THAT(shell::Today_Date, day.is([](const QDate& d) { return shell::Persian_Date(d); }));
    QLineEdit* text1 = ui::find<QLineEdit>(&login, QStringLiteral("Text1"));
    QLineEdit* text2 = ui::find<QLineEdit>(&login, QStringLiteral("Text2"));
    EXPECT_EQ(ui::focused(), text1);

    ui::type(text1, QStringLiteral("مدير"));
    ui::type(text2, QStringLiteral("ab"));
    EXPECT_EQ(text1->displayText(), QStringLiteral("****")) << "both boxes echo stars";
    EXPECT_EQ(text2->displayText(), QStringLiteral("**"));
    EXPECT_EQ(text1->text(), QStringLiteral("مدير"));

    ui::esc(text2);
    EXPECT_FALSE(login.isLoaded());
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(forms::peek<shell::MDIForm1>(), nullptr) << "the main window is never made";
    EXPECT_EQ(shell::User_Name, QStringLiteral("before"));
    EXPECT_TRUE(prompter.boxes().isEmpty());
    EXPECT_EQ(backups, 0);
}

// The administration window, opened from the menu, writes the very rows the next sign-in reads:
// a new user with the rights granted, a changed password, a deleted user.
TEST_F(SignIn, AdministrationTakesEffectAtTheNextSignIn)
{
    addUser(QStringLiteral("temp"), QStringLiteral("t"));
    shell::MDIForm1* main = signIn(QStringLiteral("demo"), QStringLiteral("demo"));
    ASSERT_NE(main, nullptr);
    platform::toolkit::Form* admin = openRights(main);
    ASSERT_NE(admin, nullptr);
    auto* name = ui::find<QLineEdit>(admin, QStringLiteral("Text1"));
    auto* grid = ui::find<platform::toolkit::FlexGrid>(admin, QStringLiteral("MSGrid1"));
    auto* groups = ui::find<QComboBox>(admin, QStringLiteral("Combo1"));

    // A new user, granted two items of the operations menu by double click.
    ui::type(name, QStringLiteral("sara\rs1\r"));
    ui::key(groups, Qt::Key_Down); // عمليات
    for (int index : {3, 12})
        toggle(grid, index);
    // Her password changed.
    ui::click(ui::find<QPushButton>(admin, QStringLiteral("Command4")));
    prompter.answer(platform::toolkit::vbOK);
    ui::type(ui::find<QLineEdit>(admin, QStringLiteral("Text3")), QStringLiteral("s1\rs2\rs2\r"));
    // Another user deleted.
    name->setText(QStringLiteral("temp"));
    prompter.answer(platform::toolkit::vbYes);
    ui::click(ui::find<QPushButton>(admin, QStringLiteral("Command3")));
    EXPECT_EQ(prompter.boxes().size(), 2);
    prompter.clear();

    // The next runs.
    const struct { const char* name; const char* password; bool accepted; } runs[] = {
        {"sara", "s1", false}, // the old password
        {"temp", "t", false},  // deleted
        {"sara", "s2", true},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        forms::destroyAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ends = 0;
        if (!run.accepted)
            prompter.answer(platform::toolkit::vbOK);
        main = signIn(QString::fromUtf8(run.name), QString::fromUtf8(run.password));
        EXPECT_EQ(main != nullptr, run.accepted);
        EXPECT_EQ(ends, run.accepted ? 0 : 1);
    }
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(prompter.texts(), (QStringList{kRefused, kRefused}));
    auto expected = std::set<std::pair<QString, int>>{{QStringLiteral("actions"), 3},
                                                      {QStringLiteral("actions"), 12}};
    EXPECT_EQ(enabledItems(main), expected) << "every other item was denied when she was made";
}

// The receiving window's item is listed in the rights window among the facilities and denied
// there like its neighbours: the clerk then finds it greyed and it opens nothing, while the
// worksheet item granted beside it opens its window.
TEST_F(SignIn, TheReceivingItemIsDeniedInTheRightsWindowLikeItsNeighbours)
{
    shell::MDIForm1* main = signIn(QStringLiteral("demo"), QStringLiteral("demo"));
    ASSERT_NE(main, nullptr);
    platform::toolkit::Form* admin = openRights(main);
    ASSERT_NE(admin, nullptr);
    auto* grid = ui::find<platform::toolkit::FlexGrid>(admin, QStringLiteral("MSGrid1"));
    auto* groups = ui::find<QComboBox>(admin, QStringLiteral("Combo1"));
    ui::type(ui::find<QLineEdit>(admin, QStringLiteral("Text1")), QStringLiteral("sara\rs1\r"));
    while (groups->currentIndex() < 3) // امكانات
        ui::key(groups, Qt::Key_Down);
    QStringList listed;
    for (int r = 1; r < grid->Rows(); ++r)
        listed << grid->TextMatrix(r, 3);
    EXPECT_EQ(listed.join(u','), QStringLiteral("0,1,2,6,8,9,10"));
    ASSERT_NE(rowOf(grid, 9), 0);
    EXPECT_EQ(grid->TextMatrix(rowOf(grid, 9), 4), QStringLiteral("ثبت فايل دريافتي در سيستم"));
    // The worksheet item granted; the receiving item granted, then withdrawn again.
    for (int index : {8, 9, 9})
        toggle(grid, index);
    EXPECT_TRUE(prompter.boxes().isEmpty());

    forms::destroyAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main = signIn(QStringLiteral("sara"), QStringLiteral("s1"));
    ASSERT_NE(main, nullptr);
    QAction* worksheet = item(main, QStringLiteral("emkan"), 8);
    QAction* receiving = item(main, QStringLiteral("emkan"), 9);
    EXPECT_TRUE(worksheet->isEnabled());
    EXPECT_FALSE(receiving->isEnabled());
    receiving->trigger();
    EXPECT_EQ(main->activeChild(), nullptr);
    EXPECT_EQ(forms::peek(QStringLiteral("Form24")), nullptr);
    worksheet->trigger();
    ASSERT_NE(main->activeChild(), nullptr);
    EXPECT_TRUE(main->activeChild()->inherits("worksheets::Form34"));
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

// Clerks made before the receiving item, on stores whose catalogue lacks it (the version before
// it) or lists it already (a version that listed it without giving the clerks its row). The start
// gives each clerk every catalogued item's row: the receiving item as the clerk's right to
// receive a file, enabled exactly where that is; an item new to the catalogue denied, as a new
// user's items are; any other row the clerk lacks as the sign-in took it until then, enabled.
// A user without rights rows is left without them.
TEST_F(SignIn, AnEarlierClerkGetsTheReceivingItemAsTheReceivingOfAFile)
{
    const std::pair<QString, int> worksheet{QStringLiteral("emkan"), 8}, receiving{QStringLiteral("emkan"), 9},
        report{QStringLiteral("actions"), 12};
    const struct {
        const char* name;
        const char* receivingFile; // show_hide of the clerk's row for emkan 8; null: the clerk has none
        std::set<std::pair<QString, int>> enabled;
    } clerks[] = {
        {"sara", "0", {}},
        {"reza", "1", {worksheet, receiving}},
        {"nima", "NULL", {worksheet, receiving}},
        {"omid", nullptr, {worksheet, receiving, report}}, // nor one for actions 12
    };
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "the catalogue lists the receiving item" : "the catalogue lacks the receiving item");
        stores.sql().execute(QStringLiteral("delete from user_access"));
        stores.sql().execute(QStringLiteral("delete from password where username <> 'demo'"));
        stores.mdb().execute(QStringLiteral("delete from password_"));
        stores.mdb().execute(QStringLiteral("delete from menulist"));
        shell::users::catalogueMenu(stores.mdb());
        // Actions 40 comes new to the catalogue with the start in both stores' histories.
        stores.mdb().execute(QStringLiteral("delete from menulist where mnusubname='Actions' and mnuindex=40"));
        if (!listed)
            stores.mdb().execute(QStringLiteral("delete from menulist where mnusubname='Emkan' and mnuindex=9"));
        for (const auto& c : clerks) {
            const QString who = QStringLiteral(" where username = '%1' and ").arg(QLatin1String(c.name));
            shell::users::create(stores.mdb(), QString::fromLatin1(c.name), QStringLiteral("p"), true); // every item denied
            stores.sql().execute(QStringLiteral("delete from user_access") + who + QStringLiteral("mnusubname = 'Emkan' and mnuindex = 9"));
            if (c.receivingFile) {
                stores.sql().execute(QStringLiteral("update user_access set show_hide = %1").arg(QLatin1String(c.receivingFile))
                                     + who + QStringLiteral("mnusubname = 'Emkan' and mnuindex = 8"));
            } else {
                stores.sql().execute(QStringLiteral("delete from user_access") + who
                                     + QStringLiteral("(mnusubname = 'Emkan' and mnuindex = 8 or mnusubname = 'Actions' and mnuindex = 12)"));
            }
        }
        ASSERT_EQ(stores.scalar(QStringLiteral("select count(*) from user_access where mnuindex = 9 and mnusubname = 'Emkan'")).toInt(), 0);

        shell::StartOptions next;
        next.dataFolder = stores.folder();
        for (int start = 0; start < 2; ++start)
            ASSERT_EQ(shell::prepareData(next), QString());
        EXPECT_EQ(stores.scalar(QStringLiteral("select count(*) from menulist where mnusubname = 'Emkan' and mnuindex = 9"),
                                &stores.mdb())
                      .toInt(),
                  1);
        const int catalogued = stores.scalar(QStringLiteral("select count(*) from menulist"), &stores.mdb()).toInt();
        for (const auto& c : clerks)
            EXPECT_EQ(stores.scalar(QStringLiteral("select count(*) from user_access where username = '%1'").arg(QLatin1String(c.name)))
                          .toInt(),
                      catalogued)
                << c.name << ": one row for each item, none twice";
        EXPECT_EQ(stores.scalar(QStringLiteral("select count(*) from user_access where username = 'demo'")).toInt(), 0);

        for (const auto& c : clerks) {
            SCOPED_TRACE(c.name);
            forms::destroyAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            shell::MDIForm1* main = signIn(QString::fromLatin1(c.name), QStringLiteral("p"));
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(enabledItems(main), c.enabled) << "every other item stays denied";
            item(main, receiving.first, receiving.second)->trigger();
            EXPECT_EQ(forms::peek(QStringLiteral("Form24")) != nullptr, c.enabled.count(receiving) == 1);
        }
        forms::destroyAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(prompter.boxes().isEmpty());
}
