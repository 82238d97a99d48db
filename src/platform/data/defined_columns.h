#pragma once
#include "platform/data/sql_tokens.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The columns db/ defines, read once from its scripts: the names a result carries on the files
// and the server's "*" (a table's columns) read them.
namespace platform::data::detail {

using Spellings = QHash<QString, QString>; // lower case -> as written

// The names the items of a select list give their columns: an alias as written; a plain column
// ("d.motor_No", "dbo.Produce.pro_name") its column's name. `star` where an item is "*" or "x.*".
struct ListNames {
    Spellings aliases, columns;
    bool star = false;
};
ListNames listNames(const sql::Tokens& t, qsizetype select);

// The tables and views a text from its SELECT on reads, lower case, in the order it names them:
// each name after FROM or JOIN, within parentheses too, without a "dbo." before it.
QStringList sourceNames(const sql::Tokens& t, qsizetype select);

// Every table's and view's column names as db/ writes them, per store, keyed by the lower-case
// name of the table or view.
struct Definitions {
    QHash<QString, Spellings> main, side;
};
const Definitions& definitions();

// A table's columns in db/'s order, as written; empty for a view or a name db/ makes no table of.
QStringList tableColumns(const QString& table);

} // namespace platform::data::detail
