#include "platform/data/row_stream.h"
#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/select_shape.h"
#include "platform/data/session.h"
#include "platform/data/trigram_search.h"

#include <sqlite3.h>

namespace platform::data {

using namespace Qt::StringLiterals;

namespace {

// The text as SQLite runs it, with its bound values, as a record set's open adapts it; a query
// of one table reads its rowid first (hidden) and in rowid order where it asks for none, so the
// rows come in the order a record set gives them.
struct Prepared {
    AdaptedStatement st;
    int hidden = 0;
};
Prepared adapted(sqlite3* h, const QString& sql, bool inRecordsetOrder)
{
    Prepared p;
    p.st.sql = adaptCrosstab(sql, [h](const QString& text) {
        QVariantList values;
        detail::Statement q(h, text);
        while (q.step())
            values << q.value(0);
        return values;
    });
    const bool crosstab = !p.st.sql.isEmpty();
    if (!crosstab)
        p.st = adaptStatement(sql);
    if (inRecordsetOrder && !crosstab && p.st.params.isEmpty()) {
        const sql::Tokens t = sql::tokenize(p.st.sql);
        const detail::Shape shape = detail::shapeOf(t);
        if (shape.single && detail::objectType(h, shape.name, shape.schema) == u"table") {
            p.st.sql = detail::rowidQuery(t, shape).sql;
            p.hidden = 1;
        }
    }
    p.st.sql = narrowWithTrigramIndex(h, p.st.sql);
    return p;
}

sqlite3* openHandle(Connection& conn)
{
    return detail::filesHandle(conn.session().get());
}

} // namespace

RowStream::RowStream(Connection& conn, const QString& sql)
{
    sqlite3* h = openHandle(conn);
    session_ = conn.session();
    const Prepared p = adapted(h, sql, true);
    hidden_ = p.hidden;
    st_ = std::make_unique<detail::Statement>(h, p.st.sql);
    if (st_->isEmpty())
        throw Failure(u"The SQL text holds no statement."_s);
    st_->bindAll(p.st.params);
    const int n = sqlite3_column_count(st_->get());
    for (int c = hidden_; c < n; ++c)
        names_ << detail::resultName(st_->get(), c);
}

RowStream::~RowStream() = default;

qint64 RowStream::countRows(Connection& conn, const QString& sql)
{
    sqlite3* h = openHandle(conn);
    const AdaptedStatement a = adapted(h, sql, false).st;
    QString inner = a.sql.trimmed();
    while (inner.endsWith(u';'))
        inner = inner.chopped(1).trimmed();
    detail::Statement q(h, u"SELECT count(*) FROM ("_s + inner + u"\n)"_s);
    q.bindAll(a.params);
    q.step();
    return q.value(0).toLongLong();
}

bool RowStream::next()
{
    if (!session_ || !session_->db)
        throw Failure(u"Operation is not allowed when the object is closed."_s);
    return st_->step();
}

RowStream::Kind RowStream::kind(int column) const
{
    switch (sqlite3_column_type(st_->get(), column + hidden_)) {
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_TEXT:
        return Kind::Text;
    case SQLITE_BLOB:
        return Kind::Blob;
    default:
        return Kind::Null;
    }
}

double RowStream::number(int column) const { return sqlite3_column_double(st_->get(), column + hidden_); }

const char* RowStream::text(int column) const
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_->get(), column + hidden_));
    return t ? t : "";
}

QVariant RowStream::value(int column) const { return st_->value(column + hidden_); }

} // namespace platform::data
