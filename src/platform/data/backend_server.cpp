#include "platform/data/backend_impl.h"
#include "platform/core/failure.h"
#include "platform/data/column_names.h"
#include "platform/data/file_tables.h"
#include "platform/data/keyed_pages.h"
#include "platform/data/like_terms.h"
#include "platform/data/server_snapshot.h"
#include "platform/data/server_stores.h"
#include "platform/data/session.h"
#include "platform/data/sql_text.h"
#include "platform/data/sqlite_file.h"

#include <sqlite3.h>

#include <algorithm>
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
        if (asSpelled(column))
            return rows_->text(row_, of(column)); // libpq's own, kept with the result
        return asText(column).constData();
    }
    int length(int column) const override
    {
        return asSpelled(column) ? rows_->length(row_, of(column)) : int(asText(column).size());
    }
    QVariant value(int column) const override { return rows_->value(row_, of(column)); }

private:
    int of(int column) const { return shown_ ? shown_->at(column) : column; }
    // A text or a whole number read as the server wrote it: a register's list of document
    // numbers makes no number and no string of each.
    bool asSpelled(int column) const
    {
        return rows_->spelledAsValue(of(column)) && kind(column) != Kind::Null;
    }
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
// With the batch at hand and the one on its way, a stream holds 2 x kBatchRows rows at most,
// whatever the register's size. Larger batches, or batches that grow, came out no faster.
constexpr int kBatchRows = 2000;
// How often, in rows, a reader takes in what has come of the next batch meanwhile, so a server
// sending wide rows is not held up by a full socket.
constexpr int kDrawRows = 500;

// A cursor, read a batch at a time: the register never sits whole in memory. The next batch is
// asked for as soon as the reader starts on one, so the server reads it while the program
// works. It lives in a transaction, its own unless one is already open on the connection. A
// cursor whose connection was closed under it ends without a word to the server.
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
            srv->dropAhead();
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
        if (current_ == 0 || current_ % kDrawRows == 0) {
            if (const std::shared_ptr<ServerSession> srv = srv_.lock(); srv && cursorOpen_) {
                if (current_ == 0)
                    srv->sendAhead(fetchText());
                else
                    srv->drawAhead();
            }
        }
        cells_.at(&batch_, current_, &shown_);
        return true;
    }
    const Cells& row() const override { return cells_; }
    const QStringList& names() const override { return names_; }

private:
    static QString fetchText() { return u"FETCH FORWARD "_s + QString::number(kBatchRows) + u" FROM "_s + kCursor; }

    // Reads the next batch of the cursor, the one sent ahead when it was; the names come with
    // the first. False when it is spent.
    bool fetch()
    {
        const std::shared_ptr<ServerSession> srv = srv_.lock();
        if (!srv)
            throw Failure(u"Operation is not allowed when the object is closed."_s);
        if (!cursorOpen_)
            return false;
        batch_ = srv->takeAhead(fetchText());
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

class ServerPages final : public KeyedPages {
public:
    ServerPages(Backend& store, PagePlan plan) : KeyedPages(store, std::move(plan)) {}

protected:
    QStringList filesNames(QStringList asRead, int hidden) override
    {
        if (hidden >= 0)
            asRead.removeAt(hidden);
        return filesColumnNames(plan_.source, asRead, plan_.store, plan_.st.sql);
    }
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

ServerBackend::ServerBackend(const QString& text, Store store)
    : session_(std::make_shared<ServerSession>(text, store)), text_(text), store_(store)
{
}

std::function<std::unique_ptr<Backend>()> ServerBackend::sibling() const
{
    return [text = text_, store = store_] { return serverBackend(text, store); };
}

QString ServerBackend::place() const { return text_ + u'\n' + QString::number(int(store_)); }

void ServerBackend::cancel() { session_->cancel(); }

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
    const QStringList kind = session_->lookUp(
        QStringLiteral("SELECT c.relkind::text FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
                       "AND a.attname = 'rowid' AND NOT a.attisdropped WHERE c.oid = to_regclass($1)"),
        {shape.table.toLower()});
    return kind.value(0);
}

QString ServerBackend::withTotalOrder(const QString& sql, bool* carried)
{
    if (carried)
        *carried = false; // a view's row key is read under its own name and left out by name
    const sql::Tokens t = sql::tokenize(sql);
    const Shape shape = shapeOf(t);
    if (!shape.rows)
        return withGroupKeysLast(t);
    if (shape.orderBy < 0)
        return sql;
    const QString carrier = rowidCarrier(shape);
    return withRowKeyLast(t, shape, carrier == u"r" || carrier == u"p" || carrier == u"v");
}

// A query of one source that carries a row key is read by key; any other (a join, a grouping)
// by place, its rows fixed before each window so that every window is a part of one order.
std::unique_ptr<PagedQuery> ServerBackend::pagedQuery(const QString& sql, Store store)
{
    PagePlan plan{sql, store, pageText(sql, target())};
    const sql::Tokens t = sql::tokenize(plan.st.sql);
    const Shape shape = shapeOf(t);
    const QString carrier = shape.single ? rowidCarrier(shape) : QString();
    plan.keyed = carrier == u"v" || carrier == u"r" || carrier == u"p";
    plan.hideRowid = carrier == u"v" && !namesRowid(t, shape);
    plan.materialized = !plan.keyed;
    plan.nullsLargest = true;
    plan.nullKeysOrder = true;
    plan.walkStepped = true;
    plan.explain = u"EXPLAIN "_s;
    // Its count passes every row anyway: counted by the walk, the count comes with every far
    // page's place, so no drag, made as the count shows or later, passes a row.
    plan.walkIsCount = true;
    // A pattern that no index range holds ("%150%") is tested on each row the order passes; "%"
    // alone passes none.
    const QList<LikeTerm> likes = likeTerms(t, true).terms;
    plan.keysFirst = plan.keyed && std::any_of(likes.begin(), likes.end(), [](const LikeTerm& like) {
        return (like.value.startsWith(u'%') || like.value.startsWith(u'_')) && !QString(like.value).remove(u'%').isEmpty();
    });
    plan.st.sql = narrowed(!plan.keyed          ? withTotalOrder(plan.st.sql, nullptr)
                           : shape.orderBy < 0 ? inRowidOrder(t, shape)
                                               : withRowKeyLast(t, shape, true));
    return std::make_unique<ServerPages>(*this, std::move(plan));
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

QStringList ServerBackend::fileDefinitions(const QStringList& tables)
{
    // The files' own definitions: a file made here reads as one made on the files.
    return platform::data::fileDefinitions(tables, false);
}

// The rows streamed into the file under one moment of the server. Whole tables are the
// store's own, each row keeping its row key as its rowid.
QList<int> ServerBackend::copyToFile(const QString& path, const QList<RowRange>& ranges,
                                     const std::function<void(int rows)>& copied)
{
    const bool wholeTables = std::all_of(ranges.begin(), ranges.end(), [](const RowRange& r) { return r.column.isEmpty(); });
    // Used by this thread alone: no lock taken and left at every bind and step of its rows.
    const SqliteFile out(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    // The file is the caller's work file, thrown away unless whole: no journal to sync at every
    // spill of the cache, and no lock taken and dropped per statement.
    detail::exec(out.get(), u"PRAGMA journal_mode=OFF"_s);
    detail::exec(out.get(), u"PRAGMA locking_mode=EXCLUSIVE"_s);
    ReadTransaction oneFile(out.get());
    ServerMoment oneMoment(*session_);
    QList<int> counts;
    for (const RowRange& range : ranges) {
        const bool within = !range.column.isEmpty();
        // The main store's whole tables are read from its own schema, whatever the search path finds.
        const QString schema = wholeTables && store_ == Store::Main ? QString::fromLatin1(kMainServerSchema)
                                                                     : serverSchemaOf(*session_, range.table);
        const int rows = copyServerRows(
            *session_, schema, out.get(), range.table,
            // Compared letter by letter, as the files compare texts, whatever the server's locale.
            within ? QStringLiteral(" WHERE %1 >= $1 COLLATE \"C\" AND %1 <= $2 COLLATE \"C\"").arg(range.column)
                   : QString(),
            within ? QVariantList{range.from, range.to} : QVariantList{}, wholeTables);
        if (copied)
            copied(rows);
        counts << rows;
    }
    oneMoment.commit();
    oneFile.commit();
    return counts;
}

std::unique_ptr<FileSource> ServerBackend::fileSource(const QString&, sqlite3* file)
{
    return uploadedSource(*session_, file);
}

ServerSession* serverSessionOf(const Session* session)
{
    auto* server = session ? dynamic_cast<ServerBackend*>(session->backend.get()) : nullptr;
    return server ? &server->session() : nullptr;
}

std::unique_ptr<Backend> serverBackend(const QString& connectionText, Store store)
{
    return std::make_unique<ServerBackend>(connectionText, store);
}

} // namespace platform::data::detail
