#pragma once
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/module1.h"
#include "shell/navigation.h"
#include "shell/program.h"

#include "platform/core/failure.h"
#include "platform/report/report.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/menu_array.h"
#include "support/scripted_prompter.h"
#include "support/store_fixture.h"
#include "support/ui.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace shell_test {

// Filter windows standing in for those of the filter subsystem while it is not linked in:
// they hold just the controls the menus hand over to.
class FakeFilter19 : public platform::toolkit::Form {
protected:
    void buildControls(QWidget* body) override
    {
        auto* title = platform::toolkit::control<QLabel>(body, QStringLiteral("Label11"));
        title->setText(QStringLiteral("design title"));
        platform::toolkit::control<QCheckBox>(body, QStringLiteral("Check1"))->setVisible(false);
    }
};
class FakeFilter20 : public platform::toolkit::Form {};

template <class Fake> void ensureWindow(const QString& name)
{
    try {
        forms::get(name);
    } catch (const platform::Failure&) {
        forms::registerForm<Fake>(name);
    }
}

// Types the pair into the login window as a user does: name, Enter, password, Enter.
// Returns the main window when it is up.
inline shell::MDIForm1* signIn(const QString& name, const QString& password)
{
    auto& login = forms::get<shell::Form10>();
    login.Show();
    ui::activate(&login);
    QLineEdit* text1 = ui::find<QLineEdit>(&login, QStringLiteral("Text1"));
    QLineEdit* text2 = ui::find<QLineEdit>(&login, QStringLiteral("Text2"));
    ui::type(text1, name + QStringLiteral("\r"));
    EXPECT_EQ(ui::focused(), text2) << "Enter in the user-name box moves to the password box";
    ui::type(password + QStringLiteral("\r"));
    auto* main = forms::peek<shell::MDIForm1>();
    return main && main->isLoaded() && main->isVisible() ? main : nullptr;
}

// Every window and report gone, the end and backup hooks undone, the program's connections
// closed: what the end of a run leaves.
inline void closeProgram()
{
    shell::setOpenHook({});
    forms::destroyAll();
    platform::report::reports::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::setEndHandler({});
    shell::MDIForm1::setBackupRoutine({});
    shell::Sql_Conn().Close();
    shell::Mdb_Conn().Close();
}

// Fresh stores and a scripted prompter for each case; ending the program and the exit backup
// are counted instead of done.
class ShellTest : public ::testing::Test {
protected:
    velmar_test::Stores stores;
    ScriptedPrompter prompter;
    int ends = 0;
    int backups = 0;

    void SetUp() override
    {
        shell::setEndHandler([this] { ++ends; });
        shell::MDIForm1::setBackupRoutine([this] { ++backups; });
        shell::Report_Code = 0;
        shell::User_Name = shell::User_Pass = shell::Today_Date = QString();
        stores.insert(QStringLiteral("password"), {{QStringLiteral("username"), QStringLiteral("demo")},
                                                   {QStringLiteral("password"), QStringLiteral("demo")}});
    }

    void TearDown() override { closeProgram(); }

    void addUser(const QString& name, const QString& password)
    {
        stores.insert(QStringLiteral("password"), {{QStringLiteral("username"), name},
                                                   {QStringLiteral("password"), password}});
    }

    void deny(const QString& user, const QString& subName, int index, const QVariant& showHide = 0)
    {
        stores.insert(QStringLiteral("user_Access"), {{QStringLiteral("username"), user},
                                                      {QStringLiteral("mnusubname"), subName},
                                                      {QStringLiteral("mnuindex"), index},
                                                      {QStringLiteral("show_hide"), showHide}});
    }

    shell::MDIForm1* signIn(const QString& name, const QString& password) { return shell_test::signIn(name, password); }

    static QAction* item(shell::MDIForm1* main, const QString& array, int index)
    {
        return platform::toolkit::menuArray(main, array)->item(index);
    }
};

} // namespace shell_test
