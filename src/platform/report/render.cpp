#include "platform/report/render.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <functional>
#include <cmath>

namespace platform::report {

QString printOrder(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        qsizetype n = 0;
        while (n < line.size() && (line[n] == u'.' || line[n] == u':'))
            ++n;
        if (n == 0)
            continue;
        qsizetype i = n;
        while (i < line.size() && line[i] == u' ')
            ++i;
        if (i < line.size() && line[i].direction() == QChar::DirAL)
            line = line.mid(i) + line.left(n);
    }
    return lines.join(u'\n');
}

namespace {

// Text is laid out on a 1440-dpi device, so one device unit is one twip wherever it is painted.
const QPaintDevice* twipDevice()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
        i.setDotsPerMeterX(56693);
        i.setDotsPerMeterY(56693);
        return i;
    }();
    return &img;
}

QString layoutText(QString t)
{
    t.remove(u'\r');
    t = printOrder(t);
    t.replace(u'\n', QChar::LineSeparator);
    return t;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Lines break at blanks only, never inside a number, date, code or word: the text gets a line
// separator in place of each blank where a line ends (one character for one, so positions stay).
QString breakAtBlanks(QString t, const QFont& font, double width)
{
    const QFontMetricsF fm(font, twipDevice());
    auto fits = [&](int from, int to) { return fm.horizontalAdvance(t.mid(from, to - from)) <= width + 1; };
    int start = 0, lastBlank = -1;
    for (int i = 0; i <= t.size(); ++i) {
        const bool end = i == t.size() || t[i] == QChar::LineSeparator;
        if (!end && !isBlank(t[i]))
            continue;
        if (lastBlank > start && !fits(start, i)) {
            t[lastBlank] = QChar::LineSeparator;
            start = lastBlank + 1;
        }
        if (end) {
            start = i + 1;
            lastBlank = -1;
        } else {
            lastBlank = i;
        }
    }
    return t;
}

// A text laid out in a box of that width: on its own lines, and when it wraps and a line is
// wider than the box, broken again at blanks. The font is resolved for the twip device.
struct LaidOut {
    LaidOut(const QString& text, const FontSpec& font, double width, bool wrap, Qt::Alignment align = Qt::AlignRight)
        : layout(layoutText(text), font.toQFont(), twipDevice())
    {
        QTextOption opt;
        // Alignment is on paper, not mirrored; the base direction follows the text's first strong
        // letter, so a Persian line keeps a Latin engine number as one left-to-right run.
        opt.setAlignment((align & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
        opt.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        opt.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(opt);
        lay(width);
        if (!wrap || naturalWidth <= width + 1)
            return;
        const QString broken = breakAtBlanks(layout.text(), layout.font(), width);
        if (broken == layout.text())
            return;
        layout.setText(broken);
        lay(width);
    }
    QTextLayout layout;
    double height = 0;
    double naturalWidth = 0;

private:
    void lay(double width)
    {
        naturalWidth = 0;
        layout.beginLayout();
        double y = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(std::max(1.0, width));
            line.setPosition(QPointF(0, y));
            y += line.height();
            naturalWidth = std::max(naturalWidth, line.naturalTextWidth());
        }
        layout.endLayout();
        height = y;
    }
};

// A report prints the same texts again and again (headings, names, dates, row numbers): each is
// shaped once in its box and font, and kept for a while.
struct LayoutKey {
    QString text;
    FontSpec font;
    double width;
    bool wrap;
    int align;
    bool operator==(const LayoutKey&) const = default;
};

size_t qHash(const LayoutKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.font.family, k.font.pointSize, k.font.bold, k.font.italic, k.font.underline,
                      k.width, k.wrap, k.align);
}

// Valid until the next call.
const LaidOut& laidOut(const QString& text, const FontSpec& font, double width, bool wrap,
                       Qt::Alignment align = Qt::AlignRight)
{
    static QCache<LayoutKey, LaidOut> cache(4096);
    const int horizontal = int(align & Qt::AlignHorizontal_Mask);
    LayoutKey key{text, font, width, wrap, horizontal};
    if (const LaidOut* hit = cache.object(key))
        return *hit;
    auto* made = new LaidOut(text, font, width, wrap, Qt::Alignment(horizontal));
    cache.insert(std::move(key), made);
    return *made;
}

// Every line within the box's height (the first always prints) and none wider than the box.
bool printsWhole(const LaidOut& lo, double width, double height)
{
    const QTextLayout& l = lo.layout;
    for (int i = 1; i < l.lineCount(); ++i)
        if (l.lineAt(i).y() + l.lineAt(i).height() > height + 1)
            return false;
    return lo.naturalWidth <= width + 1;
}

QPen pen(const QColor& c, double weight, Qt::PenStyle style)
{
    QPen p(c, std::max(1.0, weight), style, Qt::FlatCap, Qt::MiterJoin);
    return p;
}

// Lays the item's text out in its box as it prints: what fits, aligned, and whether the box
// clips it. `use` gets the layout, its origin on paper and the number of lines printed.
void placeText(const PageItem& it, const QRectF& box,
               const std::function<void(const QTextLayout&, const QPointF& origin, int lines, bool clip)>& use)
{
    if (it.text.isEmpty())
        return;
    const double inner = box.width() - 2 * it.padding;
    // Most texts print whole: laid out once; the others again, cut to what the box holds.
    const LaidOut* laid = &laidOut(it.text, it.font, inner, it.wordWrap, it.align);
    if (!printsWhole(*laid, inner, box.height())) {
        const QString text = fitText(it.text, it.font, inner, box.height(), it.wordWrap);
        laid = &laidOut(text, it.font, inner, it.wordWrap, it.align);
    }
    const LaidOut& lo = *laid;
    double top = box.top();
    if (it.align & Qt::AlignVCenter)
        top += std::max(0.0, (box.height() - lo.height) / 2);
    else if (it.align & Qt::AlignBottom)
        top += std::max(0.0, box.height() - lo.height);
    int lines = 0;
    // Lines that would fall below the box are not printed (the first always is).
    while (lines < lo.layout.lineCount()) {
        const QTextLine line = lo.layout.lineAt(lines);
        if (lines > 0 && line.y() + line.height() > box.height() + 1)
            break;
        ++lines;
    }
    use(lo.layout, QPointF(box.left() + it.padding, top), lines, lo.naturalWidth > inner + 1);
}

void drawText(QPainter& p, const PageItem& it, const QRectF& box)
{
    placeText(it, box, [&](const QTextLayout& layout, const QPointF& origin, int lines, bool clip) {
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
    const double side = std::min(it.rect.height(), 220.0);
    const bool right = !(it.align & Qt::AlignLeft);
    return QRectF(right ? it.rect.right() - side : it.rect.left(), it.rect.top() + (std::min(it.rect.height(), 300.0) - side) / 2,
                  side, side);
}

QRectF checkBoxCaption(const PageItem& it)
{
    const double side = checkBoxSquare(it).width();
    const bool right = !(it.align & Qt::AlignLeft);
    return it.rect.adjusted(right ? 0 : side + 60, 0, right ? -(side + 60) : 0, 0);
}

void drawBorder(QPainter& p, const PageItem& it)
{
    if (it.borderSides == NoBorder)
        return;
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
        if (it.backColor.alpha() > 0)
            p.fillRect(it.rect, it.backColor);
        drawText(p, it, it.rect);
        drawBorder(p, it);
        break;
    case PageItem::Kind::CheckBox: {
        const QRectF box = checkBoxSquare(it);
        const double side = box.width();
        p.setPen(pen(Qt::black, 15, Qt::SolidLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        if (it.checked) {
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
        p.drawImage(it.rect, it.image);
        break;
    }
}

void setPdfPage(QPdfWriter& w, const QSizeF& twips)
{
    const bool landscape = twips.width() > twips.height();
    const QSizeF pt = landscape ? QSizeF(twips.height(), twips.width()) / kTwipsPerPoint : twips / kTwipsPerPoint;
    w.setPageSize(QPageSize(pt, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    w.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace

TextExtent measureText(const QString& text, const FontSpec& font, double width, bool wordWrap)
{
    const LaidOut& lo = laidOut(text, font, width, wordWrap);
    return {lo.height, lo.layout.lineCount()};
}

double textWidth(const QString& text, const FontSpec& font)
{
    const LaidOut& lo = laidOut(text, font, 1e7, false);
    return lo.layout.lineCount() > 0 ? lo.layout.lineAt(0).horizontalAdvance() : 0;
}

QVector<QRectF> printedTextRects(const PageItem& it)
{
    QVector<QRectF> out;
    if (it.kind != PageItem::Kind::Text && it.kind != PageItem::Kind::CheckBox)
        return out;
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
                    QRectF ink = font.boundingRect(index[g]).translated(at[g] + origin);
                    if (clip)
                        ink &= box;
                    if (!ink.isEmpty())
                        glyphs.push_back(ink);
                }
            }
            std::sort(glyphs.begin(), glyphs.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
            const qsizetype first = out.size();
            for (const QRectF& g : glyphs) {
                if (out.size() > first && g.left() <= out.back().right() + blank)
                    out.back() |= g;
                else
                    out.push_back(g);
            }
        }
    });
    return out;
}

namespace {
constexpr double kSmallest = 3, kStep = 0.25; // points

// The size at which the widest word of the text, measured alone, fits the width.
FontSpec fontForWords(const QString& text, const FontSpec& font, double width)
{
    const QString laid = layoutText(text);
    auto widest = [&](const FontSpec& f) {
        const QFontMetricsF fm(f.toQFont(), twipDevice());
        double w = 0;
        for (const QString& line : laid.split(QChar::LineSeparator))
            for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
                for (const QString& part : word.split(u'\t', Qt::SkipEmptyParts))
                    w = std::max(w, fm.horizontalAdvance(part));
        return w;
    };
    const double wide = widest(font);
    if (wide <= width + 1 || width <= 0)
        return font;
    FontSpec smaller = font;
    smaller.pointSize = std::max(kSmallest, std::floor(font.pointSize * width / wide / kStep) * kStep);
    while (smaller.pointSize > kSmallest && widest(smaller) > width + 1)
        smaller.pointSize -= kStep;
    return smaller;
}
} // namespace

TextFit fitToBox(const QString& text, const FontSpec& font, double width, bool wordWrap)
{
    if (text.isEmpty())
        return {font, {}};
    // Most texts fit their box as they are: laid out once.
    const LaidOut& lo = laidOut(text, font, width, wordWrap);
    const TextFit as{font, {lo.height, lo.layout.lineCount()}};
    if (lo.naturalWidth <= width + 1)
        return as;
    // Without wrapping only a text that is one word shrinks; a longer one keeps its sign of cut.
    if (!wordWrap && std::any_of(text.begin(), text.end(), isBlank))
        return as;
    FontSpec smaller = fontForWords(text, font, width);
    if (smaller == font)
        return as;
    // Checked in the text's own lines, where its words are shaped together.
    for (;;) {
        const LaidOut& small = laidOut(text, smaller, width, wordWrap);
        if (small.naturalWidth <= width + 1 || smaller.pointSize <= kSmallest)
            return {smaller, {small.height, small.layout.lineCount()}};
        smaller.pointSize -= kStep;
    }
}

QString fitText(const QString& text, const FontSpec& font, double width, double height, bool wordWrap)
{
    const LaidOut& lo = laidOut(text, font, width, wordWrap);
    if (printsWhole(lo, width, height))
        return text;
    const QTextLayout& l = lo.layout;
    int shown = 0; // the first line always prints
    while (shown < l.lineCount() && (shown == 0 || l.lineAt(shown).y() + l.lineAt(shown).height() <= height + 1))
        ++shown;
    // The last line shown ends in an ellipsis, so a reader sees that more was there.
    const QString all = layoutText(text);
    const int from = shown > 0 ? l.lineAt(shown - 1).textStart() : 0;
    QString last = all.mid(from);
    const int brk = last.indexOf(QChar::LineSeparator);
    if (brk >= 0)
        last = last.left(brk) + QStringLiteral(" \u2026");
    else if (shown < l.lineCount() && wordWrap)
        last += QStringLiteral(" \u2026");
    const QFontMetricsF fm(font.toQFont(), twipDevice());
    QString elided = fm.elidedText(last, Qt::ElideRight, width);
    if (elided == last && shown < l.lineCount() && !last.endsWith(QChar(0x2026)))
        elided += QChar(0x2026);
    return all.left(from) + elided;
}

void paintPage(QPainter& p, const Page& page, double scale)
{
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
    setPdfPage(w, model.pages.isEmpty() ? QSizeF(11906, 16838) : model.pages.front().size);
    QPainter p;
    if (!p.begin(&w)) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    const double scale = w.resolution() / kTwipsPerInch;
    for (int i = 0; i < model.pages.size(); ++i) {
        if (i > 0) {
            setPdfPage(w, model.pages[i].size);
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
    printer.setFullPage(true);
    const QSizeF first = model.pages.front().size;
    const bool landscape = first.width() > first.height();
    const QSizeF pt = landscape ? QSizeF(first.height(), first.width()) / kTwipsPerPoint : first / kTwipsPerPoint;
    printer.setPageSize(QPageSize(pt, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&printer))
        return;
    const double scale = printer.resolution() / kTwipsPerInch;
    int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    int to = printer.toPage() > 0 ? std::min(printer.toPage(), model.pageCount()) : model.pageCount();
    for (int i = from; i <= to; ++i) {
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
    dlg.setMinMax(1, std::max(1, model.pageCount()));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    printModel(model, printer);
    return true;
}

} // namespace platform::report
