// The session's failures as the clerk reads them, and its transactions: the store's write lock,
// and what became of a save whose COMMIT lost its answer.
#include "platform/data/server_link.h"
#include "platform/data/server_session.h"
#include "platform/core/failure.h"
#include "platform/data/connection.h"

#include <mutex>
#include <utility>

namespace platform::data {

using namespace Qt::StringLiterals;
using namespace link;

namespace {

// The server's own sentence, as the files' store gives its message: no "ERROR:" before it, no
// statement text, position or hint after it.
QString resultMessage(const PGresult* r)
{
    if (const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY))
        return QString::fromUtf8(primary).trimmed();
    return QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
}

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

bool link::endsTransaction(const QByteArray& text)
{
    QByteArray plain = text.simplified().toUpper();
    plain.replace(';', "");
    const QList<QByteArray> words = plain.split(' ');
    const QByteArray& first = words.first();
    if (first == "COMMIT" || first == "END")
        return true;
    return (first == "ROLLBACK" || first == "ABORT") && !words.contains("TO");
}


void ServerSession::connectionLost(const QByteArray& text, const QString& sentence)
{
    if (endsTransaction(text))
        held_ = false; // the server undid it; the next action may connect again
    const QString words = gone_ ? QString() : serverMessage(conn_);
    const StoreFailure failure(words.isEmpty() ? sentence : sentence + u'\n' + words, "08006");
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

void ServerSession::failed() const { throw StoreFailure(lastError_, cause_); }

void ServerSession::begin(Store store, int waitMs)
{
    if (inTransaction())
        throw Failure(u"A transaction is already open."_s);
    if (unsettled_ && connected())
        settleEarlier(); // not known when the connection was made: asked before the next save
    xact_.reset();
    if (store == Store::Main && !writesWarmed_) {
        // A server process's first write into the register plans its triggers (a tenth of a
        // second and more): paid here, before the store's lock, the other workstations' saves do
        // not queue behind it. A store without the function, or a clerk it refuses, only saves
        // as before.
        ensureConnected("BEGIN");
        writesWarmed_ = true;
        quietly("SELECT warm_writes()");
    }
    exec(u"BEGIN"_s);
    try {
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
    // One statement: the wait for the store's lock is the program's, the office's own lock wait
    // (read before it is changed) holds again for the rest of the save, and the transaction's
    // number comes with it, to ask about should COMMIT's answer be lost. Each step reads the one
    // before it, so the server takes them in this order. The side store's connection reaches
    // the main store's tables as well (the files attach the main store to it, and BEGIN
    // IMMEDIATE locks both): it takes the main store's lock first, the order every writer
    // keeps, so two writers never wait on each other.
    static const QString mainLock =
        u"WITH office AS MATERIALIZED (SELECT current_setting('lock_timeout') AS wait, "
        u"set_config('lock_timeout', $1, true)), "
        u"main AS MATERIALIZED (SELECT pg_advisory_xact_lock(hashtext('velmar_sana write')) FROM office), "_s;
    static const QString sideLock =
        u"side AS MATERIALIZED (SELECT pg_advisory_xact_lock(hashtext('reror_varek write')) FROM main), "_s;
    static const QString restore =
        u"SELECT pg_current_xact_id()::text, set_config('lock_timeout', office.wait, true) FROM office, "_s;
    const QString sql = store == Store::Main ? mainLock.chopped(2) + u' ' + restore + u"main"_s
                                             : mainLock + sideLock.chopped(2) + u' ' + restore + u"side"_s;
    try {
        xact_ = scalar(sql, {QString::number(waitMs) + u"ms"_s}).toLongLong();
    } catch (const Failure&) {
        if (lastState_ == "55P03") // lock_not_available: the wait ran out
            throw StoreFailure(kStoreBusyText, lastState_);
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
    noteSchemaChange(text);
    const int backend = PQbackendPID(conn_);
    bool answered = false;
    bool silent = false;
    Result other; // the first answer that is not COMMIT: a failure, or the ROLLBACK of a spoiled transaction
    ++roundTrips_;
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
    } catch (const StoreFailure&) {
        silent = true; // given up for its silence
    }
    held_ = false;
    if (answered)
        return;
    if (connected() && other) {
        if (PQresultStatus(other.get()) != PGRES_COMMAND_OK)
            noteFailure(other.get());
        else if (lastError_.isEmpty())
            throw StoreFailure(serverFailureText({}, u"The transaction was rolled back."_s), {});
        failed();
    }
    // The link broke with COMMIT on its way: the server may have committed it or not.
    const QString words = silent || gone_ ? QString() : serverMessage(conn_);
    if (!xact) // no save of begin()'s: nothing to ask about
        throw StoreFailure((silent ? kServerSilentText : kConnectionLostText)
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
        throw StoreFailure(kSaveUndoneLinkLostText, "08006");
    case Outcome::Unknown:
        break;
    }
    throw StoreFailure(kSaveUnknownText + (words.isEmpty() ? QString() : u'\n' + words), "08007");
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
