// The paginator: bands onto pages, page headers and footers, bands split across pages.
#include "platform/report/engine_parts.h"

#include <algorithm>

namespace platform::report {

using namespace engine_parts;

void Engine::touchGroups()
{
    const int page = model_.pageCount() - 1;
    for (Level& L : *levels_) {
        if (L.active <= 0)
            continue;
        auto it = L.pages.find(L.active);
        if (it == L.pages.end())
            L.pages.insert(L.active, {page, page});
        else
            it.value().second = std::max(it.value().second, page);
    }
}

void Engine::putItems(Content& c, double x0, double y0, const QVector<int>& which)
{
    Page& page = model_.pages.back();
    for (int idx : which) {
        PageItem it = c.items[idx];
        translate(it, x0, y0);
        for (const PendingRef& ref : c.refs)
            if (ref.item == idx)
                refs_.push_back({model_.pageCount() - 1, int(page.items.size()), ref.level, ref.instance, ref.running,
                                 ref.format});
        page.items.push_back(std::move(it));
    }
}

double Engine::freshBodyHeight() const
{
    const Section& pf = r.PageFooter();
    return paper_.height() - ps_.bottomMargin - (pf.visible ? pf.height : 0) - ps_.topMargin - pageHeaderHeight_;
}

void Engine::beginPage(bool withHeader)
{
    Page p;
    p.size = paper_;
    model_.pages.push_back(std::move(p));
    y_ = ps_.topMargin;
    const Section& pf = r.PageFooter();
    bodyBottom_ = paper_.height() - ps_.bottomMargin - (pf.visible ? pf.height : 0);
    bodyEmpty_ = true;
    pageRows_.clear();
    if (!withHeader)
        return;
    const int saved = cur_;
    placePageHeader(cur_ >= 0 ? cur_ : (n_ > 0 ? 0 : -1));
    cur_ = saved;
}

void Engine::placePageHeader(int row)
{
    Section& ph = r.PageHeader();
    setRow(row);
    fill(ph);
    r.raiseFormat(ph);
    if (ph.visible) {
        Content c = snapshot(ph);
        putItems(c, ps_.leftMargin, y_, allItems(int(c.items.size())));
        y_ += c.height;
        pageHeaderHeight_ = c.height;
    }
}

void Engine::endPage()
{
    Section& pf = r.PageFooter();
    const int saved = cur_;
    setRow(lastPlaced_ >= 0 ? lastPlaced_ : cur_);
    fill(pf);
    r.raiseFormat(pf);
    if (pf.visible) {
        Content c = snapshot(pf);
        putItems(c, ps_.leftMargin, paper_.height() - ps_.bottomMargin - pf.height, allItems(int(c.items.size())));
    }
    setRow(saved);
}

void Engine::place(Content& c, Section& s)
{
    if (c.height <= 0 && c.items.isEmpty())
        return;
    // A group footer never stands alone at a page's top: its group's last row goes with it.
    if (y_ + c.height > bodyBottom_ + kEps && s.kind() == Section::Kind::GroupFooter && s.keepTogether)
        moveLastRowOn(c.height);
    if (y_ + c.height > bodyBottom_ + kEps) {
        if (s.keepTogether && c.height <= freshBodyHeight() + kEps && !bodyEmpty_) {
            endPage();
            beginPage();
        }
        if (y_ + c.height > bodyBottom_ + kEps) {
            placeSplit(c, s);
            return;
        }
    }
    putItems(c, ps_.leftMargin, y_, allItems(int(c.items.size())));
    y_ += c.height;
    bodyEmpty_ = false;
    lastPlaced_ = cur_;
    touchGroups();
}

// Group headers waiting for their first band go with it: when the page has no room for both,
// they start the next page (unless even a fresh page could not hold them together).
void Engine::placeHeld(const Content& next)
{
    if (held_.empty())
        return;
    const double fresh = freshBodyHeight();
    double need = 0;
    for (const Held& h : held_)
        need += h.content.height;
    if (next.height <= fresh + kEps) {
        need += next.height;
    } else {
        // A band that runs on across pages: its first row of controls.
        double first = next.height;
        for (const Block& b : next.blocks)
            first = std::min(first, b.top + b.height);
        need += first;
    }
    if (!bodyEmpty_ && y_ + need > bodyBottom_ + kEps && need <= fresh + kEps) {
        endPage();
        beginPage();
    }
    markRow();
    std::vector<Held> held;
    held.swap(held_);
    for (Held& h : held)
        place(h.content, *h.section);
}

void Engine::markRow()
{
    rowMark_ = {model_.pageCount() - 1, int(model_.pages.back().items.size()), int(pageRows_.size()), lastPlaced_, y_,
                bodyEmpty_};
}

// Moves what was placed from the last detail row on (the row, the headers placed with it and the
// inner footers after it) to a new page, when that lets the footer of `footerHeight` follow it
// there; false when it would not help (the row starts its page, or a fresh page holds not both).
bool Engine::moveLastRowOn(double footerHeight)
{
    const RowMark m = lastRow_;
    const int pageNo = model_.pageCount() - 1;
    if (m.page != pageNo || m.atTop || y_ - m.y + footerHeight > freshBodyHeight() + kEps)
        return false;
    lastRow_.page = -1;
    Page& old = model_.pages.back();
    const QVector<PageItem> moved(old.items.begin() + m.item, old.items.end());
    old.items.resize(m.item);
    const QVector<int> rows = pageRows_.mid(m.pageRows);
    pageRows_.resize(m.pageRows);
    const int placed = lastPlaced_;
    const double height = y_ - m.y;
    lastPlaced_ = m.lastPlaced; // the page footer sees the last row left on its page
    endPage();
    beginPage();
    const double dy = y_ - m.y;
    Page& page = model_.pages.back();
    const int base = int(page.items.size());
    for (PageItem it : moved) {
        translate(it, 0, dy);
        page.items.push_back(std::move(it));
    }
    for (PlacedRef& ref : refs_)
        if (ref.page == pageNo && ref.item >= m.item) {
            ref.page = pageNo + 1;
            ref.item = base + ref.item - m.item;
        }
    pageRows_ += rows;
    y_ += height;
    bodyEmpty_ = false;
    lastPlaced_ = placed;
    touchGroups();
    return true;
}

// A band taller than what is left: its rows of controls go on across pages; a row that would be
// cut moves whole to the next page and pushes the rest down; rules and frames taller than a
// page are drawn piece by piece.
void Engine::placeSplit(Content& c, Section&)
{
    const double fresh = freshBodyHeight();
    QVector<Block> blocks, tall;
    for (const Block& b : c.blocks)
        (b.splittable && b.height > fresh ? tall : blocks).push_back(b);
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.top < b.top; });
    QVector<Block> rowsOf;
    for (const Block& b : blocks) {
        const bool kept = !rowsOf.isEmpty() && rowsOf.back().keepWithNext;
        if (kept || (!rowsOf.isEmpty() && b.top < rowsOf.back().top + rowsOf.back().height - kEps)) {
            Block& m = rowsOf.back();
            m.height = std::max(m.height, b.top + b.height - m.top);
            m.items += b.items;
            m.keepWithNext = kept ? b.keepWithNext : m.keepWithNext || b.keepWithNext;
        } else {
            rowsOf.push_back(b);
        }
    }
    struct Range { int page; double cStart, cEnd, shift, y0; };
    QVector<Range> ranges;
    double shift = 0;
    Range cur{model_.pageCount() - 1, 0, bodyBottom_ - y_, 0, y_};
    auto advance = [&] {
        ranges.push_back(cur);
        lastPlaced_ = cur_;
        endPage();
        beginPage();
        cur = {model_.pageCount() - 1, cur.cEnd, cur.cEnd + (bodyBottom_ - y_), shift, y_};
    };
    for (const Block& b : rowsOf) {
        double t = b.top + shift;
        while (t >= cur.cEnd - kEps)
            advance();
        if (t + b.height > cur.cEnd + kEps && b.height <= fresh + kEps && t > cur.cStart + kEps) {
            shift += cur.cEnd - t;
            advance();
        }
        putItems(c, ps_.leftMargin, cur.y0 + shift - cur.cStart, b.items);
        bodyEmpty_ = false;
        touchGroups();
    }
    const double end = c.height + shift;
    while (end > cur.cEnd + kEps)
        advance();
    ranges.push_back(cur);
    y_ = cur.y0 + (end - cur.cStart);
    bodyEmpty_ = false;
    lastPlaced_ = cur_;
    touchGroups();

    for (const Block& b : tall) {
        for (int idx : b.items) {
            const PageItem& src = c.items[idx];
            for (const Range& rg : ranges) {
                const double lo = std::max(src.rect.top(), rg.cStart - rg.shift);
                const double hi = std::min(src.rect.bottom(), rg.cEnd - rg.shift);
                if (hi <= lo)
                    continue;
                PageItem piece = src;
                const double dy = rg.y0 + rg.shift - rg.cStart;
                if (src.kind == PageItem::Kind::Line) {
                    const QLineF& l = src.line;
                    auto xAt = [&](double y) {
                        return l.dy() == 0 ? l.x1() : l.x1() + (y - l.y1()) * l.dx() / l.dy();
                    };
                    piece.line = QLineF(xAt(lo), lo, xAt(hi), hi);
                    piece.rect = QRectF(piece.line.p1(), piece.line.p2()).normalized();
                } else {
                    piece.rect = QRectF(src.rect.left(), lo, src.rect.width(), hi - lo);
                }
                translate(piece, ps_.leftMargin, dy);
                model_.pages[rg.page].items.push_back(std::move(piece));
            }
        }
    }
}

} // namespace platform::report
