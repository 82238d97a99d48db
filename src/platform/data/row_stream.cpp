#include "platform/data/row_stream.h"
#include "platform/data/column_names.h"
#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/select_shape.h"
#include "platform/data/server_session.h"
#include "platform/data/session.h"
#include "platform/data/sql_text.h"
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
    bool carried = false; // the last column is the rowid a view carries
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
    if (inRecordsetOrder && !crosstab)
        p.st.sql = detail::withTotalOrder(h, p.st.sql, &p.carried);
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

// The text as the server runs it, to stand inside a cursor or a count.
AdaptedStatement adaptedForServer(ServerSession& srv, const QString& sql)
{
    AdaptedStatement st = detail::adaptForServer(srv, sql);
    st.sql = statementBody(st.sql);
    return st;
}

// As on the files: a query of one table reads its rowid first, in rowid order where it asks for
// none, so the rows come in the order a record set of the server gives them; so does one of a
// view that carries its leading table's rowid.
bool inRecordsetOrder(ServerSession& srv, AdaptedStatement& st)
{
    const sql::Tokens t = sql::tokenize(st.sql);
    const detail::Shape shape = detail::shapeOf(t);
    if (!shape.single)
        return false;
    const QString carrier = detail::rowidCarrier(srv, shape.table);
    if (!(carrier == u"v" || ((carrier == u"r" || carrier == u"p") && st.params.isEmpty())))
        return false;
    st.sql = detail::rowidQuery(t, shape).sql;
    return true;
}

const QString kCursor = u"velmar_row_stream"_s;
constexpr int kBatchRows = 2000;

} // namespace

RowStream::RowStream(Connection& conn, const QString& sql)
{
    if (ServerSession* srv = detail::serverOf(conn.session().get())) {
        // A cursor, read a batch at a time: the register never sits whole in memory. It lives
        // in a transaction, the stream's own unless one is already open on the connection.
        session_ = conn.session();
        onServer_ = true;
        AdaptedStatement st = adaptedForServer(*srv, sql);
        if (st.sql.isEmpty())
            throw Failure(u"The SQL text holds no statement."_s);
        st.sql = detail::withTotalOrder(*srv, st.sql);
        hidden_ = inRecordsetOrder(*srv, st) ? 1 : 0;
        ownTransaction_ = !srv->inTransaction();
        if (ownTransaction_)
            srv->exec(u"BEGIN READ ONLY"_s);
        try {
            srv->exec(u"DECLARE "_s + kCursor + u" NO SCROLL CURSOR FOR "_s + st.sql, st.params);
            cursorOpen_ = true;
            fetchFromServer();
            names_ = filesColumnNames(sql, names_, session_->store, st.sql);
        } catch (...) {
            if (ownTransaction_)
                srv->rollback();
            throw;
        }
        return;
    }
    sqlite3* h = openHandle(conn);
    session_ = conn.session();
    const Prepared p = adapted(h, sql, true);
    hidden_ = p.hidden;
    st_ = std::make_unique<detail::Statement>(h, p.st.sql);
    if (st_->isEmpty())
        throw Failure(u"The SQL text holds no statement."_s);
    st_->bindAll(p.st.params);
    int n = sqlite3_column_count(st_->get());
    if (p.carried && n > hidden_ && detail::resultName(st_->get(), n - 1) == u"rowid")
        --n;
    for (int c = hidden_; c < n; ++c)
        names_ << detail::resultName(st_->get(), c);
}

RowStream::~RowStream()
{
    ServerSession* srv = onServer_ ? server() : nullptr;
    if (!srv)
        return;
    try {
        if (ownTransaction_)
            srv->rollback(); // read only: ending it closes the cursor too
        else if (cursorOpen_)
            srv->exec(u"CLOSE "_s + kCursor);
    } catch (const Failure&) {
        // The server went away: the cursor went with it.
    }
}

ServerSession* RowStream::server() const { return detail::serverOf(session_.get()); }

// Reads the next batch of the cursor; the names come with the first. False when it is spent.
bool RowStream::fetchFromServer()
{
    ServerSession* srv = server();
    if (!srv || !cursorOpen_)
        return false;
    batch_ = srv->fetch(u"FETCH FORWARD "_s + QString::number(kBatchRows) + u" FROM "_s + kCursor);
    current_ = -1;
    if (shown_.empty()) {
        // The rowid read for the order is no column of the query, nor one "*" brings.
        for (int c = 0; c < batch_.columns(); ++c) {
            const QString name = batch_.name(c);
            if (!hidden_ || (c > 0 && name != u"rowid")) {
                names_ << name;
                shown_.push_back(c);
            }
        }
    }
    if (batch_.rows() < kBatchRows) {
        srv->exec(u"CLOSE "_s + kCursor);
        cursorOpen_ = false;
    }
    return batch_.rows() > 0;
}

qint64 RowStream::countRows(Connection& conn, const QString& sql)
{
    if (ServerSession* srv = detail::serverOf(conn.session().get())) {
        const AdaptedStatement a = adaptedForServer(*srv, sql);
        return srv->scalar(u"SELECT count(*) FROM ("_s + a.sql + u"\n) AS counted"_s, a.params).toLongLong();
    }
    sqlite3* h = openHandle(conn);
    const AdaptedStatement a = adapted(h, sql, false).st;
    detail::Statement q(h, u"SELECT count(*) FROM ("_s + statementBody(a.sql) + u"\n)"_s);
    q.bindAll(a.params);
    q.step();
    return q.value(0).toLongLong();
}

bool RowStream::next()
{
    if (onServer_) {
        if (!server())
            throw Failure(u"Operation is not allowed when the object is closed."_s);
        if (++current_ >= batch_.rows()) {
            if (!fetchFromServer())
                return false;
            current_ = 0;
        }
        texts_.assign(shown_.size(), QByteArray());
        return true;
    }
    if (!session_ || !session_->db)
        throw Failure(u"Operation is not allowed when the object is closed."_s);
    return st_->step();
}

RowStream::Kind RowStream::kind(int column) const
{
    if (onServer_) {
        switch (batch_.kind(current_, shown_.at(column))) {
        case ServerRows::Kind::Null:
            return Kind::Null;
        case ServerRows::Kind::Integer:
            return Kind::Integer;
        case ServerRows::Kind::Real:
            return Kind::Real;
        case ServerRows::Kind::Text:
            return Kind::Text;
        }
    }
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

double RowStream::number(int column) const
{
    if (onServer_)
        return kind(column) == Kind::Null ? 0.0 : batch_.real(current_, shown_.at(column));
    return sqlite3_column_double(st_->get(), column + hidden_);
}

const char* RowStream::text(int column) const
{
    if (onServer_) {
        if (kind(column) == Kind::Text)
            return batch_.text(current_, shown_.at(column)); // libpq's own, kept with the batch
        QByteArray& t = texts_.at(column);
        if (t.isNull())
            t = value(column).toString().toUtf8();
        return t.constData();
    }
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_->get(), column + hidden_));
    return t ? t : "";
}

QVariant RowStream::value(int column) const
{
    if (onServer_)
        return batch_.value(current_, shown_.at(column));
    return st_->value(column + hidden_);
}

} // namespace platform::data
