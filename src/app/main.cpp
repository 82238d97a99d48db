#include "shell/app_look.h"
#include "shell/first_user.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/module1.h"
#include "shell/startup.h"

#include "platform/toolkit/forms.h"
#include "platform/toolkit/prompter.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmar"));
    QApplication::setLayoutDirection(Qt::RightToLeft);

    if (!shell::persianFontInstalled()) {
        const char* text = "No Persian font is installed (install fonts-noto-core).";
        std::fprintf(stderr, "%s\n", text);
        QMessageBox::critical(nullptr, QStringLiteral("velmar"), QString::fromLatin1(text));
        return 1;
    }
    QApplication::setFont(QFont(QStringLiteral("Noto Sans Arabic"), 9));
    shell::dressApplication();

    const auto options = shell::parseArguments(QApplication::arguments());
    const QString notice = shell::prepareData(options);
    if (!notice.isEmpty()) {
        platform::toolkit::msgBox(notice, platform::toolkit::vbOKOnly | platform::toolkit::vbCritical);
        return 1;
    }
    // A fresh data folder has nobody who could sign in: ask for the first user.
    if (!shell::ensureFirstUser())
        return 0;
    forms::get<shell::Form10>().Show();
    const int result = app.exec();
    // The event loop ended without the exit of the main window (the session closed it).
    if (auto* main = forms::peek<shell::MDIForm1>(); main && main->isLoaded())
        main->MDIForm_Terminate();
    return result;
}
