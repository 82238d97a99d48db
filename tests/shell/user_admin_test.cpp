#include "platform/toolkit/flex_grid.h"
#include "shell/main_window.h"
#include "shell/menu_tree.h"
#include "shell/module1.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "shell/user_admin.h"

#include "platform/data/stores.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/menu_array.h"
#include "platform/toolkit/prompter.h"
#include "support/scripted_prompter.h"
#include "support/store_fixture.h"
#include "support/ui.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <tuple>

using namespace velmar_test;
using platform::toolkit::FlexGrid;
using shell::UserView_Form;
namespace tk = platform::toolkit;

namespace {

class UserAdmin : public StoreTest {
protected:
    void SetUp() override
    {
        shell::Mdb_Path = texts::MdbPath;
        shell::Dao_Connect = texts::DaoConnect;
    }
    void TearDown() override
    {
        forms::destroyAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    UserView_Form& open()
    {
        form = &forms::get<UserView_Form>();
        form->Show();
        ui::activate(form);
        return *form;
    }
    template <class T> T* ctl(const char* name) { return ui::find<T>(form, QString::fromLatin1(name)); }
    FlexGrid* grid1() { return ctl<FlexGrid>("MSGrid1"); }
    FlexGrid* grid2() { return ctl<FlexGrid>("MSGrid2"); }

    // Types the name, Enter, the password, Enter: the create step.
    void create(const QString& name, const QString& pass)
    {
        ctl<QLineEdit>("Text1")->clear();
        ctl<QLineEdit>("Text2")->clear();
        ui::type(ctl<QLineEdit>("Text1"), name + u'\r' + pass + u'\r');
    }
    void chooseGroup(int index)
    {
        auto* combo = ctl<QComboBox>("Combo1");
        while (combo->currentIndex() < index)
            ui::key(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            ui::key(combo, Qt::Key_Up);
    }
    // The grid row that shows menu index `index` (0 when none does).
    static int rowOf(FlexGrid* g, int index)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 3) == QString::number(index))
                return r;
        return 0;
    }
    static void clickRow(FlexGrid* g, int row)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, 4).center());
    }
    static void doubleClickRow(FlexGrid* g, int row)
    {
        clickRow(g, row);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, 4).center());
    }
    // What the grid shows in its "نمايش" column: "tick", "0" or "".
    static QString shown(FlexGrid* g, int row)
    {
        return g->hasCellPicture(row, 5) ? QStringLiteral("tick") : g->TextMatrix(row, 5);
    }
    // show_hide as the sign-in reads it, through the main connection.
    QVariant right(const QString& user, const QString& sub, int index)
    {
        return stores.scalar(QStringLiteral("select show_hide from user_Access where username=%1 and mnusubname='%2' "
                                            "and mnuindex=%3")
                                 .arg(quoted(user), sub)
                                 .arg(index));
    }
    int count(const QString& sql, platform::data::Connection* conn = nullptr)
    {
        return stores.scalar(sql, conn).toInt();
    }
    static QString quoted(QString s) { return u'\'' + s.replace(u'\'', QStringLiteral("''")) + u'\''; }

    ScriptedPrompter prompter;
    UserView_Form* form = nullptr;
};

// A new user gets both password rows and one denied rights row per catalogue item; the
// catalogue is the main window's menu tree. Doing it again adds nothing.
TEST_F(UserAdmin, CreatingAUserDeniesEveryCatalogueItem)
{
    open();
    const int items = count(QStringLiteral("select count(*) from menulist"), &stores.mdb());
    int treeItems = 0;
    for (const shell::MenuItem& item : shell::menuTree())
        treeItems += item.isTopMenu() ? 0 : 1;
    EXPECT_EQ(items, treeItems); // every item of the menu tree, sub-menus included
    EXPECT_EQ(count(QStringLiteral("select count(*) from menulist where mnusubname='AllReports7' and "
                                   "mnuparentname='AllReports' and mnuparentindex=2"),
                    &stores.mdb()),
              6);

    create(QStringLiteral("ali"), QStringLiteral("p1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from password where username='ali' and password='p1'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from password_ where username='ali' and password='p1'"),
                    &stores.mdb()),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from user_Access where username='ali' and show_hide=0")), items);
    EXPECT_EQ(ui::focused(), ctl<QComboBox>("Combo1"));
    // The base-data group is listed, every item denied.
    EXPECT_EQ(grid1()->Rows() - 1, 6);
    for (int r = 1; r < grid1()->Rows(); ++r)
        EXPECT_EQ(shown(grid1(), r), QStringLiteral("0")) << r;
    EXPECT_EQ(grid1()->TextMatrix(1, 4), QStringLiteral("كدينگ نمايندگيها"));

    // Once more: nothing new. A second password for the same name: its two rows, no rights rows.
    create(QStringLiteral("ali"), QStringLiteral("p1"));
    create(QStringLiteral("ali"), QStringLiteral("p2"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from password where username='ali'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from password_ where username='ali'"), &stores.mdb()), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from user_Access where username='ali'")), items);
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

// A side store made by an earlier version lacks the receiving window's item: the window's load
// adds it under its caption and leaves every row it had as it was. A user of that time gets the
// item, denied, when typed in again, and can then be granted it like its neighbours.
TEST_F(UserAdmin, AnEarlierCatalogueGetsTheNewItemAndKeepsItsRows)
{
    open();
    auto& side = stores.mdb();
    side.execute(QStringLiteral("delete from menulist where mnusubname='Emkan' and mnuindex=9"));
    side.execute(QStringLiteral("update menulist set mnucaption='as then' where mnusubname='Emkan' and mnuindex=8"));
    create(QStringLiteral("ali"), QStringLiteral("p1"));
    const auto catalogue = [&] {
        QStringList rows;
        platform::data::Recordset rs;
        rs.Open(QStringLiteral("select mnusubname, mnuindex, mnucaption, mnuparentname, mnuparentindex from menulist "
                               "order by rowid"),
                side);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList row;
            for (int c = 0; c < rs.FieldCount(); ++c)
                row << rs.Fields(c).Value().toString();
            rows << row.join(u'|');
        }
        return rows;
    };
    const QStringList before = catalogue();
    forms::destroyAll();

    open();
    const QString added = QStringLiteral("Emkan|9|ثبت فايل دريافتي در سيستم||");
    EXPECT_EQ(catalogue(), before + QStringList{added});
    forms::destroyAll();
    open();
    EXPECT_EQ(catalogue(), before + QStringList{added}) << "a second load adds nothing";

    chooseGroup(3); // امكانات
    ctl<QLineEdit>("Text1")->setText(QStringLiteral("ali"));
    chooseGroup(2);
    chooseGroup(3);
    EXPECT_EQ(rowOf(grid1(), 9), 0) << "ali was made before the item was";
    create(QStringLiteral("ali"), QStringLiteral("p1"));
    EXPECT_EQ(right(QStringLiteral("ali"), QStringLiteral("Emkan"), 9), QVariant(0));
    chooseGroup(3);
    ASSERT_NE(rowOf(grid1(), 9), 0);
    EXPECT_EQ(grid1()->TextMatrix(rowOf(grid1(), 9), 4), QStringLiteral("ثبت فايل دريافتي در سيستم"));
    doubleClickRow(grid1(), rowOf(grid1(), 9));
    EXPECT_EQ(right(QStringLiteral("ali"), QStringLiteral("Emkan"), 9), QVariant(1));
    EXPECT_EQ(count(QStringLiteral("select count(*) from user_Access where username='ali'")), before.size() + 1);
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

TEST_F(UserAdmin, MissingNameOrPasswordWritesNothing)
{
    open();
    // A name of blanks is no name either.
    const struct { const char* name; const char* pass; } cases[] = {{"", "p1"}, {"ali", ""}, {"", ""}, {"   ", "p1"}};
    for (const auto& c : cases) {
        prompter.answer(tk::vbOK);
        create(QString::fromLatin1(c.name), QString::fromLatin1(c.pass));
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, QStringLiteral("نام كاربري و رمز ورود را وارد نماييد"));
        EXPECT_EQ(prompter.boxes()[0].flags, 0);
        EXPECT_TRUE(prompter.boxes()[0].title.isEmpty());
        EXPECT_EQ(ui::focused(), ctl<QLineEdit>("Text1"));
        prompter.clear();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from password")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from user_Access")), 0);
}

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

// Deleting removes the one password row of that name; its rights stay for a later re-creation.
TEST_F(UserAdmin, DeletingAUser)
{
    open();
    create(QStringLiteral("ali"), QStringLiteral("p1"));
    auto* name = ctl<QLineEdit>("Text1");
    auto* del = ctl<QPushButton>("Command3");

    name->clear();
    prompter.answer(tk::vbOK);
    ui::click(del);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("مايل به حذف كدام كاربر مي باشيد!؟")});
    EXPECT_EQ(ui::focused(), name);
    prompter.clear();

    for (int answer : {tk::vbNo, tk::vbCancel}) {
        name->setText(QStringLiteral("ali"));
        prompter.answer(answer);
        ui::click(del);
        EXPECT_EQ(count(QStringLiteral("select count(*) from password")), 1);
    }
    const auto& box = prompter.boxes().last();
    EXPECT_EQ(box.text, QStringLiteral("آيا براي حذف كاربر 'ali' اطمينان داريد؟"));
    EXPECT_EQ(box.flags, 524579);
    EXPECT_EQ(box.title, QStringLiteral("اخطار"));

    prompter.answer(tk::vbYes);
    ui::click(del);
    EXPECT_EQ(count(QStringLiteral("select count(*) from password")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from password_"), &stores.mdb()), 1);
    EXPECT_GT(count(QStringLiteral("select count(*) from user_Access where username='ali'")), 0);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(ctl<QLineEdit>("Text2")->text().isEmpty());
    EXPECT_EQ(ctl<QComboBox>("Combo1")->currentIndex(), 1);
    EXPECT_EQ(grid1()->Rows(), 1);
    EXPECT_EQ(grid2()->Rows(), 1);
}

// A quote typed into a name is part of the name: only that user's rows are touched.
TEST_F(UserAdmin, TypedQuotesNeverReachOtherUsers)
{
    open();
    create(QStringLiteral("bob"), QStringLiteral("b1"));
    const QString names[] = {QStringLiteral("o'neil"), QStringLiteral("x' or '1'='1"), QStringLiteral("bob'--")};
    for (const QString& n : names) {
        create(n, QStringLiteral("q'1"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from password where username=%1 and password='q''1'")
                            .arg(quoted(n))),
                  1)
            << n.toStdString();
        chooseGroup(0);
        doubleClickRow(grid1(), 1);
        prompter.answer(tk::vbYes);
        ui::click(ctl<QPushButton>("Command3"));
    }
    EXPECT_TRUE(prompter.boxes().size() == 3); // the three confirmations, nothing else
    EXPECT_EQ(count(QStringLiteral("select count(*) from password")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from password where username='bob' and password='b1'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from user_Access where username='bob' and show_hide<>0")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from user_Access where username='o''neil' and show_hide=1")), 1);
}

TEST_F(UserAdmin, ChangingThePassword)
{
    open();
    create(QStringLiteral("ali"), QStringLiteral("old"));
    auto* panel = ctl<QGroupBox>("Frame4");
    auto* open4 = ctl<QPushButton>("Command4");
    auto* oldBox = ctl<QLineEdit>("Text3");
    auto* newBox = ctl<QLineEdit>("Text4");
    auto* again = ctl<QLineEdit>("Text5");

    ctl<QLineEdit>("Text1")->clear();
    prompter.answer(tk::vbOK);
    ui::click(open4);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("مايل به تغيير رمز عبور كدام كاربر مي باشيد!؟")});
    EXPECT_TRUE(panel->isHidden());
    ctl<QLineEdit>("Text1")->setText(QStringLiteral("ali"));

    const struct {
        const char* old;
        const char* fresh;
        const char* confirm;
        QString message;
        bool panelOpen;
    } cases[] = {
        {"old", "", "n", QStringLiteral("لطفاً اطلاعات را تكميل نماييد"), false},
        {"bad", "n", "n", QStringLiteral("چنين كاربري موجود نمي باشد"), false},
        {"old", "n1", "n2", QStringLiteral("رمز ورود معتبر نمي باشد ، دوباره سعي نماييد"), true},
    };
    for (const auto& c : cases) {
        prompter.clear();
        ui::click(open4);
        EXPECT_EQ(ui::focused(), oldBox);
        prompter.answer(tk::vbOK);
        ui::type(oldBox, QString::fromLatin1(c.old) + u'\r' + QString::fromLatin1(c.fresh) + u'\r'
                             + QString::fromLatin1(c.confirm) + u'\r');
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
        EXPECT_EQ(!panel->isHidden(), c.panelOpen) << c.old;
    }
    // The mismatch keeps the old password and asks again for the new one.
    EXPECT_EQ(oldBox->text(), QStringLiteral("old"));
    EXPECT_TRUE(newBox->text().isEmpty() && again->text().isEmpty());
    EXPECT_EQ(ui::focused(), newBox);
    EXPECT_EQ(count(QStringLiteral("select count(*) from password where password='old'")), 1);

    prompter.clear();
    prompter.answer(tk::vbOK);
    ui::type(newBox, QStringLiteral("new\rnew\r"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("رمز عبور كاربر 'ali' با موفقيت تغيير يافت")});
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(count(QStringLiteral("select count(*) from password where username='ali' and password='new'")), 1);
}

// A write the store refuses is reported once and never followed by the success steps; the
// create step is undone as a whole.
TEST_F(UserAdmin, RefusedWritesAreReportedAndUndone)
{
    open();
    create(QStringLiteral("ali"), QStringLiteral("old"));
    stores.refuseWrites(QStringLiteral("password"), QStringLiteral("password locked"), {QStringLiteral("UPDATE")});
    stores.refuseWrites(QStringLiteral("user_Access"), QStringLiteral("rights locked"), {QStringLiteral("INSERT")});

    prompter.answer(tk::vbOK);
    create(QStringLiteral("reza"), QStringLiteral("r1"));
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains(QStringLiteral("rights locked")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from password where username='reza'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from password_ where username='reza'"), &stores.mdb()), 0);
    EXPECT_EQ(ctl<QLineEdit>("Text1")->text(), QStringLiteral("reza"));
    EXPECT_EQ(ctl<QLineEdit>("Text2")->text(), QStringLiteral("r1"));

    prompter.clear();
    ctl<QLineEdit>("Text1")->setText(QStringLiteral("ali"));
    ui::click(ctl<QPushButton>("Command4"));
    prompter.answer(tk::vbOK);
    ui::type(ctl<QLineEdit>("Text3"), QStringLiteral("old\rnew\rnew\r"));
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains(QStringLiteral("password locked")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from password where password='old'")), 1);
}

// The main store's part of a user and its side-store copy are two commits. A failure between
// them (here the copy refused, as a full disk would) and a crash between them (the rows a
// stopped program leaves, in either order) end, after the next start, in a whole user or none.
TEST_F(UserAdmin, AUserIsWholeOrAbsentAfterTheNextStart)
{
    auto whole = [&](const QString& name) {
        const QString who = QStringLiteral(" where username='%1'").arg(name);
        const int main = count(QStringLiteral("select count(*) from password") + who);
        const int copy = count(QStringLiteral("select count(*) from password_") + who, &stores.mdb());
        const int rights = count(QStringLiteral("select count(*) from user_access") + who);
        return std::tuple{main, copy, rights > 0};
    };
    open();
    stores.refuseWrites(QStringLiteral("password_"), QStringLiteral("disk full"), {QStringLiteral("INSERT")},
                        &stores.mdb());
    prompter.answer(tk::vbOK);
    create(QStringLiteral("reza"), QStringLiteral("r1"));
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains(QStringLiteral("disk full")));
    EXPECT_EQ(whole(QStringLiteral("reza")), std::tuple(0, 0, false)) << "the main store's part is undone";
    EXPECT_EQ(ctl<QLineEdit>("Text2")->text(), QStringLiteral("r1"));
    stores.allowWrites(QStringLiteral("password_"), &stores.mdb());

    // What a crash between the two commits leaves behind.
    stores.mdb().execute(QStringLiteral("insert into password_ (username, password) values ('copyonly', 'c')"));
    stores.sql().execute(QStringLiteral("insert into password (username, password) values ('mainonly', 'm')"));
    stores.sql().execute(QStringLiteral("insert into user_access (username, mnusubname, mnuindex, show_hide) "
                                        "values ('mainonly', 'mnuinfo', 1, 0)"));
    shell::StartOptions next;
    next.dataFolder = stores.folder();
    ASSERT_TRUE(shell::prepareData(next).isEmpty());
    EXPECT_EQ(whole(QStringLiteral("copyonly")), std::tuple(0, 0, false));
    EXPECT_EQ(whole(QStringLiteral("mainonly")), std::tuple(1, 1, true));
    EXPECT_EQ(count(QStringLiteral("select count(*) from password_ where username='mainonly' and password='m'"),
                    &stores.mdb()),
              1);

    // The same start leaves whole users as they are.
    prompter.clear();
    create(QStringLiteral("sara"), QStringLiteral("s1"));
    ASSERT_TRUE(shell::prepareData(next).isEmpty());
    EXPECT_EQ(whole(QStringLiteral("sara")), std::tuple(1, 1, true));
}

TEST_F(UserAdmin, UsersAndLogListsToggle)
{
    stores.mdb().execute(QStringLiteral("insert into logfile (usr, pss, date, time, frm, dsc, name) values "
                                        "('ali', '1', '1403/07/16', '10:00', 'Form3', NULL, 'ثبت')"));
    open();
    create(QStringLiteral("ali"), QStringLiteral("p1"));
    auto* users = ctl<QTableView>("DBGrid1");
    auto* log = ctl<QListWidget>("List1");

    ui::click(ctl<QPushButton>("Command6"));
    EXPECT_FALSE(users->isHidden());
    ASSERT_EQ(users->model()->rowCount(), 1);
    EXPECT_EQ(users->model()->index(0, 1).data().toString(), QStringLiteral("p1"));
    QStringList headers;
    for (int c = 0; c < 3; ++c)
        headers << users->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("نام كاربر"), QStringLiteral("رمز عبور"), QStringLiteral("وضعيت")}));
    ui::click(ctl<QPushButton>("Command6"));
    EXPECT_TRUE(users->isHidden());

    ui::click(ctl<QPushButton>("Command7"));
    EXPECT_FALSE(log->isHidden());
    ASSERT_EQ(log->count(), 1);
    EXPECT_EQ(log->item(0)->text(), QStringLiteral("ali    1    1403/07/16    10:00    Form3        ثبت"));
    ui::click(ctl<QPushButton>("Command7"));
    EXPECT_TRUE(log->isHidden());
}

// A side store that cannot be opened: every list comes up empty and nothing breaks.
TEST_F(UserAdmin, UnreadableSideStoreShowsNoRows)
{
    stores.mdb().Close();
    if (stores.onServer()) {
        stores.server()->exec(QStringLiteral("DROP SCHEMA reror_varek CASCADE")); // nothing of it to read
    } else {
        QFile side(platform::data::storePath(platform::data::Store::Side, stores.folder()));
        ASSERT_TRUE(side.open(QIODevice::WriteOnly | QIODevice::Truncate));
        side.write("not a database at all");
        side.close();
    }

    open();
    EXPECT_EQ(grid1()->Rows(), 1);
    EXPECT_EQ(grid2()->Rows(), 1);
    ui::click(ctl<QPushButton>("Command6"));
    EXPECT_EQ(ctl<QTableView>("DBGrid1")->model()->rowCount(), 0);
    ui::click(ctl<QPushButton>("Command7"));
    EXPECT_EQ(ctl<QListWidget>("List1")->count(), 0);
    ui::enter(grid1());
    ui::click(ctl<QPushButton>("Command1"));

    prompter.answer(tk::vbOK);
    create(QStringLiteral("ali"), QStringLiteral("p1"));
    EXPECT_EQ(prompter.boxes().size(), 1); // the store's own message, no success steps
    EXPECT_EQ(count(QStringLiteral("select count(*) from password")), 0);
    EXPECT_TRUE(form->isLoaded());
}

// For a look by eye (/tmp/userview_shot.png): the window's font must have every letter it shows.
TEST_F(UserAdmin, ScreenshotShowsPersianText)
{
    open();
    create(QStringLiteral("مدير"), QStringLiteral("p1"));
    chooseGroup(1);
    doubleClickRow(grid1(), 2);
    clickRow(grid1(), 1);
    for (QLabel* label : form->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        for (QChar ch : label->text())
            EXPECT_TRUE(ch.isSpace() || metrics.inFont(ch)) << "no glyph for U+" << std::hex << int(ch.unicode());
    }
    EXPECT_TRUE(form->grab().save(QStringLiteral("/tmp/userview_shot.png")));
}

} // namespace
