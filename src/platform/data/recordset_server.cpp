#include "platform/data/backend_impl.h"
#include "platform/data/column_names.h"
#include "platform/data/dialect.h"
#include "platform/data/recordset_impl.h"
#include "platform/data/select_shape.h"
#include "platform/data/sql_tokens.h"

// A record set over the office's server: the rows come as the server streams them, and are
// written back by the rowid column every table there carries.
namespace platform::data {

using namespace Qt::StringLiterals;

void detail::ServerBackend::openRecordset(detail::RecordsetImpl& set, const std::shared_ptr<Session>& session,
                                          const QString& text)
{
    set.openOnServer(*this, session, text);
}

namespace {

// The columns of a table of the server, lower-case; none for a view or a name that is no table.
QHash<QString, QString> tableColumns(detail::ServerBackend& srv, const QString& table)
{
    QHash<QString, QString> columns;
    const QStringList names = srv.session().lookUp(
        u"SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
        u"WHERE c.oid = to_regclass($1) AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped"_s,
        {table.toLower()});
    for (const QString& n : names)
        if (n != u"rowid")
            columns.insert(n.toLower(), n);
    return columns;
}

// ?1 of the statements the shape makes for the files is $1 on the server.
QString serverMarks(QString sql) { return sql.replace(u"?1"_s, u"$1"_s); }

} // namespace

void detail::RecordsetImpl::openOnServer(detail::ServerBackend& srv, const std::shared_ptr<detail::Session>& s,
                                   const QString& text)
{
    bool crosstab = false;
    AdaptedStatement st = srv.adaptRead(text, &crosstab);
    if (!crosstab)
        st.sql = srv.withTotalOrder(st.sql, nullptr);

    Mode m = Mode::ReadOnly;
    QString sql = st.sql, writeTo, reread;
    detail::Shape shape;
    QHash<QString, QString> columns;
    const sql::Tokens t = sql::tokenize(st.sql);
    const detail::Shape readShape = crosstab ? detail::Shape{} : detail::shapeOf(t);
    if (!crosstab && st.params.isEmpty()) {
        shape = readShape;
        const bool target = !writeTable.isEmpty() && writeTable.compare(shape.name, Qt::CaseInsensitive) != 0;
        if (shape.single && !target) {
            columns = tableColumns(srv, shape.table);
            if (!columns.isEmpty()) {
                m = Mode::ByRowid;
                writeTo = shape.table;
                const detail::RowidQuery q = detail::rowidQuery(t, shape);
                sql = q.sql;
                reread = serverMarks(q.reread);
            }
        }
    }
    if (m == Mode::ReadOnly && !writeTable.isEmpty()) {
        m = Mode::ByKey;
        writeTo = writeTable;
        columns = tableColumns(srv, writeTable);
        if (columns.isEmpty())
            throw Failure(u"no such table: "_s + writeTable);
    }

    // A view of one leading table carries that table's rowid last: read with no order of its
    // own, its rows come in that order, as the files' scan gives them.
    const bool viewRowid =
        m != Mode::ByRowid && readShape.single && srv.rowidCarrier(readShape) == u"v";
    if (viewRowid)
        sql = detail::inRowidOrder(t, readShape);

    // The server's tables carry rowid as a column, which "*" brings and the files' "*" does not;
    // a rowid the text names is shown, as on the files.
    bool rowidNamed = false;
    if (m == Mode::ByRowid || viewRowid) {
        for (qsizetype k = readShape.afterSelect; k < readShape.listEnd; ++k)
            rowidNamed = rowidNamed || (t[k].kind == sql::Tok::Name && t[k].isWord(u"rowid"));
    }
    ClearOnFailure guard{*this};
    QStringList result;
    bool named = false;
    const auto name = [&] {
        named = true;
        result = filesColumnNames(text, result, s->store, st.sql);
        // The first column is the rowid asked for; a later "rowid" is the one "*" brings.
        for (int c = 0; c < result.size(); ++c) {
            const bool hidden = (m == Mode::ByRowid && c == 0)
                                || ((m == Mode::ByRowid || viewRowid) && result[c] == u"rowid" && !rowidNamed);
            fields << (hidden ? -1 : int(names.size()));
            if (!hidden)
                names << result[c];
        }
        ncols = int(names.size());
        store.reset(ncols);
    };
    srv.cells(sql, st.params, [&](const detail::Cells& cells) {
        if (!named)
            name();
        const int row = appendRow(false); // every field is set below
        readCells(row, cells);
        if (fields.value(0) < 0)
            rowids[row] = cells.integer(0);
    }, &result);
    if (result.isEmpty()) // not a query: it ran; the set stays closed, as ADO leaves it
        return;
    if (!named)
        name();
    for (int c = ncols - 1; c >= 0; --c)
        index.insert(names[c].toLower(), c);
    for (int c = 0; c < ncols; ++c)
        origins << (m == Mode::ReadOnly ? QString() : columns.value(names[c].toLower()));
    if (m == Mode::ByKey) {
        for (const QString& key : writeKeys) {
            const int c = int(index.value(key.toLower(), -1));
            if (c < 0 || origins[c].isEmpty())
                throw Failure(u"The key column '"_s + key + u"' is not in the record set."_s);
            keyColumns << c;
        }
        session = s; // the key condition is written for the server
        if (shape.single)
            reread = detail::rereadWhere(sql::tokenize(st.sql), shape, keyWhere(1));
    }
    order.resize(rowids.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    guard.armed = false;
    opened(m, writeTo, reread, s, text);
}

} // namespace platform::data
