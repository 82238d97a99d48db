#pragma once
#include "platform/data/sql_tokens.h"

#include <QString>

struct sqlite3_stmt;

// What the record set reads from the SELECT it is given: whether it is one table or view and
// nothing more, and the statements that read such a set with its rowids and one row again.
namespace platform::data::detail {

// Where a SELECT reads from, when that is one named table or view and nothing more.
struct Shape {
    bool single = false;     // one source, no join, grouping, aggregate or compound
    QString sourceText;      // the source as written, alias included ("daily_make d")
    QString table;           // the name as written, schema included ("main_store.daily_make")
    QString name, schema;    // for looking it up
    QString qualifier;       // what to put before ".rowid"
    qsizetype afterSelect = -1; // token index after SELECT [ALL]
    qsizetype listEnd = -1;     // index of FROM
    qsizetype orderBy = -1;     // top-level ORDER BY, or -1
    qsizetype limit = -1;       // top-level LIMIT, or -1
    qsizetype end = -1;         // end of the statement (before a trailing ';')
};

// The shape of a SELECT; `single` is false for anything but one plain source.
Shape shapeOf(const sql::Tokens& t);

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
