#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace platform::data {
class Connection;
class Recordset;
} // namespace platform::data

// The one row of `Filter`, the bounds a window hands to its report: every writer and reader
// goes through here. "The row" is the first one (lowest rowid).
namespace shell::filter_row {

inline const QString kSql = QStringLiteral("SELECT * FROM Filter");
using Values = QList<std::pair<QString, QString>>;

// The writers' sequence, `times` times over: the window's own reset of its record set, open
// `sql` on it, assign the columns on the current (first) row, update. Every step that fails is
// skipped: with no row nothing is written and the writer goes on.
void writeSkipping(platform::data::Recordset& rs, const std::function<void()>& reset, const QString& sql,
                   const Values& values, int times = 1);
// The columns of the row in one write on `conn`; with no row nothing is written. A write that
// fails is skipped: the report shows the bounds it finds.
void writeFirst(platform::data::Connection& conn, const Values& values);
// The row's text of each column (NULL as ""), all "" with no row. Throws platform::Failure.
QStringList read(platform::data::Connection& conn, const QStringList& columns);

} // namespace shell::filter_row
