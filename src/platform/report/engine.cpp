/*
 * Drives one run of a report from its start event to its end event. start() raises the opening
 * events, picks the row source and cuts the rows into groups; stepRow() then sends group headers,
 * the detail and group footers through emitBody(), which fills a section, raises its format event
 * and hands the band to the paginator or, for a subreport, to a list. begin(), layOut() and end()
 * let a viewer pause between pages, while run() and runEmbedded() go straight through. Without a
 * row source, records come from the FetchData event instead.
 */
#include "platform/report/engine.h"
#include "platform/report/engine_parts.h"

#include "platform/data/recordset.h"
#include "platform/data/store_failure.h"

#include <limits>

namespace platform::report {

using namespace engine_parts;

namespace {

// Data1's record set seen as rows; moving the engine moves the set, so handlers reading
// Data1.Recordset().Fields(...) see the row being laid out.
class RecordsetRows : public RowSource {
public:
    explicit RecordsetRows(platform::data::Recordset& rs) : rs_(rs) {}
    // A closed set counts as having no rows and no columns.
    int rowCount() const override { return rs_.isOpen() ? rs_.RecordCount() : 0; }
    int columnCount() const override { return rs_.isOpen() ? rs_.FieldCount() : 0; }
    QString columnName(int c) const override { return rs_.fieldName(c); }
    QVariant value(int row, int c) const override { return rs_.value(row, c); }
    // Rows count from 0 here and from 1 in the record set, so row 0 becomes position 1. A move
    // that fails is swallowed and the layout goes on.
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

} // namespace

Engine::Engine(Report& report, PageModel* out)
    : r(report), levels_(std::make_unique<std::vector<Level>>()), model_(out ? *out : own_)
{
}

// Defined here because engine.h only declares Level and Held, and destroying their vectors needs
// the complete types.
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
    // Cleared before the first shielded step, which may set it. The rows are resolved after both
    // events, since handlers can still change the record source, and the groups need the resolved
    // rows.
    r.serverFailure_.clear();
    shielded([this] { r.ActiveReport_ReportStart(); });
    shielded([this] { r.ActiveReport_DataInitialize(); });
    resolveRows();
    buildGroups();
}

// The first store failure wins; a later one does not replace its message.
void Engine::shielded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const data::StoreFailure& f) {
        // A refused text leaves the report without rows, as on the files.
        if (r.serverFailure_.isEmpty() && !f.refusedText())
            r.serverFailure_ = f.message();
    } catch (const std::exception&) {
    }
}

// running_ stays true during the end event, and a pending unload is carried out only after it is
// lowered.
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

// Rows given to the report win over Data1; with neither, the run is unbound. A set that is still
// closed after Refresh() stays bound with n_ at 0, so stepRow() ends at once instead of asking
// FetchData for records.
void Engine::resolveRows()
{
    if (r.rows_) {
        holder_ = r.rows_;
    } else if (!r.Data1.RecordSource().isEmpty()) {
        auto& rs = r.Data1.Recordset();
        if (!rs.isOpen()) // an SQL text the store refuses leaves the report without rows
            shielded([this] { r.Data1.Refresh(); });
        holder_ = std::make_shared<RecordsetRows>(rs);
    }
    rows_ = holder_.get();
    bound_ = rows_ != nullptr;
    n_ = bound_ ? rows_->rowCount() : 0;
}

// Gives each row its group number at each level, outermost first, by comparing neighbouring keys
// only: A, B, A makes three groups. A break in the level above also breaks this one: with outer
// keys A A B and inner keys x x x, the inner numbers are 0 0 1, the starts 0 and 2, the ends 1 and
// 2.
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
            // Row 0 needs its own test, because an empty first key equals the initial prev.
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

// Runs before the format event, so a handler can still replace what is set here. A field whose
// column is unknown keeps its value, and page counts are skipped because they are known only
// later.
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

void Engine::emitBody(Section& s, int row)
{
    if (!embedded_) {
        const bool before = s.newPage == NewPage::Before || s.newPage == NewPage::BeforeAfter;
        // An empty body needs no break, which avoids a blank page. The old page ends before the
        // row moves on, so its footer sees the old row and the new page's header the new one.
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
    // Tested after the format event, so a handler can hide the section. A break before the section
    // has been made by then.
    if (!s.visible)
        return;
    Content c = snapshot(s);
    const bool breakAfter = s.newPage == NewPage::After || s.newPage == NewPage::BeforeAfter;
    // A group header is never left alone at a page's foot: it waits for the band it heads.
    const bool keepWithNext = s.kind() == Section::Kind::GroupHeader && !breakAfter;
    if (embedded_) {
        if (c.height > 0 || !c.items.isEmpty())
            bands_.push_back({c.height, c.items, keepWithNext});
        return;
    }
    if (keepWithNext) {
        held_.push_back({std::move(c), &s});
        return;
    }
    const bool detail = s.kind() == Section::Kind::Detail;
    if (detail)
        markRow(); // placeHeld marks again where its headers start
    placeHeld(c);
    place(c, s);
    if (detail && row >= 0)
        pageRows_.push_back(row);
    // A mark is kept only if the row is still on the page where it began; moveLastRowOn() relies
    // on that when a footer does not fit.
    if (detail) {
        lastRow_ = rowMark_;
        if (lastRow_.page != model_.pageCount() - 1)
            lastRow_.page = -1; // it started a page or ran on across pages: nothing to take along
    }
    if (breakAfter)
        pendingBreak_ = true;
}

// Opens the groups that begin at this row, outermost first. Instances count from 1, as 0 means no
// open group, and active is set before the header is laid out so that page counts in it refer to
// the new group. Testing i <= 0 first also guards the look at row i - 1.
void Engine::headers(int i)
{
    auto& lv = *levels_;
    for (size_t k = 0; k < lv.size(); ++k) {
        if (i <= 0 || !bound_ || lv[k].gid[i] != lv[k].gid[i - 1]) {
            lv[k].active = ++lv[k].instance;
            emitBody(*lv[k].header, i);
        }
    }
}

// Closes groups innermost first. active is cleared only after the footer, so the footer still
// belongs to its group.
void Engine::footers(int i)
{
    auto& lv = *levels_;
    for (int k = int(lv.size()) - 1; k >= 0; --k) {
        if (!bound_ || i == n_ - 1 || lv[k].gid[i + 1] != lv[k].gid[i]) {
            emitBody(*lv[k].footer, i);
            lv[k].active = 0;
        }
    }
}

bool Engine::stepRow()
{
    if (bound_) {
        if (next_ >= n_)
            return false;
        const int i = next_++;
        headers(i);
        emitBody(r.Detail(), i);
        footers(i);
        return true;
    }
    if (next_ < 0)
        return false;
    bool eof = false;
    try {
        r.ActiveReport_FetchData(eof);
    } catch (const std::exception&) {
        eof = true;
    }
    // Footers follow only if a record was fetched, because the headers wait for the first one. A
    // next_ of -1 marks the end, so FetchData is not raised again.
    if (eof) {
        if (next_ > 0)
            footers(-1);
        next_ = -1;
        return false;
    }
    if (next_ == 0)
        headers(-1);
    emitBody(r.Detail(), -1);
    ++next_;
    return true;
}

void Engine::begin()
{
    start();
    // Page settings are read after start(), so changes made by the opening handlers count.
    ps_ = r.page_;
    paper_ = ps_.paperSizeTwips();
    const Section& ph = r.PageHeader();
    pageHeaderHeight_ = ph.visible ? ph.height : 0;
    const int first = n_ > 0 ? 0 : -1;
    setRow(first);
    beginPage(false);
    emitBody(r.ReportHeader(), first);
    placePageHeader(first); // the report header comes first on the first page, then the page header
}

void Engine::end()
{
    emitBody(r.ReportFooter(), n_ > 0 ? n_ - 1 : -1);
    // Places group headers still waiting when no visible band came after them. Page counts are
    // resolved last, once the final page exists.
    placeHeld(Content{});
    endPage();
    resolvePageRefs(true);
    done_ = true;
    finish();
}

// With five pages laid out the last is still being filled, leaving four; an unresolved count on
// page index 2 lowers that to two.
int Engine::finalPages() const
{
    if (done_)
        return model_.pageCount();
    int n = std::max(0, model_.pageCount() - 1);
    for (const PlacedRef& ref : refs_)
        n = std::min(n, ref.page);
    return n;
}

bool Engine::layOut(int page)
{
    if (done_)
        return page < model_.pageCount();
    r.running_ = true;
    for (;;) {
        if (page < model_.pageCount() - 1) { // filled: final once its page counts are known
            resolvePageRefs(false);
            if (page < finalPages())
                break;
        }
        if (!stepRow()) {
            end();
            return page < model_.pageCount();
        }
    }
    // Paused until the viewer asks for more; a handler that unloaded the report ends it now.
    r.running_ = false;
    if (r.unloadPending_)
        r.endLater();
    return true;
}

void Engine::layOutAll()
{
    // No page index gets that far, so the loop runs until the rows end.
    layOut(std::numeric_limits<int>::max());
}

PageModel Engine::run()
{
    begin();
    while (stepRow()) {
    }
    end();
    return std::move(model_);
}

QVector<Engine::Band> Engine::runEmbedded()
{
    embedded_ = true;
    start();
    const int first = n_ > 0 ? 0 : -1;
    emitBody(r.ReportHeader(), first);
    while (stepRow()) {
    }
    emitBody(r.ReportFooter(), n_ > 0 ? n_ - 1 : -1);
    finish();
    return std::move(bands_);
}

} // namespace platform::report
