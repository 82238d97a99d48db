#pragma once
#include "platform/report/page_model.h"
#include "platform/report/report.h"

#include <QHash>
#include <QVector>
#include <functional>
#include <vector>

namespace platform::report {

// One run of a report: raises its events in order and lays its sections out, either onto pages
// or, for a subreport, into a stack of bands.
class Engine {
public:
    struct Band {
        double height = 0;
        QVector<PageItem> items; // x from the child's printable left, y from the band's top
        bool keepWithNext = false; // a group header: it goes to a page with the band after it
    };

    // Pages go to `out` when given (the report's own model), else to the engine's.
    explicit Engine(Report& report, PageModel* out = nullptr);
    ~Engine();
    PageModel run();
    QVector<Band> runEmbedded();

    // A run laid out as its pages are asked for: begin() starts it (events up to the first
    // page's header), layOut(page) goes on until that page is final or the report has ended.
    void begin();
    bool layOut(int page); // false when the report ended before that page
    void layOutAll();
    bool done() const { return done_; }
    // Pages that nothing will change any more: every page once the run ended, else those before
    // the page being filled and before the first page whose page count is not yet known.
    int finalPages() const;

private:
    struct Block;
    struct Content;
    struct PendingRef;
    struct Level;
    struct Held;

    void start();
    // A handler's failure ends that step only, as the report's own events did; a failure of the
    // server is kept on the report, so its run is told instead of shown without rows.
    void shielded(const std::function<void()>& step);
    void finish();
    void resolveRows();
    void buildGroups();
    void headers(int row);
    void footers(int row);
    bool stepRow(); // one row (or fetched record) laid out; false once the rows have ended
    void end();
    void setRow(int row);
    void fill(Section& s);
    QVariant summarize(const Field& f, const Section& s);
    int levelOf(const Section& s) const;
    int levelByName(const QString& name) const;
    void emitBody(Section& s, int row);
    Content snapshot(Section& s);
    void stretch(Content& c, double growth, double anchor);
    void place(Content& c, Section& s);
    void placeSplit(Content& c, Section& s);
    void placeHeld(const Content& next);
    void markRow();
    bool moveLastRowOn(double footerHeight);
    void putItems(Content& c, double x0, double y0, const QVector<int>& which);
    void beginPage(bool withHeader = true);
    void placePageHeader(int row);
    void endPage();
    void touchGroups();
    double freshBodyHeight() const;
    void resolvePageRefs(bool final);

    Report& r;
    bool embedded_ = false;
    std::shared_ptr<RowSource> holder_;
    RowSource* rows_ = nullptr;
    bool bound_ = false;
    int n_ = 0;
    int cur_ = -1;
    int next_ = 0; // the next row (or the number of records fetched)
    bool done_ = false;
    struct Prefix { QVector<double> sum; QVector<int> count; };
    QHash<int, Prefix> prefix_;
    const Prefix& prefixOf(int column);

    std::unique_ptr<std::vector<Level>> levels_;

    // Pages.
    PageModel own_;
    PageModel& model_;
    QSizeF paper_;
    PageSettings ps_;
    double y_ = 0, bodyBottom_ = 0, pageHeaderHeight_ = 0;
    bool bodyEmpty_ = true;
    bool pendingBreak_ = false;
    int lastPlaced_ = -1;
    QVector<int> pageRows_;
    struct PlacedRef { int page, item, level, instance; SummaryRunning running; QString format; };
    QVector<PlacedRef> refs_; // page counts not yet written
    QVector<Band> bands_;
    std::vector<Held> held_; // group headers laid out, waiting for the row they head
    // Where the last detail row begins on its page (with the group headers placed with it), so a
    // group footer that no longer fits takes that row along to the next page.
    struct RowMark { int page = -1, item = 0, pageRows = 0, lastPlaced = -1; double y = 0; bool atTop = true; };
    RowMark rowMark_, lastRow_;
};

} // namespace platform::report
