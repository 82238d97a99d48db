#pragma once
#include "platform/data/paged_query.h"
#include "platform/data/stores.h"

#include <functional>

// The paging both backends share (keyed_pages.cpp): the statements that read a page next to a
// known row by its keys, from either end, or by place where the query has no total order. Each
// backend decides what its store makes of a program's text (PagePlan) and how its first rows
// and names are read.
namespace platform::data::detail {

class Backend;

// One term of a total order: the expression as written and the way it goes.
struct SortKey {
    QString expr;
    bool desc = false;
    bool nullsFirst = true;
    bool nullsSaid = false; // the text says where its NULLs go (else the store's own way)
};

// What a backend made of a program's query for reading it in pages.
struct PagePlan {
    QString source;           // the program's text
    Store store = Store::Main;
    AdaptedStatement st;      // as the store runs it: in a total order where it can be, no ";"
    bool keyed = false;       // one source that carries a row key, its order ended by that key
    bool hideRowid = false;   // "*" brings the row key a view carries, which is no column to show
    bool materialized = false; // read by place, the rows fixed before each window (no total order)
    bool nullsLargest = false; // where an order does not say, NULLs sort after every value
    // A read from either end finds the keys of its far row first, reading the keys alone: where
    // a pattern is tested on every row passed, the store tests it on the index, not the rows.
    bool keysFirst = false;
    // A key held to NULL stays in the order of a read: the store sees no one value in IS NULL
    // and would sort the rows its index already gives in that order.
    bool nullKeysOrder = false;
    bool walkStepped = false; // the count's walk steps through the order on the store (Walk::stepped)
    // The store passes every row to count them (it keeps no count): the walk, which passes them
    // once, is the count (Walk::counts).
    bool walkIsCount = false;
    QString explain;           // what before a statement asks the store for its plan
};

// The program's text adapted for `target`, without its trailing ";"; throws for a text that
// holds no statement.
AdaptedStatement pageText(const QString& sql, SqlTarget target);

class KeyedPages : public PagedQuery {
public:
    const QStringList& names() const override { return names_; }
    PagedRows first(int want, int atHand) override;
    PagedRows next(const RowKeys& from, bool back, int want) override;
    RowKeys keysAt(bool fromEnd, qint64 skip) override;
    Walk walk(int every) const override;
    const QList<AdaptedStatement>& sent() const override { return sent_; }

protected:
    KeyedPages(Backend& store, PagePlan plan);
    // The query's own columns as the files name them, `hidden` (or -1) left out; `asRead` are
    // those the store gave the first statement, the keys left out.
    virtual QStringList filesNames(QStringList asRead, int hidden) = 0;

    // The first rows' statement, read to `limit` rows (-1: all).
    AdaptedStatement firstStatement(qint64 limit) const;
    // Learns the columns from the names of a read's columns (the first one only).
    void learn(const QStringList& asRead);
    int shownColumns() const { return ownColumns_ - (hidden_ >= 0 ? 1 : 0); }
    // A row as read (its columns, then its keys), the `position`-th of the query.
    void keep(const std::function<QVariant(int)>& cell, int cells, qint64 position, PagedRows& into) const;

    Backend& store_;
    PagePlan plan_;
    QList<SortKey> keys_; // the order read by key; empty: read by place
    bool filtered_ = false; // the query has a condition of its own
    QString keyedText_;   // the query with its keys as its last columns, without its order
    QList<AdaptedStatement> sent_;

private:
    // The order read (backwards, `back`), leaving out the keys `fixed` holds to one value.
    QString orderBy(bool back, const QList<bool>& fixed = {}) const;
    QString keyName(int i) const;
    // Reads the rows of a statement into `into`, positions from `position` on.
    void read(const AdaptedStatement& st, PagedRows& into, qint64 position);
    // The rows after `from` (before it, `back`) where `cond` holds, up to `want`, into `into`;
    // `cond` holds the keys `fixed` to one value.
    void readKeyed(const QString& cond, QVariantList values, bool back, int want, PagedRows& into,
                   const QList<bool>& fixed = {});
    PagedRows byPlace(qint64 from, int want);
    // The `want` rows from an end of the order, in the order, read through their keys; false
    // where the plan does not read so.
    bool readFromKeys(bool fromEnd, int want, PagedRows& into);
    // The keys alone of the rows in the order (read backwards, `fromEnd`), cut by `limit` and its
    // value where there is one.
    AdaptedStatement keysOnly(bool fromEnd, const QString& limit = {}, const QVariant& value = {}) const;
    QString keyList() const;
    qint64 rowCount();

    QStringList names_;
    bool learned_ = false;
    int hidden_ = -1;  // among the query's own columns as read
    int ownColumns_ = 0;
    qint64 count_ = -1; // by place: the rows counted for a read from the end
};

} // namespace platform::data::detail
