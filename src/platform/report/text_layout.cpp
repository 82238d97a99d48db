// Laying a text out in its box: lines broken at blanks, each text shaped once and kept, a word
// too wide for its box printed whole in smaller type, a text too long for it cut with a sign.
#include "platform/report/render.h"
#include "platform/core/rtl_text.h"
#include "platform/report/text_layout.h"

#include <QCache>
#include <QFontMetricsF>
#include <QImage>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace text_layout {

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
    t = rightToLeftOrder(t);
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

} // namespace

LaidOut::LaidOut(const QString& text, const FontSpec& font, double width, bool wrap, Qt::Alignment align)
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

void LaidOut::lay(double width)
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

namespace {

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

} // namespace

const LaidOut& laidOut(const QString& text, const FontSpec& font, double width, bool wrap, Qt::Alignment align)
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

bool printsWhole(const LaidOut& lo, double width, double height)
{
    const QTextLayout& l = lo.layout;
    for (int i = 1; i < l.lineCount(); ++i)
        if (l.lineAt(i).y() + l.lineAt(i).height() > height + 1)
            return false;
    return lo.naturalWidth <= width + 1;
}

} // namespace text_layout

using namespace text_layout;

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

namespace {
constexpr double kSmallest = 3, kStep = 0.25; // points

// The size at which the widest word of the text, measured alone, fits the width; a whole text
// is one word a line.
FontSpec fontForWords(const QString& text, const FontSpec& font, double width, bool whole)
{
    const QString laid = layoutText(text);
    auto widest = [&](const FontSpec& f) {
        const QFontMetricsF fm(f.toQFont(), twipDevice());
        double w = 0;
        for (const QString& line : laid.split(QChar::LineSeparator)) {
            if (whole) {
                w = std::max(w, fm.horizontalAdvance(line));
                continue;
            }
            for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
                for (const QString& part : word.split(u'\t', Qt::SkipEmptyParts))
                    w = std::max(w, fm.horizontalAdvance(part));
        }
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

TextFit fitToBox(const QString& text, const FontSpec& font, double width, bool wordWrap, bool whole)
{
    if (text.isEmpty())
        return {font, {}};
    if (whole)
        wordWrap = false;
    // Most texts fit their box as they are: laid out once.
    const LaidOut& lo = laidOut(text, font, width, wordWrap);
    const TextFit as{font, {lo.height, lo.layout.lineCount()}};
    if (lo.naturalWidth <= width + 1)
        return as;
    // Without wrapping only a text that is one word shrinks; a longer one keeps its sign of cut.
    if (!wordWrap && !whole && std::any_of(text.begin(), text.end(), isBlank))
        return as;
    FontSpec smaller = fontForWords(text, font, width, whole);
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

} // namespace platform::report
