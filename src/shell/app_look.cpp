/*
 * Gives the application its title, window icon, style and Qt's Persian texts; the QApplication
 * must exist before programIcon or dressApplication is called.
 */
#include "shell/app_look.h"
#include "shell/logo.h"

#include "platform/toolkit/program_style.h"
#include "platform/toolkit/prompter.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace shell {

QString programTitle() { return QStringLiteral("سيستم فروش"); }

QIcon programIcon()
{
    // Drawn once, on the first call, in five sizes; later calls share the result.
    static const QIcon icon = [] {
        QIcon i;
        for (int side : {16, 24, 32, 48, 64})
            i.addPixmap(logoPicture(QSize(side, side), QRect(0, 0, side, side)));
        return i;
    }();
    return icon;
}

QTranslator* dressApplication()
{
    platform::toolkit::setProgramTitle(programTitle());
    QApplication::setWindowIcon(programIcon());
    platform::toolkit::installProgramStyle();
    auto* translator = new QTranslator(qApp);
    // A translator that found no texts is deleted and never installed; otherwise qApp owns it.
    if (!translator->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace shell
