// How the program looks from the start: Qt's own texts in Persian, the program's title on boxes
// given none, its icon on child windows, access keys without underlines.
#include "shell_fixture.h"

#include "shell/app_look.h"

#include "platform/toolkit/prompter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QStyle>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

using namespace shell_test;

namespace {
class Child : public platform::toolkit::Form {};
VELMAR_FORM(Child);
} // namespace

TEST_F(ShellTest, TheProgramSpeaksPersianUnderItsOwnTitleAndIcon)
{
    QTranslator* translator = shell::dressApplication();
    ASSERT_NE(translator, nullptr) << "Qt's Persian translation (qt6-translations-l10n) is not installed";
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("انصراف"));

    shell::MDIForm1* main = signIn(QStringLiteral("demo"), QStringLiteral("demo"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), shell::programTitle());

    // A real box given no title carries the main window's caption.
    QString title;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->accept();
        }
    });
    platform::toolkit::QtPrompter().msgBox(QStringLiteral("ثبت شد"), 0, {});
    EXPECT_EQ(title, shell::programTitle());

    // Access keys stay on the menu bar; their underline is not drawn.
    QStringList keyed;
    for (QAction* a : main->menuBar()->actions())
        if (a->text().contains(u'&'))
            keyed << a->text();
    EXPECT_TRUE(keyed.contains(QStringLiteral("&عمليات")));
    EXPECT_TRUE(keyed.contains(QStringLiteral("ا&مكانات")));
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, main->menuBar()), 0);

    // A child window shows the program's icon, not Qt's.
    forms::get<Child>().Show();
    QList<QMdiSubWindow*> children = main->mdiArea()->subWindowList();
    ASSERT_FALSE(children.isEmpty());
    for (QMdiSubWindow* child : children)
        EXPECT_EQ(child->windowIcon().pixmap(16).toImage(), shell::programIcon().pixmap(16).toImage());

    QCoreApplication::removeTranslator(translator);
}
