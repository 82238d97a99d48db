#include "platform/data/recordset_impl.h"
#include "platform/data/select_shape.h"
#include "platform/data/server_session.h"

#include <sqlite3.h>

#include <algorithm>

// How a record set writes its changes back: one INSERT, UPDATE or DELETE per row, found by
// rowid, or by the declared key columns through a view or join.
namespace platform::data {

using namespace Qt::StringLiterals;
using detail::kNoCurrent;
using detail::kReadOnly;
using detail::kRowGone;

namespace {
// A value's place in a statement: ?N on the files, $N on the server.
QString mark(bool server, int i) { return (server ? u'$' : u'?') + QString::number(i); }
} // namespace

void Recordset::Impl::bindKeys(detail::Statement& st, int first, int row) const
{
    for (int i = 0; i < keyColumns.size(); ++i)
        st.bind(first + i, cell(row, keyColumns[i]));
}

QVariantList Recordset::Impl::keyValues(int row) const
{
    QVariantList values;
    for (int c : keyColumns)
        values << cell(row, c);
    return values;
}

QString Recordset::Impl::keyWhere(int first) const
{
    const bool srv = server();
    QStringList parts;
    for (int i = 0; i < keyColumns.size(); ++i)
        parts << origins[keyColumns[i]] + (srv ? u" IS NOT DISTINCT FROM "_s : u" IS "_s) + mark(srv, first + i);
    return parts.join(u" AND "_s);
}

void Recordset::Impl::reread(int row)
{
    if (rereadSql.isEmpty())
        return;
    if (ServerSession* srv = server()) {
        readServerRow(*srv, row, rereadSql, mode == Mode::ByRowid ? QVariantList{rowids[row]} : keyValues(row));
        return;
    }
    detail::Statement st(db(), rereadSql);
    if (mode == Mode::ByRowid) {
        st.bind(1, rowids[row]);
        if (st.step())
            readRow(st.get(), row, 1);
    } else {
        bindKeys(st, 1, row);
        if (st.step())
            readRow(st.get(), row, 0);
    }
}

void Recordset::Impl::update()
{
    requireOpen();
    if (editMode == adEditNone)
        return;
    if (currentDeleted || bof() || eof())
        throw Failure(kNoCurrent);
    ServerSession* srv = server();
    sqlite3* h = srv ? nullptr : db();
    const int row = order[pos];
    QList<int> cols = edits.keys();
    std::sort(cols.begin(), cols.end());
    for (int c : cols)
        if (origins[c].isEmpty())
            throw Failure(u"Field '"_s + names[c] + u"' cannot be updated: it is not a column of "_s
                          + (table.isEmpty() ? u"a table"_s : table) + u'.');
    if (editMode == adEditAdd) {
        QStringList columns, marks;
        QVariantList values;
        for (int i = 0; i < cols.size(); ++i) {
            columns << origins[cols[i]];
            marks << mark(srv, i + 1);
            values << edits[cols[i]];
        }
        const QString sql = columns.isEmpty()
                                ? u"INSERT INTO "_s + table + u" DEFAULT VALUES"_s
                                : u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s)
                                      + u") VALUES ("_s + marks.join(u", "_s) + u')';
        if (srv) {
            rowids[row] = insertOnServer(sql, values);
        } else {
            detail::Statement st(h, sql);
            st.bindAll(values);
            st.step();
            rowids[row] = sqlite3_last_insert_rowid(h);
        }
    } else if (!cols.isEmpty()) {
        QStringList sets;
        QVariantList values;
        for (int i = 0; i < cols.size(); ++i) {
            sets << origins[cols[i]] + u" = "_s + mark(srv, i + 1);
            values << edits[cols[i]];
        }
        const int first = int(cols.size()) + 1;
        const QString where = mode == Mode::ByRowid ? u"rowid = "_s + mark(srv, first) : keyWhere(first);
        values << (mode == Mode::ByRowid ? QVariantList{rowids[row]} : keyValues(row));
        const QString sql = u"UPDATE "_s + table + u" SET "_s + sets.join(u", "_s) + u" WHERE "_s + where;
        int changed = 0;
        if (srv) {
            changed = srv->exec(sql, values);
        } else {
            detail::Statement st(h, sql);
            st.bindAll(values);
            st.step();
            changed = sqlite3_changes(h);
        }
        if (changed == 0)
            throw Failure(kRowGone);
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

void Recordset::Impl::deleteCurrent()
{
    requireCurrent();
    if (mode == Mode::ReadOnly)
        throw Failure(kReadOnly);
    const int row = order[pos];
    if (editMode == adEditAdd) { // a row never stored: deleting it is cancelling it
        cancelUpdate();
        return;
    }
    ServerSession* srv = server();
    const QString sql = u"DELETE FROM "_s + table + u" WHERE "_s
                        + (mode == Mode::ByRowid ? u"rowid = "_s + mark(srv, 1) : keyWhere(1));
    const QVariantList values = mode == Mode::ByRowid ? QVariantList{rowids[row]} : keyValues(row);
    int changed = 0;
    if (srv) {
        changed = srv->exec(sql, values);
    } else {
        sqlite3* h = db();
        detail::Statement st(h, sql);
        st.bindAll(values);
        st.step();
        changed = sqlite3_changes(h);
    }
    if (changed == 0)
        throw Failure(kRowGone);
    edits.clear();
    editMode = adEditNone;
    order.remove(pos);
    currentDeleted = true;
}

void Recordset::Impl::cancelUpdate()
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

void Recordset::Impl::planWrites(Mode mode, sqlite3* h, sqlite3_stmt* s, int hidden, const detail::Shape& shape,
                                 const QString& sql, QString& rereadSql)
{
    if (mode == Mode::ByRowid) {
        for (int c = 0; c < ncols; ++c) {
            const char* origin = sqlite3_column_origin_name(s, c + hidden);
            const char* from = sqlite3_column_table_name(s, c + hidden);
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
