#include "platform/data/server_session.h"
#include "platform/core/failure.h"
#include "platform/data/connection.h"

#include <libpq-fe.h>

#include <cstring>
#include <memory>
#include <poll.h>
#include <vector>

namespace platform::data {

using namespace Qt::StringLiterals;

namespace {

QString serverMessage(const PGconn* conn) { return QString::fromUtf8(PQerrorMessage(conn)).trimmed(); }

[[noreturn]] void unreachable(const PGconn* conn)
{
    throw Failure(kServerUnreachableText + u'\n' + serverMessage(conn));
}

// Values travel as text; the server gives each the type its place in the statement needs.
struct Params {
    explicit Params(const QVariantList& values)
    {
        texts.reserve(values.size());
        for (const QVariant& v : values) {
            if (v.isNull())
                texts.emplace_back();
            else if (v.typeId() == QMetaType::Bool)
                texts.emplace_back(v.toBool() ? "1" : "0");
            else
                texts.emplace_back(v.toString().toUtf8());
            nulls.push_back(v.isNull());
        }
        for (size_t i = 0; i < texts.size(); ++i)
            pointers.push_back(nulls[i] ? nullptr : texts[i].constData());
    }
    int count() const { return int(pointers.size()); }
    const char* const* values() const { return pointers.empty() ? nullptr : pointers.data(); }

    std::vector<QByteArray> texts;
    std::vector<bool> nulls;
    std::vector<const char*> pointers;
};

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// The server's notices ("already exists, skipping") are no errors and no business of the terminal.
void quiet(void*, const char*) {}

// The server's own sentence, as the files' store gives its message: no "ERROR:" before it, no
// statement text, position or hint after it.
QString resultMessage(const PGresult* r)
{
    if (const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY))
        return QString::fromUtf8(primary).trimmed();
    return QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
}

} // namespace

namespace {

// The connection text as libpq's keywords: "key=value" pairs or a postgresql:// URI, both as
// libpq reads them. The store's own options follow any the text gives, so they hold where both
// set the same thing and the text's others are kept.
PGconn* connectWith(const QString& text, const QByteArray& storeOptions)
{
    char* error = nullptr;
    PQconninfoOption* given = PQconninfoParse(text.toUtf8().constData(), &error);
    if (!given) {
        const QString message = error ? QString::fromUtf8(error).trimmed() : QString();
        PQfreemem(error);
        throw Failure(kServerUnreachableText + u'\n' + message);
    }
    std::vector<QByteArray> keys, values;
    QByteArray options;
    for (const PQconninfoOption* o = given; o->keyword; ++o) {
        if (!o->val)
            continue;
        if (qstrcmp(o->keyword, "options") == 0) {
            options = o->val;
            continue;
        }
        keys.emplace_back(o->keyword);
        values.emplace_back(o->val);
    }
    PQconninfoFree(given);
    if (!storeOptions.isEmpty())
        options = options.isEmpty() ? storeOptions : options + ' ' + storeOptions;
    if (!options.isEmpty()) {
        keys.emplace_back("options");
        values.push_back(options);
    }
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    return PQconnectdbParams(k.data(), v.data(), 0);
}

// The store's schemas first on the search path, set as a connection option so a reconnection
// sets them again; the names are those of server_stores.h. No JIT: the windows' queries are
// short, and over tables not yet analysed the server would compile a view's plan for seconds
// before the first row.
QByteArray storeOptions(Store store)
{
    return store == Store::Main ? "-c jit=off -c search_path=velmar_sana,public"
                                : "-c jit=off -c search_path=reror_varek,velmar_sana,public";
}

} // namespace

ServerSession::ServerSession(const QString& connectionText) : ServerSession(connectionText, QByteArray()) {}

ServerSession::ServerSession(const QString& connectionText, Store store)
    : ServerSession(connectionText, storeOptions(store))
{
}

ServerSession::ServerSession(const QString& connectionText, const QByteArray& options)
{
    conn_ = connectWith(connectionText, options);
    if (!conn_)
        throw Failure(kServerUnreachableText);
    if (PQstatus(conn_) != CONNECTION_OK) {
        const QString message = kServerUnreachableText + u'\n' + serverMessage(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        throw Failure(message);
    }
    PQsetNoticeProcessor(conn_, quiet, nullptr);
    PQsetClientEncoding(conn_, "UTF8");
}

ServerSession::~ServerSession()
{
    if (conn_)
        PQfinish(conn_);
}

bool ServerSession::inTransaction() const
{
    if (!conn_)
        return false;
    if (PQstatus(conn_) != CONNECTION_OK)
        return held_;
    return PQtransactionStatus(conn_) != PQTRANS_IDLE && PQtransactionStatus(conn_) != PQTRANS_UNKNOWN;
}

namespace {

// Idle, the server sends nothing unless it is ending the connection (a restart, an
// administrator, a timeout): whatever waits to be read says so, before the end itself may show.
bool closing(PGconn* conn)
{
    pollfd fd{PQsocket(conn), POLLIN, 0};
    return ::poll(&fd, 1, 0) != 0;
}

// COMMIT, END, ROLLBACK or ABORT (not ROLLBACK TO a savepoint): the transaction is over
// whatever becomes of the statement.
bool endsTransaction(const QByteArray& text)
{
    QByteArray plain = text.simplified().toUpper();
    plain.replace(';', "");
    const QList<QByteArray> words = plain.split(' ');
    const QByteArray& first = words.first();
    if (first == "COMMIT" || first == "END")
        return true;
    return (first == "ROLLBACK" || first == "ABORT") && !words.contains("TO");
}

} // namespace

// Outside a transaction a connection the server is ending is made again before the statement
// goes out, so nothing is lost. Inside one, the statement fails: on a new connection it would
// run on its own, and a COMMIT there "succeeds" with nothing to commit.
void ServerSession::ensureConnected(const QByteArray& text)
{
    if (PQstatus(conn_) == CONNECTION_OK) {
        held_ = PQtransactionStatus(conn_) != PQTRANS_IDLE;
        if (held_ || !closing(conn_))
            return; // a dying connection inside a transaction fails the statement itself
    } else if (held_) {
        connectionLost(text);
    }
    PQreset(conn_);
    prepared_.clear(); // the server's statements went with the old connection
    if (PQstatus(conn_) != CONNECTION_OK)
        unreachable(conn_);
    PQsetClientEncoding(conn_, "UTF8");
}

void ServerSession::connectionLost(const QByteArray& text)
{
    if (endsTransaction(text))
        held_ = false; // the server undid it; the next action may connect again
    unreachable(conn_);
}

void ServerSession::noteFailure(const PGresult* r)
{
    lastState_ = r ? QByteArray(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QByteArray();
    // In a spoiled transaction every statement fails alike; the first one's words say why.
    if (lastState_ != "25P02")
        lastError_ = r ? resultMessage(r) : serverMessage(conn_);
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
        Result(PQexec(conn_, "DEALLOCATE " + oldest->name));
        prepared_.erase(oldest);
    }
    const QByteArray name = "velmar_" + QByteArray::number(++made_);
    const Result r(PQprepare(conn_, name.constData(), text.constData(), params, nullptr));
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        noteFailure(r.get());
        if (PQstatus(conn_) != CONNECTION_OK)
            connectionLost(text);
        throw Failure(r ? resultMessage(r.get()) : serverMessage(conn_));
    }
    prepared_.insert(text, {name, ++uses_});
    return name;
}

bool ServerSession::forgetStale(const QByteArray& text, const QByteArray& name)
{
    const bool stale = lastState_ == "26000" || lastState_ == "0A000"; // no such statement; result type changed
    if (name.isEmpty() || !stale || PQstatus(conn_) != CONNECTION_OK)
        return false;
    Result(PQexec(conn_, "DEALLOCATE " + name)); // gone already, or no use to anyone now
    prepared_.remove(text);
    // Inside a transaction the failure ended it: what it did is gone, so no second try.
    return PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

pg_result* ServerSession::run(const QString& sql, const QVariantList& params)
{
    const Params p(params);
    const QByteArray text = sql.toUtf8();
    for (bool again = true;; again = false) {
        ensureConnected(text);
        const QByteArray name = preparedFor(text, p.count());
        Result r(name.isEmpty()
                     ? PQexecParams(conn_, text.constData(), p.count(), nullptr, p.values(), nullptr, nullptr, 0)
                     : PQexecPrepared(conn_, name.constData(), p.count(), p.values(), nullptr, nullptr, 0));
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return r.release();
        noteFailure(r.get());
        if (PQstatus(conn_) != CONNECTION_OK)
            connectionLost(text); // the server went away during the statement: nothing is stored
        if (!forgetStale(text, name) || !again)
            throw Failure(r ? resultMessage(r.get()) : serverMessage(conn_));
    }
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
    const Params p(params);
    const QByteArray text = sql.toUtf8();
    for (bool again = true;; again = false) {
        ensureConnected(text);
        const QByteArray name = preparedFor(text, p.count());
        const int sent = name.isEmpty()
                             ? PQsendQueryParams(conn_, text.constData(), p.count(), nullptr, p.values(), nullptr, nullptr, 0)
                             : PQsendQueryPrepared(conn_, name.constData(), p.count(), p.values(), nullptr, nullptr, 0);
        if (!sent || !PQsetSingleRowMode(conn_)) {
            if (PQstatus(conn_) != CONNECTION_OK)
                connectionLost(text);
            throw Failure(serverMessage(conn_));
        }
        // Every result must be read before the connection takes the next statement, also after
        // an error or when onRow throws: keep reading, then report the first failure.
        QString error;
        std::exception_ptr thrown;
        bool named = columns == nullptr;
        bool rows = false;
        ServerRows cells;
        while (PGresult* raw = PQgetResult(conn_)) {
            const ExecStatusType status = PQresultStatus(raw);
            if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
                cells.take(raw);
                if (!named) {
                    for (int c = 0; c < cells.columns(); ++c)
                        columns->append(cells.name(c));
                    named = true;
                }
                if (status == PGRES_TUPLES_OK || thrown || !error.isEmpty())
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
            if (status != PGRES_COMMAND_OK && error.isEmpty()) {
                error = resultMessage(raw);
                noteFailure(raw);
            }
        }
        if (thrown)
            std::rethrow_exception(thrown);
        if (error.isEmpty())
            return;
        if (PQstatus(conn_) != CONNECTION_OK)
            connectionLost(text);
        if (rows || !forgetStale(text, name) || !again)
            throw Failure(error);
    }
}

ServerRows ServerSession::fetch(const QString& sql, const QVariantList& params)
{
    ServerRows rows;
    rows.take(run(sql, params));
    return rows;
}

void ServerSession::begin(Store store, int waitMs)
{
    if (inTransaction())
        throw Failure(u"A transaction is already open."_s);
    exec(u"BEGIN"_s);
    try {
        // The side store's connection reaches the main store's tables as well (the files attach
        // the main store to it, and BEGIN IMMEDIATE locks both): it takes the main store's lock
        // first, the order every writer keeps, so two writers never wait on each other.
        if (store == Store::Side)
            lock(Store::Main, waitMs);
        lock(store, waitMs);
    } catch (const Failure&) {
        rollback();
        throw;
    }
}

void ServerSession::lock(Store store, int waitMs)
{
    if (!inTransaction())
        throw Failure(u"No transaction is open."_s);
    try {
        exec(u"SELECT set_config('lock_timeout', $1, true)"_s, {QString::number(waitMs) + u"ms"_s});
        exec(u"SELECT pg_advisory_xact_lock(hashtext($1))"_s,
             {store == Store::Main ? u"velmar_sana write"_s : u"reror_varek write"_s});
        exec(u"SELECT set_config('lock_timeout', '0', true)"_s);
    } catch (const Failure&) {
        if (lastState_ == "55P03") // lock_not_available: the wait ran out
            throw Failure(kStoreBusyText);
        throw;
    }
}

void ServerSession::commit()
{
    // Outside a transaction the server answers COMMIT with a mere warning.
    if (!inTransaction())
        throw Failure(u"No transaction is open."_s);
    const Result r(run(u"COMMIT"_s, {}));
    // A transaction a failed statement spoiled is rolled back, and COMMIT says ROLLBACK.
    if (qstrcmp(PQcmdStatus(r.get()), "COMMIT") != 0)
        throw Failure(lastError_.isEmpty() ? u"The transaction was rolled back."_s : lastError_);
}

void ServerSession::rollback()
{
    if (!inTransaction())
        return;
    if (PQstatus(conn_) != CONNECTION_OK) {
        held_ = false; // gone with the connection: the server undid it
        return;
    }
    try {
        exec(u"ROLLBACK"_s);
    } catch (const Failure&) {
        if (PQstatus(conn_) == CONNECTION_OK)
            throw; // the connection went during it: so did the transaction
    }
}

} // namespace platform::data
