#pragma once
#include "platform/report/page_model.h"

#include <QString>

class QPainter;
class QPrinter;
class QWidget;

namespace platform::report {

// Paints one page with the painter's origin at the paper's top-left corner; scale is device
// pixels per twip. Text is shaped with its own base direction (Persian right to left, Latin runs
// kept left to right) and aligned on paper as the item says.
void paintPage(QPainter& painter, const Page& page, double scale);

// Height in twips and number of lines that text needs in a box of that width.
struct TextExtent {
    double height = 0;
    int lines = 0;
};
TextExtent measureText(const QString& text, const FontSpec& font, double width, bool wordWrap);
// Width in twips of text on one line (trailing blanks included), for placing an item over a
// run of a label's text.
double textWidth(const QString& text, const FontSpec& font);
// The font a box prints its text in, and the room the text takes in the box at that font: the
// box's own font, or a smaller size of it when a single word or number is wider than the box,
// so that it prints whole rather than split or cut. Without wrapping, only a text without
// blanks is one word; a `whole` text (a plate) is one word, blanks and all, on one line.
struct TextFit {
    FontSpec font;
    TextExtent extent;
};
TextFit fitToBox(const QString& text, const FontSpec& font, double width, bool wordWrap, bool whole = false);
// What of the text a box of that size prints: all of it when it fits, else what fits with its
// last line ending in "…" (a box is never cut without a sign).
QString fitText(const QString& text, const FontSpec& font, double width, double height, bool wordWrap);

// Where the item's text prints: the ink of its glyphs (font, alignment, wrapping and clipping
// as painted), in twips on the page, one rectangle per run of a line that no wide blank parts.
// Empty for items that print no text.
QVector<QRectF> printedTextRects(const PageItem& item);

// Every page to a PDF file; false (with the reason) when the file cannot be written.
bool writePdf(const PageModel& model, const QString& path, const QString& title = {}, QString* error = nullptr);

// Every page to a printer already set up (page range honoured when the printer has one).
void printModel(const PageModel& model, QPrinter& printer);
// Asks with the print dialog, then prints; false when the user cancels.
bool printWithDialog(const PageModel& model, QWidget* parent);

} // namespace platform::report
