#pragma once
#include "platform/data/dialect.h"
#include "platform/data/stores.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

// The statements, transactions and cursors of a backend: what runs a text already adapted for
// its target(), values bound to ?N on the files and $N on the server.
namespace platform::data::detail {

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

// A statement made ready once and run many times; returns the rows each run changed.
class Prepared {
public:
    virtual ~Prepared() = default;
    virtual int execute(const QVariantList& params) = 0;
};

class Driver {
public:
    virtual ~Driver() = default;

    // The dialect texts are adapted into before they reach the backend.
    virtual SqlTarget target() const = 0;
    // The store whose schema the texts name.
    virtual Store store() const = 0;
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
    // An adapted query with its values bound, read a row at a time as it is.
    virtual std::unique_ptr<RowCursor> cursor(const QString& sql, const QVariantList& params) = 0;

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

    // The place of the i-th bound value: ?i on the files, $i on the server.
    QString mark(int i) const;
    // `column` equal to the i-th bound value, NULL equal to NULL.
    QString sameAs(const QString& column, int i) const;
};

} // namespace platform::data::detail
