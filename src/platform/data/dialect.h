#pragma once
#include "platform/data/sql_target.h"

#include <QString>
#include <QVariantList>
#include <functional>

// The system's SQL texts are kept in the T-SQL and Jet forms they were written in; this turns
// them into SQLite or PostgreSQL, working on tokens so nothing inside a string literal is ever
// touched.
namespace platform::data {

// N'..' -> '..'; TOP n [PERCENT] -> LIMIT (per SELECT; TOP 100 PERCENT dropped);
// convert(type, x) -> CAST(x AS type); isnull(a, b) -> ifnull(a, b); Jet isnull(x) -> (x IS NULL);
// dbo. prefixes dropped; True/False -> 1/0; '+' next to a string literal -> '||';
// left(x, n) / right(x, n) -> vb_left / vb_right (LEFT and RIGHT are join keywords in SQLite);
// a procedure call "name @p='v',@q=2" (optionally after EXEC) -> the body of
// db/procedures/name.sql with the values put in as literals. len/val/mid stay calls: every
// connection registers them (and vb_left, vb_right) with VB's meaning. Jet's #date# literals and
// '*' LIKE wildcards are left alone: none of the system's texts uses them.
// For PostgreSQL, where the same forms differ: isnull(a, b) -> COALESCE(a, b); a bracketed or
// quoted name -> "name" in lower case (the schema's names are made unquoted, so folded); LIKE ->
// ILIKE (SQLite's LIKE ignores case, as the original server's collation did); the share of a
// TOP n PERCENT counted from a named subquery; SQLite's iif, instr, total and group_concat
// (DISTINCT too) in the server's words; a flag standing alone as a condition compared with 0;
// REAL as double precision; a table's "*" as its columns, without the rowid the server's carry.
// The other functions keep their names: the server's schemas hold vb_left, vb_right, len, val
// and mid with VB's meaning. The functions a text may call are listed once (dialect_forms.cpp).
// Throws platform::Failure for a call of a procedure that does not exist.
QString adaptSql(const QString& sql, SqlTarget target = SqlTarget::Sqlite);

// As adaptSql, but a procedure call keeps its values apart for binding (positional ?NNN on
// SQLite, $N on PostgreSQL).
struct AdaptedStatement {
    QString sql;
    QVariantList params; // bound to ?1, ?2, ... in order
};
AdaptedStatement adaptStatement(const QString& sql, SqlTarget target = SqlTarget::Sqlite);

// Jet's crosstab (TRANSFORM agg SELECT ... PIVOT expr) needs the pivot's values before it can
// be written as one SELECT; distinctValues runs the query it is given and returns the first
// column of every row. Returns an empty text when sql is not a crosstab.
QString adaptCrosstab(const QString& sql,
                      const std::function<QVariantList(const QString& adaptedSql)>& distinctValues,
                      SqlTarget target = SqlTarget::Sqlite);

// The forms both stores read alike: a statement the program sends calls only the functions the
// dialect's list holds (db/README.md), rewritten for each store or the same on both, and no form
// the server refuses only when it runs it (a negative LIMIT); what the server refuses when it
// prepares a text, the test servers tell (server_texts.h). While this is on, a statement that
// calls any other, a listed one with a count of arguments the list does not hold, or uses such a
// form, fails naming it on the files as on the server, and the files take a double-quoted text
// for a name only, as the server does ("x" is a column, never a text). The stores' own making
// (CREATE, ALTER, ...) is not held to it. On in the tests and in debug builds.
void setCommonFormsOnly(bool on);
bool commonFormsOnly();
// The check alone: throws platform::Failure naming the function or the form.
void checkCommonForms(const QString& sql);

// Where procedure bodies come from: by default ":/db/procedures/NAME.sql", name matched without
// regard to case. Returns an empty text for a procedure that does not exist. Tests install their
// own; an empty function restores the default.
using ProcedureSource = std::function<QString(const QString& name)>;
void setProcedureSource(ProcedureSource source);

} // namespace platform::data
