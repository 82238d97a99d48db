#pragma once
#include "platform/data/dialect.h"
#include "platform/data/recordset.h"
#include "platform/data/select_shape.h"
#include "platform/data/stores.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace platform::data {
class ServerSession;
}

// What a connection and its readers ask of the database behind it, the store files or the
// office's server: the one place that knows which it is. Every text handed to it is already
// adapted for its target(); values are bound to ?N on the files and $N on the server.
namespace platform::data::detail {

struct Session;
class PagedQuery;

// One row of a query as the store holds it, read cell by cell without a QVariant made for each.
class Cells {
public:
    enum class Kind { Null, Integer, Real, Text, Blob };
    virtual int columns() const = 0;
    virtual Kind kind(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0; // 0 for a NULL
    // UTF-8 (a blob's bytes), NUL-terminated, valid while the row is at hand; "" for a NULL.
    virtual const char* text(int column) const = 0;
    virtual int length(int column) const = 0;
    virtual QVariant value(int column) const = 0;

protected:
    ~Cells() = default;
};

// A query read once from its first row to its last, holding no more than the store's batch.
class RowCursor {
public:
    virtual ~RowCursor() = default;
    virtual bool next() = 0; // to the next row; false after the last
    virtual const Cells& row() const = 0; // the row at hand
    // The columns, named as the files name them (after the first next() on the server).
    virtual const QStringList& names() const = 0;
    // Whether the store sorted the rows for the query's order (the files tell; the server never).
    virtual bool sorted() const { return false; }
};

// One table's rows of a received file: those `where` admits (" WHERE ...", its values bound to
// ?1, ... against the file), each chosen one (the last of those sharing `keys`) paired with the
// store's first row with its keys, matched as IS does.
struct ReceivedRows {
    QString table;
    QStringList keys;
    QString where;
    QVariantList params;
};

// A SQLite file (a received transfer file) whose tables the store merges rows from.
class FileSource {
public:
    virtual ~FileSource() = default;
    // Merges each part's rows into the store's table of that name, the tables in the order
    // given: the rows found are written over and the others added. Columns are matched by name;
    // one the file lacks keeps the store's value. Returns the rows chosen of each part.
    virtual std::vector<int> merge(const std::vector<ReceivedRows>& parts) = 0;
};

// Rows of one table copied into a SQLite file: those whose `column` lies within the bounds
// (compared letter by letter, as the files compare texts), or all when `column` is empty.
struct RowRange {
    QString table;
    QString column;
    QVariant from, to;
};

// A statement made ready once and run many times; returns the rows each run changed.
class Prepared {
public:
    virtual ~Prepared() = default;
    virtual int execute(const QVariantList& params) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // The dialect texts are adapted into before they reach the backend.
    virtual SqlTarget target() const = 0;
    // Runs adapted text with its values bound in order; returns the rows it changed.
    virtual int exec(const QString& sql, const QVariantList& params = {}) = 0;
    // The first column of the first row; null when there is none.
    virtual QVariant scalar(const QString& sql, const QVariantList& params = {}) = 0;
    // Hands each row to onRow as the store gives it, none held after; columns, when given,
    // receives the names as the store gives them before the first row (and for no row).
    using RowSink = std::function<void(const QVariantList& row)>;
    virtual void query(const QString& sql, const QVariantList& params, const RowSink& onRow,
                       QStringList* columns = nullptr) = 0;
    // The same, the row's cells as the store holds them.
    using CellSink = std::function<void(const Cells& row)>;
    virtual void cells(const QString& sql, const QVariantList& params, const CellSink& onRow,
                       QStringList* columns = nullptr) = 0;
    // Runs an INSERT of one row and gives the new row's key (its rowid).
    virtual qint64 insert(const QString& sql, const QVariantList& params) = 0;

    // One statement made ready once and run many times.
    virtual std::unique_ptr<Prepared> prepare(const QString& sql) = 0;

    // The outermost write transaction, taking the store's write lock at once, so a number read
    // inside it cannot be taken by another writer until it ends. Savepoints inside it are plain
    // SQL, the same on both.
    virtual void begin(Store store) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // False once the database itself ended the transaction (SQLite does after some errors).
    virtual bool inTransaction() const = 0;

    // ---- the forms of what the program writes itself ------------------------------------------

    // The place of the i-th bound value: ?i on the files, $i on the server.
    QString mark(int i) const;
    // `column` equal to the i-th bound value, NULL equal to NULL.
    QString sameAs(const QString& column, int i) const;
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

    // ---- the readers ------------------------------------------------------------------------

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
    virtual void openRecordset(Recordset::Impl& set, const std::shared_ptr<Session>& session, const QString& text) = 0;
    // An adapted query with its values bound, read a row at a time as it is.
    virtual std::unique_ptr<RowCursor> cursor(const QString& sql, const QVariantList& params) = 0;
    // A program's query as a grid reads it, a page at a time in its total order, each page by a
    // known row's keys or from either end (paged_query.h); the columns named as the files of
    // `store` name them.
    virtual std::unique_ptr<PagedQuery> pagedQuery(const QString& sql, Store store) = 0;

    // The files' definitions of the tables named, to make them in a new SQLite file.
    virtual QStringList fileDefinitions(const QStringList& tables) = 0;
    // Copies the rows of each range into the table of that name of the SQLite file at `path`
    // (made and holding those tables), every column both have, in the order they were
    // registered, the file numbering them anew; all under one moment of the store. Ranges that
    // are all whole tables copy those tables as the store holds them: each row keeps its row key
    // as its rowid, and the files check the store through on the way. `copied` is
    // told each table's rows as it is done. Returns the rows per range.
    virtual QList<int> copyToFile(const QString& path, const QList<RowRange>& ranges,
                                  const std::function<void(int rows)>& copied) = 0;
    // A received SQLite file, open at `file` and found at `path`, made reachable for merging
    // while the object lives; open it before the merge's transaction.
    virtual std::unique_ptr<FileSource> fileSource(const QString& path, sqlite3* file) = 0;

    // A SELECT as a reader runs it (adapted for this store): its order ended by its leading
    // source's row key where that source carries one, so rows of equal sort keys come in one
    // order on both stores. `carried`, when given, says whether its last column is the rowid a
    // view carries and "*" brings, which the reader leaves unshown.
    virtual QString withTotalOrder(const QString& sql, bool* carried = nullptr) = 0;

    // ---- work beside the window's, on another thread ---------------------------------------

    // Opens, on whichever thread calls it, a backend of its own on the same store (a connection
    // of its own, closed with it).
    virtual std::function<std::unique_ptr<Backend>()> sibling() const = 0;
    // Names the store reached: the same text for every backend on that store.
    virtual QString place() const = 0;
    // Stops the statement running now, from any thread.
    virtual void cancel() = 0;
};

std::unique_ptr<Backend> sqliteBackend(sqlite3* db);
// Throws ServerFailure saying why (connectFailureText) when the server cannot be reached.
std::unique_ptr<Backend> serverBackend(const QString& connectionText, Store store);
// The backend of an open connection; throws platform::Failure for a closed one.
Backend& backendOf(const Session* session);
// The server's session behind an open connection to the server; null on the files or once
// closed. For tests that set the program's session up as an administrator would: the program's
// own code asks the backend.
ServerSession* serverSessionOf(const Session* session);

} // namespace platform::data::detail
