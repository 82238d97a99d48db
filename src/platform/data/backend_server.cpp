#include "platform/data/backend_impl.h"
#include "platform/core/failure.h"
#include "platform/data/column_names.h"
#include "platform/data/session.h"

#include <sqlite3.h>

#include <utility>

// The office's server's side of the backend: statements of PostgreSQL through the session.
namespace platform::data::detail {

using namespace Qt::StringLiterals;

namespace {

// A row of libpq's result as cells; the columns shown, when given, are those of the query's own.
class ResultCells final : public Cells {
public:
    void at(const ServerRows* rows, int row, const std::vector<int>* shown = nullptr)
    {
        rows_ = rows;
        row_ = row;
        shown_ = shown;
        if (std::exchange(textsMade_, false))
            texts_.clear();
    }
    int columns() const override { return shown_ ? int(shown_->size()) : rows_->columns(); }
    Kind kind(int column) const override
    {
        switch (rows_->kind(row_, of(column))) {
        case ServerRows::Kind::Null:
            return Kind::Null;
        case ServerRows::Kind::Integer:
            return Kind::Integer;
        case ServerRows::Kind::Real:
            return Kind::Real;
        case ServerRows::Kind::Text:
            return Kind::Text;
        }
        return Kind::Null;
    }
    qint64 integer(int column) const override { return rows_->integer(row_, of(column)); }
    double real(int column) const override
    {
        return kind(column) == Kind::Null ? 0.0 : rows_->real(row_, of(column));
    }
    const char* text(int column) const override
    {
        if (kind(column) == Kind::Text)
            return rows_->text(row_, of(column)); // libpq's own, kept with the result
        return asText(column).constData();
    }
    int length(int column) const override
    {
        return kind(column) == Kind::Text ? rows_->length(row_, of(column)) : int(asText(column).size());
    }
    QVariant value(int column) const override { return rows_->value(row_, of(column)); }

private:
    int of(int column) const { return shown_ ? shown_->at(column) : column; }
    // A number's text, kept until the next row.
    const QByteArray& asText(int column) const
    {
        if (texts_.empty())
            texts_.resize(size_t(columns()));
        textsMade_ = true;
        QByteArray& t = texts_.at(size_t(column));
        if (t.isNull())
            t = value(column).toString().toUtf8();
        return t;
    }
    const ServerRows* rows_ = nullptr;
    int row_ = 0;
    const std::vector<int>* shown_ = nullptr;
    mutable std::vector<QByteArray> texts_;
    mutable bool textsMade_ = false;
};

const QString kCursor = u"velmar_row_stream"_s;
constexpr int kBatchRows = 2000;

// A cursor, read a batch at a time: the register never sits whole in memory. It lives in a
// transaction, its own unless one is already open on the connection. A cursor whose connection
// was closed under it ends without a word to the server.
class ServerCursor final : public RowCursor {
public:
    ServerCursor(const std::shared_ptr<ServerSession>& srv, const AdaptedStatement& st, int hidden)
        : srv_(srv), hidden_(hidden)
    {
        if (st.sql.isEmpty())
            throw Failure(u"The SQL text holds no statement."_s);
        ownTransaction_ = !srv->inTransaction();
        if (ownTransaction_)
            srv->exec(u"BEGIN READ ONLY"_s);
        try {
            srv->exec(u"DECLARE "_s + kCursor + u" NO SCROLL CURSOR FOR "_s + st.sql, st.params);
            cursorOpen_ = true;
            fetch();
        } catch (...) {
            if (ownTransaction_)
                srv->rollback();
            throw;
        }
    }
    ~ServerCursor() override
    {
        const std::shared_ptr<ServerSession> srv = srv_.lock();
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

    void nameAsFiles(const QString& source, Store store, const QString& asRun)
    {
        names_ = filesColumnNames(source, names_, store, asRun);
    }

    bool next() override
    {
        if (++current_ >= batch_.rows()) {
            if (!fetch())
                return false;
            current_ = 0;
        }
        cells_.at(&batch_, current_, &shown_);
        return true;
    }
    const Cells& row() const override { return cells_; }
    const QStringList& names() const override { return names_; }

private:
    // Reads the next batch of the cursor; the names come with the first. False when it is spent.
    bool fetch()
    {
        const std::shared_ptr<ServerSession> srv = srv_.lock();
        if (!srv)
            throw Failure(u"Operation is not allowed when the object is closed."_s);
        if (!cursorOpen_)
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

    std::weak_ptr<ServerSession> srv_;
    int hidden_ = 0;
    bool ownTransaction_ = false;
    bool cursorOpen_ = false;
    ServerRows batch_;
    int current_ = -1;
    std::vector<int> shown_; // the cursor's columns that are the query's own
    QStringList names_;
    ResultCells cells_;
};

class ServerPrepared final : public Prepared {
public:
    ServerPrepared(ServerSession& srv, const QString& sql) : srv_(srv), sql_(sql) {}
    // The session parses a query's text once per connection itself.
    int execute(const QVariantList& params) override { return srv_.exec(sql_, params); }

private:
    ServerSession& srv_;
    QString sql_;
};

} // namespace

ServerBackend::ServerBackend(const QString& text, Store store) : session_(std::make_shared<ServerSession>(text, store))
{
}

int ServerBackend::exec(const QString& sql, const QVariantList& params) { return session_->exec(sql, params); }
QVariant ServerBackend::scalar(const QString& sql, const QVariantList& params) { return session_->scalar(sql, params); }

void ServerBackend::query(const QString& sql, const QVariantList& params, const RowSink& onRow, QStringList* columns)
{
    session_->stream(sql, params, onRow, columns);
}

void ServerBackend::cells(const QString& sql, const QVariantList& params, const CellSink& onRow, QStringList* columns)
{
    ResultCells row;
    session_->streamCells(sql, params, [&](const ServerRows& cells) {
        row.at(&cells, 0);
        onRow(row);
    }, columns);
}

qint64 ServerBackend::insert(const QString& sql, const QVariantList& params)
{
    return session_->scalar(sql + u" RETURNING rowid"_s, params).toLongLong();
}

std::unique_ptr<Prepared> ServerBackend::prepare(const QString& sql)
{
    return std::make_unique<ServerPrepared>(*session_, sql);
}

void ServerBackend::begin(Store store) { session_->begin(store); }
void ServerBackend::commit() { session_->commit(); }
void ServerBackend::rollback() { session_->rollback(); }
bool ServerBackend::inTransaction() const { return session_->inTransaction(); }

QString ServerBackend::rowidCarrier(const Shape& shape)
{
    return session_
        ->scalar(QStringLiteral("SELECT c.relkind::text FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
                                "AND a.attname = 'rowid' AND NOT a.attisdropped WHERE c.oid = to_regclass($1)"),
                 {shape.table.toLower()})
        .toString();
}

std::unique_ptr<RowCursor> ServerBackend::rows(const QString& sql, Store store)
{
    const ReadText r = readText(sql, true);
    auto c = std::make_unique<ServerCursor>(session_, r.st, r.hidden);
    c->nameAsFiles(sql, store, r.st.sql);
    return c;
}

std::unique_ptr<RowCursor> ServerBackend::cursor(const QString& sql, const QVariantList& params)
{
    return std::make_unique<ServerCursor>(session_, AdaptedStatement{sql, params}, 0);
}

ServerSession* serverSessionOf(const Session* session)
{
    auto* server = session ? dynamic_cast<ServerBackend*>(session->backend.get()) : nullptr;
    return server ? &server->session() : nullptr;
}

ServerSession* serverOf(const Session* session) { return serverSessionOf(session); }

std::unique_ptr<Backend> serverBackend(const QString& connectionText, Store store)
{
    return std::make_unique<ServerBackend>(connectionText, store);
}

} // namespace platform::data::detail
