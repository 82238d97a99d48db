#pragma once
#include <QPixmap>
#include <QRect>
#include <QSize>

namespace shell {

// A picture of the given size, white, with the logo (a wheel and the product name) drawn in
// `logo` (the main window's 428 x 218 bitmap; the login window's 600 x 600 picture).
QPixmap logoPicture(const QSize& size, const QRect& logo);

} // namespace shell
