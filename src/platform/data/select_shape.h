#pragma once
#include "platform/data/sql_tokens.h"

#include <QString>

#include <functional>

struct sqlite3_stmt;

// What the record set reads from the SELECT it is given: whether it is one table or view and
// nothing more, and the statements that read such a set with its rowids and one row again.
namespace platform::data::detail {

// Where a SELECT reads from, when that is one named table or view and nothing more.
struct Shape {
    bool single = false;     // one source, no join, grouping, aggregate or compound
    bool rows = false;       // the rows are the leading source's (joins too), not groups or distinct
    QString sourceText;      // the source as written, alias included ("daily_make d")
    QString table;           // the name as written, schema included ("main_store.daily_make")
    QString name, schema;    // for looking it up
    QString qualifier;       // what to put before ".rowid"
    qsizetype afterSelect = -1; // token index after SELECT [ALL]
    qsizetype listEnd = -1;     // index of FROM
    qsizetype where = -1;       // top-level WHERE, or -1
    qsizetype orderBy = -1;     // top-level ORDER BY, or -1
    qsizetype limit = -1;       // top-level LIMIT, or -1
    qsizetype end = -1;         // end of the statement (before a trailing ';')
};

// The shape of a SELECT; `single` is false for anything but one plain source. For a join, `rows`
// is set and the source, qualifier, order and limit are those of its leading table or view.
Shape shapeOf(const sql::Tokens& t);

// The SELECT with its top-level ORDER BY ended by the leading source's row key, going the way
// the order's last key goes, so rows of equal sort keys come in one order on every store and
// in every window of the rows. As it is where it has no order, no row of its own (groups,
// distinct rows, a compound) or its key already, or where the source carries no row key
// (`carriesRowKey` false).
QString withRowKeyLast(const sql::Tokens& t, const Shape& shape, bool carriesRowKey);

// A grouped SELECT with its top-level ORDER BY ended by the group terms it does not order by,
// going the way its last key goes: each row is one group, so no two rows are left equal. As it is
// for any other statement.
QString withGroupKeysLast(const sql::Tokens& t);

// Whether the select list names "rowid" itself (then a carried row key is a column to show).
bool namesRowid(const sql::Tokens& t, const Shape& shape);

// A CREATE VIEW over one leading table or view that neither groups, orders, limits nor combines,
// with that source's rowid as its last column, "rowid"; empty for any other view, and where
// `carries`, given, says the leading source has no rowid.
QString withLeadingRowid(const QString& createView, const std::function<bool(const QString&)>& carries = {});

// A SELECT over one table, `shape.single`: the same statement with the source's rowid as its
// first (hidden) column, in rowid order where it asks for no order; and the statement that
// reads one row of it again by rowid (?1).
struct RowidQuery {
    QString sql;
    QString reread;
};
RowidQuery rowidQuery(const sql::Tokens& t, const Shape& shape);

// A single-source SELECT in its source's rowid order where it asks for no order of its own.
QString inRowidOrder(const sql::Tokens& t, const Shape& shape);

// The statement that reads one row of a single-source SELECT again by the condition `where`.
QString rereadWhere(const sql::Tokens& t, const Shape& shape, const QString& where);

// A result column's name as the server gives it.
QString resultName(sqlite3_stmt* s, int column);

} // namespace platform::data::detail
