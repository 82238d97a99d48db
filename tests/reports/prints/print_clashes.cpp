/*
 * Finds printed texts that run into each other and rules that run through a text, one page at a
 * time. A page's items are first sorted into texts, with the rectangles they print in, and rules,
 * which are drawn lines and box edges. Then each pair of texts and each text with each rule is
 * compared, and a hit the caller's filter does not excuse becomes one line of words. The collected
 * entries point into the model, so it must stay unchanged during the search.
 */
#include "print_clashes.h"

#include "platform/report/render.h"

#include <QLineF>
#include <optional>

namespace prints_test {

namespace {

// Ink that only touches (under a screen pixel) is no clash.
constexpr double kTouch = 15;

struct Printed {
    const PageItem* item;
    int order; // paint order on the page
    QVector<QRectF> ink;
};

struct Rule {
    const PageItem* item;
    int order;
    QLineF line;
    double weight;
};

QString describe(const PageItem& it)
{
    QString t = it.text.simplified();
    if (t.size() > 40)
        t = t.left(39) + QChar(0x2026);
    return QStringLiteral("%1 \u00AB%2\u00BB").arg(it.name, t);
}

bool overlap(const QRectF& a, const QRectF& b)
{
    const QRectF both = a & b;
    return both.width() > kTouch && both.height() > kTouch;
}

// The part of the segment inside the rectangle (Liang-Barsky), if any.
std::optional<QLineF> clip(const QLineF& l, const QRectF& r)
{
    // t0 and t1 are the shares of the segment at which it enters and leaves. For y = 150 from x =
    // 0 to 2000 and a rectangle 500 to 900 across and 50 to 250 down, the left side gives 0.25 and
    // the right 0.45, leaving x from 500 to 900.
    double t0 = 0, t1 = 1;
    const double dx = l.dx(), dy = l.dy();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {l.x1() - r.left(), r.right() - l.x1(), l.y1() - r.top(), r.bottom() - l.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            // The segment runs parallel to this side: beyond it nothing is left, while lying
            // exactly on it counts as inside.
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(l.pointAt(t0), l.pointAt(t1));
}

void addEdges(QVector<Rule>& rules, const PageItem& it, int order, int sides)
{
    const QRectF& r = it.rect;
    if (sides & platform::report::BorderTop)
        rules.push_back({&it, order, QLineF(r.topLeft(), r.topRight()), it.lineWeight});
    if (sides & platform::report::BorderBottom)
        rules.push_back({&it, order, QLineF(r.bottomLeft(), r.bottomRight()), it.lineWeight});
    if (sides & platform::report::BorderLeft)
        rules.push_back({&it, order, QLineF(r.topLeft(), r.bottomLeft()), it.lineWeight});
    if (sides & platform::report::BorderRight)
        rules.push_back({&it, order, QLineF(r.topRight(), r.bottomRight()), it.lineWeight});
}

} // namespace

QStringList clashes(const PageModel& model, const Meant& meant)
{
    QStringList out;
    for (int p = 0; p < model.pages.size(); ++p) {
        const auto& items = model.pages[p].items;
        QVector<Printed> texts;
        QVector<Rule> rules;
        for (int i = 0; i < items.size(); ++i) {
            const PageItem& it = items[i];
            switch (it.kind) {
            case PageItem::Kind::Text:
            case PageItem::Kind::CheckBox:
                // A blank text prints nothing to clash with, but the borders of its box are still
                // rules.
                if (!it.text.trimmed().isEmpty())
                    texts.push_back({&it, i, platform::report::printedTextRects(it)});
                addEdges(rules, it, i, it.borderSides);
                break;
            case PageItem::Kind::Line:
                rules.push_back({&it, i, it.line, it.lineWeight});
                break;
            case PageItem::Kind::Rect:
                addEdges(rules, it, i, platform::report::BorderAll);
                break;
            default:
                break;
            }
        }
        // A rule comes second whatever its paint order, so the filter sees the text first.
        auto report = [&](const PageItem& a, const PageItem& b, const QString& how) {
            if (!meant || !meant(a, b))
                out << QStringLiteral("page %1: %2 %3 %4").arg(p + 1).arg(describe(a), how, b.kind == PageItem::Kind::Text ? describe(b) : b.name);
        };
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j) {
                bool hit = false;
                for (const QRectF& a : texts[i].ink)
                    for (const QRectF& b : texts[j].ink)
                        hit = hit || overlap(a, b);
                if (hit)
                    report(*texts[i].item, *texts[j].item, QStringLiteral("over"));
            }
        for (const Printed& t : texts)
            for (const Rule& r : rules) {
                if (r.item == t.item)
                    continue;
                // A text painted later on an opaque ground hides the rule under its box.
                const bool masks = t.item->backColor.alpha() == 255 && t.order > r.order;
                bool hit = false;
                for (const QRectF& ink : t.ink) {
                    // The segment is the rule's centre line, so half its weight comes off the
                    // touch margin. At weight 10 the ink shrinks by 10: a centre that deep puts
                    // the rule's far edge 15 deep. Ink thinner than twice this margin turns inside
                    // out, and clip then finds nothing.
                    const double in = kTouch - r.weight / 2;
                    const std::optional<QLineF> part = clip(r.line, ink.adjusted(in, in, -in, -in));
                    // The ground covers just the item's own box, so a rule is hidden when both
                    // ends of the struck part lie in it; ink that spills out of the box can still
                    // be struck there.
                    if (part && !(masks && t.item->rect.contains(part->p1()) && t.item->rect.contains(part->p2())))
                        hit = true;
                }
                if (hit)
                    report(*t.item, *r.item, QStringLiteral("struck by"));
            }
    }
    return out;
}

} // namespace prints_test
