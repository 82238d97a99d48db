#include "platform/data/server_session.h"
#include "platform/core/failure.h"
#include "platform/data/connection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace platform::data {

using namespace Qt::StringLiterals;

namespace {

QString serverMessage(const PGconn* conn) { return QString::fromUtf8(PQerrorMessage(conn)).trimmed(); }

// The clerk's action running on this thread (dispatch() starts them on the program's thread;
// what runs elsewhere, a worksheet's count, is in none) and the failure of the link that ended it.
struct Action {
    int depth = 0;
    std::optional<ServerFailure> ended;
};
thread_local Action action;

// A failure of the server's link: within an action it ends the action.
[[noreturn]] void linkFailed(const ServerFailure& failure)
{
    if (action.depth > 0 && !action.ended)
        action.ended = failure;
    throw failure;
}

// An action the link's failure ended goes no further: its statements are not sent, nor waited for.
void refuseWhenEnded()
{
    if (action.ended)
        throw *action.ended;
}

[[noreturn]] void unreachable(PGconn* conn)
{
    linkFailed(ServerFailure(connectFailureText(serverMessage(conn), PQconnectionNeedsPassword(conn)), {}));
}

std::atomic<int> silenceLimit = 10'000;

// Values travel as text; the server gives each the type its place in the statement needs.
QByteArray boundText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? "1" : "0";
    return v.toString().toUtf8();
}

struct Params {
    explicit Params(const QVariantList& values)
    {
        texts.reserve(values.size());
        for (const QVariant& v : values) {
            texts.push_back(boundText(v));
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

// What the program asks of every connection unless the office's text says otherwise: the
// operating system notices a server gone from under an idle connection (keepalives) or one that
// takes no bytes sent (tcp_user_timeout) within half a minute, and a new connection waits ten
// seconds at most (libpq's own default is no limit), unless PGCONNECT_TIMEOUT says.
std::vector<std::pair<QByteArray, QByteArray>> defaultOptions()
{
    std::vector<std::pair<QByteArray, QByteArray>> options = {
        {"keepalives", "1"}, {"keepalives_idle", "10"}, {"keepalives_interval", "5"},
        {"keepalives_count", "3"}, {"tcp_user_timeout", "25000"}};
    if (qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT"))
        options.emplace_back("connect_timeout", "10");
    return options;
}

// What the server does with a session whose workstation stopped: one left idle inside a
// transaction is ended after 20 seconds, so the store's write lock goes with it, and over TCP the
// server notices a workstation gone from under an idle connection within half a minute.
constexpr char kServerSideOptions[] = "-c idle_in_transaction_session_timeout=20s -c tcp_keepalives_idle=10 "
                                      "-c tcp_keepalives_interval=5 -c tcp_keepalives_count=3";

// The connection text as libpq's keywords: "key=value" pairs or a postgresql:// URI, both as
// libpq reads them. The text's keywords follow the program's defaults, so an office's own
// setting holds, and so do its options, which follow the server-side ones; the store's own
// options follow the text's, so they hold where both set the same thing and the text's others
// are kept. Values are UTF-8 both ways.
void parseConnection(const QString& text, const QByteArray& storeOptions, std::vector<QByteArray>& keys,
                     std::vector<QByteArray>& values)
{
    char* error = nullptr;
    PQconninfoOption* given = PQconninfoParse(text.toUtf8().constData(), &error);
    if (!given) {
        const QString message = error ? QString::fromUtf8(error).trimmed() : QString();
        PQfreemem(error);
        throw ServerFailure(kServerSettingWrongText + u'\n' + message, {});
    }
    for (const auto& [key, value] : defaultOptions()) {
        keys.push_back(key);
        values.push_back(value);
    }
    QByteArray options = kServerSideOptions;
    for (const PQconninfoOption* o = given; o->keyword; ++o) {
        if (!o->val)
            continue;
        if (qstrcmp(o->keyword, "options") == 0) {
            options += ' ' + QByteArray(o->val);
            continue;
        }
        keys.emplace_back(o->keyword);
        values.emplace_back(o->val);
    }
    PQconninfoFree(given);
    if (!storeOptions.isEmpty())
        options += ' ' + storeOptions;
    keys.emplace_back("options");
    values.push_back(options);
    keys.emplace_back("client_encoding");
    values.emplace_back("UTF8");
}

// libpq's keyword arrays, ended by a null, with `override` set last where given.
struct Keywords {
    Keywords(const std::vector<QByteArray>& keys, const std::vector<QByteArray>& values,
             const std::pair<const char*, QByteArray>& override = {})
        : extra(override.second)
    {
        for (size_t i = 0; i < keys.size(); ++i) {
            k.push_back(keys[i].constData());
            v.push_back(values[i].constData());
        }
        if (override.first) {
            k.push_back(override.first);
            v.push_back(extra.constData());
        }
        k.push_back(nullptr);
        v.push_back(nullptr);
    }
    QByteArray extra;
    std::vector<const char*> k, v;
};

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

ServerSession::ServerSession(const QString& connectionText) : ServerSession(connectionText, QByteArray()) {}

ServerSession::ServerSession(const QString& connectionText, Store store)
    : ServerSession(connectionText, storeOptions(store))
{
}

int setServerSilenceLimit(int milliseconds) { return silenceLimit.exchange(milliseconds); }

namespace {

std::mutex outcomesGuard;

QStringList& saveOutcomes()
{
    static QStringList told;
    return told;
}

void noteOutcome(const QString& sentence)
{
    std::lock_guard guard(outcomesGuard);
    saveOutcomes().append(sentence);
}

} // namespace

QStringList takeSaveOutcomes()
{
    std::lock_guard guard(outcomesGuard);
    return std::exchange(saveOutcomes(), {});
}

ServerAction::ServerAction()
{
    if (action.depth++ == 0)
        action.ended.reset();
}

ServerAction::~ServerAction()
{
    if (--action.depth == 0)
        action.ended.reset();
}

ServerSession::ServerSession(const QString& connectionText, const QByteArray& options)
{
    parseConnection(connectionText, options, keys_, values_);
    refuseWhenEnded();
    const Keywords words(keys_, values_);
    conn_ = PQconnectdbParams(words.k.data(), words.v.data(), 0);
    if (!conn_)
        throw ServerFailure(kServerUnreachableText, {});
    if (PQstatus(conn_) != CONNECTION_OK) {
        try {
            unreachable(conn_);
        } catch (...) {
            PQfinish(conn_);
            conn_ = nullptr;
            throw;
        }
    }
    PQsetNoticeProcessor(conn_, quiet, nullptr);
    // Sending never blocks: a server that takes no more bytes is waited for as one that sends none.
    PQsetnonblocking(conn_, 1);
    renewCancel();
}

ServerSession::~ServerSession()
{
    if (ahead_)
        PQclear(ahead_->rows);
    if (cancel_)
        PQfreeCancel(cancel_);
    if (conn_)
        PQfinish(conn_);
}

void ServerSession::renewCancel()
{
    std::lock_guard guard(cancelGuard_);
    if (cancel_)
        PQfreeCancel(cancel_);
    cancel_ = PQgetCancel(conn_);
}

void ServerSession::cancel()
{
    std::lock_guard guard(cancelGuard_);
    char error[256];
    if (cancel_)
        PQcancel(cancel_, error, sizeof error);
}

bool ServerSession::connected() const { return !gone_ && PQstatus(conn_) == CONNECTION_OK; }

bool ServerSession::inTransaction() const
{
    if (!conn_)
        return false;
    if (!connected())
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
    refuseWhenEnded();
    if (ahead_ && ahead_->waiting) {
        settleAhead();
        // The server went silent or away while it sent that, inside the transaction: so did this.
        if (!connected() && held_)
            connectionLost(text, gone_ ? kServerSilentText : kConnectionLostText);
    }
    if (connected()) {
        held_ = PQtransactionStatus(conn_) != PQTRANS_IDLE;
        if (held_ || !closing(conn_))
            return; // a dying connection inside a transaction fails the statement itself
    } else if (held_) {
        connectionLost(text);
    }
    reconnect();
    settleEarlier();
}

void ServerSession::reconnect()
{
    PQreset(conn_);
    gone_ = false;
    prepared_.clear(); // the server's statements went with the old connection
    if (PQstatus(conn_) != CONNECTION_OK)
        unreachable(conn_);
    PQsetnonblocking(conn_, 1);
    renewCancel();
}

void ServerSession::connectionLost(const QByteArray& text, const QString& sentence)
{
    if (endsTransaction(text))
        held_ = false; // the server undid it; the next action may connect again
    const QString words = gone_ ? QString() : serverMessage(conn_);
    const ServerFailure failure(words.isEmpty() ? sentence : sentence + u'\n' + words, "08006");
    if (gone_)
        linkFailed(failure); // given up for its silence
    throw failure;
}

void ServerSession::noteFailure(const PGresult* r)
{
    lastState_ = r ? QByteArray(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QByteArray();
    // In a spoiled transaction every statement fails alike; the first one's words say why.
    if (lastState_ == "25P02" && !lastError_.isEmpty())
        return;
    cause_ = lastState_;
    lastError_ = serverFailureText(lastState_, r ? resultMessage(r) : serverMessage(conn_));
}

void ServerSession::failed() const { throw ServerFailure(lastError_, cause_); }

void ServerSession::await(const QByteArray& text)
{
    using Clock = std::chrono::steady_clock;
    auto heard = Clock::now();
    for (;;) {
        const int unsent = PQflush(conn_);
        if (unsent < 0 || (unsent == 0 && !PQisBusy(conn_)))
            return; // a failure to send shows in the result
        if (action.ended) {
            // A statement sent before the action ended: what comes of it is no one's now.
            giveUp();
            connectionLost(text, action.ended->message());
        }
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - heard).count();
        const int left = int(std::max<qint64>(0, silenceLimit - waited));
        pollfd fd{PQsocket(conn_), short(POLLIN | (unsent ? POLLOUT : 0)), 0};
        const int ready = left > 0 ? ::poll(&fd, 1, left) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready != 0) {
            heard = Clock::now();
            if ((fd.revents & ~POLLOUT) && !PQconsumeInput(conn_))
                return; // the connection ended: the result says so
            continue;
        }
        if (answers()) {
            heard = Clock::now(); // a long statement on a server that is there
            continue;
        }
        giveUp();
        connectionLost(text, kServerSilentText);
    }
}

void ServerSession::giveUp()
{
    // Nothing more is read from this connection; the server, when it hears the end, undoes
    // what it held for it (the transaction, the store's write lock).
    ::shutdown(PQsocket(conn_), SHUT_RDWR);
    gone_ = true;
}

bool ServerSession::answers() const
{
    const int seconds = std::max(2, (silenceLimit + 999) / 1000); // libpq takes no less than 2
    const Keywords words(keys_, values_, {"connect_timeout", QByteArray::number(seconds)});
    return PQpingParams(words.k.data(), words.v.data(), 0) != PQPING_NO_RESPONSE;
}

PGresult* ServerSession::next(const QByteArray& text)
{
    await(text);
    return PQgetResult(conn_);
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

pg_result* ServerSession::run(const QString& sql, const QVariantList& params)
{
    const Params p(params);
    const QByteArray text = sql.toUtf8();
    for (bool again = true;; again = false) {
        ensureConnected(text);
        const QByteArray name = preparedFor(text, p.count());
        const int sent = name.isEmpty()
                             ? PQsendQueryParams(conn_, text.constData(), p.count(), nullptr, p.values(), nullptr, nullptr, 0)
                             : PQsendQueryPrepared(conn_, name.constData(), p.count(), p.values(), nullptr, nullptr, 0);
        Result r(sent ? collect(text) : nullptr);
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return r.release();
        noteFailure(r.get());
        if (!connected())
            connectionLost(text); // the server went away during the statement: nothing is stored
        if (!forgetStale(text, name) || !again)
            failed();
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
            if (!connected())
                connectionLost(text);
            throw ServerFailure(serverFailureText({}, serverMessage(conn_)), {});
        }
        // Every result must be read before the connection takes the next statement, also after
        // an error or when onRow throws: keep reading, then report the first failure.
        std::exception_ptr thrown;
        bool named = columns == nullptr;
        bool rows = false;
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
        if (!error)
            return;
        if (!connected())
            connectionLost(text);
        if (rows || !forgetStale(text, name) || !again)
            failed();
    }
}

int ServerSession::copyIn(const QString& sql, const std::function<bool(CopyRows& rows)>& more)
{
    const QByteArray text = sql.toUtf8();
    ensureConnected(text);
    if (!PQsendQuery(conn_, text.constData())) {
        if (!connected())
            connectionLost(text);
        throw ServerFailure(serverFailureText({}, serverMessage(conn_)), {});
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

void ServerSession::begin(Store store, int waitMs)
{
    if (inTransaction())
        throw Failure(u"A transaction is already open."_s);
    if (unsettled_ && connected())
        settleEarlier(); // not known when the connection was made: asked before the next save
    xact_.reset();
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
        // The wait for the store's lock is the program's; the office's own lock wait (the
        // session's, read before it is changed) holds again for the rest of the save.
        const QVariant office = scalar(u"WITH office AS MATERIALIZED (SELECT current_setting('lock_timeout') AS wait) "
                                       u"SELECT wait, set_config('lock_timeout', $1, true) FROM office"_s,
                                       {QString::number(waitMs) + u"ms"_s});
        exec(u"SELECT pg_advisory_xact_lock(hashtext($1))"_s,
             {store == Store::Main ? u"velmar_sana write"_s : u"reror_varek write"_s});
        // The transaction's number comes with it: what to ask about should COMMIT's answer be lost.
        xact_ = scalar(u"SELECT pg_current_xact_id()::text, set_config('lock_timeout', $1, true)"_s, {office})
                    .toLongLong();
    } catch (const Failure&) {
        if (lastState_ == "55P03") // lock_not_available: the wait ran out
            throw ServerFailure(kStoreBusyText, lastState_);
        throw;
    }
}

void ServerSession::commit()
{
    // Outside a transaction the server answers COMMIT with a mere warning.
    if (!inTransaction())
        throw Failure(u"No transaction is open."_s);
    const QByteArray text = "COMMIT";
    const std::optional<qint64> xact = std::exchange(xact_, std::nullopt);
    ensureConnected(text); // a connection gone before COMMIT left took the transaction with it
    const int backend = PQbackendPID(conn_);
    bool answered = false;
    bool silent = false;
    Result other; // the first answer that is not COMMIT: a failure, or the ROLLBACK of a spoiled transaction
    try {
        if (PQsendQueryParams(conn_, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
            while (PGresult* raw = next(text)) {
                Result r(raw);
                if (answered || other)
                    continue; // what comes after the answer (the connection's end) is no part of it
                if (PQresultStatus(raw) == PGRES_COMMAND_OK && qstrcmp(PQcmdStatus(raw), "COMMIT") == 0)
                    answered = true;
                else
                    other = std::move(r);
            }
        }
    } catch (const ServerFailure&) {
        silent = true; // given up for its silence
    }
    held_ = false;
    if (answered)
        return;
    if (connected() && other) {
        if (PQresultStatus(other.get()) != PGRES_COMMAND_OK)
            noteFailure(other.get());
        else if (lastError_.isEmpty())
            throw ServerFailure(serverFailureText({}, u"The transaction was rolled back."_s), {});
        failed();
    }
    // The link broke with COMMIT on its way: the server may have committed it or not.
    const QString words = silent || gone_ ? QString() : serverMessage(conn_);
    if (!xact) // no save of begin()'s: nothing to ask about
        throw ServerFailure((silent ? kServerSilentText : kConnectionLostText)
                                + (words.isEmpty() ? QString() : u'\n' + words),
                            "08006");
    unsettled_ = Unsettled{*xact, backend};
    Outcome outcome = Outcome::Unknown;
    if (!silent) { // a server that did not answer just now is not waited for again
        try {
            reconnect();
            outcome = settle();
        } catch (const Failure&) {
        }
    }
    switch (outcome) {
    case Outcome::Committed:
        noteOutcome(kSaveDoneLinkLostText);
        return;
    case Outcome::Aborted:
        throw ServerFailure(kSaveUndoneLinkLostText, "08006");
    case Outcome::Unknown:
        break;
    }
    throw ServerFailure(kSaveUnknownText + (words.isEmpty() ? QString() : u'\n' + words), "08007");
}

ServerSession::Outcome ServerSession::settle()
{
    const std::optional<Unsettled> u = std::exchange(unsettled_, std::nullopt);
    if (!u)
        return Outcome::Unknown;
    try {
        const QString status = u"SELECT pg_xact_status($1::xid8)"_s;
        QString state = scalar(status, {u->xact}).toString();
        if (state == u"in progress") {
            // The process of the lost connection (by its number and its transaction's, as the
            // server lists them) may be ended by the same user.
            scalar(u"SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                   u"WHERE pid = $1 AND backend_xid::text = $2"_s,
                   {u->backend, QString::number(u->xact % (qint64(1) << 32))});
            state = scalar(status, {u->xact}).toString();
        }
        if (state == u"committed")
            return Outcome::Committed;
        if (state == u"aborted")
            return Outcome::Aborted;
    } catch (const Failure&) {
    }
    unsettled_ = u;
    return Outcome::Unknown;
}

void ServerSession::settleEarlier()
{
    if (!unsettled_)
        return;
    switch (settle()) {
    case Outcome::Committed:
        noteOutcome(kEarlierSaveDoneText);
        break;
    case Outcome::Aborted:
        noteOutcome(kEarlierSaveUndoneText);
        break;
    case Outcome::Unknown:
        break;
    }
}

void ServerSession::rollback()
{
    xact_.reset();
    if (!inTransaction())
        return;
    if (!connected()) {
        held_ = false; // gone with the connection: the server undid it
        return;
    }
    try {
        exec(u"ROLLBACK"_s);
    } catch (const Failure&) {
        if (connected())
            throw; // the connection went during it: so did the transaction
    }
}

} // namespace platform::data
