/*
 * Turns the edits pending on the current row into a single SQL statement, then brings the cached
 * row in line with the store. The planning step has to run first: it gives each record set column
 * its quoted table column, or an empty text where it cannot be written, and in key mode it also
 * finds the key columns. Writes go from a position through the order list to a cached row, whose
 * rowid or key values pick the stored row. After a successful insert or update, the edits are
 * copied into the cache and the row is read again where a reread statement exists.
 */
#include "platform/data/recordset_impl.h"
#include "platform/data/backend.h"
#include "platform/data/select_shape.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

// How a record set writes its changes back: one INSERT, UPDATE or DELETE per row, found by
// rowid, or by the declared key columns through a view or join.
namespace platform::data {

using namespace Qt::StringLiterals;
using detail::kNoCurrent;
using detail::kReadOnly;
using detail::kRowGone;

detail::Backend& detail::RecordsetImpl::backend() const
{
    const auto s = session.lock();
    return detail::backendOf(s.get());
}

// The session is held weakly: if it has already gone, the count is dropped without an error.
void detail::RecordsetImpl::wrote(int changed) const
{
    if (const auto s = session.lock())
        detail::noteWritten(*s, changed);
}

// Values come in keyColumns order, the order in which keyWhere() numbers its marks, so the two
// must change together.
QVariantList detail::RecordsetImpl::keyValues(int row) const
{
    QVariantList values;
    for (int c : keyColumns)
        values << cell(row, c);
    return values;
}

// Numbering starts at first because an UPDATE has already used the lower marks for its SET values.
// With two edited columns and a two-column key, first is 3 and the key takes marks 3 and 4.
QString detail::RecordsetImpl::keyWhere(int first) const
{
    const detail::Backend& b = backend();
    QStringList parts;
    for (int i = 0; i < keyColumns.size(); ++i)
        parts << b.sameAs(origins[keyColumns[i]], first + i);
    return parts.join(u" AND "_s);
}

void detail::RecordsetImpl::readCells(int row, const detail::Cells& cells)
{
    for (int c = 0; c < cells.columns() && c < fields.size(); ++c) {
        // A statement column can have no field in the record set; a negative entry marks it, and
        // its cell is skipped.
        const int field = fields[c];
        if (field < 0)
            continue;
        switch (cells.kind(c)) {
        case detail::Cells::Kind::Null:
            store.setNull(row, field);
            break;
        case detail::Cells::Kind::Integer:
            store.setInteger(row, field, cells.integer(c));
            break;
        case detail::Cells::Kind::Real:
            store.setReal(row, field, cells.real(c));
            break;
        case detail::Cells::Kind::Text:
            store.setText(row, field, cells.text(c), cells.length(c));
            break;
        case detail::Cells::Kind::Blob:
            store.set(row, field, cells.value(c));
            break;
        }
    }
}

// Finds the row by its rowid or by the key values now in the cache, so update() calls it after
// storing the edits: a changed key is then looked up under its new value. When no row is found,
// the cached cells stay as they are.
void detail::RecordsetImpl::reread(int row)
{
    if (rereadSql.isEmpty())
        return;
    bool read = false; // the first row the condition finds
    backend().cells(rereadSql, mode == Mode::ByRowid ? QVariantList{rowids[row]} : keyValues(row),
                    [&](const detail::Cells& cells) {
                        if (!std::exchange(read, true))
                            readCells(row, cells);
                    });
}

void detail::RecordsetImpl::update()
{
    requireOpen();
    if (editMode == adEditNone)
        return;
    if (currentDeleted || bof() || eof())
        throw Failure(kNoCurrent);
    detail::Backend& b = backend();
    const int row = order[pos];
    QList<int> cols = edits.keys();
    std::sort(cols.begin(), cols.end());
    // Checked before any SQL is built, so one field without a table column refuses the whole
    // update and nothing is written.
    for (int c : cols)
        if (origins[c].isEmpty())
            throw Failure(u"Field '"_s + names[c] + u"' cannot be updated: it is not a column of "_s
                          + (table.isEmpty() ? u"a table"_s : table) + u'.');
    if (editMode == adEditAdd) {
        QStringList columns, marks;
        QVariantList values;
        for (int i = 0; i < cols.size(); ++i) {
            columns << origins[cols[i]];
            marks << b.mark(i + 1);
            values << edits[cols[i]];
        }
        const QString sql = columns.isEmpty()
                                ? u"INSERT INTO "_s + table + u" DEFAULT VALUES"_s
                                : u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s)
                                      + u") VALUES ("_s + marks.join(u", "_s) + u')';
        // A row written through a declared key is found again by that key, not by a rowid.
        if (mode == Mode::ByRowid)
            rowids[row] = b.insert(sql, values);
        else
            b.exec(sql, values);
        wrote(1);
    } else if (!cols.isEmpty()) {
        QStringList sets;
        QVariantList values;
        for (int i = 0; i < cols.size(); ++i) {
            sets << origins[cols[i]] + u" = "_s + b.mark(i + 1);
            values << edits[cols[i]];
        }
        const int first = int(cols.size()) + 1;
        const QString where = mode == Mode::ByRowid ? u"rowid = "_s + b.mark(first) : keyWhere(first);
        // Bound after the SET values, matching first. The key is taken before setCell() below
        // stores the edits, so a changed key column is still searched for by its earlier value.
        values << (mode == Mode::ByRowid ? QVariantList{rowids[row]} : keyValues(row));
        const QString sql = u"UPDATE "_s + table + u" SET "_s + sets.join(u", "_s) + u" WHERE "_s + where;
        // No row matched, so the row was removed or its key changed since it was read. The throw
        // leaves edits and editMode as they were, and cancelUpdate() can still drop them.
        if (b.exec(sql, values) == 0)
            throw Failure(kRowGone);
        wrote(1);
    }
    for (int c : cols)
        setCell(row, c, edits[c]);
    edits.clear();
    editMode = adEditNone;
    try {
        reread(row);
    } catch (const Failure&) {
        // The write is done; the row keeps the values as written.
    }
}

// Deletes the stored row first and touches the record set's state afterwards, so a failed DELETE
// leaves the position and pending edits unchanged.
void detail::RecordsetImpl::deleteCurrent()
{
    requireCurrent();
    if (mode == Mode::ReadOnly)
        throw Failure(kReadOnly);
    const int row = order[pos];
    if (editMode == adEditAdd) { // a row never stored: deleting it is cancelling it
        cancelUpdate();
        return;
    }
    detail::Backend& b = backend();
    const QString sql = u"DELETE FROM "_s + table + u" WHERE "_s
                        + (mode == Mode::ByRowid ? u"rowid = "_s + b.mark(1) : keyWhere(1));
    const QVariantList values = mode == Mode::ByRowid ? QVariantList{rowids[row]} : keyValues(row);
    if (b.exec(sql, values) == 0)
        throw Failure(kRowGone);
    wrote(1);
    edits.clear();
    editMode = adEditNone;
    // Just the place in order goes; the cached row and its rowid stay, so the row numbers held by
    // the other positions remain valid. pos now points at the following row, and currentDeleted
    // makes update() refuse to write to it by mistake.
    order.remove(pos);
    currentDeleted = true;
}

void detail::RecordsetImpl::cancelUpdate()
{
    if (editMode == adEditAdd) {
        // The added row is always the last stored row and the last position.
        order.removeLast();
        rowids.removeLast();
        store.removeLastRow();
        pos = posBeforeAdd;
    }
    edits.clear();
    editMode = adEditNone;
}

// Appends to origins and keyColumns, so both must be empty at the start: origins is indexed by
// column number.
void detail::RecordsetImpl::planWrites(Mode mode, sqlite3* h, sqlite3_stmt* s, int hidden, const detail::Shape& shape,
                                 const QString& sql, QString& rereadSql)
{
    if (mode == Mode::ByRowid) {
        for (int c = 0; c < ncols; ++c) {
            const char* origin = sqlite3_column_origin_name(s, c + hidden);
            const char* from = sqlite3_column_table_name(s, c + hidden);
            // An expression has no origin, and a joined table's column has another table name;
            // both get an empty origin, which update() refuses. The hidden leading columns are
            // stepped over: with hidden at 1, column 0 is statement column 1.
            const bool own = origin && from && shape.name.compare(QString::fromUtf8(from), Qt::CaseInsensitive) == 0;
            origins << (own ? u'"' + QString::fromUtf8(origin) + u'"' : QString());
        }
    } else if (mode == Mode::ByKey) {
        QHash<QString, QString> columns;
        detail::Statement info(h, u"SELECT name FROM pragma_table_info(?1)"_s);
        info.bind(1, writeTable.section(u'.', -1));
        while (info.step()) {
            const QString n = info.value(0).toString();
            columns.insert(n.toLower(), u'"' + n + u'"');
        }
        if (columns.isEmpty())
            throw Failure(u"no such table: "_s + writeTable);
        for (int c = 0; c < ncols; ++c)
            origins << columns.value(names[c].toLower());
        for (const QString& key : writeKeys) {
            const int c = int(index.value(key.toLower(), -1));
            if (c < 0 || origins[c].isEmpty())
                throw Failure(u"The key column '"_s + key + u"' is not in the record set."_s);
            keyColumns << c;
        }
        if (shape.single) {
            QStringList where;
            // IS rather than =, so that a null key value still finds its row.
            for (int i = 0; i < keyColumns.size(); ++i)
                where << origins[keyColumns[i]] + u" IS ?"_s + QString::number(i + 1);
            rereadSql = detail::rereadWhere(sql::tokenize(sql), shape, where.join(u" AND "_s));
        }
    } else {
        for (int c = 0; c < ncols; ++c)
            origins << QString();
    }
}

} // namespace platform::data
