#pragma once
#include <QString>

struct sqlite3;

namespace platform::data {

// One SQLite file opened for one job apart from the program's connections (a store being made
// or brought up to date, a backup's work file, a transfer file), closed with the object. With
// `programFunctions` its statements may call val, len, vb_left and the rest as the stores do.
// Throws platform::Failure with the database's message and the file when it cannot be opened.
class SqliteFile {
public:
    SqliteFile(const QString& path, int flags, bool programFunctions = false);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;
    sqlite3* get() const { return db_; }
    void close();

private:
    sqlite3* db_ = nullptr;
};

} // namespace platform::data
