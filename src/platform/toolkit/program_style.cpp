/*
 * Puts a proxy over the application's style that turns shortcut underlines off and reorders item
 * text just before it is drawn, so the widgets' own text stays unchanged.
 */
#include "platform/toolkit/program_style.h"
#include "platform/core/rtl_text.h"

#include <QApplication>
#include <QProxyStyle>

namespace platform::toolkit {

namespace {

class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_UnderlineShortcut)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // Labels, buttons and check boxes draw their plain captions here.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override
    {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, rightToLeftOrder(text), textRole);
    }
};

} // namespace

void installProgramStyle()
{
    // Needs the QApplication to exist; a second call finds the proxy in place and does not wrap it
    // again.
    if (!qApp || dynamic_cast<ProgramStyle*>(QApplication::style()))
        return;
    // The base is made anew from the style's name, because setStyle() deletes the old style object
    // and the proxy must not hold it.
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
}

} // namespace platform::toolkit
