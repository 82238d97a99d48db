#pragma once
#include <QStringList>

class QWidget;

namespace velmar_test {

// The letters a window shows (labels, boxes, buttons, the first rows and headings of its grids)
// that have no glyph in the font they are drawn with: a missing font draws boxes, silently.
QStringList missingGlyphs(const QWidget* window);

} // namespace velmar_test
