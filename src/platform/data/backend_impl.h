/*
 * Declares the two implementations of Backend, so that code holding a Backend never has to name
 * its database. SqliteBackend works on a handle that someone else opened, while ServerBackend is
 * built from a connection text and shares its session with its cursors. Both answer the same
 * questions for the common reading code: what carries a row key, how a text gets a total order,
 * how it is narrowed. Their bodies are spread over several source files, and a new pure virtual in
 * a base class needs an override in both.
 */
#pragma once
#include "platform/data/backend.h"
#include "platform/data/select_shape.h"
#include "platform/data/server_session.h"

#include <memory>

// The two backends, for the files that hold their parts: backend_files.cpp and recordset.cpp
// the files', backend_server.cpp and recordset_server.cpp the server's.
namespace platform::data::detail {

// Left open for derivation, because the backend that owns its file builds on it.
class SqliteBackend : public Backend {
public:
    // The handle is borrowed: nothing here closes it, so it must outlive the backend and every
    // cursor and prepared statement made from it.
    SqliteBackend(sqlite3* db, Store store) : db_(db), store_(store) {}
    SqlTarget target() const override { return SqlTarget::Sqlite; }
    Store store() const override { return store_; }
    int exec(const QString& sql, const QVariantList& params) override;
    QVariant scalar(const QString& sql, const QVariantList& params) override;
    void query(const QString& sql, const QVariantList& params, const RowSink& onRow, QStringList* columns) override;
    void cells(const QString& sql, const QVariantList& params, const CellSink& onRow, QStringList* columns) override;
    qint64 insert(const QString& sql, const QVariantList& params) override;
    std::unique_ptr<Prepared> prepare(const QString& sql) override;
    void begin(Store) override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    // On the files the answer is "r" for a table and empty for the rest; readText() puts the key
    // in a hidden first column when it gets "r" and the text has no bound values.
    QString rowidCarrier(const Shape& shape) override;
    // SQLite works out rows as the cursor is stepped, so a reader may stop after a few and drop
    // the cursor.
    bool readsPartway() const override { return true; }
    QString narrowed(const QString& sql) override;
    std::unique_ptr<RowCursor> rows(const QString& sql, Store store) override;
    void openRecordset(RecordsetImpl& set, const std::shared_ptr<Session>& session, const QString& text) override;
    std::unique_ptr<RowCursor> cursor(const QString& sql, const QVariantList& params) override;
    std::unique_ptr<PagedQuery> pagedQuery(const QString& sql, Store store) override;
    QStringList fileDefinitions(const QStringList& tables) override;
    QList<int> copyToFile(const QString& path, const QList<RowRange>& ranges,
                          const std::function<void(int rows)>& copied) override;
    std::unique_ptr<FileSource> fileSource(const QString& path, sqlite3* file) override;
    // `carried` may be null. When given, it is written on every path, and it also permits a query
    // with no ORDER BY to be ordered by its row key.
    QString withTotalOrder(const QString& sql, bool* carried) override;
    std::function<std::unique_ptr<Backend>()> sibling() const override;
    QString place() const override;
    void cancel() override;

private:
    // What carries the row key of a single source: 'r' a table, 'v' a view with a "rowid" column
    // (its leading table's), empty for anything else.
    QString keyCarrier(const Shape& shape);
    sqlite3* db_;
    // Fixed at construction from what the caller says; it is not checked against the handle.
    Store store_;
};

// The PostgreSQL side, with $N marks for bound values. Unlike the files' backend it answers false
// to readsPartway(), so code that would leave a read unfinished has to ask first.
class ServerBackend final : public Backend {
public:
    ServerBackend(const QString& text, Store store);
    SqlTarget target() const override { return SqlTarget::Postgres; }
    Store store() const override { return store_; }
    int exec(const QString& sql, const QVariantList& params) override;
    QVariant scalar(const QString& sql, const QVariantList& params) override;
    void query(const QString& sql, const QVariantList& params, const RowSink& onRow, QStringList* columns) override;
    void cells(const QString& sql, const QVariantList& params, const CellSink& onRow, QStringList* columns) override;
    qint64 insert(const QString& sql, const QVariantList& params) override;
    std::unique_ptr<Prepared> prepare(const QString& sql) override;
    void begin(Store store) override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    QString rowidCarrier(const Shape& shape) override;
    bool readsPartway() const override { return false; }
    QString narrowed(const QString& sql) override; // server_narrowing.cpp
    std::unique_ptr<RowCursor> rows(const QString& sql, Store store) override;
    void openRecordset(RecordsetImpl& set, const std::shared_ptr<Session>& session, const QString& text) override;
    std::unique_ptr<RowCursor> cursor(const QString& sql, const QVariantList& params) override;
    std::unique_ptr<PagedQuery> pagedQuery(const QString& sql, Store store) override;
    QStringList fileDefinitions(const QStringList& tables) override;
    QList<int> copyToFile(const QString& path, const QList<RowRange>& ranges,
                          const std::function<void(int rows)>& copied) override;
    std::unique_ptr<FileSource> fileSource(const QString& path, sqlite3* file) override;
    QString withTotalOrder(const QString& sql, bool* carried) override;
    std::function<std::unique_ptr<Backend>()> sibling() const override;
    QString place() const override;
    void cancel() override;
    // Gives a plain reference with no share in the ownership, so it must not be kept beyond the
    // backend and its cursors.
    ServerSession& session() { return *session_; }

private:
    // Shared with the cursors read from it, which outlive it when the connection closes under them.
    std::shared_ptr<ServerSession> session_;
    QString text_;
    Store store_;
};

// A received file's rows merged into the server's stores (server_merge.cpp).
std::unique_ptr<FileSource> uploadedSource(ServerSession& server, sqlite3* file);

} // namespace platform::data::detail
