#include "platform/data/backend.h"
#include "platform/core/failure.h"
#include "platform/data/select_shape.h"
#include "platform/data/server_session.h"
#include "platform/data/session.h"

#include <sqlite3.h>

namespace platform::data::detail {

using namespace Qt::StringLiterals;

namespace {

class SqliteBackend final : public Backend {
public:
    explicit SqliteBackend(sqlite3* db) : db_(db) {}
    SqlTarget target() const override { return SqlTarget::Sqlite; }
    int exec(const QString& sql, const QVariantList& params) override { return detail::exec(db_, sql, params); }
    void begin(Store) override { detail::exec(db_, QStringLiteral("BEGIN IMMEDIATE")); }
    void commit() override { detail::exec(db_, QStringLiteral("COMMIT")); }
    void rollback() override { detail::exec(db_, QStringLiteral("ROLLBACK")); }
    bool inTransaction() const override { return !sqlite3_get_autocommit(db_); }

private:
    sqlite3* db_;
};

class ServerBackend final : public Backend {
public:
    ServerBackend(const QString& text, Store store) : session_(text, store) {}
    SqlTarget target() const override { return SqlTarget::Postgres; }
    int exec(const QString& sql, const QVariantList& params) override { return session_.exec(sql, params); }
    void begin(Store store) override { session_.begin(store); }
    void commit() override { session_.commit(); }
    void rollback() override { session_.rollback(); }
    bool inTransaction() const override { return session_.inTransaction(); }
    ServerSession* server() override { return &session_; }

private:
    ServerSession session_;
};

} // namespace

std::unique_ptr<Backend> sqliteBackend(sqlite3* db) { return std::make_unique<SqliteBackend>(db); }

sqlite3* filesHandle(const Session* session)
{
    if (!session || !session->backend)
        throw Failure(QStringLiteral("Operation is not allowed when the object is closed."));
    if (!session->db)
        throw Failure(QStringLiteral("Only the store files can be read this way; this connection is to the database server."));
    return session->db;
}

ServerSession* serverOf(const Session* session)
{
    return session && session->backend ? session->backend->server() : nullptr;
}

AdaptedStatement adaptForServer(ServerSession& srv, const QString& sql, bool* crosstab)
{
    AdaptedStatement st;
    st.sql = adaptCrosstab(
        sql,
        [&srv](const QString& text) {
            QVariantList values;
            srv.stream(text, {}, [&](const QVariantList& row) { values << row.value(0); });
            return values;
        },
        SqlTarget::Postgres);
    const bool pivot = !st.sql.isEmpty();
    if (crosstab)
        *crosstab = pivot;
    if (!pivot)
        st = adaptStatement(sql, SqlTarget::Postgres);
    return st;
}

QString rowidCarrier(ServerSession& srv, const QString& relation)
{
    return srv
        .scalar(QStringLiteral("SELECT c.relkind::text FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
                               "AND a.attname = 'rowid' AND NOT a.attisdropped WHERE c.oid = to_regclass($1)"),
                {relation.toLower()})
        .toString();
}

QString withTotalOrder(sqlite3* db, const QString& sql, bool* carried)
{
    if (carried)
        *carried = false;
    const sql::Tokens t = sql::tokenize(sql);
    const Shape shape = shapeOf(t);
    if (!shape.rows)
        return withGroupKeysLast(t);
    if (shape.orderBy < 0 && !(carried && shape.single))
        return sql;
    const QString type = objectType(db, shape.name, shape.schema);
    const bool viewKey =
        type == u"view"
        && !(shape.schema.isEmpty()
                 ? scalar(db, u"SELECT 1 FROM pragma_table_info(?1) WHERE name = 'rowid'"_s, {shape.name})
                 : scalar(db, u"SELECT 1 FROM pragma_table_info(?1, ?2) WHERE name = 'rowid'"_s, {shape.name, shape.schema}))
                .isNull();
    if (carried)
        *carried = viewKey && shape.single && !namesRowid(t, shape);
    return withRowKeyLast(t, shape, type == u"table" || viewKey);
}

QString withTotalOrder(ServerSession& srv, const QString& sql)
{
    const sql::Tokens t = sql::tokenize(sql);
    const Shape shape = shapeOf(t);
    if (!shape.rows)
        return withGroupKeysLast(t);
    if (shape.orderBy < 0)
        return sql;
    const QString carrier = rowidCarrier(srv, shape.table);
    return withRowKeyLast(t, shape, carrier == u"r" || carrier == u"p" || carrier == u"v");
}

std::unique_ptr<Backend> serverBackend(const QString& connectionText, Store store)
{
    return std::make_unique<ServerBackend>(connectionText, store);
}

} // namespace platform::data::detail
