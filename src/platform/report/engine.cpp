#include "platform/report/engine.h"
#include "platform/report/render.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/recordset.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

constexpr double kEps = 0.5;

// Data1's record set seen as rows; moving the engine moves the set, so handlers reading
// Data1.Recordset().Fields(...) see the row being laid out.
class RecordsetRows : public RowSource {
public:
    explicit RecordsetRows(platform::data::Recordset& rs) : rs_(rs) {}
    int rowCount() const override { return rs_.isOpen() ? rs_.RecordCount() : 0; }
    int columnCount() const override { return rs_.isOpen() ? rs_.FieldCount() : 0; }
    QString columnName(int c) const override { return rs_.fieldName(c); }
    QVariant value(int row, int c) const override { return rs_.value(row, c); }
    void setCurrentRow(int row) override
    {
        try {
            if (row >= 0 && row < rowCount())
                rs_.setAbsolutePosition(row + 1);
        } catch (const std::exception&) {
        }
    }

private:
    platform::data::Recordset& rs_;
};

bool truthy(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || vb::Val(t) != 0;
    }
    return v.toDouble() != 0;
}

bool toNumber(const QVariant& v, double& out)
{
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    out = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok)
        out = v.typeId() == QMetaType::QString ? vb::Val(v.toString()) : 0;
    return true;
}

QString keyText(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("\x01") : v.toString();
}

Qt::Alignment qtAlign(const TextControl& t)
{
    Qt::Alignment a = t.alignment == Align::Left ? Qt::AlignLeft
                    : t.alignment == Align::Center ? Qt::AlignHCenter : Qt::AlignRight;
    a |= t.verticalAlignment == VAlign::Top ? Qt::AlignTop
       : t.verticalAlignment == VAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom;
    return a;
}

void translate(PageItem& it, double dx, double dy)
{
    it.rect.translate(dx, dy);
    it.line.translate(dx, dy);
}

} // namespace

struct Engine::Level {
    Section* header = nullptr;
    Section* footer = nullptr;
    QVector<int> gid;             // group number of every row
    QVector<int> start, end;      // first and last row of every group
    int instance = 0, active = 0; // groups begun; the one being laid out (0 = none)
    QHash<int, std::pair<int, int>> pages; // instance -> first and last page
};

struct Engine::Block {
    double top = 0, height = 0;
    QVector<int> items;
    bool splittable = false; // a rule or frame taller than a page, drawn piecewise
};

struct Engine::PendingRef {
    int item, level, instance;
    SummaryRunning running;
    QString format;
};

struct Engine::Content {
    double height = 0;
    QVector<PageItem> items;
    QVector<Block> blocks;
    QVector<PendingRef> refs;
};

Engine::Engine(Report& report) : r(report), levels_(std::make_unique<std::vector<Level>>()) {}

Engine::~Engine() = default;

void Engine::start()
{
    r.running_ = true;
    if (!r.rows_ && !r.Data1.RecordSource().isEmpty()) {
        // Rows are read afresh each run, after the handlers have set the texts.
        try {
            r.Data1.Recordset().Close();
        } catch (const std::exception&) {
        }
    }
    try {
        r.ActiveReport_ReportStart();
    } catch (const std::exception&) {
    }
    try {
        r.ActiveReport_DataInitialize();
    } catch (const std::exception&) {
    }
    resolveRows();
    buildGroups();
}

void Engine::finish()
{
    try {
        r.ActiveReport_ReportEnd();
    } catch (const std::exception&) {
    }
    r.running_ = false;
    if (r.unloadPending_)
        r.endLater();
}

void Engine::resolveRows()
{
    if (r.rows_) {
        holder_ = r.rows_;
    } else if (!r.Data1.RecordSource().isEmpty()) {
        auto& rs = r.Data1.Recordset();
        if (!rs.isOpen()) {
            try {
                r.Data1.Refresh();
            } catch (const std::exception&) {
                // An SQL text the store refuses leaves the report without rows.
            }
        }
        holder_ = std::make_shared<RecordsetRows>(rs);
    }
    rows_ = holder_.get();
    bound_ = rows_ != nullptr;
    n_ = bound_ ? rows_->rowCount() : 0;
}

void Engine::buildGroups()
{
    auto& lv = *levels_;
    lv.clear();
    for (auto& [h, f] : r.groups_) {
        Level L;
        L.header = h.get();
        L.footer = f.get();
        lv.push_back(std::move(L));
    }
    for (size_t k = 0; k < lv.size(); ++k) {
        Level& L = lv[k];
        // No key (or an unknown one): one group over every row.
        const int col = bound_ && !L.header->groupKey.isEmpty() ? rows_->columnIndex(L.header->groupKey) : -1;
        L.gid.resize(n_);
        QString prev;
        for (int i = 0; i < n_; ++i) {
            const QString key = col >= 0 ? keyText(rows_->value(i, col)) : QString();
            const bool outerBreak = k > 0 && i > 0 && lv[k - 1].gid[i] != lv[k - 1].gid[i - 1];
            if (i == 0 || key != prev || outerBreak) {
                L.start.push_back(i);
                L.end.push_back(i);
            }
            L.gid[i] = int(L.start.size()) - 1;
            L.end.back() = i;
            prev = key;
        }
    }
}

void Engine::setRow(int row)
{
    cur_ = row;
    if (rows_ && row >= 0)
        rows_->setCurrentRow(row);
}

const Engine::Prefix& Engine::prefixOf(int column)
{
    auto it = prefix_.find(column);
    if (it != prefix_.end())
        return *it;
    Prefix p;
    p.sum.resize(n_ + 1);
    p.count.resize(n_ + 1);
    for (int i = 0; i < n_; ++i) {
        double d = 0;
        const bool has = toNumber(rows_->value(i, column), d);
        p.sum[i + 1] = p.sum[i] + (has ? d : 0);
        p.count[i + 1] = p.count[i] + (has ? 1 : 0);
    }
    return *prefix_.insert(column, std::move(p));
}

int Engine::levelOf(const Section& s) const
{
    const auto& lv = *levels_;
    for (size_t k = 0; k < lv.size(); ++k)
        if (lv[k].header == &s || lv[k].footer == &s)
            return int(k);
    if (s.kind() == Section::Kind::Detail)
        return int(lv.size()) - 1;
    return -1;
}

int Engine::levelByName(const QString& name) const
{
    const auto& lv = *levels_;
    for (size_t k = 0; k < lv.size(); ++k)
        if (lv[k].header->name() == name || lv[k].footer->name() == name)
            return int(k);
    return -1;
}

QVariant Engine::summarize(const Field& f, const Section& s)
{
    if (!bound_ || f.dataField.isEmpty())
        return {};
    const int col = rows_->columnIndex(f.dataField);
    if (col < 0)
        return {};
    QVector<int> list; // rows when the range is not contiguous
    int from = 0, to = -1;
    switch (f.summaryType) {
    case SummaryType::GrandTotal:
        to = f.summaryRunning != SummaryRunning::None ? cur_ : n_ - 1;
        break;
    case SummaryType::SubTotal: {
        int L = f.summaryGroup.isEmpty() ? levelOf(s) : levelByName(f.summaryGroup);
        if (L < 0 || cur_ < 0) {
            to = f.summaryRunning != SummaryRunning::None ? cur_ : n_ - 1;
            break;
        }
        const Level& lv = (*levels_)[L];
        const int g = lv.gid[cur_];
        from = lv.start[g];
        to = f.summaryRunning != SummaryRunning::None ? cur_ : lv.end[g];
        break;
    }
    case SummaryType::PageTotal:
        list = pageRows_;
        from = 0;
        to = -2;
        break;
    default:
        return {};
    }
    double sum = 0;
    int count = 0;
    double mn = 0, mx = 0;
    QSet<QString> distinct;
    auto visit = [&](int i) {
        const QVariant v = rows_->value(i, col);
        double d = 0;
        if (!toNumber(v, d))
            return;
        if (count == 0 || d < mn)
            mn = d;
        if (count == 0 || d > mx)
            mx = d;
        sum += d;
        ++count;
        if (f.summaryFunc == SummaryFunc::DistinctCount)
            distinct.insert(v.toString());
    };
    const bool fast = to != -2 && (f.summaryFunc == SummaryFunc::Sum || f.summaryFunc == SummaryFunc::Count
                                   || f.summaryFunc == SummaryFunc::Avg);
    if (fast) {
        if (to >= from && from >= 0) {
            const Prefix& p = prefixOf(col);
            sum = p.sum[to + 1] - p.sum[from];
            count = p.count[to + 1] - p.count[from];
        }
    } else if (to == -2) {
        for (int i : list)
            visit(i);
    } else {
        for (int i = std::max(0, from); i <= to; ++i)
            visit(i);
    }
    switch (f.summaryFunc) {
    case SummaryFunc::Sum: return sum;
    case SummaryFunc::Count: return count;
    case SummaryFunc::Avg: return count ? QVariant(sum / count) : QVariant();
    case SummaryFunc::Min: return count ? QVariant(mn) : QVariant();
    case SummaryFunc::Max: return count ? QVariant(mx) : QVariant();
    case SummaryFunc::DistinctCount: return int(distinct.size());
    }
    return {};
}

void Engine::fill(Section& s)
{
    for (const auto& c : s.controls()) {
        if (c->type() == Control::Type::Field) {
            auto& f = static_cast<Field&>(*c);
            if (f.summaryType == SummaryType::PageCount)
                continue;
            if (f.summaryType != SummaryType::None) {
                f.setValue(summarize(f, s));
                continue;
            }
            if (f.dataField.isEmpty() || !bound_ || cur_ < 0)
                continue;
            const int col = rows_->columnIndex(f.dataField);
            if (col >= 0)
                f.setValue(rows_->value(cur_, col));
        } else if (c->type() == Control::Type::CheckBox) {
            auto& cb = static_cast<CheckBox&>(*c);
            if (cb.dataField.isEmpty() || !bound_ || cur_ < 0)
                continue;
            const int col = rows_->columnIndex(cb.dataField);
            if (col >= 0)
                cb.checked = truthy(rows_->value(cur_, col));
        }
    }
}

Engine::Content Engine::snapshot(Section& s)
{
    Content c;
    c.height = s.height;
    const QString sec = s.name();
    double growth = 0, anchor = 0; // the tallest growth of a field and its designed bottom
    auto textItem = [&](const TextControl& t, const QString& text) {
        PageItem it;
        it.kind = PageItem::Kind::Text;
        it.name = t.name();
        it.section = sec;
        it.rect = QRectF(t.left, t.top, t.width, t.height);
        it.text = text;
        it.font = t.font;
        it.align = qtAlign(t);
        it.wordWrap = t.wordWrap;
        it.foreColor = t.foreColor;
        it.backColor = t.backColor;
        it.borderSides = t.borderSides;
        it.lineWeight = t.borderWeight;
        it.padding = t.padding;
        return it;
    };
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
            if (f.canGrow && f.wordWrap && !it.text.isEmpty()) {
                // Only text that wraps grows its box; one line keeps the designed height.
                const TextExtent ext = measureText(it.text, it.font, f.width - 2 * f.padding, f.wordWrap);
                const double need = ext.height;
                if (ext.lines > 1 && need > f.height) {
                    it.rect.setHeight(need);
                    if (need - f.height > growth) {
                        growth = need - f.height;
                        anchor = f.top + f.height;
                    }
                }
            }
            if (f.summaryType == SummaryType::PageCount) {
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
            it.kind = PageItem::Kind::CheckBox;
            it.checked = cb.checked;
            push(std::move(it));
            break;
        }
        case Control::Type::Line: {
            const auto& ln = static_cast<const Line&>(*ctl);
            PageItem it;
            it.kind = PageItem::Kind::Line;
            it.name = ln.name();
            it.section = sec;
            it.line = QLineF(ln.x1, ln.y1, ln.x2, ln.y2);
            it.rect = QRectF(it.line.p1(), it.line.p2()).normalized();
            it.lineWeight = ln.lineWeight;
            it.penStyle = ln.lineStyle;
            push(std::move(it));
            break;
        }
        case Control::Type::Shape: {
            const auto& sh = static_cast<const Shape&>(*ctl);
            PageItem it;
            it.kind = sh.kind == Shape::Kind::Ellipse ? PageItem::Kind::Ellipse : PageItem::Kind::Rect;
            it.name = sh.name();
            it.section = sec;
            it.rect = QRectF(sh.left, sh.top, sh.width, sh.height);
            it.lineWeight = sh.lineWeight;
            it.penStyle = sh.lineStyle;
            it.backColor = sh.backColor;
            push(std::move(it));
            break;
        }
        case Control::Type::Picture: {
            const auto& pic = static_cast<const Picture&>(*ctl);
            if (pic.image.isNull())
                break;
            PageItem it;
            it.kind = PageItem::Kind::Picture;
            it.name = pic.name();
            it.section = sec;
            QRectF box(pic.left, pic.top, pic.width, pic.height);
            it.image = pic.image;
            if (pic.sizeMode == Picture::SizeMode::Zoom) {
                QSizeF sz = QSizeF(pic.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                box = QRectF(box.left() + (box.width() - sz.width()) / 2, box.top() + (box.height() - sz.height()) / 2,
                             sz.width(), sz.height());
            } else if (pic.sizeMode == Picture::SizeMode::Clip) {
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
            PageItem it;
            it.kind = PageItem::Kind::Picture;
            it.name = ch.name();
            it.section = sec;
            it.rect = QRectF(ch.left, ch.top, ch.width, ch.height);
            it.image = ch.render(ch.width, ch.height);
            push(std::move(it));
            break;
        }
        case Control::Type::SubReport: {
            const auto& sr = static_cast<const SubReport&>(*ctl);
            Report* child = sr.report;
            if (!child || child == &r || child->running_)
                break;
            Engine e(*child);
            const QVector<Band> bands = e.runEmbedded();
            double yy = sr.top;
            for (const Band& band : bands) {
                Block b;
                b.top = yy;
                b.height = band.height;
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
    if (growth > 0 && s.canGrow)
        stretch(c, growth, anchor);
    return c;
}

// A grown field pushes down its row: the row's other boxes and the rules reaching its bottom
// stretch with it, and whatever lies below moves down, so a ruled table stays closed.
void Engine::stretch(Content& c, double growth, double anchor)
{
    auto moved = [&](double y) { return y >= anchor - kEps ? y + growth : y; };
    for (Block& b : c.blocks) {
        if (b.items.size() != 1)
            continue; // a subreport's bands keep their own layout
        PageItem& it = c.items[b.items.front()];
        if (it.kind == PageItem::Kind::Line) {
            it.line = QLineF(it.line.x1(), moved(it.line.y1()), it.line.x2(), moved(it.line.y2()));
            it.rect = QRectF(it.line.p1(), it.line.p2()).normalized();
        } else if (it.rect.top() >= anchor - kEps) {
            it.rect.translate(0, growth);
        } else if (it.kind == PageItem::Kind::Rect && it.rect.bottom() >= anchor - kEps) {
            it.rect.setBottom(it.rect.bottom() + growth);
        } else if (it.rect.bottom() >= anchor - kEps && it.rect.bottom() < anchor + growth) {
            it.rect.setBottom(anchor + growth); // a box of the same row, grown less or not at all
        }
        b.top = it.rect.top();
        b.height = it.rect.height();
    }
    c.height += growth;
}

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

static QVector<int> allItems(int n)
{
    QVector<int> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = i;
    return v;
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
    Section& ph = r.PageHeader();
    const int saved = cur_;
    setRow(cur_ >= 0 ? cur_ : (n_ > 0 ? 0 : -1));
    fill(ph);
    r.raiseFormat(ph);
    if (ph.visible) {
        Content c = snapshot(ph);
        putItems(c, ps_.leftMargin, y_, allItems(int(c.items.size())));
        y_ += c.height;
        pageHeaderHeight_ = c.height;
    }
    cur_ = saved;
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

void Engine::emitBody(Section& s, int row)
{
    if (!embedded_) {
        const bool before = s.newPage == NewPage::Before || s.newPage == NewPage::BeforeAfter;
        if ((pendingBreak_ || before) && !bodyEmpty_) {
            endPage();
            setRow(row);
            beginPage();
        }
        pendingBreak_ = false;
    }
    setRow(row);
    fill(s);
    r.raiseFormat(s);
    if (!s.visible)
        return;
    Content c = snapshot(s);
    if (embedded_) {
        if (c.height > 0 || !c.items.isEmpty())
            bands_.push_back({c.height, c.items});
        return;
    }
    place(c, s);
    if (s.kind() == Section::Kind::Detail && row >= 0)
        pageRows_.push_back(row);
    if (s.newPage == NewPage::After || s.newPage == NewPage::BeforeAfter)
        pendingBreak_ = true;
}

void Engine::place(Content& c, Section& s)
{
    if (c.height <= 0 && c.items.isEmpty())
        return;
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
        if (!rowsOf.isEmpty() && b.top < rowsOf.back().top + rowsOf.back().height - kEps) {
            Block& m = rowsOf.back();
            m.height = std::max(m.height, b.top + b.height - m.top);
            m.items += b.items;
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

void Engine::loop()
{
    auto& lv = *levels_;
    const int L = int(lv.size());
    auto headers = [&](int i) {
        for (int k = 0; k < L; ++k) {
            if (i <= 0 || !bound_ || lv[k].gid[i] != lv[k].gid[i - 1]) {
                lv[k].active = ++lv[k].instance;
                emitBody(*lv[k].header, i);
            }
        }
    };
    auto footers = [&](int i) {
        for (int k = L - 1; k >= 0; --k) {
            if (!bound_ || i == n_ - 1 || lv[k].gid[i + 1] != lv[k].gid[i]) {
                emitBody(*lv[k].footer, i);
                lv[k].active = 0;
            }
        }
    };
    if (bound_) {
        for (int i = 0; i < n_; ++i) {
            headers(i);
            emitBody(r.Detail(), i);
            footers(i);
        }
        return;
    }
    int k = 0;
    for (;;) {
        bool eof = false;
        try {
            r.ActiveReport_FetchData(eof);
        } catch (const std::exception&) {
            eof = true;
        }
        if (eof)
            break;
        if (k == 0)
            headers(-1);
        emitBody(r.Detail(), -1);
        ++k;
    }
    if (k > 0)
        footers(-1);
}

void Engine::resolvePageRefs()
{
    const int total = model_.pageCount();
    for (const PlacedRef& ref : refs_) {
        int value = total;
        std::pair<int, int> span{0, total - 1};
        if (ref.level >= 0) {
            const auto& pages = (*levels_)[ref.level].pages;
            auto it = pages.find(ref.instance);
            if (it != pages.end())
                span = it.value();
        }
        switch (ref.running) {
        case SummaryRunning::All: value = ref.page + 1; break;
        case SummaryRunning::Group: value = ref.page - span.first + 1; break;
        case SummaryRunning::None: value = span.second - span.first + 1; break;
        }
        model_.pages[ref.page].items[ref.item].text = formatValue(value, ref.format);
    }
}

PageModel Engine::run()
{
    start();
    ps_ = r.page_;
    paper_ = ps_.paperSizeTwips();
    const Section& ph = r.PageHeader();
    pageHeaderHeight_ = ph.visible ? ph.height : 0;
    const int first = n_ > 0 ? 0 : -1;
    setRow(first);
    beginPage(false);
    emitBody(r.ReportHeader(), first);
    {
        // The report header comes first on the first page, then the page header.
        Section& phs = r.PageHeader();
        setRow(first);
        fill(phs);
        r.raiseFormat(phs);
        if (phs.visible) {
            Content c = snapshot(phs);
            putItems(c, ps_.leftMargin, y_, allItems(int(c.items.size())));
            y_ += c.height;
            pageHeaderHeight_ = c.height;
        }
    }
    loop();
    emitBody(r.ReportFooter(), n_ > 0 ? n_ - 1 : -1);
    endPage();
    resolvePageRefs();
    finish();
    return std::move(model_);
}

QVector<Engine::Band> Engine::runEmbedded()
{
    embedded_ = true;
    start();
    const int first = n_ > 0 ? 0 : -1;
    emitBody(r.ReportHeader(), first);
    loop();
    emitBody(r.ReportFooter(), n_ > 0 ? n_ - 1 : -1);
    finish();
    return std::move(bands_);
}

} // namespace platform::report
