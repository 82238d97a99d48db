#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

struct sqlite3;

// Tables of SQLite files beyond the program's connections (a backup, a transfer file): their
// definitions and columns found wherever a connection holds them, another file attached to a
// connection, and the merge of a file's rows into a store's table.
namespace platform::data {

// The schema ("main", "main_store", ...) of the first database of the connection that holds
// table `table`; throws platform::Failure when none does.
QString schemaOf(sqlite3* db, const QString& table);
// The statement that created the table, and its columns in order.
QString createStatement(sqlite3* db, const QString& table);
// The columns of the table in `schema` ("" for the schema schemaOf finds).
QStringList columnsOf(sqlite3* db, const QString& table, const QString& schema = {});

// Another SQLite file attached to a connection of the program while the object lives, so that
// rows move between the two in whole statements.
class Attached {
public:
    Attached(sqlite3* db, const QString& path, const char* schema, bool readOnly);
    ~Attached();
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    sqlite3* db_;
    const char* schema_;
};

QString in(const char* schema, const QString& table);
QString in(const QString& schema, const QString& table);

// The columns of `theirs` that `ours` has too, in our order and with our spelling; a column is
// matched by its name (letter case aside), wherever it stands.
QStringList sharedColumns(const QStringList& ours, const QStringList& theirs);
QString columnList(const QStringList& columns, const QString& prefix = {});

namespace detail {

// A read of a SQLite connection (and what it writes to attached files) that sees one moment of
// it, ended with the object: committed when asked, else rolled back.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    void commit();

private:
    sqlite3* db_;
};

// Where one table's merge runs: the store's table, the received rows (the attached file's table,
// or the server's copy of them) with their order in the file, and a runner of statements.
struct MergePlace {
    QString ours;
    QString theirs;
    QString order;   // the received rows' place in the file
    QString matches; // the temporary table pairing received rows with the store's
    QStringList columns; // shared by both, in our spelling
    std::function<int(const QString&, const QVariantList&)> exec;
    // Columns the added rows are given beyond the received ones: each value an expression over
    // the received row `r` and what `joined` adds to the rows' FROM.
    QStringList given;
    QStringList givenValues;
    QString joined;
    std::function<void(bool)> adding; // when given, run before (true) and after (false) the rows are added
};

// Merges the received rows of one table into the store: each chosen received row finds the
// store's first row with its key (`pairing` fills the matches table); the rows found are
// written over and the others added. Of received rows sharing a key the last one counts, as if
// each were merged in turn. Returns the rows chosen.
int mergeRows(const MergePlace& at, const QString& pairing, const QVariantList& bound);
// Its second half, once the matches table is filled: the writing, which drops that table.
void writeRows(const MergePlace& at);

} // namespace detail

} // namespace platform::data
