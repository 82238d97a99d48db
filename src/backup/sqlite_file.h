#pragma once
#include <QString>
#include <QStringList>

struct sqlite3;

// What the backup and the transfer files need of SQLite beyond the program's connections: a file
// opened for one job, and the definitions of tables found wherever a connection holds them.
namespace backup {

// One SQLite file opened for one job and closed with the object. Throws platform::Failure with
// the database's message when the file cannot be opened.
class SqliteFile {
public:
    SqliteFile(const QString& path, int flags);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;
    sqlite3* get() const { return db_; }
    void close();

private:
    sqlite3* db_ = nullptr;
};

// The schema ("main", "main_store", ...) of the first database of the connection that holds
// table `table`; throws platform::Failure when none does.
QString schemaOf(sqlite3* db, const QString& table);
// The statement that created the table, and its columns in order.
QString createStatement(sqlite3* db, const QString& table);
// The columns of the table in `schema` ("" for the schema schemaOf finds).
QStringList columnsOf(sqlite3* db, const QString& table, const QString& schema = {});

// A name between double quotes, for statements built from column names.
QString quoted(const QString& name);

} // namespace backup
