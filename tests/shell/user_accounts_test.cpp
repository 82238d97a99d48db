// The user administration window's accounts: a user created, deleted and given a new password, and its lists.
#include "user_admin_fixture.h"

#include "shell/menu_tree.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using namespace user_admin_test;

namespace {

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
// item with it, denied as her receiving of a file is, and can then be granted it like its
// neighbours.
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
    // Made before the item was, ali got its row with it, denied as her receiving of a file is.
    EXPECT_EQ(right(QStringLiteral("ali"), QStringLiteral("Emkan"), 9), QVariant(0));
    create(QStringLiteral("ali"), QStringLiteral("p1"));
    chooseGroup(3);
    ASSERT_NE(rowOf(grid1(), 9), 0);
    EXPECT_EQ(shown(grid1(), rowOf(grid1(), 9)), QStringLiteral("0"));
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
