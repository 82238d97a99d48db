#pragma once
#include "platform/data/connection.h"
#include "support/server_fixture.h"
#include "support/server_texts_record.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

namespace velmar_test {

// The program's connection texts, as the main window sets them.
namespace texts {
inline const QString SqlConnStr = QStringLiteral(
    "SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info= 0;Initial Catalog=Velmar_Sana;"
    "Data Source=HOST\\VELMARNEW");
inline const QString MdbPath = QStringLiteral("e:\\data\\reror_varek.mdb");
inline const QString JetConnStr = QStringLiteral(
    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=e:\\data\\reror_varek.mdb;Mode=ReadWrite;"
    "Persist Security Info=False");
inline const QString DaoConnect = QStringLiteral(";database=e:\\data\\reror_varek;pwd=kov7302;");
inline const QString MdbConn = QStringLiteral(
    "MSDASQL.1;Persist Security Info=False;Extended Properties=DSN=MS Access Database;"
    "DBQ=e:\\data\\reror_varek.mdb;DriverId=281;FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;;"
    "PWD=kov7302;;UID=admin;");
} // namespace texts

// This run keeps its stores on the test server (ctest's second run of each program).
inline bool storesOnServer() { return qEnvironmentVariable("VELMAR_TEST_STORE") == u"server"; }

// Both stores made fresh from db/ in a temporary data folder (on the test server in the
// server run, the data folder still the program's own), with the two connections of the
// program open on them: sql() as Sql_Conn, mdb() as Mdb_Conn. The previous data folder comes
// back when the fixture ends.
class Stores {
public:
    Stores();
    ~Stores();
    Stores(const Stores&) = delete;
    Stores& operator=(const Stores&) = delete;

    QString folder() const { return dir_.path(); }
    bool onServer() const { return server_ != nullptr; }
    // The main store's session on the server in the server run; for what only SQL can reach.
    platform::data::ServerSession* server() { return server_ ? &server_->session() : nullptr; }
    platform::data::Connection& sql() { return sql_; }
    platform::data::Connection& mdb() { return mdb_; }

    // Changes the make of the store behind conn, the main one by default (a table renamed away,
    // say), as the stores' owner: the program's connections are a clerk's in the server run.
    void changeMake(const QString& sql, platform::data::Connection* conn = nullptr);
    // Adds one row through the main connection (column -> value).
    void insert(const QString& table, const QVariantMap& row);
    // The first column of the first row, or a null value.
    QVariant scalar(const QString& sql, platform::data::Connection* conn = nullptr);

    // The store behind conn (the main one by default) refuses the events' writes to `table`
    // with `message` from now on, as a full or write-protected disk would; allowWrites ends it.
    void refuseWrites(const QString& table, const QString& message = QStringLiteral("disk is write-protected"),
                      const QStringList& events = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                                   QStringLiteral("DELETE")},
                      platform::data::Connection* conn = nullptr);
    void allowWrites(const QString& table, platform::data::Connection* conn = nullptr);

private:
    // The session that changes the stores' make as their owner under the connection's schemas
    // (server run; null on the files) until leaveOwnersSession.
    platform::data::ServerSession* ownersSession(platform::data::Connection& c);
    void leaveOwnersSession();
    QTemporaryDir dir_;
    QString previousFolder_;
    std::unique_ptr<ProgramOnServer> server_;
    platform::data::Connection sql_;
    platform::data::Connection mdb_;
};

// Another program holding the main store's write lock while it lives, as a workstation in the
// middle of a save does.
class OtherProgramWriting {
public:
    explicit OtherProgramWriting(Stores& stores);
    ~OtherProgramWriting();
    OtherProgramWriting(const OtherProgramWriting&) = delete;
    OtherProgramWriting& operator=(const OtherProgramWriting&) = delete;

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

// Another workstation's statement on the main store (the connection text the windows open),
// on a thread and a connection of its own: none of the running action's writes.
void anotherWorkstation(const QString& sql);

// A test whose every case starts from fresh stores.
class StoreTest : public ::testing::Test {
protected:
    Stores stores;
};

} // namespace velmar_test

// Skips a test of what only the store files have (their bytes, locks, the write-ahead log) in
// the server run.
#define VELMAR_FILES_ONLY()                                                                        \
    do {                                                                                           \
        if (velmar_test::storesOnServer())                                                         \
            GTEST_SKIP() << "a test of the store files";                                           \
        velmar_test::markFilesOnlyTest();                                                          \
    } while (0)
