#pragma once
#include "platform/data/backend_driver.h"
#include "platform/data/dialect.h"
#include "platform/data/stores.h"

#include <QString>

#include <memory>

// How a backend reads a program's query: the forms it reads it in, whether it may be read
// partway, and the readers it opens on it.
namespace platform::data::detail {

struct Session;
struct Shape;
struct RecordsetImpl;
class PagedQuery;

class ReadingPolicy {
public:
    virtual ~ReadingPolicy() = default;

    // What carries a rowid column by the name of a single-source query's relation: 'r' a table,
    // 'v' (the server only) a view that carries its leading table's rowid last; empty for
    // anything else.
    virtual QString rowidCarrier(const Shape& shape) = 0;
    // A program's text as this store runs it, with its bound values; a crosstab's pivot values
    // are read from the store first. crosstab, when given, says whether the text was one.
    AdaptedStatement adaptRead(const QString& sql, bool* crosstab = nullptr);
    // Whether a query read partway and left costs only the rows read (the files, in the
    // program's own process); where not (the server sends what a statement gives), a reader
    // asks for no more rows than it shows, each window in a total order.
    virtual bool readsPartway() const = 0;
    // A query narrowed for reading where the store can (the files' number searches run through
    // their trigram index, giving the same rows).
    virtual QString narrowed(const QString& sql) { return sql; }
    // A SELECT as a reader runs it (adapted for this store): its order ended by its leading
    // source's row key where that source carries one, so rows of equal sort keys come in one
    // order on both stores. `carried`, when given, says whether its last column is the rowid a
    // view carries and "*" brings, which the reader leaves unshown.
    virtual QString withTotalOrder(const QString& sql, bool* carried = nullptr) = 0;

    // A program's query as it is read whole: adapted, narrowed, without a trailing ";"; in
    // recordsetOrder, one table's rows (or those of a view that carries its table's rowid) in
    // rowid order with the rowid read first (hidden), as a record set reads them, every order
    // made total (withTotalOrder).
    struct ReadText {
        AdaptedStatement st;
        int hidden = 0;
        bool carried = false; // its last column is the row key a view carries (see withTotalOrder)
    };
    ReadText readText(const QString& sql, bool recordsetOrder);
    // A program's query read in the record set's order, a row at a time; the columns named as
    // the files of `store` name them.
    virtual std::unique_ptr<RowCursor> rows(const QString& sql, Store store) = 0;
    // The rows a program's query gives, counted by the store without sending them.
    qint64 countRows(const QString& sql);
    // Opens a record set on the text (recordset.cpp holds the files' way, recordset_server.cpp
    // the server's).
    virtual void openRecordset(RecordsetImpl& set, const std::shared_ptr<Session>& session, const QString& text) = 0;
    // A program's query as a grid reads it, a page at a time in its total order, each page by a
    // known row's keys or from either end (paged_query.h); the columns named as the files of
    // `store` name them.
    virtual std::unique_ptr<PagedQuery> pagedQuery(const QString& sql, Store store) = 0;

protected:
    // The statements the reading runs on.
    virtual Driver& driver() = 0;
};

} // namespace platform::data::detail
