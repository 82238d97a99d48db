#pragma once
#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"

#include <QCoreApplication>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velmar_test {

// The throwaway database server scripts/test starts ($VELMAR_TEST_SERVER, a libpq connection
// text); empty when none runs.
inline QString testServer() { return qEnvironmentVariable("VELMAR_TEST_SERVER"); }

// Drops the databases this process copied its tests' stores from; at its end (test_main).
void dropStoresTemplates();

// A database of its own on the test server for one test, dropped when it ends, so test
// programs running at once never see each other's schemas. Empty, or with both stores as their
// owner makes them from db/ (copied from what this process made once: see the .cpp).
class ScratchDatabase {
public:
    enum Content { Empty, OwnersStores };
    explicit ScratchDatabase(Content content = Empty);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // The test server's connection text with this database (libpq takes the last dbname), as
    // the server's superuser; as the stores' owner; as a clerk (scripts/pg_cluster makes both).
    QString text() const { return testServer() + QStringLiteral(" dbname=") + name_; }
    QString ownerText() const { return text() + QStringLiteral(" user=") + kOwnerRole; }
    QString clerkText() const { return text() + QStringLiteral(" user=") + kClerkRole; }

    static constexpr QLatin1StringView kOwnerRole{"velmar_owner"};
    static constexpr QLatin1StringView kClerksGroup{"velmar_clerks"};
    static constexpr QLatin1StringView kClerkRole{"velmar_clerk"};

private:
    QString name_;
};

// Both stores made on a database of the test server of their own, and a session of the main
// store on it (server()); skipped when no server runs.
class ServerStoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (testServer().isEmpty())
            GTEST_SKIP() << "no database server (VELMAR_TEST_SERVER is not set)";
        db_ = std::make_unique<ScratchDatabase>();
        session_ = std::make_unique<platform::data::ServerSession>(db_->text(), platform::data::Store::Main);
        platform::data::ensureServerStores(*session_);
    }
    platform::data::ServerSession& server() { return *session_; }
    QString serverText() const { return db_->text(); }

private:
    std::unique_ptr<ScratchDatabase> db_;
    std::unique_ptr<platform::data::ServerSession> session_;
};

// Both stores made by their owner on a database of the test server, and the program's
// connections sent there as a clerk's role from now until it ends; session() is one of the main
// store's as the server's superuser, for what a test puts in or reads.
class ProgramOnServer {
public:
    ProgramOnServer() : db_(ScratchDatabase::OwnersStores), session_(db_.text(), platform::data::Store::Main)
    {
        platform::data::setServerConnection(db_.clerkText());
    }
    ~ProgramOnServer() { platform::data::setServerConnection({}); }
    ProgramOnServer(const ProgramOnServer&) = delete;
    ProgramOnServer& operator=(const ProgramOnServer&) = delete;
    platform::data::ServerSession& session() { return session_; }

private:
    ScratchDatabase db_;
    platform::data::ServerSession session_;
};

// The message of the failure a step throws; empty when it throws none.
inline QString failureOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::Failure& f) {
        return f.message();
    }
    return {};
}

// Ends a session's connection from the server's side, as a restart or an administrator does,
// and returns once the server has let it go.
inline void endBackend(platform::data::ServerSession& admin, const QVariant& pid)
{
    admin.exec(QStringLiteral("SELECT pg_terminate_backend($1)"), {pid});
    while (admin.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1"), {pid}).toLongLong() > 0) {
    }
}

// Another workstation's transaction the test holds open while the program under test waits on
// it: begun in a session the server never ends for idling, however long a busy machine takes.
inline void beginHeld(platform::data::ServerSession& other)
{
    other.exec(QStringLiteral("SET idle_in_transaction_session_timeout = 0"));
    other.exec(QStringLiteral("BEGIN"));
}

// The test server restarting under the program while this lives (or until back()): the
// database of `inside` (a session the test keeps) takes no new connection, and every other
// connection open on it is ended, so the program's next statement finds the server refusing
// it, as during a restart.
class ServerRestarting {
public:
    explicit ServerRestarting(platform::data::ServerSession& inside) : outside_(testServer())
    {
        name_ = inside.scalar(QStringLiteral("SELECT current_database()")).toString();
        const QVariant kept = inside.scalar(QStringLiteral("SELECT pg_backend_pid()"));
        outside_.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(name_));
        QVariantList others;
        outside_.stream(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = $1 "
                                       "AND backend_type = 'client backend' AND pid <> $2"),
                        {name_, kept}, [&](const QVariantList& row) { others << row[0]; });
        for (const QVariant& pid : others)
            endBackend(outside_, pid);
    }
    ~ServerRestarting()
    {
        try {
            back();
        } catch (...) {
        }
    }
    ServerRestarting(const ServerRestarting&) = delete;
    ServerRestarting& operator=(const ServerRestarting&) = delete;

    // The server takes connections again.
    void back()
    {
        if (away_)
            outside_.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(name_));
        away_ = false;
    }

private:
    platform::data::ServerSession outside_; // on the server's own database
    QString name_;
    bool away_ = true;
};

} // namespace velmar_test

// Skips a test that needs the database server when scripts/test did not start one.
#define VELMAR_NEEDS_SERVER()                                                                      \
    do {                                                                                           \
        if (velmar_test::testServer().isEmpty())                                                   \
            GTEST_SKIP() << "no database server (VELMAR_TEST_SERVER is not set)";                  \
    } while (0)
