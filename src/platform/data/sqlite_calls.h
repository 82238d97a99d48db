#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// Small throwing wrappers around SQLite's C API, for the store files, the work files and the
// transfer files alike.
namespace platform::data::detail {

// Throws StoreFailure for a failure of the store (full, busy, damaged, unreadable), the clerk's
// sentence first; else platform::Failure with the database's own message.
[[noreturn]] void fail(sqlite3* db);

class Statement {
public:
    Statement(sqlite3* db, const QString& sql); // throws on a text the database rejects
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QVariant& value); // 1-based
    void bindAll(const QVariantList& values);
    bool step(); // true while there is a row; throws on error
    sqlite3_stmt* get() const { return stmt_; }
    bool isEmpty() const { return !stmt_; } // blanks or comments only
    QVariant value(int column) const;
    QByteArray tail() const { return tail_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QByteArray sql_;
    QByteArray tail_;
};

// Runs a statement (or several, one after the other) that returns nothing of interest.
int exec(sqlite3* db, const QString& sql, const QVariantList& params = {});
QVariant scalar(sqlite3* db, const QString& sql, const QVariantList& params = {});

// val, vb_left, vb_right, len, mid, isnull with VB/Jet meaning; on every connection.
void registerFunctions(sqlite3* db);
// Whether a statement calls one of those: an index that does can be written only where they are.
bool callsProgramFunction(const QString& statement);

// "table", "view" or "" for the object a name resolves to, searching the schemas in SQLite's
// own order (temp, main, attached).
QString objectType(sqlite3* db, const QString& name, const QString& schema = {});

// Runs the CREATE VIEW statements of a script as TEMP views (the only views SQLite lets reach an
// attached database); anything else in it is skipped, since a DROP would reach the main store.
void createTempViews(sqlite3* db, const QString& script);

inline constexpr auto kMainSchema = "main_store";

} // namespace platform::data::detail
