#pragma once
#include "platform/data/connection.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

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

// Both stores made fresh from db/ in a temporary data folder, with the two connections of the
// program open on them: sql() as Sql_Conn, mdb() as Mdb_Conn. The previous data folder comes
// back when the fixture ends.
class Stores {
public:
    Stores();
    ~Stores();
    Stores(const Stores&) = delete;
    Stores& operator=(const Stores&) = delete;

    QString folder() const { return dir_.path(); }
    platform::data::Connection& sql() { return sql_; }
    platform::data::Connection& mdb() { return mdb_; }

    // Adds one row through the main connection (column -> value).
    void insert(const QString& table, const QVariantMap& row);
    // The first column of the first row, or a null value.
    QVariant scalar(const QString& sql, platform::data::Connection* conn = nullptr);

private:
    QTemporaryDir dir_;
    QString previousFolder_;
    platform::data::Connection sql_;
    platform::data::Connection mdb_;
};

// A test whose every case starts from fresh stores.
class StoreTest : public ::testing::Test {
protected:
    Stores stores;
};

} // namespace velmar_test
