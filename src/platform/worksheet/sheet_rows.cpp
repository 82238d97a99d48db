#include "platform/worksheet/sheet_rows.h"
#include "platform/worksheet/sheet_count.h"

#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/paged_query.h"
#include "platform/data/session.h"

#include <algorithm>

namespace platform::worksheet {

using platform::data::detail::PagedQuery;
using platform::data::detail::PagedRows;
using platform::data::detail::RowKeys;

struct SheetRows::Page {
    std::vector<QVariant> cells; // kPageRows x columns at most, row major
    int rows = 0;
    RowKeys first, last; // the places of its first and last rows, for reading next to it
};

struct SheetRows::State {
    QString source;
    std::unique_ptr<PagedQuery> reader;
    QStringList names;
    // The count once it came; before it, the rows read from the first on.
    mutable int count = 0;
    mutable bool exact = false; // `count` is every row: it came, or the reads reached the end
    mutable std::shared_ptr<RowCount> counting; // the count on its way
    mutable QString countFailure;
    // The count's places: at k the place of the last row before page k + 1 (Walk); taken from
    // `walking` once its walk is done.
    mutable std::vector<RowKeys> places;
    mutable std::shared_ptr<RowCount> walking;
    mutable QList<platform::data::AdaptedStatement> sent; // by the last read
    // Pages in hand, the most recently used first.
    mutable std::list<std::pair<int, Page>> pages;
};

SheetRows::SheetRows() = default;
SheetRows::~SheetRows() = default;

void SheetRows::Open(const QString& sql, const QString& unordered)
{
    auto next = std::make_shared<State>();
    next->source = sql;
    next->reader = platform::data::detail::backendOf(conn_ ? conn_->session().get() : nullptr)
                       .pagedQuery(sql, conn_->store());
    // The first page, and where the store sorted the rows for it, as many as are kept: reading
    // them again later would mean sorting everything again. When there are more rows, they are
    // counted after it, on a count of the same query without its order (the caller's, when it
    // has one), which lets the database skip every column nobody reads.
    const PagedRows first = next->reader->first(kPageRows, kKeptPages * kPageRows);
    next->sent = next->reader->sent();
    next->names = next->reader->names();
    keepForward(*next, 0, first, kKeptPages);
    next->count = first.size();
    next->exact = !first.more;
    if (first.more)
        countAfter(*next, unordered.isEmpty() ? sql : unordered);
    replace(std::move(next));
}

void SheetRows::replace(std::shared_ptr<State> next)
{
    if (aboutToChange)
        aboutToChange();
    s_ = std::move(next);
    if (changed)
        changed();
    if (s_ && s_->counting)
        s_->counting->whenDone([this, of = std::weak_ptr<State>(s_)] { counted(of); });
}

void SheetRows::countAfter(State& next, const QString& sql)
{
    const platform::data::detail::Walk walk = next.reader->walk(kPageRows);
    // A new order of the same rows takes over their count where that walks the new order: the
    // count not yet done walks it in place of the earlier one; one walking already is counted again.
    if (s_ && s_->counting && s_->counting->pendingFor(*conn_, sql) && s_->counting->walks(walk))
        next.counting = s_->counting;
    else
        next.counting = RowCount::start(*conn_, sql, walk);
}

// The count comes in place of the rows read, for the open it was made for only.
void SheetRows::counted(const std::weak_ptr<State>& of)
{
    const std::shared_ptr<State> st = of.lock();
    if (st && st == s_ && st->counting)
        takeCount(*st);
}

void SheetRows::takeCount(State& st) const
{
    const std::shared_ptr<RowCount> came = std::move(st.counting);
    st.countFailure = came->failure();
    if (st.countFailure.isEmpty()) {
        if (aboutToCount)
            aboutToCount(st.count, came->count());
        st.count = came->count();
        st.exact = true;
        st.walking = came; // its walk may run still
    }
    if (countCame)
        countCame();
}

void SheetRows::Close()
{
    if (!s_)
        return;
    // The source text stays, as a closed ADO set keeps its Source.
    sourceAfterClose_ = s_->source;
    replace(nullptr);
}

bool SheetRows::isOpen() const { return bool(s_); }
QString SheetRows::Source() const { return s_ ? s_->source : sourceAfterClose_; }
int SheetRows::RecordCount() const
{
    if (!s_)
        throw Failure(QStringLiteral("Operation is not allowed when the object is closed."));
    if (s_->counting) {
        s_->counting->wait();
        takeCount(*s_);
    }
    if (!s_->countFailure.isEmpty())
        throw Failure(s_->countFailure);
    return s_->count;
}
int SheetRows::rowsKnown() const { return s_ ? s_->count : 0; }
std::shared_ptr<RowCount> SheetRows::pendingCount() const { return s_ ? s_->counting : nullptr; }
void SheetRows::waitForPlaces() const
{
    if (s_ && s_->walking)
        s_->walking->waitForPlaces();
}
QString SheetRows::countFailure() const { return s_ ? s_->countFailure : QString(); }
int SheetRows::FieldCount() const { return s_ ? int(s_->names.size()) : 0; }
QString SheetRows::fieldName(int column) const
{
    return s_ && column >= 0 && column < s_->names.size() ? s_->names[column] : QString();
}

const SheetRows::Page* SheetRows::held(const State& st, int index)
{
    for (const auto& [at, page] : st.pages)
        if (at == index)
            return &page;
    return nullptr;
}

const SheetRows::Page* SheetRows::page(int index) const
{
    if (!held(*s_, index)) {
        // Nothing stays pending between events, so the connection's writes are never held up
        // by a grid.
        try {
            read(index);
        } catch (const Failure&) {
            return nullptr;
        }
    }
    return keepPage(index);
}

// A page next to one in hand is read by the keys of the row beside it, with the pages after it
// (before it, scrolling up) for a grid scrolled on; between two pages in hand, from the one used
// last, the way the clerk came. A page far from any in hand is read from the nearer end of the
// order: a page among the first or the last of a read is read with them from that end in one
// statement (the last pages are the first of the order read backwards), so a screen across the
// last two pages costs one pass from the end, not one for each; any other is read after the
// place the count's walk kept for it, or, where it kept none, after the keys of the row before
// it, found by passing the rows between, reading only their keys. Every read takes one row more
// than its pages: where its pages meet a page in hand read apart, that row tells whether the two
// still join (keepForward, keepBack).
void SheetRows::read(int index) const
{
    PagedQuery& q = *s_->reader;
    s_->sent.clear();
    if (s_->walking && !s_->walking->walking()) {
        s_->places = s_->walking->places();
        s_->walking.reset();
    }
    const auto sent = [&](auto rows) {
        s_->sent << q.sent();
        return rows;
    };
    const int span = kPagesPerRead * kPageRows;
    const qint64 lastPage = s_->exact ? (qint64(s_->count) - 1) / kPageRows : -1;
    const Page* before = held(*s_, index - 1);
    const Page* after = held(*s_, index + 1);
    if (before && before->rows < kPageRows)
        before = nullptr;
    if (after && after->rows == 0)
        after = nullptr;
    if (before && after && usedLater(*s_, index + 1, index - 1))
        before = nullptr;
    if (before) {
        keepForward(*s_, index, sent(q.next(RowKeys(before->last), false, span + 1)), kPagesPerRead);
    } else if (after) {
        keepBack(*s_, index, sent(q.next(RowKeys(after->first), true, span + 1)), kPageRows, kPagesPerRead);
    } else if (index < kPagesPerRead) {
        keepForward(*s_, 0, sent(q.first(span + 1, span + 1)), kPagesPerRead);
    } else if (lastPage >= 0 && lastPage - index < kPagesPerRead) {
        const int tail = s_->count - int(lastPage) * kPageRows;
        keepBack(*s_, int(lastPage), sent(q.next({}, true, tail + span - kPageRows + 1)), tail, kPagesPerRead);
    } else if (const size_t at = size_t(index) - 1; index > 0 && at < s_->places.size()) {
        // The count's walk kept the place of the row before the page.
        keepForward(*s_, index, sent(q.next(s_->places[at], false, span + 1)), kPagesPerRead);
    } else if (lastPage >= 0 && qint64(s_->count) - qint64(index + 1) * kPageRows < qint64(index) * kPageRows) {
        const RowKeys last = sent(q.keysAt(true, qint64(s_->count) - 1 - qint64(index + 1) * kPageRows));
        if (!last.isEmpty())
            keepBack(*s_, index, sent(q.next(last, true, span + 1)), kPageRows, kPagesPerRead);
    } else {
        const RowKeys first = sent(q.keysAt(false, qint64(index) * kPageRows - 1));
        if (!first.isEmpty())
            keepForward(*s_, index, sent(q.next(first, false, span + 1)), kPagesPerRead);
    }
}

namespace {

void take(const PagedRows& rows, int from, int n, std::vector<QVariant>& cells, RowKeys& first, RowKeys& last)
{
    const auto begin = rows.cells.begin() + qsizetype(from) * rows.columns;
    cells.assign(begin, begin + qsizetype(n) * rows.columns);
    first = rows.keys[size_t(from)];
    last = rows.keys[size_t(from + n - 1)];
}

} // namespace

// Whether page `a` was used after page `b` (both in hand).
bool SheetRows::usedLater(const State& st, int a, int b)
{
    for (const auto& [at, page] : st.pages)
        if (at == a || at == b)
            return at == a;
    return false;
}

// The pages in hand from `index` on (going `back`, down from it) up to the first one missing:
// read apart from rows that no longer join them.
void SheetRows::dropRun(State& st, int index, bool back)
{
    for (int at = index; held(st, at); at += back ? -1 : 1)
        std::erase_if(st.pages, [at](const auto& p) { return p.first == at; });
}

// Whether a page in hand holds the rows `from`..`from + n` of a read, as far as its edges tell:
// the pages next to it in the read then join it.
bool SheetRows::agrees(const Page& page, const PagedRows& rows, int from, int n)
{
    return page.rows == n && (n == 0 || (rows.keys[size_t(from)] == page.first && rows.keys[size_t(from + n - 1)] == page.last));
}

// A read's pages from `index` on. A page in hand among them stays where its edges are the read's;
// otherwise it and those in hand after it no longer follow these rows (another workstation wrote
// between the reads) and give way to them. The row after the last page only tells whether the
// page in hand after them still follows; a read that comes short has found the end of the order.
void SheetRows::keepForward(State& st, int index, const PagedRows& rows, int pages)
{
    for (int k = 0; k <= pages; ++k) {
        const int at = index + k, from = k * kPageRows;
        const int n = std::max(0, std::min(kPageRows, rows.size() - from));
        if (k == pages) {
            const Page* h = held(st, at);
            if (h && !(n > 0 ? h->rows > 0 && rows.keys[size_t(from)] == h->first : h->rows == 0))
                dropRun(st, at, false);
            return;
        }
        if (const Page* h = held(st, at)) {
            if (!agrees(*h, rows, from, n))
                dropRun(st, at, false);
        }
        if (n == 0 && k > 0)
            return;
        if (!held(st, at)) {
            Page p;
            p.rows = n;
            if (n > 0)
                take(rows, from, n, p.cells, p.first, p.last);
            st.pages.emplace_back(at, std::move(p));
        }
        if (n < kPageRows) {
            dropRun(st, at + 1, false); // past the end now
            return;
        }
    }
}

// A read's pages ending with the page `index`, its last `lastRows` of them, down from it, kept
// with the pages in hand as keepForward keeps them. A part of a page left before the first whole
// one (rows deleted meanwhile), or a first page with rows before it (rows added), is not kept:
// the first page is read from the start.
void SheetRows::keepBack(State& st, int index, const PagedRows& rows, int lastRows, int pages)
{
    int end = rows.size();
    for (int k = 0, at = index, n = lastRows; at >= 0; ++k, --at, n = kPageRows) {
        const Page* h = held(st, at);
        if (k == pages || end < n || n <= 0 || (at == 0 && end > n)) {
            if (h && !(end > 0 && h->rows > 0 && rows.keys[size_t(end - 1)] == h->last))
                dropRun(st, at, true);
            return;
        }
        if (h && !agrees(*h, rows, end - n, n))
            dropRun(st, at, true);
        if (!held(st, at)) {
            Page p;
            p.rows = n;
            take(rows, end - n, n, p.cells, p.first, p.last);
            st.pages.emplace_back(at, std::move(p));
        }
        end -= n;
    }
}

// The page asked for first; the oldest go when too many are kept.
const SheetRows::Page* SheetRows::keepPage(int index) const
{
    auto& pages = s_->pages;
    for (auto it = pages.begin(); it != pages.end(); ++it)
        if (it->first == index) {
            pages.splice(pages.begin(), pages, it);
            break;
        }
    while (int(pages.size()) > kKeptPages)
        pages.pop_back();
    if (pages.empty() || pages.front().first != index)
        return nullptr;
    return &pages.front().second;
}

QVariant SheetRows::value(int row, int column) const
{
    if (!s_ || row < 0 || row >= s_->count || column < 0 || column >= s_->names.size())
        return {};
    const Page* p = page(row / kPageRows);
    const size_t at = size_t(row % kPageRows) * s_->names.size() + column;
    return p && at < p->cells.size() ? p->cells[at] : QVariant();
}

QList<platform::data::AdaptedStatement> SheetRows::sent() const
{
    return s_ ? s_->sent : QList<platform::data::AdaptedStatement>();
}

bool SheetRows::canReadOn() const { return s_ && !s_->exact; }

// The grid reached the last row known before the count came: the next pages are read after it,
// and a read that comes short has found the end.
void SheetRows::readOn()
{
    if (!canReadOn())
        return;
    const int index = s_->count / kPageRows;
    page(index);
    int now = s_->count;
    bool end = false;
    for (int at = index; at < index + kPagesPerRead; ++at) {
        const Page* p = held(*s_, at);
        if (!p)
            break;
        now += p->rows;
        if (p->rows < kPageRows) {
            end = true;
            break;
        }
    }
    if (now == s_->count && !end)
        return; // not read: the store failed
    if (aboutToGrow && now > s_->count)
        aboutToGrow(s_->count, now);
    const int known = s_->count;
    s_->count = now;
    s_->exact = end;
    if (grown && now > known)
        grown();
}

} // namespace platform::worksheet
