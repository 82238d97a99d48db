#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

// The transfer files' jobs of a backend: a store's rows copied into a SQLite file, and a
// received file's rows merged into the store.
namespace platform::data::detail {

// One table's rows of a received file: those `where` admits (" WHERE ...", its values bound to
// ?1, ... against the file), each chosen one (the last of those sharing `keys`) paired with the
// store's first row with its keys, matched as IS does.
struct ReceivedRows {
    QString table;
    QStringList keys;
    QString where;
    QVariantList params;
};

// A SQLite file (a received transfer file) whose tables the store merges rows from.
class FileSource {
public:
    virtual ~FileSource() = default;
    // Merges each part's rows into the store's table of that name, the tables in the order
    // given: the rows found are written over and the others added. Columns are matched by name;
    // one the file lacks keeps the store's value. Returns the rows chosen of each part.
    virtual std::vector<int> merge(const std::vector<ReceivedRows>& parts) = 0;
};

// Rows of one table copied into a SQLite file: those whose `column` lies within the bounds
// (compared letter by letter, as the files compare texts), or all when `column` is empty.
struct RowRange {
    QString table;
    QString column;
    QVariant from, to;
};

class TransferJobs {
public:
    virtual ~TransferJobs() = default;
    // The files' definitions of the tables named, to make them in a new SQLite file.
    virtual QStringList fileDefinitions(const QStringList& tables) = 0;
    // Copies the rows of each range into the table of that name of the SQLite file at `path`
    // (made and holding those tables), every column both have, in the order they were
    // registered, the file numbering them anew; all under one moment of the store. Ranges that
    // are all whole tables copy those tables as the store holds them: each row keeps its row key
    // as its rowid, and the files check the store through on the way. `copied` is
    // told each table's rows as it is done. Returns the rows per range.
    virtual QList<int> copyToFile(const QString& path, const QList<RowRange>& ranges,
                                  const std::function<void(int rows)>& copied) = 0;
    // A received SQLite file, open at `file` and found at `path`, made reachable for merging
    // while the object lives; open it before the merge's transaction.
    virtual std::unique_ptr<FileSource> fileSource(const QString& path, sqlite3* file) = 0;
};

} // namespace platform::data::detail
