// A section laid out as a band: its controls as page items, grown to fit their text.
#include "platform/report/engine_parts.h"
#include "platform/report/render.h"

#include <algorithm>
#include <cmath>

namespace platform::report {

using namespace engine_parts;

// Turns a section into items placed relative to its own top left, plus blocks that tell the
// paginator what to keep together; putItems() adds the page position later. Values and visibility
// are read as they stand now, so fill() and the format event must come first.
Engine::Content Engine::snapshot(Section& s)
{
    Content c;
    c.height = s.height;
    const QString sec = s.name();
    double growth = 0, anchor = 0; // the tallest growth of a field and its designed bottom
    auto itemOf = [&](PageItem::Kind kind, const Control& ctl) {
        PageItem it;
        it.kind = kind;
        it.name = ctl.name();
        it.section = sec;
        return it;
    };
    // Overwritten by each textItem call, so the field case reads it right after its own call.
    TextExtent extent; // of the last text item, in its box at its font
    auto textItem = [&](const TextControl& t, const QString& text) {
        PageItem it = itemOf(PageItem::Kind::Text, t);
        it.rect = QRectF(t.left, t.top, t.width, t.height);
        it.text = text;
        const bool whole = r.printsUnbroken(t);
        // The text gets the box width less the padding on both sides. Text that must print
        // unbroken is fitted without wrapping, and the font that comes back may differ from the
        // control's.
        const TextFit fit = fitToBox(text, t.font, t.width - 2 * t.padding, t.wordWrap && !whole, whole);
        it.font = fit.font;
        extent = fit.extent;
        it.align = qtAlign(t);
        it.wordWrap = t.wordWrap && !whole;
        it.foreColor = t.foreColor;
        it.backColor = t.backColor;
        it.borderSides = t.borderSides;
        it.lineWeight = t.borderWeight;
        it.padding = t.padding;
        return it;
    };
    // Makes one block per item, taking the index before the item is appended. Only lines and
    // rectangles may be cut when taller than a page; other kinds move whole.
    auto push = [&](PageItem it) {
        Block b;
        b.top = it.rect.top();
        b.height = it.rect.height();
        b.items.push_back(int(c.items.size()));
        b.splittable = it.kind == PageItem::Kind::Line || it.kind == PageItem::Kind::Rect;
        c.items.push_back(std::move(it));
        c.blocks.push_back(std::move(b));
    };
    for (const auto& ctl : s.controls()) {
        if (!ctl->visible)
            continue;
        switch (ctl->type()) {
        case Control::Type::Label: {
            const auto& l = static_cast<const Label&>(*ctl);
            push(textItem(l, l.caption));
            break;
        }
        case Control::Type::Field: {
            const auto& f = static_cast<const Field&>(*ctl);
            PageItem it = textItem(f, f.text());
            // Tests the item's wrapping, not the field's, so unbroken text does not grow its box.
            // A field at top 60 and 240 high that needs 480 for two lines gives a growth of 240
            // and an anchor of 300.
            if (f.canGrow && it.wordWrap && !it.text.isEmpty()) {
                // Only text that wraps grows its box; one line keeps the designed height.
                const double need = extent.height;
                if (extent.lines > 1 && need > f.height) {
                    it.rect.setHeight(need);
                    if (need - f.height > growth) {
                        growth = need - f.height;
                        anchor = f.top + f.height;
                    }
                }
            }
            if (f.summaryType == SummaryType::PageCount) {
                // The item index is taken before the push, so it is the one this field is about to
                // get. The open group's instance is stored now because the count is written after
                // the run may have moved on to another group.
                const int L = levelByName(f.summaryGroup);
                c.refs.push_back({int(c.items.size()), L, L >= 0 ? (*levels_)[L].active : 0, f.summaryRunning,
                                  f.outputFormat});
            }
            push(std::move(it));
            break;
        }
        case Control::Type::CheckBox: {
            const auto& cb = static_cast<const CheckBox&>(*ctl);
            PageItem it = textItem(cb, cb.caption);
            it.font = cb.font; // its caption shares the box with the tick
            it.kind = PageItem::Kind::CheckBox;
            it.checked = cb.checked;
            push(std::move(it));
            break;
        }
        case Control::Type::Line: {
            const auto& ln = static_cast<const Line&>(*ctl);
            PageItem it = itemOf(PageItem::Kind::Line, ln);
            it.line = QLineF(ln.x1, ln.y1, ln.x2, ln.y2);
            // Normalized so that a line drawn upwards or leftwards still has a rectangle of
            // positive size, which the block's top and height are taken from.
            it.rect = QRectF(it.line.p1(), it.line.p2()).normalized();
            it.lineWeight = ln.lineWeight;
            it.penStyle = ln.lineStyle;
            push(std::move(it));
            break;
        }
        case Control::Type::Shape: {
            const auto& sh = static_cast<const Shape&>(*ctl);
            PageItem it = itemOf(sh.kind == Shape::Kind::Ellipse ? PageItem::Kind::Ellipse : PageItem::Kind::Rect, sh);
            it.rect = QRectF(sh.left, sh.top, sh.width, sh.height);
            it.lineWeight = sh.lineWeight;
            it.penStyle = sh.lineStyle;
            it.backColor = sh.backColor;
            push(std::move(it));
            break;
        }
        case Control::Type::Picture: {
            const auto& pic = static_cast<const Picture&>(*ctl);
            // An empty picture leaves no item and no block.
            if (pic.image.isNull())
                break;
            PageItem it = itemOf(PageItem::Kind::Picture, pic);
            QRectF box(pic.left, pic.top, pic.width, pic.height);
            it.image = pic.image;
            // Scales to the largest size that keeps the proportions and centres it: a 200 by 100
            // image in a box of 1000 by 1000 becomes 1000 by 500, starting 250 below the box's
            // top.
            if (pic.sizeMode == Picture::SizeMode::Zoom) {
                QSizeF sz = QSizeF(pic.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                box = QRectF(box.left() + (box.width() - sz.width()) / 2, box.top() + (box.height() - sz.height()) / 2,
                             sz.width(), sz.height());
            } else if (pic.sizeMode == Picture::SizeMode::Clip) {
                // Pixels per metre times 0.0254 gives dots per inch, with 96 where the image
                // states none. At 96 a pixel is 15 twips, so a box 1500 wide shows at most 100
                // pixels. A wider image loses its right side, and one of 60 pixels narrows the box
                // to 900.
                const double dpi = pic.image.dotsPerMeterX() > 0 ? pic.image.dotsPerMeterX() * 0.0254 : 96.0;
                const double tw = kTwipsPerInch / dpi;
                const QSize keep(std::min(pic.image.width(), int(box.width() / tw)),
                                 std::min(pic.image.height(), int(box.height() / tw)));
                it.image = pic.image.copy(QRect(QPoint(0, 0), keep));
                box.setSize(QSizeF(keep.width() * tw, keep.height() * tw));
            }
            it.rect = box;
            push(std::move(it));
            break;
        }
        case Control::Type::Chart: {
            const auto& ch = static_cast<const Chart&>(*ctl);
            PageItem it = itemOf(PageItem::Kind::Picture, ch);
            it.rect = QRectF(ch.left, ch.top, ch.width, ch.height);
            // The chart is drawn for its box size and from here on is treated as a picture.
            it.image = ch.render(ch.width, ch.height);
            push(std::move(it));
            break;
        }
        case Control::Type::SubReport: {
            const auto& sr = static_cast<const SubReport&>(*ctl);
            Report* child = sr.report;
            // start() sets running_ before any section is laid out, so this test stops reports
            // that contain each other from nesting without end.
            if (!child || child == &r || child->running_)
                break;
            Engine e(*child);
            const QVector<Band> bands = e.runEmbedded();
            // Stacks the child's bands downwards, one block each, so the paginator can break
            // between them. With a top of 300 and bands of 200 and 150 they start at 300 and 500,
            // and a section that can grow is made at least 650 high.
            double yy = sr.top;
            for (const Band& band : bands) {
                Block b;
                b.top = yy;
                b.height = band.height;
                b.keepWithNext = band.keepWithNext;
                for (PageItem it : band.items) {
                    translate(it, sr.left, yy);
                    b.items.push_back(int(c.items.size()));
                    c.items.push_back(std::move(it));
                }
                c.blocks.push_back(std::move(b));
                yy += band.height;
            }
            if (s.canGrow)
                c.height = std::max(c.height, yy);
            break;
        }
        }
    }
    // Waits until the controls are all collected, because stretch() moves them by the tallest
    // growth found.
    if (growth > 0 && s.canGrow)
        stretch(c, growth, anchor);
    return c;
}

// A grown field pushes down its row: the row's other boxes and the rules reaching its bottom
// stretch with it, and whatever lies below moves down, so a ruled table stays closed.
void Engine::stretch(Content& c, double growth, double anchor)
{
    // The tolerance lets an edge that differs from the anchor only by rounding count as lying on
    // it.
    auto moved = [&](double y) { return y >= anchor - kEps ? y + growth : y; };
    for (Block& b : c.blocks) {
        // Also keeps front() from being called on a band that has height but no items.
        if (b.items.size() != 1)
            continue; // a subreport's bands keep their own layout
        PageItem& it = c.items[b.items.front()];
        if (it.kind == PageItem::Kind::Line) {
            // Each end moves by itself. With an anchor of 300 and a growth of 240, an upright rule
            // from 0 to 300 becomes 0 to 540, and a level rule at 300 moves whole to 540.
            it.line = QLineF(it.line.x1(), moved(it.line.y1()), it.line.x2(), moved(it.line.y2()));
            it.rect = QRectF(it.line.p1(), it.line.p2()).normalized();
        } else if (it.rect.top() >= anchor - kEps) {
            // Tested before the cases on the bottom edge, which a box lying below the anchor would
            // meet as well and so be stretched instead of moved.
            it.rect.translate(0, growth);
        } else if (it.kind == PageItem::Kind::Rect && it.rect.bottom() >= anchor - kEps) {
            // A frame that starts above the anchor and reaches it or passes it keeps its top and
            // grows by the full amount, so it still encloses the row.
            it.rect.setBottom(it.rect.bottom() + growth);
        } else if (it.rect.bottom() >= anchor - kEps && it.rect.bottom() < anchor + growth) {
            it.rect.setBottom(anchor + growth); // a box of the same row, grown less or not at all
        }
        // The paginator breaks pages by the block's top and height, so they must follow the item's
        // new place.
        b.top = it.rect.top();
        b.height = it.rect.height();
    }
    c.height += growth;
}

} // namespace platform::report
