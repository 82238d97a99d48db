// The session's statements: sending them (a query prepared once per connection), reading their
// results whole or row by row, copying rows in, and the statement sent ahead.
#include "platform/data/server_link.h"
#include "platform/data/server_session.h"
#include "platform/core/failure.h"

#include <exception>
#include <utility>

namespace platform::data {

using namespace Qt::StringLiterals;
using namespace link;

QByteArray link::boundText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? "1" : "0";
    return v.toString().toUtf8();
}

link::Params::Params(const QVariantList& values)
{
    texts.reserve(values.size());
    for (const QVariant& v : values) {
        texts.push_back(boundText(v));
        nulls.push_back(v.isNull());
    }
    for (size_t i = 0; i < texts.size(); ++i)
        pointers.push_back(nulls[i] ? nullptr : texts[i].constData());
}

void CopyRows::add(const QVariant& value)
{
    if (std::exchange(rowStarted_, true))
        text_ += '\t';
    if (value.isNull()) {
        text_ += "\\N";
        return;
    }
    QByteArray t = boundText(value);
    // A bound value ends at its first NUL (libpq sends it as a C string): so does a copied one.
    if (const qsizetype nul = t.indexOf('\0'); nul >= 0)
        t.truncate(nul);
    text_.reserve(text_.size() + t.size());
    for (const char c : t) {
        switch (c) {
        case '\\':
            text_ += "\\\\";
            break;
        case '\t':
            text_ += "\\t";
            break;
        case '\n':
            text_ += "\\n";
            break;
        case '\r':
            text_ += "\\r";
            break;
        default:
            text_ += c;
        }
    }
}

void CopyRows::endRow()
{
    text_ += '\n';
    rowStarted_ = false;
}

PGresult* ServerSession::collect(const QByteArray& text)
{
    Result kept;
    while (PGresult* raw = next(text)) {
        if (kept && PQresultStatus(kept.get()) == PGRES_FATAL_ERROR)
            PQclear(raw); // the first failure says why
        else
            kept.reset(raw);
    }
    return kept.release();
}

void ServerSession::quietly(const QByteArray& text)
{
    ++roundTrips_;
    if (PQsendQuery(conn_, text.constData()))
        PQclear(collect(text));
}

namespace {

// Enough for the texts a window runs again and again; a search typed anew is a new text.
constexpr int kPreparedKept = 64;

bool isQuery(const QByteArray& text)
{
    const QByteArray head = text.trimmed().left(5).toUpper();
    return head.startsWith("SELEC") || head.startsWith("WITH");
}

} // namespace

QByteArray ServerSession::preparedFor(const QByteArray& text, int params)
{
    if (!isQuery(text))
        return {};
    if (const auto it = prepared_.find(text); it != prepared_.end()) {
        it->used = ++uses_;
        return it->name;
    }
    if (prepared_.size() >= kPreparedKept) {
        auto oldest = prepared_.begin();
        for (auto it = prepared_.begin(); it != prepared_.end(); ++it)
            if (it->used < oldest->used)
                oldest = it;
        quietly("DEALLOCATE " + oldest->name);
        prepared_.erase(oldest);
    }
    const QByteArray name = "velmar_" + QByteArray::number(++made_);
    ++roundTrips_;
    const Result r(PQsendPrepare(conn_, name.constData(), text.constData(), params, nullptr) ? collect(text) : nullptr);
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        noteFailure(r.get());
        if (!connected())
            connectionLost(text);
        failed();
    }
    prepared_.insert(text, {name, ++uses_});
    return name;
}

bool ServerSession::forgetStale(const QByteArray& text, const QByteArray& name)
{
    const bool stale = lastState_ == "26000" || lastState_ == "0A000"; // no such statement; result type changed
    if (name.isEmpty() || !stale || !connected())
        return false;
    quietly("DEALLOCATE " + name); // gone already, or no use to anyone now
    prepared_.remove(text);
    // Inside a transaction the failure ended it: what it did is gone, so no second try.
    return PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

void ServerSession::send(const QString& sql, const QVariantList& params, bool rowByRow, const Reader& read)
{
    const Params p(params);
    const QByteArray text = sql.toUtf8();
    for (bool again = true;; again = false) {
        ensureConnected(text);
        noteSchemaChange(text);
        const QByteArray name = preparedFor(text, p.count());
        const int sent = name.isEmpty()
                             ? PQsendQueryParams(conn_, text.constData(), p.count(), nullptr, p.values(), nullptr, nullptr, 0)
                             : PQsendQueryPrepared(conn_, name.constData(), p.count(), p.values(), nullptr, nullptr, 0);
        ++roundTrips_;
        bool handed = false;
        if (sent && (!rowByRow || PQsetSingleRowMode(conn_))) {
            if (read(text, handed))
                return;
        } else {
            noteFailure(nullptr);
        }
        if (!connected())
            connectionLost(text); // the server went away during the statement: nothing is stored
        // Rows handed on are not handed again.
        if (handed || !forgetStale(text, name) || !again)
            failed();
    }
}

pg_result* ServerSession::run(const QString& sql, const QVariantList& params)
{
    Result r;
    send(sql, params, false, [&](const QByteArray& text, bool&) {
        r.reset(collect(text));
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return true;
        noteFailure(r.get());
        return false;
    });
    return r.release();
}

int ServerSession::exec(const QString& sql, const QVariantList& params)
{
    const Result r(run(sql, params));
    return QByteArray(PQcmdTuples(r.get())).toInt();
}

QVariant ServerSession::scalar(const QString& sql, const QVariantList& params)
{
    QVariant first;
    bool have = false;
    stream(sql, params, [&](const QVariantList& row) {
        if (!have && !row.isEmpty())
            first = row.first();
        have = true;
    });
    return first;
}

void ServerSession::stream(const QString& sql, const QVariantList& params, const RowSink& onRow,
                           QStringList* columns)
{
    QVariantList row;
    streamCells(sql, params, [&](const ServerRows& cells) {
        row.clear();
        for (int c = 0; c < cells.columns(); ++c)
            row.append(cells.value(0, c));
        onRow(row);
    }, columns);
}

void ServerSession::streamCells(const QString& sql, const QVariantList& params, const CellSink& onRow,
                                QStringList* columns)
{
    send(sql, params, true, [&](const QByteArray& text, bool& rows) {
        // Every result must be read before the connection takes the next statement, also after
        // an error or when onRow throws: keep reading, then report the first failure.
        std::exception_ptr thrown;
        bool named = columns == nullptr;
        bool error = false;
        ServerRows cells;
        while (PGresult* raw = next(text)) {
            const ExecStatusType status = PQresultStatus(raw);
            if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
                cells.take(raw);
                if (!named) {
                    for (int c = 0; c < cells.columns(); ++c)
                        columns->append(cells.name(c));
                    named = true;
                }
                if (status == PGRES_TUPLES_OK || thrown || error)
                    continue; // the end of the rows carries none of its own
                rows = true;
                try {
                    onRow(cells);
                } catch (...) {
                    thrown = std::current_exception();
                }
                continue;
            }
            const Result r(raw);
            if (status != PGRES_COMMAND_OK && !error) {
                error = true;
                noteFailure(raw);
            }
        }
        if (thrown)
            std::rethrow_exception(thrown);
        return !error;
    });
}

QStringList ServerSession::lookUp(const QString& sql, const QVariantList& params)
{
    QString key = sql;
    for (const QVariant& v : params)
        key += (v.isNull() ? u"\n-"_s : u"\n+"_s) + v.toString();
    if (const auto it = lookedUp_.constFind(key); it != lookedUp_.cend())
        return *it;
    QStringList found;
    streamCells(sql, params, [&](const ServerRows& cells) { found << cells.value(0, 0).toString(); });
    lookedUp_.insert(key, found);
    return found;
}

void ServerSession::noteSchemaChange(const QByteArray& text)
{
    const QByteArray head = text.trimmed().left(6).toUpper();
    if (head.startsWith("CREATE") || head.startsWith("ALTER") || head.startsWith("DROP")) {
        lookedUp_.clear();
        schemaChanged_ = true;
    } else if (schemaChanged_ && endsTransaction(text)) {
        lookedUp_.clear(); // a change rolled back is none
        schemaChanged_ = false;
    }
}

int ServerSession::copyIn(const QString& sql, const std::function<bool(CopyRows& rows)>& more)
{
    const QByteArray text = sql.toUtf8();
    ensureConnected(text);
    ++roundTrips_;
    if (!PQsendQuery(conn_, text.constData())) {
        if (!connected())
            connectionLost(text);
        throw StoreFailure(serverFailureText({}, serverMessage(conn_)), {});
    }
    Result started(next(text));
    if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN) {
        // Refused before any row: the statement's own failure, its results read to the end.
        Result failure(started ? started.release() : nullptr);
        while (PGresult* after = next(text))
            PQclear(after);
        noteFailure(failure.get());
        if (!connected())
            connectionLost(text);
        failed();
    }
    started.reset();

    // Sends the rows a piece at a time; a server that takes no more bytes for now is waited
    // for as any statement is (await). A failure the server sends meanwhile ends the sending.
    std::exception_ptr thrown;
    CopyRows rows;
    const auto send = [&]() {
        for (;;) {
            const int put = PQputCopyData(conn_, rows.text_.constData(), int(rows.text_.size()));
            if (put != 0)
                return put > 0;
            await(text);
        }
    };
    for (bool going = true; going;) {
        rows.text_.clear();
        try {
            going = more(rows);
        } catch (...) {
            thrown = std::current_exception();
            break;
        }
        if (!rows.text_.isEmpty() && !send())
            break;
    }
    // A copy ended with a reason fails on the server: none of its rows stay.
    while (PQputCopyEnd(conn_, thrown ? "the rows to copy could not be read" : nullptr) == 0)
        await(text);
    const Result r(collect(text));
    const bool done = r && PQresultStatus(r.get()) == PGRES_COMMAND_OK;
    if (!done)
        noteFailure(r.get());
    if (!connected())
        connectionLost(text);
    if (thrown)
        std::rethrow_exception(thrown);
    if (!done)
        failed();
    return QByteArray(PQcmdTuples(r.get())).toInt();
}

ServerRows ServerSession::fetch(const QString& sql, const QVariantList& params)
{
    ServerRows rows;
    rows.take(run(sql, params));
    return rows;
}

void ServerSession::sendAhead(const QString& sql)
{
    if (ahead_ || !connected())
        return; // it runs when it is taken, and fails there as any statement would
    const QByteArray text = sql.toUtf8();
    held_ = PQtransactionStatus(conn_) != PQTRANS_IDLE;
    if (!PQsendQueryParams(conn_, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0))
        return;
    PQflush(conn_); // what is left unsent goes when the result is waited for
    ++roundTrips_;
    ahead_ = Ahead{text};
}

void ServerSession::settleAhead()
{
    if (!ahead_ || !ahead_->waiting)
        return;
    ahead_->waiting = false;
    try {
        Result r(collect(ahead_->text));
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            ahead_->rows = r.release();
            return;
        }
        // Noted now: a statement after it in the transaction it spoiled fails for its reason.
        noteFailure(r.get());
        if (!connected())
            connectionLost(ahead_->text);
        failed();
    } catch (const Failure&) {
        ahead_->failure = std::current_exception();
    }
}

ServerRows ServerSession::takeAhead(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    if (!ahead_ || ahead_->text != text)
        return fetch(sql);
    settleAhead();
    const Ahead taken = *std::exchange(ahead_, std::nullopt);
    if (taken.failure)
        std::rethrow_exception(taken.failure);
    ServerRows rows;
    rows.take(taken.rows);
    return rows;
}

void ServerSession::dropAhead()
{
    settleAhead();
    if (ahead_)
        PQclear(ahead_->rows);
    ahead_.reset();
}

void ServerSession::drawAhead()
{
    if (!ahead_ || !ahead_->waiting || gone_)
        return;
    PQflush(conn_);
    if (PQconsumeInput(conn_))
        PQisBusy(conn_); // parses what came into the result being made
}

} // namespace platform::data
