#pragma once
#include "platform/data/dialect.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

// A grid's reading of a program's query, a page at a time in the query's total order: each page
// is read next to a row already read, by that row's sort keys, or from either end of the order,
// never by passing the rows before it, so that a page costs the same wherever it lies. The
// backends make it (Backend::pagedQuery); the worksheet's grid reads through it alone.
namespace platform::data::detail {

// A row's place in the order: the values of its sort keys, its row key last.
using RowKeys = QVariantList;

// Rows read in one go, in the query's order.
struct PagedRows {
    int columns = 0;             // the query's shown columns
    std::vector<QVariant> cells; // row after row, `columns` each
    std::vector<RowKeys> keys;   // each row's place
    bool more = false;           // first(): rows follow those given
    int size() const { return int(keys.size()); }
};

class Backend;

// A walk of the whole order, reading the keys alone, that counts the rows and keeps the place of
// every `every`-th row: a count that makes it lets a far page be read by key from the place
// before it, passing no row.
struct Walk {
    AdaptedStatement st; // empty where the query is read by place
    int every = 0;
    // The store moves a cursor over the order on its side and gives the keys of every
    // `every`-th row, then the count (the server: the rows between never cross the link).
    bool stepped = false;
    // The same walk in one statement that numbers the rows, for a store that sorts them for the
    // walk: a cursor's rows are sorted by one process, a statement's by several (the server).
    AdaptedStatement numbered;
    // The walk is the count: where the store passes every row of the order anyway (it sorts
    // them, tests a condition on each row an index gives in order, or keeps no count of its
    // own), a far page found before the walk is done would pass them again, so the walk is run
    // in place of the count.
    bool counts = false;
    // Where set, the statement that shows the store's plan of the walk, which tells whether it
    // counts (walkCounts) or, stepped, whether the store sorts its rows.
    AdaptedStatement plan;
};

// Runs the walk on `store`: the rows of the order; into `places`, the place of row every·(k+1)-1
// at k. Where the walk takes several statements, each is sent only while `stopped` says no
// (else it fails as a stopped statement does).
qint64 walkOrder(Backend& store, const Walk& walk, std::vector<RowKeys>& places,
                 const std::function<bool()>& stopped = {});
// Whether the walk is the count on `store` (Walk::counts, or its plan sorts the rows or tests a
// condition on each row it passes).
bool walkCounts(Backend& store, const Walk& walk);

class PagedQuery {
public:
    virtual ~PagedQuery() = default;
    // The query's columns, named as the files name them.
    virtual const QStringList& names() const = 0;
    // The first `want` rows; where the store sorted the rows for them and holds the next ones at
    // no cost (the files), as many as it has up to `atHand`.
    virtual PagedRows first(int want, int atHand) = 0;
    // Up to `want` rows next to the row at `from`, after it or, going `back`, before it; the rows
    // before it come in the order too, the nearest last. With `from` empty, going back gives the
    // last rows of the order.
    virtual PagedRows next(const RowKeys& from, bool back, int want) = 0;
    // The place of the row `skip` rows after the first (before the last, `fromEnd`); empty past
    // the end. Far jumps land through it: only the keys are read for the rows passed.
    virtual RowKeys keysAt(bool fromEnd, qint64 skip) = 0;
    // The walk of the order for a count (run on another connection to the same store).
    virtual Walk walk(int every) const = 0;
    // The statements the last call sent, with their values (for plans and raw comparisons).
    virtual const QList<AdaptedStatement>& sent() const = 0;
};

} // namespace platform::data::detail
