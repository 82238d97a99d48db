/*
 * Paints the logo in code. The wheel, the pens and the letters are fractions of the logo's height,
 * so they scale together.
 */
#include "shell/logo.h"

#include "platform/toolkit/controls.h"

#include <QPainter>
#include <QtMath>

namespace shell {

QPixmap logoPicture(const QSize& size, const QRect& logo)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0, 0, 64);
    p.translate(logo.topLeft());
    const int h = logo.height();
    // For a height of 110 the hub lies at (55, 55) and the rim has a radius of 44.
    const QPointF hub(h * 0.5, h * 0.5);
    const qreal r = h * 0.4;
    p.setPen(QPen(blue, h * 0.06));
    p.drawEllipse(hub, r, r);
    p.setPen(QPen(blue, h * 0.025));
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        p.drawLine(hub, hub + QPointF(r * qCos(a), r * qSin(a)));
    }
    // The brush is set only now; set before the rim, it would have filled the whole wheel.
    p.setBrush(blue);
    p.drawEllipse(hub, h * 0.07, h * 0.07);
    QFont font = platform::toolkit::uiFont(8, true);
    font.setPixelSize(int(h * 0.42));
    p.setFont(font);
    const QRectF text(h * 1.05, 0, logo.width() - h * 1.05, h);
    p.setLayoutDirection(Qt::RightToLeft);
    p.drawText(text, Qt::AlignCenter, QStringLiteral("ولمار"));
    return picture;
}

} // namespace shell
