#pragma once
#include "platform/data/dialect.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

#include <list>
#include <memory>

namespace platform::data::detail {
struct PagedRows;
}

namespace platform::data {
class Connection;
}

namespace platform::worksheet {

class RowCount;

// A worksheet's record set for a grid over a view of any size: Open reads the query's first page;
// where there are more rows they are counted after it, on another thread (RowCount), and the grid
// grows to the count when it comes (before it, as the grid reads on). Other pages are read when
// the grid scrolls to them, each next to a page in hand by its rows' keys, or from either end of
// the order, so every page costs the same wherever it lies; only a bounded number of pages is
// kept. The store's part of that is the backend's (PagedQuery). A failed Open throws
// platform::Failure and leaves the rows of the last successful one in place.
class SheetRows {
public:
    static constexpr int kPageRows = 128;
    static constexpr int kKeptPages = 48;
    static constexpr int kPagesPerRead = 4;

    SheetRows();
    ~SheetRows();

    void setConnection(platform::data::Connection* conn) { conn_ = conn; }
    // `unordered`, when given, is the same query without its ORDER BY: the rows are counted on it,
    // which the database answers without computing any column nobody reads.
    void Open(const QString& sql, const QString& unordered = {});
    void Close();
    bool isOpen() const;
    QString Source() const; // the text last opened, "" before any

    // Waits for the count when it has not come yet; throws when it failed.
    int RecordCount() const;
    // The count once it has come; before it, the rows read from the first on.
    int rowsKnown() const;
    // Whether rows follow those known, before the count has come.
    bool canReadOn() const;
    // Reads the pages after the rows known and makes them known (inside aboutToGrow and grown).
    void readOn();
    // The count on its way: null once it has come, or when the open knew it.
    std::shared_ptr<RowCount> pendingCount() const;
    // Waits until the walk the count makes of the order after it is done (for tests and
    // benchmarks: before then a far page is found by passing the rows before it).
    void waitForPlaces() const;
    QString countFailure() const; // the store's message when the count failed
    int FieldCount() const;
    QString fieldName(int column) const;
    // Reads the page holding the row when it is not in hand; a page that cannot be read shows
    // as empty cells.
    QVariant value(int row, int column) const;
    // The statements the last read of rows sent, with their values (for plans and benchmarks).
    QList<platform::data::AdaptedStatement> sent() const;

    // Called around every change of the rows (the grid model resets on them).
    std::function<void()> aboutToChange, changed;
    // Called around the count's coming in place of the rows known before it; only the second
    // when the count failed.
    std::function<void(int known, int count)> aboutToCount;
    std::function<void()> countCame;
    // Called around more rows becoming known before the count.
    std::function<void(int known, int now)> aboutToGrow;
    std::function<void()> grown;

private:
    struct State;
    struct Page;
    const Page* page(int index) const;
    static const Page* held(const State& st, int index);
    const Page* keepPage(int index) const;
    // Reads the pages from `index` on, or from it back, from the store.
    void read(int index) const;
    // The rows of a read as up to `pages` pages from `index` on, or ending with `index` (its last
    // `lastRows`), joined to the pages in hand beyond them.
    static void keepForward(State& st, int index, const platform::data::detail::PagedRows& rows, int pages);
    static void keepBack(State& st, int index, const platform::data::detail::PagedRows& rows, int lastRows, int pages);
    static bool usedLater(const State& st, int a, int b);
    static bool agrees(const Page& page, const platform::data::detail::PagedRows& rows, int from, int n);
    static void dropRun(State& st, int index, bool back);
    // The rows of an open (none after a close) in place of the last ones, inside the two calls.
    void replace(std::shared_ptr<State> next);
    // The rows of `sql` counted for the open `next`, by walking its order: the count still on its
    // way for the same text is taken over, else one is started.
    void countAfter(State& next, const QString& sql);
    void counted(const std::weak_ptr<State>& of);
    void takeCount(State& st) const; // the count done, in place of the rows read
    std::shared_ptr<State> s_;
    QString sourceAfterClose_;
    platform::data::Connection* conn_ = nullptr;
};

// The grid's model over SheetRows: the header shows the field names; cells are read-only.
class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(SheetRows& rows, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void counted(); // the rows' count came, or failed

private:
    SheetRows& rows_;
    bool resetOnCount_ = false, growOnCount_ = false;
};

} // namespace platform::worksheet
