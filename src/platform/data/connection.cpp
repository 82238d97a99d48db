/*
 * Runs a program's statements on a store through a session that connections, prepared statements
 * and transactions share. Each text is adapted to the backend's target before it runs, and the
 * values the adapting bound go ahead of the caller's. Nested transactions become savepoints, with
 * the session's txDepth telling how many levels are open. Sessions are also tracked weakly, so
 * that all can be closed at once or at exit, and a count per thread tells how many saves were
 * made.
 */
#include "platform/data/connection.h"
#include "platform/core/failure.h"
#include "platform/data/dialect.h"
#include "platform/data/server_errors.h"
#include "platform/data/server_texts.h"
#include "platform/data/store_failure.h"
#include "platform/data/session.h"
#include "platform/data/sql_tokens.h"

#include <cstdlib>
#include <vector>

namespace platform::data {

using namespace Qt::StringLiterals;

namespace {

// Weak references: being listed here keeps no session alive.
std::vector<std::weak_ptr<detail::Session>>& openSessions()
{
    static auto* sessions = new std::vector<std::weak_ptr<detail::Session>>; // outlives every static
    return *sessions;
}

std::vector<std::function<void()>>& closingHooks()
{
    static auto* hooks = new std::vector<std::function<void()>>; // outlives every static
    return *hooks;
}

// The hooks run while the sessions are still open. They stay registered afterwards, so a hook must
// bear a second call when closeAllConnections is followed by the program's exit.
void releaseAll()
{
    for (const auto& stop : closingHooks())
        stop();
    for (const auto& w : openSessions())
        if (const auto s = w.lock())
            detail::closeSession(*s);
    openSessions().clear();
}

void track(const std::shared_ptr<detail::Session>& s)
{
    // A static's initializer runs once, so the exit handler is registered once, at the first
    // connection opened.
    static const bool registered = [] {
        std::atexit(releaseAll);
        return true;
    }();
    Q_UNUSED(registered);
    auto& all = openSessions();
    // Swept at each opening, so the list does not grow with sessions long gone.
    std::erase_if(all, [](const std::weak_ptr<detail::Session>& w) { return w.expired(); });
    all.push_back(s);
}

QString& serverText()
{
    static QString text;
    return text;
}

// The saves the store answered on this thread: the windows' actions run on one thread, and a
// save of another thread's work is no part of them.
thread_local quint64 saves = 0;

// Whether a statement's text writes rows: the count a query or a change of the schema gives (a
// query's rows on the server, the last write's on the files) is no save.
bool writesRows(const QString& statement)
{
    // The first significant token alone decides; a text that has none writes nothing.
    const sql::Tokens t = sql::tokenize(statement);
    const qsizetype verb = sql::nextSignificant(t, 0);
    if (verb < 0)
        return false;
    for (const QStringView word : {u"INSERT", u"UPDATE", u"DELETE", u"REPLACE"})
        if (t[verb].isWord(word))
            return true;
    return false;
}

} // namespace

quint64 savesDone() { return saves; }

void detail::noteCommitted() { ++saves; }

// A write inside a transaction is left to the outermost commit to count: three updates that change
// rows add 3 on their own, but 1 within one Transaction.
void detail::noteWritten(const Session& session, int changed)
{
    if (changed > 0 && session.txDepth == 0 && session.backend && !session.backend->inTransaction())
        ++saves;
}

void closeAllConnections() { releaseAll(); }
void beforeClosingAll(std::function<void()> stop) { closingHooks().push_back(std::move(stop)); }

void setServerConnection(const QString& connectionText) { serverText() = connectionText.trimmed(); }
QString serverConnection() { return serverText(); }

Connection::Connection() = default;

Connection::~Connection()
{
    // An exception leaving a destructor would end the program.
    try {
        Close();
    } catch (...) {
    }
}

void Connection::Close()
{
    if (!session_)
        return;
    // The member is emptied before the session closes, so the connection reads as closed even if
    // closing throws.
    const std::shared_ptr<detail::Session> s = std::move(session_);
    session_.reset();
    detail::closeSession(*s);
}

void Connection::setProvider(const QString& text) { provider_ = text; }
QString Connection::Provider() const { return provider_; }

void Connection::Open(const QString& text)
{
    if (isOpen())
        throw Failure(u"Operation is not allowed when the object is open."_s);
    const QString connectionText = text.isEmpty() ? provider_ : text;
    auto session = detail::openSession(resolveConnectionText(connectionText), serverText());
    // session_ is set last: when opening fails, the connection stays closed and can be opened
    // again.
    track(session);
    session_ = std::move(session);
}

// Both are tested because releaseAll can close a session that this connection still points to.
bool Connection::isOpen() const { return session_ && session_->backend; }
int Connection::State() const { return isOpen() ? adStateOpen : adStateClosed; }
Store Connection::store() const { return session_ ? session_->store : Store::Main; }

int Connection::execute(const QString& sql) { return execute(sql, {}); }

int Connection::execute(const QString& sql, const QVariantList& params)
{
    if (!isOpen())
        throw Failure(u"Operation is not allowed when the object is closed."_s);
    const AdaptedStatement st = adaptStatement(sql, session_->backend->target());
    const int changed = session_->backend->exec(st.sql, st.params + params);
    if (writesRows(st.sql))
        detail::noteWritten(*session_, changed);
    // Reached only when the statement succeeded, and given the program's own text, not the adapted
    // one.
    detail::noteServerText(*session_->backend, sql, params);
    return changed;
}

void Connection::query(const QString& sql, const QVariantList& params, const RowSink& onRow)
{
    detail::Backend& b = detail::backendOf(session_.get());
    const AdaptedStatement st = adaptStatement(sql, b.target());
    b.query(st.sql, st.params + params, onRow);
    detail::noteServerText(b, sql, params);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    detail::Backend& b = detail::backendOf(session_.get());
    const AdaptedStatement st = adaptStatement(sql, b.target());
    const QVariant first = b.scalar(st.sql, st.params + params);
    detail::noteServerText(b, sql, params);
    return first;
}

// ---- PreparedStatement --------------------------------------------------------------------

PreparedStatement::PreparedStatement(Connection& conn, const QString& sql) : session_(conn.session())
{
    detail::Backend& b = detail::backendOf(session_.get());
    const AdaptedStatement st = adaptStatement(sql, b.target());
    // Kept to be put ahead of the caller's values at each execute.
    fixed_ = st.params;
    prepared_ = b.prepare(st.sql);
    // Its values are bound later: the server's prepare tells their types.
    detail::noteServerText(b, sql);
}

PreparedStatement::~PreparedStatement() = default;

int PreparedStatement::execute(const QVariantList& params)
{
    detail::backendOf(session_.get()); // closed since it was made
    const int changed = prepared_->execute(fixed_ + params);
    detail::noteWritten(*session_, changed);
    return changed;
}

QSqlDatabase Connection::database() const
{
    // With false, Qt hands back the connection without trying to open it.
    return session_ ? QSqlDatabase::database(session_->connectionName, false) : QSqlDatabase();
}

sqlite3* Connection::handle() const { return session_ ? session_->db : nullptr; }
std::shared_ptr<detail::Session> Connection::session() const { return session_; }
int Connection::transactionDepth() const { return session_ ? session_->txDepth : 0; }

// ---- Transaction --------------------------------------------------------------------------

namespace {
// Level 1 is the store's real transaction, so savepoint names start at velmar_tx_2.
QString savepoint(int level) { return u"velmar_tx_"_s + QString::number(level); }
} // namespace

Transaction::Transaction(Connection& conn) : session_(conn.session())
{
    if (!session_ || !session_->backend)
        throw Failure(u"Operation is not allowed when the object is closed."_s);
    const int level = session_->txDepth + 1;
    // The outermost level takes the write lock now, so what it reads stays true until commit.
    if (level == 1)
        session_->backend->begin(session_->store);
    else
        session_->backend->exec(u"SAVEPOINT "_s + savepoint(level));
    // Raised only after the store took the level; if that throws, the session's depth is
    // unchanged.
    session_->txDepth = level;
    level_ = level;
}

// A transaction left without commit, as when an exception passes, is undone here.
Transaction::~Transaction()
{
    if (done_)
        return;
    try {
        rollback();
    } catch (...) {
    }
}

// Levels must end innermost first: with two open, txDepth is 2 and committing level 1 throws. If
// the store refuses the commit, done_ stays false and the destructor still rolls back.
void Transaction::commit()
{
    if (done_)
        throw Failure(u"The transaction has already ended."_s);
    if (!session_->backend)
        throw Failure(u"The connection was closed before the transaction ended."_s);
    if (session_->txDepth != level_)
        throw Failure(u"An inner transaction is still open."_s);
    if (level_ == 1)
        session_->backend->commit();
    else
        session_->backend->exec(u"RELEASE "_s + savepoint(level_));
    session_->txDepth = level_ - 1;
    done_ = true;
    if (level_ == 1) // a savepoint's release is no save: the outer transaction may still be undone
        detail::noteCommitted();
}

void Transaction::rollback()
{
    if (done_)
        return;
    // Set before the store is asked, so the destructor does not repeat a rollback that threw.
    done_ = true;
    if (!session_->backend)
        return; // closing the connection rolled it back
    // Inner levels left open by mistake end with this one. SQLite may already have rolled the
    // whole transaction back after an error (no transaction left open): nothing more to undo.
    if (!session_->backend->inTransaction()) {
        session_->txDepth = 0;
        return;
    }
    if (level_ == 1) {
        session_->backend->rollback();
    } else {
        // ROLLBACK TO undoes the work but leaves the savepoint standing; RELEASE then removes it.
        session_->backend->exec(u"ROLLBACK TO "_s + savepoint(level_));
        session_->backend->exec(u"RELEASE "_s + savepoint(level_));
    }
    // Drops abandoned inner levels too: level 2 rolled back at depth 3 leaves 1.
    session_->txDepth = level_ - 1;
}

// Runs `write` again, once, when the store reports that an outermost transaction gave way; the
// second failure goes to the caller. Inside an open transaction there is one run, since the outer
// work would have to be redone as well. As `write` may run twice, whatever it changes outside the
// store must bear repeating.
void writeTransaction(Connection& conn, const std::function<void()>& write)
{
    for (int runs = conn.transactionDepth() == 0 ? 2 : 1;; --runs) {
        try {
            // Declared inside the try, so a failed run is rolled back before the handler decides
            // on another.
            Transaction tx(conn);
            write();
            tx.commit();
            return;
        } catch (const StoreFailure& f) {
            if (runs == 1 || !f.gaveWay())
                throw;
        }
    }
}

} // namespace platform::data
