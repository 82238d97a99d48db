#pragma once
#include <QString>
#include <QVariant>

#include <functional>

class QComboBox;
class QWidget;

namespace platform::data {
class Connection;
class Field;
class Recordset;
} // namespace platform::data

// What the windows do with a record set and their boxes, written once. The name says what a
// failure does: "OrThrow" throws platform::Failure, "OrUnknown" takes it as found, "Skipping"
// skips the step that failed and goes on.
namespace platform::toolkit {

// Close, then a client-side dynamic optimistic cursor on `conn`; a step that fails is skipped.
void prepareSkippingFailures(data::Recordset& rs, data::Connection& conn);

// A column of the current row as text. A NULL cannot be taken as text: it throws, so the step
// that would put it into a box is skipped and the box keeps what it showed.
QString textOrThrow(data::Recordset& rs, const QString& column);
QString textOrThrow(const data::Field& field, const QString& column); // `column` names it in the failure
// The value, a NULL giving "".
QString textOrEmpty(data::Recordset& rs, const QString& column);
QString textOrEmpty(const QVariant& value);

// The position of a field by name (any case); throws when the set has no such field.
int columnOrThrow(const data::Recordset& rs, const QString& name);

// Stands on the set's first row, or on a new one when it has none: the row a save overwrites.
void firstOrNew(data::Recordset& rs);
// Deletes every row of the set, first to last; how many. Throws platform::Failure.
int deleteAll(data::Recordset& rs);

// Opens `sql` on rs (closing it first); true when it returns at least one row.
bool foundOrThrow(data::Recordset& rs, const QString& sql);
// The row-count test of a silent handler: a count that cannot be read counts as found.
bool foundOrUnknown(data::Recordset& rs);
// A key looked up before it is used: true when `find` finds it. None found shows `notice` (the
// focus then in `box`, when one is given); a read that fails is told with the store's message,
// never as none found.
bool foundOrRefused(const std::function<bool()>& find, const QString& notice, QWidget* box = nullptr);
// The same for `sql` opened on rs.
bool foundOrRefused(data::Recordset& rs, const QString& sql, const QString& notice, QWidget* box = nullptr);

// Fills a list as the windows do: close, open, first, last and first row again, then one item
// per counted record, moving on after each. An item is the code, `blanks` blanks and the name,
// or the code alone when nameField is empty; a row whose code or name is NULL adds no item. A
// step that fails is skipped, but a query that fails is told and read again at the window's
// next action (readListOrTell). As AddItem, filling chooses no row and keeps the box's text.
void fillListSkippingFailures(QComboBox* box, data::Recordset& rs, const QString& sql, const QString& codeField,
                              const QString& nameField = {}, int blanks = 0);
// The same items into a long list (useLongList), read once from `conn` straight into the list's
// block, held in no record set. A query that fails adds nothing, and is told and read again.
void fillLongListSkippingFailures(QComboBox* box, data::Connection& conn, const QString& sql, const QString& codeField,
                                  const QString& nameField = {}, int blanks = 0);

} // namespace platform::toolkit
