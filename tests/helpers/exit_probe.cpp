// A working day of the program, started as `velmar --data DATA --demo` starts and ended the
// program's own way: signs in as demo/demo, writes a transfer file with its window and closes
// it, saves a row, then leaves through the exit item. Exits 0 only when the program ended
// itself; every message box is answered OK and its text printed.
//   exit_probe --data DATA --demo
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/module1.h"
#include "shell/startup.h"

#include "platform/data/connection.h"

#include "platform/toolkit/forms.h"
#include "platform/toolkit/menu_array.h"
#include "platform/toolkit/prompter.h"
#include "support/ui.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace {

class AnswerOk : public platform::toolkit::Prompter {
public:
    int msgBox(const QString& text, int, const QString&) override
    {
        std::printf("box: %s\n", qPrintable(text));
        return platform::toolkit::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    if (!shell::prepareData(shell::parseArguments(QApplication::arguments())).isEmpty())
        return 2;
    AnswerOk prompter;
    platform::toolkit::setPrompter(&prompter);

    auto& login = forms::get<shell::Form10>();
    login.Show();
    ui::activate(&login);
    ui::type(login.findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("demo\r"));
    ui::type(QStringLiteral("demo\r"));
    auto* main = forms::peek<shell::MDIForm1>();
    if (!main || !main->isVisible())
        return 3;

    auto emkan = [main](int index) { platform::toolkit::menuArray(main, QStringLiteral("emkan"))->item(index)->trigger(); };
    emkan(6);
    auto& transfer = forms::get(QStringLiteral("Form23"));
    ui::click(transfer.findChild<QPushButton*>(QStringLiteral("Command1")));
    ui::click(transfer.findChild<QPushButton*>(QStringLiteral("Command2")));

    shell::Sql_Conn().execute(QStringLiteral("INSERT INTO color (color_code, color_name) VALUES ('77', 'probe')"));
    std::fflush(stdout);
    emkan(10); // ends the process
    return 4;
}
