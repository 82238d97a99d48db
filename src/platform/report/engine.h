#pragma once
#include "platform/report/page_model.h"
#include "platform/report/report.h"

#include <QHash>
#include <QVector>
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

    explicit Engine(Report& report);
    ~Engine();
    PageModel run();
    QVector<Band> runEmbedded();

private:
    struct Block;
    struct Content;
    struct PendingRef;
    struct Level;
    struct Held;

    void start();
    void finish();
    void resolveRows();
    void buildGroups();
    void loop();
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
    void putItems(Content& c, double x0, double y0, const QVector<int>& which);
    void beginPage(bool withHeader = true);
    void placePageHeader(int row);
    void endPage();
    void touchGroups();
    double freshBodyHeight() const;
    void resolvePageRefs();

    Report& r;
    bool embedded_ = false;
    std::shared_ptr<RowSource> holder_;
    RowSource* rows_ = nullptr;
    bool bound_ = false;
    int n_ = 0;
    int cur_ = -1;
    struct Prefix { QVector<double> sum; QVector<int> count; };
    QHash<int, Prefix> prefix_;
    const Prefix& prefixOf(int column);

    std::unique_ptr<std::vector<Level>> levels_;

    // Pages.
    PageModel model_;
    QSizeF paper_;
    PageSettings ps_;
    double y_ = 0, bodyBottom_ = 0, pageHeaderHeight_ = 0;
    bool bodyEmpty_ = true;
    bool pendingBreak_ = false;
    int lastPlaced_ = -1;
    QVector<int> pageRows_;
    struct PlacedRef { int page, item, level, instance; SummaryRunning running; QString format; };
    QVector<PlacedRef> refs_;
    QVector<Band> bands_;
    std::vector<Held> held_; // group headers laid out, waiting for the row they head
};

} // namespace platform::report
