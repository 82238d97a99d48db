// The session's link to the server: making the connection with the office's options, watching
// it for silence while a statement waits, and the clerk's action that a failed link ends.
#include "platform/data/server_link.h"
#include "platform/data/server_session.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <utility>
#include <vector>

namespace platform::data {

using namespace Qt::StringLiterals;
using namespace link;

namespace link {

namespace {
thread_local Action current;
std::atomic<int> limit = 10'000;
} // namespace

Action& action() { return current; }

void linkFailed(const StoreFailure& failure)
{
    if (current.depth > 0 && !current.ended)
        current.ended = failure;
    throw failure;
}

void refuseWhenEnded()
{
    if (current.ended)
        throw *current.ended;
}

int silenceLimit() { return limit; }

} // namespace link

namespace {

[[noreturn]] void unreachable(PGconn* conn)
{
    linkFailed(StoreFailure(connectFailureText(serverMessage(conn), PQconnectionNeedsPassword(conn)), {}));
}

// The server's notices ("already exists, skipping") are no errors and no business of the terminal.
void quiet(void*, const char*) {}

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
        throw StoreFailure(kServerSettingWrongText + u'\n' + message, {});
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
             std::vector<std::pair<const char*, QByteArray>> overrides = {})
        : extra(std::move(overrides))
    {
        for (size_t i = 0; i < keys.size(); ++i) {
            k.push_back(keys[i].constData());
            v.push_back(values[i].constData());
        }
        for (const auto& [key, value] : extra) { // libpq takes a key's last value
            k.push_back(key);
            v.push_back(value.constData());
        }
        k.push_back(nullptr);
        v.push_back(nullptr);
    }
    std::vector<std::pair<const char*, QByteArray>> extra;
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

ServerSession::ServerSession(const QString& connectionText) : ServerSession(connectionText, QByteArray()) {}

ServerSession::ServerSession(const QString& connectionText, Store store)
    : ServerSession(connectionText, storeOptions(store))
{
}

int setServerSilenceLimit(int milliseconds) { return link::limit.exchange(milliseconds); }

StoreAction::StoreAction()
{
    if (action().depth++ == 0)
        action().ended.reset();
}

StoreAction::~StoreAction()
{
    if (--action().depth == 0)
        action().ended.reset();
}

const StoreFailure* StoreAction::endedBy() { return action().ended ? &*action().ended : nullptr; }

ServerSession::ServerSession(const QString& connectionText, const QByteArray& options)
{
    parseConnection(connectionText, options, keys_, values_);
    refuseWhenEnded();
    const Keywords words(keys_, values_);
    conn_ = PQconnectdbParams(words.k.data(), words.v.data(), 0);
    if (!conn_)
        throw StoreFailure(kServerUnreachableText, {});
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
    lookedUp_.clear();
    writesWarmed_ = false; // a new server process plans them again
    if (PQstatus(conn_) != CONNECTION_OK)
        unreachable(conn_);
    PQsetnonblocking(conn_, 1);
    renewCancel();
}

void ServerSession::await(const QByteArray& text)
{
    using Clock = std::chrono::steady_clock;
    auto heard = Clock::now();
    for (;;) {
        const int unsent = PQflush(conn_);
        if (unsent < 0 || (unsent == 0 && !PQisBusy(conn_)))
            return; // a failure to send shows in the result
        if (action().ended) {
            // A statement sent before the action ended: what comes of it is no one's now.
            giveUp();
            connectionLost(text, action().ended->message());
        }
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - heard).count();
        const int left = int(std::max<qint64>(0, silenceLimit() - waited));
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
    const int seconds = std::max(2, (silenceLimit() + 999) / 1000); // libpq takes no less than 2
    std::vector<std::pair<const char*, QByteArray>> only{{"connect_timeout", QByteArray::number(seconds)}};
    // Asked on the address the connection is on alone: libpq waits its time out once for each
    // address a text names, and the clerk would wait once more for every one.
    for (const auto& [key, value] : {std::pair{"host", PQhost(conn_)}, std::pair{"port", PQport(conn_)},
                                     std::pair{"hostaddr", PQhostaddr(conn_)}})
        if (value && *value)
            only.emplace_back(key, QByteArray(value));
    const Keywords words(keys_, values_, std::move(only));
    return PQpingParams(words.k.data(), words.v.data(), 0) != PQPING_NO_RESPONSE;
}

PGresult* ServerSession::next(const QByteArray& text)
{
    await(text);
    return PQgetResult(conn_);
}

} // namespace platform::data
