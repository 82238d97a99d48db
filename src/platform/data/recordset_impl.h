#pragma once
#include "platform/core/failure.h"
#include "platform/data/ado_constants.h"
#include "platform/data/recordset_notifier.h"
#include "platform/data/row_store.h"
#include "platform/data/session.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::data::detail {
class Backend;
class Cells;
class ServerBackend;
struct Shape;
}

// The record set's state, shared by its reading side (recordset.cpp) and its writing side
// (write_plan.cpp).
namespace platform::data {

class Connection;

namespace detail {
using namespace Qt::StringLiterals;
inline const QString kClosed = u"Operation is not allowed when the object is closed."_s;
inline const QString kNoCurrent = u"Either BOF or EOF is True, or the current record has been deleted. "
                                  u"Requested operation requires a current record."_s;
inline const QString kReadOnly = u"Current Recordset does not support updating. This may be a limitation "
                                 u"of the provider, or of the selected locktype."_s;
inline const QString kRowGone = u"Row cannot be located for updating. Some values may have been changed "
                                u"since it was last read."_s;

struct RecordsetImpl {
    enum class Mode { ReadOnly, ByRowid, ByKey };

    int cursorLocation = adUseServer;
    int cursorType = adOpenForwardOnly;
    int lockType = adLockReadOnly;
    Connection* conn = nullptr;
    QString writeTable;
    QStringList writeKeys;
    std::unique_ptr<RecordsetNotifier> notifier;

    bool open = false;
    std::weak_ptr<detail::Session> session;
    QString source;
    QStringList names;
    QHash<QString, int> index; // lower-case name -> first column of that name
    QStringList origins;       // the base column each field writes, "" when it cannot be written
    Mode mode = Mode::ReadOnly;
    QString table;             // written table
    QString rereadSql;         // one row again, after a write: ?1 = rowid, or the keys in order
    QList<int> keyColumns;

    int ncols = 0;
    detail::RowStore store;
    QList<qint64> rowids; // per stored row, when written back by rowid
    QList<int> order;     // position -> stored row

    int pos = -1;
    bool currentDeleted = false;
    int editMode = adEditNone;
    QHash<int, QVariant> edits;
    int posBeforeAdd = -1;

    // ---- storage --------------------------------------------------------------------------

    QVariant cell(int row, int col) const { return store.get(row, col); }
    void setCell(int row, int col, const QVariant& v) { store.set(row, col, v); }
    void readRow(sqlite3_stmt* st, int row, int first) { store.read(row, st, first); }
    int appendRow(bool nulls = true)
    {
        rowids.append(0);
        return store.appendRow(nulls);
    }

    void clear()
    {
        open = false;
        names.clear();
        index.clear();
        origins.clear();
        mode = Mode::ReadOnly;
        table.clear();
        rereadSql.clear();
        keyColumns.clear();
        fields.clear();
        ncols = 0;
        store.reset(0);
        rowids = {};
        order = {};
        pos = -1;
        currentDeleted = false;
        editMode = adEditNone;
        edits.clear();
    }

    // Leaves the set closed and empty unless released: a failure halfway through an open
    // leaves it as a failed ADO open does.
    struct ClearOnFailure {
        RecordsetImpl& r;
        bool armed = true;
        ~ClearOnFailure()
        {
            if (armed)
                r.clear();
        }
    };

    // ---- state ----------------------------------------------------------------------------

    int count() const { return int(order.size()); }
    bool bof() const { return order.isEmpty() || pos < 0; }
    bool eof() const { return order.isEmpty() || pos >= count(); }

    void requireOpen() const
    {
        if (!open)
            throw Failure(detail::kClosed);
    }
    void requireCurrent() const
    {
        requireOpen();
        if (bof() || eof() || currentDeleted)
            throw Failure(detail::kNoCurrent);
    }
    // The backend of the set's connection; throws once it is closed.
    detail::Backend& backend() const;
    void wrote(int changed) const; // a write of this record set went through (a save done outside a transaction)
    int column(const QString& name) const
    {
        requireOpen();
        const auto it = index.constFind(name.toLower());
        if (it == index.constEnd())
            throw Failure(QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                         "name or ordinal: ")
                          + name);
        return *it;
    }
    QVariant current(int col) const
    {
        requireCurrent();
        const auto it = edits.constFind(col);
        return it != edits.constEnd() ? *it : cell(order[pos], col);
    }

    // ---- writing (write_plan.cpp) ---------------------------------------------------------

    // The base column each field writes (its origin), the key columns of a declared write
    // target, and the statement that reads a written row again.
    void planWrites(Mode mode, sqlite3* h, sqlite3_stmt* s, int hidden, const detail::Shape& shape,
                    const QString& sql, QString& rereadSql);
    QVariantList keyValues(int row) const;
    QString keyWhere(int first) const;
    // Reads the stored row back after a write, so defaults, triggers and SQLite's own
    // conversions show as a fresh Open would show them.
    void reread(int row);
    void update();
    void deleteCurrent();
    void cancelUpdate();

    QList<int> fields; // per result column: its field, or -1 for a rowid read for writing back
    // A row read again into the stored row, its cells placed by `fields`.
    void readCells(int row, const detail::Cells& cells);

    // ---- on the office's server (recordset_server.cpp) --------------------------------------

    // Reads the rows as the server streams them; the table's rowid column, which "*" also
    // brings, is read for writing back and hidden from the fields.
    void openOnServer(detail::ServerBackend& backend, const std::shared_ptr<detail::Session>& s, const QString& text);
    // The shared end of a successful open: the set shows its first row.
    void opened(Mode mode, const QString& table, const QString& rereadSql,
                const std::shared_ptr<detail::Session>& s, const QString& text);
};

} // namespace detail
} // namespace platform::data
