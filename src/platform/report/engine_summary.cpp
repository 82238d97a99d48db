// Summary fields: sums, counts and extremes over a group, the report or a page, and page counts.
#include "platform/report/engine_parts.h"

#include <QSet>
#include <algorithm>

namespace platform::report {

using namespace engine_parts;

// Builds the running totals of a column in one pass on first use and serves later calls from
// prefix_, so rows must not change while an entry is kept. Entry i + 1 covers rows 0 to i: values
// 5, null, 7 give sums 0, 5, 5, 12 and counts 0, 1, 1, 2. The reference points into the hash, so
// use it before asking for another column.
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

// Sections are matched by address, and a detail band belongs to the last, innermost level. With no
// levels a detail also gives -1, which summarize treats as the whole report.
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
    // from 0 and to -1 is an empty range; a to of -2 instead means the rows are in list.
    int from = 0, to = -1;
    switch (f.summaryType) {
    case SummaryType::GrandTotal:
        to = f.summaryRunning != SummaryRunning::None ? cur_ : n_ - 1;
        break;
    case SummaryType::SubTotal: {
        int L = f.summaryGroup.isEmpty() ? levelOf(s) : levelByName(f.summaryGroup);
        // Without a matching group or a current row the range is the whole report. A running total
        // with cur_ at -1 stays empty.
        if (L < 0 || cur_ < 0) {
            to = f.summaryRunning != SummaryRunning::None ? cur_ : n_ - 1;
            break;
        }
        const Level& lv = (*levels_)[L];
        const int g = lv.gid[cur_];
        from = lv.start[g];
        // For a group of rows 4 to 9 with row 6 current, a running total covers 4 to 6, a plain
        // one 4 to 9.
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
        // Nulls leave before the count, so they neither lower an average nor act as a zero
        // minimum.
        if (!toNumber(v, d))
            return;
        // The first number seeds both extremes; otherwise the initial 0 would win over values that
        // are all positive or all negative.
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
            // Rows 4 to 6 are sum[7] - sum[4], with no loop over the rows.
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
    // With nothing counted, Avg, Min and Max give a null value, while Sum and Count give 0.
    case SummaryFunc::Avg: return count ? QVariant(sum / count) : QVariant();
    case SummaryFunc::Min: return count ? QVariant(mn) : QVariant();
    case SummaryFunc::Max: return count ? QVariant(mx) : QVariant();
    case SummaryFunc::DistinctCount: return int(distinct.size());
    }
    return {};
}

// Writes the page counts whose pages are known: a page's own number at once, a number within
// its group once the group has begun, a count of pages once its group (or the report) has ended.
void Engine::resolvePageRefs(bool final)
{
    if (refs_.isEmpty())
        return;
    const int total = model_.pageCount();
    qsizetype open = 0; // the refs still waiting, kept at the front
    for (qsizetype i = 0; i < refs_.size(); ++i) {
        const PlacedRef& ref = refs_[i];
        // A ref without a recorded group span falls back to the whole report.
        std::pair<int, int> span{0, total - 1};
        bool found = false, ended = false;
        if (ref.level >= 0) {
            const Level& L = (*levels_)[ref.level];
            auto it = L.pages.find(ref.instance);
            found = it != L.pages.end();
            if (found)
                span = it.value();
            // A group has ended once its level is laying out another instance, or none.
            ended = found && L.active != ref.instance;
        }
        const bool known = final || ref.running == SummaryRunning::All
                        || (ref.running == SummaryRunning::Group && (found || ref.level < 0 || ref.instance <= 0))
                        || (ref.running == SummaryRunning::None && ended);
        if (!known) {
            // Waiting refs slide forward in order: if refs 0 and 2 of three still wait, ref 2
            // moves to slot 1 and the resize keeps two.
            if (open != i)
                refs_[open] = ref;
            ++open;
            continue;
        }
        int value = total;
        switch (ref.running) {
        case SummaryRunning::All: value = ref.page + 1; break;
        // Pages count from 0 here. For a group on pages 3 to 5, a ref on page 4 prints 2 as its
        // number within the group and 3 as the group's page count.
        case SummaryRunning::Group: value = ref.page - span.first + 1; break;
        case SummaryRunning::None: value = span.second - span.first + 1; break;
        }
        // The ref finds its text by position, so items on a page must keep their places until its
        // refs are written.
        model_.pages[ref.page].items[ref.item].text = formatValue(value, ref.format);
    }
    refs_.resize(open);
}

} // namespace platform::report
