/*
 * Opens the sign-in window, the main window with its menus and the user administration window, and
 * saves a picture of each to the temporary folder. The pictures are compared with nothing; what
 * can fail is the saving and the checks beside it, on letters the font has, right-to-left layout
 * and room in the users list. Both tests go through signIn before they touch the main window, and
 * then find menus and controls by object name.
 */
#include "shell_fixture.h"

#include "shell/menu_tree.h"

#include <QDir>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

using namespace shell_test;

namespace {

// Letters the font cannot draw show as boxes without any warning.
void expectDrawable(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    // Whole code points are tested, not UTF-16 halves. ASCII is passed over, and so is U+200C, the
    // zero-width non-joiner, which has no shape to draw.
    for (const char32_t c : text.toUcs4())
        if (c > 0x7f && c != U'\u200c')
            EXPECT_TRUE(metrics.inFontUcs4(c)) << text.toStdString() << " U+" << std::hex << unsigned(c);
}

} // namespace

using Screens = ShellTest;

// Writes velmar_login.png and velmar_main_menu.png to the temporary folder for a look by eye.
TEST_F(Screens, LoginAndMainWindowShowPersianInAFontThatHasItsLetters)
{
    auto& login = forms::get<shell::Form10>();
    login.Show();
    ui::activate(&login);
    for (QLabel* label : login.findChildren<QLabel*>())
        expectDrawable(label->font(), label->text());
    EXPECT_EQ(login.layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(login.grab().save(QDir::temp().filePath(QStringLiteral("velmar_login.png"))));

    shell::MDIForm1* main = signIn(QStringLiteral("demo"), QStringLiteral("demo"));
    ASSERT_NE(main, nullptr);
    main->resize(900, 600);
    EXPECT_EQ(main->menuBar()->layoutDirection(), Qt::RightToLeft);
    QMenu* reports = main->findChild<QMenu*>(QStringLiteral("reports"));
    QMenu* operational = main->findChild<QMenu*>(QStringLiteral("allreports2"));
    ASSERT_TRUE(reports && operational);
    for (const shell::MenuItem& it : shell::menuTree())
        expectDrawable(reports->font(), it.caption);

    // The open menu and its sub-menu are windows of their own: draw them over the main window.
    QPixmap shot = main->grab();
    QPainter painter(&shot);
    const QRect bar = main->menuBar()->actionGeometry(reports->menuAction());
    // The menu's right edge is set under the right end of its title, as a right-to-left menu
    // opens, so its width is taken off.
    const QPoint at = main->menuBar()->mapTo(main, bar.bottomRight()) - QPoint(reports->sizeHint().width(), 0);
    painter.drawPixmap(at, reports->grab(QRect(QPoint(), reports->sizeHint())));
    const QRect opener = reports->actionGeometry(shell_test::ShellTest::item(main, QStringLiteral("allreports"), 2));
    // The sub-menu goes to the left of the open menu, level with the entry that opens it.
    painter.drawPixmap(at + QPoint(-operational->sizeHint().width(), opener.top()),
                       operational->grab(QRect(QPoint(), operational->sizeHint())));
    // Painting must end before the pixmap is saved.
    painter.end();
    EXPECT_TRUE(shot.save(QDir::temp().filePath(QStringLiteral("velmar_main_menu.png"))));
}

// Writes velmar_user_admin.png with the users list open: its box, drawn for several users,
// shows more than one of them whole.
TEST_F(Screens, UserAdministrationListsSeveralUsers)
{
    for (const char* user : {"ali", "sara", "reza"})
        addUser(QString::fromLatin1(user), QStringLiteral("x"));
    shell::MDIForm1* main = signIn(QStringLiteral("demo"), QStringLiteral("demo"));
    ASSERT_NE(main, nullptr);
    main->resize(900, 600);
    item(main, QStringLiteral("emkan"), 2)->trigger();
    auto* admin = qobject_cast<platform::toolkit::Form*>(main->activeChild());
    ASSERT_NE(admin, nullptr);
    ui::click(ui::find<QPushButton>(admin, QStringLiteral("Command6")));
    auto* users = ui::find<QTableView>(admin, QStringLiteral("DBGrid1"));
    ASSERT_FALSE(users->isHidden());
    // This must stop the test: without rows, rowHeight(0) would be 0 and the next line would
    // divide by it.
    ASSERT_GE(users->model()->rowCount(), 3);
    // Integer division counts whole rows only: with rows 20 high, a viewport of 39 gives 1 and
    // fails, 40 gives 2.
    EXPECT_GE(users->viewport()->height() / users->rowHeight(0), 2);
    EXPECT_TRUE(admin->frame()->grab().save(QDir::temp().filePath(QStringLiteral("velmar_user_admin.png"))));
}
