#pragma once
#include "platform/data/server_errors.h"
#include "platform/data/stores.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;
struct pg_cancel;

// A connection to the office's database server (PostgreSQL, through libpq). The connection
// text is libpq's, "host=... dbname=..." or a postgresql:// URI; with no password in it the server knows the user by
// the operating system's sign-in (peer or GSS), as the office's integrated security did.
namespace platform::data {

// How long a statement waits for the server's next byte before the program asks whether the
// server answers at all (a new connection's greeting, given as long): one that does not is told
// with kServerSilentText, whatever the network does with the bytes held. Ten seconds unless set;
// returns the limit it replaces.
int setServerSilenceLimit(int milliseconds);

// What the program learned of saves whose COMMIT lost its answer (kSaveDoneLinkLostText,
// kEarlierSaveDoneText, ...), oldest first, each handed out once: the windows tell them.
QStringList takeSaveOutcomes();

// One action of the clerk's: what a key, a click or a window's opening sets going, with every
// handler it runs in turn. The first time the server's link fails within it (a server that went
// silent, a connection that cannot be made) ends it: its later statements, on every session, fail
// at once with that failure instead of waiting for the server again, and the next action
// connects again. Outside any action each statement stands alone.
class ServerAction {
public:
    ServerAction();
    ~ServerAction();
    ServerAction(const ServerAction&) = delete;
    ServerAction& operator=(const ServerAction&) = delete;
    // The failure that ended the action running on this thread; null while none did.
    static const ServerFailure* endedBy();
};

// The rows of one result as libpq holds them, read cell by cell without making a QVariant of
// each: what reads a whole register (a record set, an export) takes the text libpq gives.
// The cells' kinds are those value() gives: whole numbers (and flags, as 0/1) are integers.
class ServerRows {
public:
    enum class Kind { Null, Integer, Real, Text };

    ServerRows() = default;
    ~ServerRows();
    ServerRows(ServerRows&& other) noexcept;
    ServerRows& operator=(ServerRows&& other) noexcept;
    ServerRows(const ServerRows&) = delete;
    ServerRows& operator=(const ServerRows&) = delete;

    int rows() const;
    int columns() const { return int(types_.size()); }
    QString name(int column) const;

    // A sum past 64 bits throws SumTooLarge, as the files' store does.
    Kind kind(int row, int column) const;
    qint64 integer(int row, int column) const; // of an Integer cell
    double real(int row, int column) const;    // of an Integer or Real cell
    const char* text(int row, int column) const; // libpq's text, UTF-8, NUL-terminated
    int length(int row, int column) const;
    // Whether libpq's text of a cell that is not NULL is its value's own text: so for text and
    // for whole numbers, not for a flag ("t" for 1) nor a real number.
    bool spelledAsValue(int column) const;
    QVariant value(int row, int column) const;

private:
    friend class ServerSession;
    void take(pg_result* r); // keeps the column types when the columns are the same
    pg_result* r_ = nullptr;
    std::vector<quint8> types_;
};

// Rows for COPY ... FROM STDIN in its text format, each value written as a bound value
// travels (exec()): a NULL as \N, and the backslash, tab, newline and carriage return escaped.
class CopyRows {
public:
    void add(const QVariant& value);
    void endRow();

private:
    friend class ServerSession;
    QByteArray text_;
    bool rowStarted_ = false;
};

class ServerSession {
public:
    // Throws ServerFailure with the clerk's sentence for why (connectFailureText) when the
    // server cannot be reached or refuses the connection.
    explicit ServerSession(const QString& connectionText);
    // A session of one store: its schema first on the search path (the side store's, then the
    // main store's, as the side file attaches the main one), kept when the session reconnects.
    ServerSession(const QString& connectionText, Store store);
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    // Runs one statement with its values bound to $1, $2, ...; returns the rows it changed.
    // A connection the server dropped (a restart) is made again first, outside a transaction;
    // inside one the statement fails, since what the transaction did is gone, and so does every
    // statement after it until the transaction is ended (COMMIT fails, ROLLBACK ends it). A
    // server that stops answering is a dropped connection too. Every failure is a ServerFailure
    // with the clerk's sentence (serverFailureText); in a transaction a failure spoiled, the
    // first failure's.
    int exec(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Hands the rows of a query to onRow one at a time as the server sends them (libpq's
    // single-row mode), so a large result never sits whole in memory. columns, when given,
    // receives the column names before the first row. Throws platform::Failure on an error,
    // also one that comes after some rows.
    using RowSink = std::function<void(const QVariantList& row)>;
    void stream(const QString& sql, const QVariantList& params, const RowSink& onRow,
                QStringList* columns = nullptr);
    // The same, handing each row as libpq's cells (row 0 of the rows given).
    using CellSink = std::function<void(const ServerRows& row)>;
    void streamCells(const QString& sql, const QVariantList& params, const CellSink& onRow,
                     QStringList* columns = nullptr);
    // A look-up in the server's catalog (what a name is, its columns): the first column of its
    // rows as text, asked of the server once per connection. A change of the schema sent on
    // this session (CREATE, ALTER, DROP) forgets every answer, as does a new connection.
    QStringList lookUp(const QString& sql, const QVariantList& params = {});

    // Every row of a query at once, for a bounded one (a cursor's batch).
    ServerRows fetch(const QString& sql, const QVariantList& params = {});

    // A statement of no values sent now and read later, so the server works on it while the
    // program works through what it has (a cursor's next batch): its result is read whole before
    // any other statement goes out and kept until taken. One at a time; none is sent on a
    // connection that is gone, nor while another waits.
    void sendAhead(const QString& sql);
    // The rows of `sql` sent ahead (run now, when it was not), or its failure, as fetch() gives them.
    ServerRows takeAhead(const QString& sql);
    // Reads what was sent ahead, if anything, and forgets it (a reader that stopped early).
    void dropAhead();
    // Takes in what the server has sent of the statement sent ahead, without waiting for more,
    // so a server sending a large result is not held up by a full socket.
    void drawAhead();

    // Runs `sql`, a COPY ... FROM STDIN of the text format, with the rows `more` adds: it is
    // called again as long as it returns true, and what it added each time is sent. Returns the
    // rows the server took. The copy is one statement: when it fails, or `more` throws (which is
    // rethrown), the table has none of the rows. Fails as exec() does.
    int copyIn(const QString& sql, const std::function<bool(CopyRows& rows)>& more);

    // Also true for a transaction lost with its connection that nobody has ended yet.
    bool inTransaction() const;

    // Starts the write transaction of a store and takes the store's write lock at once (an
    // advisory lock of the transaction), as BEGIN IMMEDIATE does on the files: what is read
    // inside it (a next number, a duplicate check) cannot be taken by another workstation until
    // it ends. The side store's transaction takes the main store's lock too, as its connection
    // reaches the main store's tables. A wait past waitMs fails with kStoreBusyText and leaves no
    // transaction open.
    void begin(Store store, int waitMs = 5000);
    // Fails unless the server says it committed: a transaction lost with its connection, or one
    // a failed statement spoiled (the server rolls it back at COMMIT), is no save. COMMIT
    // answered is a save, whatever becomes of the connection after it. When the link breaks
    // with COMMIT on its way, the server is asked on a new connection whether the transaction
    // begun by begin() committed: it did (returns, kSaveDoneLinkLostText handed to
    // takeSaveOutcomes), it did not (kSaveUndoneLinkLostText), or it cannot be asked yet
    // (kSaveUnknownText, SQLSTATE 08007; asked on the next connection, kEarlierSave*Text).
    void commit();
    void rollback(); // nothing open is nothing to undo

    // How often the session sent the server something and waited for its answer (a statement,
    // a query's prepare, COMMIT): what an opening or a save costs in round trips.
    quint64 roundTrips() const { return roundTrips_; }

    // The SQLSTATE of the last statement that failed ("55P03": a lock wait ran out).
    const QByteArray& failedState() const { return lastState_; }

    // Asks the server to stop the statement this session runs now (it then fails with the
    // server's "57014"); may be called from another thread than the one running it.
    void cancel();

private:
    ServerSession(const QString& connectionText, const QByteArray& options);
    bool connected() const;
    // Makes the connection again after it went away; throws connectFailureText when it cannot.
    void reconnect();
    // Takes a store's write lock inside the open transaction; fails as begin() does.
    void lock(Store store, int waitMs);

    // The transaction begin() opened, as the server numbers it (pg_current_xact_id).
    std::optional<qint64> xact_;
    // A transaction whose COMMIT lost its answer, and the server process that held it.
    struct Unsettled {
        qint64 xact = 0;
        int backend = 0;
    };
    std::optional<Unsettled> unsettled_;
    enum class Outcome { Committed, Aborted, Unknown };
    // Asks the server what became of the unsettled transaction; one still open is ended first,
    // so that no COMMIT arriving after the answer can make it untrue. Unknown keeps it to ask again.
    Outcome settle();
    // The same on a connection made later, the answer handed to takeSaveOutcomes().
    void settleEarlier();
    // Before each statement: records whether a transaction is open, and makes a dropped
    // connection again only when none was; otherwise throws, as the statement would fail.
    void ensureConnected(const QByteArray& text);
    // The connection went away under the statement `text`: throws `sentence` (kConnectionLostText
    // unless said), libpq's words after it.
    [[noreturn]] void connectionLost(const QByteArray& text, const QString& sentence = kConnectionLostText);
    void noteFailure(const pg_result* r);
    [[noreturn]] void failed() const; // the failure noted last, as the clerk reads it

    // The next result of the statement sent, once it is whole; null after the last. Waits for
    // the network as long as the server answers at all (setServerSilenceLimit); else the
    // connection is given up as one the server dropped, and this throws kServerSilentText.
    pg_result* next(const QByteArray& text);
    void await(const QByteArray& text);
    void giveUp(); // closes the connection as one the server dropped
    bool answers() const; // a new connection to the server is greeted
    // Reads every result of the statement sent: the first failure, else the last result.
    pg_result* collect(const QByteArray& text);
    // Runs a statement of no values whose failure does not matter (DEALLOCATE).
    void quietly(const QByteArray& text);
    // Runs a statement to its whole result; throws platform::Failure as exec() does.
    pg_result* run(const QString& sql, const QVariantList& params);
    // Reads the results of the statement sent: true when it did what it was sent for, else the
    // failure is noted (noteFailure). `handed` is set once any row went on to the caller.
    using Reader = std::function<bool(const QByteArray& text, bool& handed)>;
    // Sends a statement, a query as its prepared statement, and reads it with `read`. A
    // statement the connection no longer holds, or whose tables changed under it, is prepared
    // and sent once more, unless rows went on already or a transaction is open.
    void send(const QString& sql, const QVariantList& params, bool rowByRow, const Reader& read);

    // A query's text is parsed once per connection: the name of its prepared statement,
    // prepared now if it is new; empty for a text that is not kept (anything but a query).
    // A number search plans its view's joins once, not at every run.
    QByteArray preparedFor(const QByteArray& text, int params);
    // A failed run that a fresh prepare mends: the server lost the statement, or a table under
    // it changed its columns ("cached plan must not change result type").
    bool forgetStale(const QByteArray& text, const QByteArray& name);
    struct Prepared {
        QByteArray name;
        quint64 used = 0;
    };
    QHash<QByteArray, Prepared> prepared_;
    quint64 uses_ = 0;
    quint64 made_ = 0;
    quint64 roundTrips_ = 0;
    // The look-ups' answers, by their text and values.
    QHash<QString, QStringList> lookedUp_;
    bool schemaChanged_ = false; // in the open transaction: its end forgets the answers again
    bool writesWarmed_ = false;  // this connection's server process has planned the register's triggers
    void noteSchemaChange(const QByteArray& text);

    pg_conn* conn_ = nullptr;
    // What cancel() sends, made anew with each connection; guarded, as cancel() comes from elsewhere.
    void renewCancel();
    std::mutex cancelGuard_;
    pg_cancel* cancel_ = nullptr;
    std::vector<QByteArray> keys_, values_; // libpq's keywords the connection was made with
    bool gone_ = false;    // given up on for its silence: closed as if the server had dropped it
    QByteArray lastState_; // SQLSTATE of the last failed statement
    QByteArray cause_;     // that of the first failure of a spoiled transaction
    QString lastError_;    // and the clerk's words for it
    // A transaction was open at the last statement: when the connection is gone, it went with it.
    bool held_ = false;

    // The statement sent ahead: waiting for its result, or its result (rows or failure) read.
    struct Ahead {
        QByteArray text;
        bool waiting = true;
        pg_result* rows = nullptr;
        std::exception_ptr failure;
    };
    std::optional<Ahead> ahead_;
    void settleAhead(); // reads the result of the statement sent ahead, if it waits
};

} // namespace platform::data
