// Painting the page model: texts, check boxes, lines, shapes and pictures on a painter, where
// their text prints, and the pages to a PDF file or a printer.
#include "platform/report/render.h"
#include "platform/report/text_layout.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <functional>

namespace platform::report {

using namespace text_layout;

namespace {

QPen pen(const QColor& c, double weight, Qt::PenStyle style)
{
    // At least one twip wide: Qt takes a width of 0 as a cosmetic pen, one device pixel at any
    // scale, so such a line would not grow with the page. The flat cap ends a line exactly at its
    // end points.
    QPen p(c, std::max(1.0, weight), style, Qt::FlatCap, Qt::MiterJoin);
    return p;
}

// Lays the item's text out in its box as it prints: what fits, aligned, and whether the box
// clips it. `use` gets the layout, its origin on paper and the number of lines printed.
void placeText(const PageItem& it, const QRectF& box,
               const std::function<void(const QTextLayout&, const QPointF& origin, int lines, bool clip)>& use)
{
    // Without text `use` is not called at all, so callers cannot count on it running.
    if (it.text.isEmpty())
        return;
    const double inner = box.width() - 2 * it.padding;
    // Most texts print whole: laid out once; the others again, cut to what the box holds.
    const LaidOut* laid = &laidOut(it.text, it.font, inner, it.wordWrap, it.align);
    if (!printsWhole(*laid, inner, box.height())) {
        const QString text = fitText(it.text, it.font, inner, box.height(), it.wordWrap);
        // The height, lines and natural width used below are now those of the cut text, so
        // alignment and clipping follow what really prints.
        laid = &laidOut(text, it.font, inner, it.wordWrap, it.align);
    }
    const LaidOut& lo = *laid;
    double top = box.top();
    // A layout 240 high in a box 400 high starts 80 below the top when centred and 160 below when
    // set to the bottom. One taller than its box starts at the top, as the shift never goes
    // negative.
    if (it.align & Qt::AlignVCenter)
        top += std::max(0.0, (box.height() - lo.height) / 2);
    else if (it.align & Qt::AlignBottom)
        top += std::max(0.0, box.height() - lo.height);
    int lines = 0;
    // Lines that would fall below the box are not printed (the first always is).
    while (lines < lo.layout.lineCount()) {
        const QTextLine line = lo.layout.lineAt(lines);
        // One twip of tolerance for rounding: in a box 479.5 high a line ending at 480 still
        // prints, while one ending at 481 stops the count.
        if (lines > 0 && line.y() + line.height() > box.height() + 1)
            break;
        ++lines;
    }
    use(lo.layout, QPointF(box.left() + it.padding, top), lines, lo.naturalWidth > inner + 1);
}

void drawText(QPainter& p, const PageItem& it, const QRectF& box)
{
    placeText(it, box, [&](const QTextLayout& layout, const QPointF& origin, int lines, bool clip) {
        // Only a text wider than its box pays for the save and restore. Intersecting keeps a clip
        // the painter may already have.
        if (clip) {
            p.save();
            p.setClipRect(box, Qt::IntersectClip);
        }
        p.setPen(it.foreColor);
        for (int i = 0; i < lines; ++i)
            layout.lineAt(i).draw(&p, origin);
        if (clip)
            p.restore();
    });
}

// Where a check box prints its caption: beside the box, on the side the alignment names.
QRectF checkBoxSquare(const PageItem& it)
{
    // The square is at most 220 twips and is centred in the top 300 of the item. An item 400 high
    // gets a square of 220 starting 40 below its top; one 200 high gets a square of 200 with no
    // offset.
    const double side = std::min(it.rect.height(), 220.0);
    // Anything but left alignment, centred included, puts the square at the right edge.
    // checkBoxCaption() must make the same choice, or caption and square would overlap.
    const bool right = !(it.align & Qt::AlignLeft);
    return QRectF(right ? it.rect.right() - side : it.rect.left(), it.rect.top() + (std::min(it.rect.height(), 300.0) - side) / 2,
                  side, side);
}

QRectF checkBoxCaption(const PageItem& it)
{
    const double side = checkBoxSquare(it).width();
    const bool right = !(it.align & Qt::AlignLeft);
    // The caption gets the item's width less the square and a gap of 60: an item 2000 wide with a
    // square of 220 leaves it 1720.
    return it.rect.adjusted(right ? 0 : side + 60, 0, right ? -(side + 60) : 0, 0);
}

void drawBorder(QPainter& p, const PageItem& it)
{
    if (it.borderSides == NoBorder)
        return;
    // Borders are black whatever the item's text colour; only the weight comes from the item.
    p.setPen(pen(Qt::black, it.lineWeight, Qt::SolidLine));
    const QRectF& r = it.rect;
    if (it.borderSides & BorderLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (it.borderSides & BorderRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (it.borderSides & BorderTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (it.borderSides & BorderBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

void drawItem(QPainter& p, const PageItem& it)
{
    switch (it.kind) {
    case PageItem::Kind::Text:
        // The order matters: the fill would hide the text if it came later, and the border goes
        // last so that neither covers it. A fully transparent back colour leaves what was painted
        // before visible.
        if (it.backColor.alpha() > 0)
            p.fillRect(it.rect, it.backColor);
        drawText(p, it, it.rect);
        drawBorder(p, it);
        break;
    case PageItem::Kind::CheckBox: {
        const QRectF box = checkBoxSquare(it);
        const double side = box.width();
        p.setPen(pen(Qt::black, 15, Qt::SolidLine));
        // drawRect() fills with the current brush, so the brush is cleared to leave the square
        // open.
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        if (it.checked) {
            // The tick is two strokes meeting at a low point. In a square of 220 it runs from (44,
            // 110) down to (99, 176) and up to (187, 44).
            p.drawLine(box.topLeft() + QPointF(side * 0.2, side * 0.5), box.topLeft() + QPointF(side * 0.45, side * 0.8));
            p.drawLine(box.topLeft() + QPointF(side * 0.45, side * 0.8), box.topLeft() + QPointF(side * 0.85, side * 0.2));
        }
        drawText(p, it, checkBoxCaption(it));
        break;
    }
    case PageItem::Kind::Line:
        p.setPen(pen(it.foreColor, it.lineWeight, it.penStyle));
        p.drawLine(it.line);
        break;
    case PageItem::Kind::Rect:
    case PageItem::Kind::Ellipse:
        p.setPen(pen(it.foreColor, it.lineWeight, it.penStyle));
        p.setBrush(it.backColor.alpha() > 0 ? QBrush(it.backColor) : QBrush(Qt::NoBrush));
        if (it.kind == PageItem::Kind::Rect)
            p.drawRect(it.rect);
        else
            p.drawEllipse(it.rect);
        p.setBrush(Qt::NoBrush);
        break;
    case PageItem::Kind::Picture:
        // The image is stretched to the item's rectangle, so its proportions are kept only if the
        // rectangle has them.
        p.drawImage(it.rect, it.image);
        break;
    }
}

// The paper of a page, on a PDF or a printer.
void setPaper(QPagedPaintDevice& device, const QSizeF& twips)
{
    // The size is handed over upright and the orientation turns it; passing a wide size as it is
    // would turn it twice. Paper of 16838 by 11906 twips becomes 595.3 by 841.9 points, landscape.
    // The fuzzy match lets a size that is off by rounding still count as the standard one.
    const bool landscape = twips.width() > twips.height();
    const QSizeF pt = landscape ? QSizeF(twips.height(), twips.width()) / kTwipsPerPoint : twips / kTwipsPerPoint;
    device.setPageSize(QPageSize(pt, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    device.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace

QVector<QRectF> printedTextRects(const PageItem& it)
{
    QVector<QRectF> out;
    if (it.kind != PageItem::Kind::Text && it.kind != PageItem::Kind::CheckBox)
        return out;
    // The same box and the same placeText() as in drawItem(), so the rectangles follow the painted
    // text. A change to one path must be made in the other.
    const QRectF box = it.kind == PageItem::Kind::CheckBox ? checkBoxCaption(it) : it.rect;
    placeText(it, box, [&](const QTextLayout& layout, const QPointF& origin, int lines, bool clip) {
        // A blank wider than a quarter of the type's size parts the line: a field may print there.
        const double blank = it.font.pointSize * kTwipsPerPoint / 4;
        for (int i = 0; i < lines; ++i) {
            QVector<QRectF> glyphs;
            for (const QGlyphRun& run : layout.lineAt(i).glyphRuns()) {
                const QRawFont font = run.rawFont();
                const QVector<quint32> index = run.glyphIndexes();
                const QVector<QPointF> at = run.positions();
                for (int g = 0; g < index.size(); ++g) {
                    // A glyph's bounds are relative to its own position on the baseline, so both
                    // that position and the layout's origin are added to reach page coordinates.
                    QRectF ink = font.boundingRect(index[g]).translated(at[g] + origin);
                    if (clip)
                        ink &= box;
                    // Blanks have no ink and drop out here, which leaves them as gaps between
                    // their neighbours. Glyphs clipped away entirely drop out too.
                    if (!ink.isEmpty())
                        glyphs.push_back(ink);
                }
            }
            // Runs of mixed right-to-left and left-to-right text need not come in order across the
            // page, and the merging below only looks at the last rectangle.
            std::sort(glyphs.begin(), glyphs.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
            // Marks where this line's rectangles begin, so its first glyph never joins the line
            // above.
            const qsizetype first = out.size();
            for (const QRectF& g : glyphs) {
                // With a blank of 60 and a last right edge at 1000, a glyph starting at 1050
                // widens that rectangle and one at 1070 starts another.
                if (out.size() > first && g.left() <= out.back().right() + blank)
                    out.back() |= g;
                else
                    out.push_back(g);
            }
        }
    });
    return out;
}

void paintPage(QPainter& p, const Page& page, double scale)
{
    // The scale and hints are undone at the end; otherwise the scale would multiply from page to
    // page, as one painter serves the whole document.
    p.save();
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PageItem& it : page.items)
        drawItem(p, it);
    p.restore();
}

bool writePdf(const PageModel& model, const QString& path, const QString& title, QString* error)
{
    QPdfWriter w(path);
    w.setResolution(int(kTwipsPerInch)); // one device unit a twip: pages print without a transform
    w.setTitle(title);
    w.setCreator(QStringLiteral("velmar"));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    // begin() opens the first page, so its paper must be set before. A model without pages gets
    // A4.
    setPaper(w, model.pages.isEmpty() ? QSizeF(11906, 16838) : model.pages.front().size);
    QPainter p;
    if (!p.begin(&w)) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    const double scale = w.resolution() / kTwipsPerInch;
    for (int i = 0; i < model.pages.size(); ++i) {
        if (i > 0) {
            // The new size applies from the next page on, so it has to be set before newPage().
            setPaper(w, model.pages[i].size);
            w.newPage();
        }
        paintPage(p, model.pages[i], scale);
    }
    p.end();
    return true;
}

void printModel(const PageModel& model, QPrinter& printer)
{
    if (model.pages.isEmpty())
        return;
    // Puts the origin at the paper's corner instead of the printable area's, which is where
    // paintPage() expects it.
    printer.setFullPage(true);
    setPaper(printer, model.pages.front().size);
    QPainter p;
    if (!p.begin(&printer))
        return;
    const double scale = printer.resolution() / kTwipsPerInch;
    // A page number of 0 means that no range was chosen. The range counts from 1 and is cut to the
    // model: pages 2 to 9 of a report of five print 2 to 5.
    int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    int to = printer.toPage() > 0 ? std::min(printer.toPage(), model.pageCount()) : model.pageCount();
    for (int i = from; i <= to; ++i) {
        // begin() has already opened a page, so only the later ones ask for a new one.
        if (i > from)
            printer.newPage();
        paintPage(p, model.pages[i - 1], scale);
    }
    p.end();
}

bool printWithDialog(const PageModel& model, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dlg(&printer, parent);
    // The upper limit stays at 1 for a model without pages, so the dialog never gets a range that
    // ends before it begins.
    dlg.setMinMax(1, std::max(1, model.pageCount()));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    printModel(model, printer);
    return true;
}

} // namespace platform::report
