#include "shell/app_look.h"
#include "shell/logo.h"

#include "platform/toolkit/prompter.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QTranslator>

namespace shell {

namespace {

// Access keys work as ever; only their underline is not drawn.
class NoUnderlineStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_UnderlineShortcut)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QString programTitle() { return QStringLiteral("سيستم فروش"); }

QIcon programIcon()
{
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
    if (!dynamic_cast<NoUnderlineStyle*>(QApplication::style()))
        QApplication::setStyle(new NoUnderlineStyle(QApplication::style()->name()));
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace shell
