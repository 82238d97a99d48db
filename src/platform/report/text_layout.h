#pragma once
// How a text lays out in a box on paper, shared by the report's files (painting, measuring,
// fitting): one device unit is one twip, lines break at blanks only, and each text is shaped
// once in its box and font and kept.
#include "platform/report/page_model.h"

#include <QString>
#include <QTextLayout>

namespace platform::report::text_layout {

// A text laid out in a box of that width: on its own lines, and when it wraps and a line is
// wider than the box, broken again at blanks. The font is resolved for the twip device.
struct LaidOut {
    LaidOut(const QString& text, const FontSpec& font, double width, bool wrap, Qt::Alignment align = Qt::AlignRight);
    QTextLayout layout;
    double height = 0;
    double naturalWidth = 0;

private:
    void lay(double width);
};

// The text laid out, from the kept ones when it was laid out so before. Valid until the next call.
const LaidOut& laidOut(const QString& text, const FontSpec& font, double width, bool wrap,
                       Qt::Alignment align = Qt::AlignRight);

// Every line within the box's height (the first always prints) and none wider than the box.
bool printsWhole(const LaidOut& lo, double width, double height);

} // namespace platform::report::text_layout
