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
        std::fputs(text, stderr);
        std::fputs("\n", stderr);
        QMessageBox::critical(nullptr, QStringLiteral("velmar"), QString::fromLatin1(text));
        return 1;
    }
    QApplication::setFont(QFont(QStringLiteral("Noto Sans Arabic"), 9));

    const auto options = shell::parseArguments(QApplication::arguments());
    const QString notice = shell::prepareData(options);
    if (!notice.isEmpty()) {
        platform::toolkit::msgBox(notice, platform::toolkit::vbOKOnly | platform::toolkit::vbCritical);
        return 1;
    }
    shell::setConnectionTexts();
    shell::Today_Date = shell::Persian_Date(QDate::currentDate());
    forms::get<shell::MDIForm1>().Show();
    return app.exec();
}
