// The user administration window's rights: granted and withdrawn in its grids, as the next sign-in applies them.
#include "user_admin_fixture.h"

#include "shell/main_window.h"
#include "shell/program.h"
#include "platform/toolkit/menu_array.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace user_admin_test;

namespace {

// Granting and withdrawing through both grids, by double click and by the choice panel.
TEST_F(UserAdmin, RightsAreToggledInTheStoreTheSignInReads)
{
    open();
    create(QStringLiteral("ali"), QStringLiteral("p1"));
    stores.sql().execute(QStringLiteral("update user_Access set show_hide=NULL where username='ali' and "
                                        "mnusubname='AllReports' and mnuindex=30"));
    chooseGroup(2); // گزارشات
    FlexGrid* g = grid1();
    QStringList indexes;
    for (int r = 1; r < g->Rows(); ++r)
        indexes << g->TextMatrix(r, 3);
    EXPECT_EQ(indexes.join(u','), QStringLiteral("1,2,4,5,10,30,40,50"));

    // Double click grants a denied item and withdraws it again; an empty one becomes denied.
    const int r5 = rowOf(g, 5);
    doubleClickRow(g, r5);
    EXPECT_EQ(right(QStringLiteral("ali"), QStringLiteral("AllReports"), 5), QVariant(1));
    EXPECT_EQ(shown(g, rowOf(g, 5)), QStringLiteral("tick"));
    doubleClickRow(g, rowOf(g, 5));
    EXPECT_EQ(right(QStringLiteral("ali"), QStringLiteral("AllReports"), 5), QVariant(0));
    EXPECT_EQ(shown(g, rowOf(g, 5)), QStringLiteral("0"));
    EXPECT_EQ(shown(g, rowOf(g, 30)), QString());
    doubleClickRow(g, rowOf(g, 30));
    EXPECT_EQ(right(QStringLiteral("ali"), QStringLiteral("AllReports"), 30), QVariant(0));

    // Enter opens the panel with "نمايش" chosen; confirming grants; "عدم نمايش" withdraws.
    auto* panel = ctl<QGroupBox>("Frame2");
    clickRow(g, rowOf(g, 40));
    ui::enter(g);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(ctl<QRadioButton>("Option1")->isChecked());
    ui::click(ctl<QPushButton>("Command1"));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(right(QStringLiteral("ali"), QStringLiteral("AllReports"), 40), QVariant(1));
    EXPECT_EQ(shown(g, rowOf(g, 40)), QStringLiteral("tick"));
    clickRow(g, rowOf(g, 40));
    ui::enter(g);
    ui::click(ctl<QRadioButton>("Option2"));
    ui::click(ctl<QPushButton>("Command1"));
    EXPECT_EQ(right(QStringLiteral("ali"), QStringLiteral("AllReports"), 40), QVariant(0));
    // Esc closes the panel without writing.
    ui::enter(g);
    ui::esc(g);
    EXPECT_TRUE(panel->isHidden());

    // The sub-items grid lists the sub-menus under the chosen item, and edits them the same way.
    clickRow(g, rowOf(g, 1));
    EXPECT_EQ(ctl<QLabel>("Label4")->text(), QStringLiteral("گزارش اطلاعات پايه"));
    EXPECT_EQ(grid2()->Rows() - 1, 8); // allreports1
    for (int r = 1; r < grid2()->Rows(); ++r)
        EXPECT_EQ(grid2()->TextMatrix(r, 2), QStringLiteral("AllReports1"));
    clickRow(g, rowOf(g, 2));
    EXPECT_EQ(grid2()->Rows() - 1, 28 + 6 + 3 + 3 + 7); // allreports2 and the sub-menus under it
    FlexGrid* s = grid2();
    clickRow(s, rowOf(s, 190));
    ui::enter(s);
    ui::click(ctl<QPushButton>("Command2"));
    EXPECT_TRUE(ctl<QGroupBox>("Frame3")->isHidden());
    EXPECT_EQ(shown(s, rowOf(s, 190)), QStringLiteral("tick"));
    EXPECT_EQ(right(QStringLiteral("ali"), QStringLiteral("AllReports2"), 190), QVariant(1));
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

// The grids show the rows of the name they were loaded for. Another name typed since changes no
// right, neither that user's nor the listed one's, until a reload lists the new name's rows.
TEST_F(UserAdmin, ANameTypedAfterTheReloadChangesNoRights)
{
    open();
    create(QStringLiteral("reza"), QStringLiteral("r1"));
    create(QStringLiteral("ali"), QStringLiteral("a1"));
    chooseGroup(1); // عمليات, ali's rows
    ctl<QLineEdit>("Text1")->setText(QStringLiteral("reza"));

    doubleClickRow(grid1(), rowOf(grid1(), 4));
    clickRow(grid1(), rowOf(grid1(), 6));
    ui::enter(grid1());
    ui::click(ctl<QPushButton>("Command1"));
    EXPECT_TRUE(ctl<QGroupBox>("Frame2")->isHidden());
    EXPECT_EQ(count(QStringLiteral("select count(*) from user_Access where show_hide<>0")), 0);
    EXPECT_EQ(grid1()->TextMatrix(1, 1), QStringLiteral("ali")) << "the grid still lists ali's rows";
    EXPECT_EQ(shown(grid1(), rowOf(grid1(), 4)), QStringLiteral("0"));

    // Choosing the group again lists reza's rows, and they can be changed.
    chooseGroup(0);
    chooseGroup(1);
    EXPECT_EQ(grid1()->TextMatrix(1, 1), QStringLiteral("reza"));
    doubleClickRow(grid1(), rowOf(grid1(), 4));
    EXPECT_EQ(right(QStringLiteral("reza"), QStringLiteral("Actions"), 4), QVariant(1));
    EXPECT_EQ(right(QStringLiteral("ali"), QStringLiteral("Actions"), 4), QVariant(0));
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

// What the administrator sets is what the next sign-in reads and applies.
TEST_F(UserAdmin, ANewUserSignsInWithTheRightsGiven)
{
    open();
    create(QStringLiteral("reza"), QStringLiteral("k1"));
    chooseGroup(1); // عمليات
    doubleClickRow(grid1(), rowOf(grid1(), 4));
    chooseGroup(2);
    doubleClickRow(grid1(), rowOf(grid1(), 2));
    clickRow(grid1(), rowOf(grid1(), 2));
    doubleClickRow(grid2(), rowOf(grid2(), 190));
    forms::destroyAll();

    // The rows the sign-in reads, with its own texts, through the main connection.
    EXPECT_EQ(count(QStringLiteral("select count(*) from password where username='reza' and password='k1'")), 1);
    EXPECT_EQ(right(QStringLiteral("reza"), QStringLiteral("Actions"), 4), QVariant(1));
    EXPECT_EQ(right(QStringLiteral("reza"), QStringLiteral("Actions"), 1), QVariant(0));

    // The sign-in itself.
    shell::setEndHandler([] { ADD_FAILURE() << "the user was refused"; });
    shell::User_Name = QStringLiteral("reza");
    shell::User_Pass = QStringLiteral("k1");
    auto& main = forms::get<shell::MDIForm1>();
    auto enabled = [&](const char* array, int index) {
        return tk::menuArray(&main, QString::fromLatin1(array))->item(index)->isEnabled();
    };
    EXPECT_TRUE(enabled("actions", 4));
    EXPECT_FALSE(enabled("actions", 1));
    EXPECT_TRUE(enabled("allreports", 2));
    EXPECT_TRUE(enabled("allreports2", 190));
    EXPECT_FALSE(enabled("allreports2", 1));
    EXPECT_FALSE(enabled("emkan", 2));
    forms::destroyAll();
    shell::setEndHandler({});
    shell::Sql_Conn().Close();
    shell::Mdb_Conn().Close();
}

} // namespace
