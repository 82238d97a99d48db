#pragma once
#include "platform/data/stores.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

struct sqlite3;

namespace platform::data {

// ADO object states.
inline constexpr int adStateClosed = 0;
inline constexpr int adStateOpen = 1;

namespace detail {
struct Session;
class Prepared;
} // namespace detail

// An ADO-like connection to one of the two stores. The provider text is a connection text of
// the program (SQLOLEDB, MSDASQL, Jet, DAO); the resolver picks the store. The side store's
// connection attaches the main store as "main_store", so every table is reachable from it, and
// creates the side store's saved queries as TEMP views. Every statement goes through the dialect
// adapter. Every failure throws platform::Failure carrying the database's message.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Close(); // a connection that is not open is left alone
    void setProvider(const QString& text);
    QString Provider() const;
    // Opens with text, or with the provider text when text is empty. Fails when already open.
    void Open(const QString& text = {});
    bool isOpen() const;
    int State() const; // adStateOpen / adStateClosed
    Store store() const; // meaningful when open

    // Runs a statement (adapted); returns the number of rows it changed.
    int execute(const QString& sql);
    // The same with values bound to ?1, ?2, ... in the text, on either store.
    int execute(const QString& sql, const QVariantList& params);
    // Hands each row of a query, its values bound to ?1, ?2, ..., to onRow as the store gives
    // them (no row held after onRow returns).
    using RowSink = std::function<void(const QVariantList& row)>;
    void query(const QString& sql, const QVariantList& params, const RowSink& onRow);
    // The first column of a query's first row; null when it finds no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    QSqlDatabase database() const;
    sqlite3* handle() const; // null when closed

    std::shared_ptr<detail::Session> session() const; // for record sets
    int transactionDepth() const;

private:
    friend class Transaction;
    QString provider_;
    std::shared_ptr<detail::Session> session_;
};

// One statement made ready once and run many times, its values bound to ?1, ?2, ...: for
// writing many rows at the speed of the store. Lives no longer than its connection's open.
class PreparedStatement {
public:
    PreparedStatement(Connection& conn, const QString& sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;
    int execute(const QVariantList& params); // the rows it changed

private:
    std::shared_ptr<detail::Session> session_;
    QVariantList fixed_; // a procedure call's own values, bound first
    std::unique_ptr<detail::Prepared> prepared_;
};

// Closes every connection of the process still open, wherever it is held (a window's own, a
// data control's), rolling back what is uncommitted. The last connection to a store that closes
// folds SQLite's write-ahead log into the store file; a process that ends with one open leaves
// its saves in the log. For the program's end.
void closeAllConnections();
// Runs at the start of closeAllConnections (and at exit): work on other threads that holds
// connections of its own stops there, so that nothing keeps a store open past the end.
void beforeClosingAll(std::function<void()> stop);

// Connections opened from now on go to the office's database server named by this libpq
// connection text (its two schemas standing for the two stores); empty: the store files.
// The program's start sets it from the installation's choice of store.
void setServerConnection(const QString& connectionText);
QString serverConnection();

// Transaction tx(conn); ...; tx.commit(); -- rolled back when it goes out of scope uncommitted.
// The outermost guard takes the write lock at once (BEGIN IMMEDIATE), so a number read inside it
// cannot be taken by another writer; nested guards are savepoints. While it is open, a write
// through the other connection to the same store waits (busy timeout 5 s) and then fails.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    std::shared_ptr<detail::Session> session_;
    int level_ = 0;
    bool done_ = false;
};

// How many saves the store answered as done on this thread's connections: an outermost
// transaction's COMMIT (not a savepoint's, not one rolled back), or a write outside any
// transaction that changed rows. A save counted here is done whatever fails after it.
quint64 savesDone();

// Runs `write` in one Transaction that commits when it returns. When the server undid it so
// that another workstation's could go on (a deadlock, a serialization failure), nothing of it
// stayed: an outermost transaction is run once more, `write` whole from its start, before the
// failure is let through. Inside another transaction the failure ended the outer one too, so
// it is let through at once.
void writeTransaction(Connection& conn, const std::function<void()>& write);

} // namespace platform::data
