#pragma once
#include <QString>

struct sqlite3;

namespace platform::data {

// A search for a number anywhere in a column ("motor_No like '%123%'") is a scan of the whole
// register. A column with a trigram index (a table "<table>_trigram_<column>" in db/) can name
// the few rows that may match at once. This adds that narrowing to each such LIKE of a SELECT's
// WHERE clause; the LIKE itself stays and decides, so the rows are exactly those of the scan.
// A LIKE is narrowed only when its pattern starts and ends with % and holds a run of three or
// more characters that are not wildcards, and its column, through any views, is an indexed
// column of a table (views that combine queries with UNION and the like are left alone).
// A pattern the index finds in more than 1/32 of the table (and more than 256 rows) is left to
// the scan, which reads a broad match sooner than the index's long list of rows.
// A column that holds only values of a short list (a view "<table>_values_<column>" in db/, its
// column v) is narrowed the same way, to the rows whose value the pattern matches in the list,
// which the column's index reads in order, however broad the pattern.
// Anything else, and anything this cannot read with certainty, is returned unchanged.
// `sql` is SQLite text (after the dialect adapter).
QString narrowWithTrigramIndex(sqlite3* db, const QString& sql);

} // namespace platform::data
