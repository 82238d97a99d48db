#pragma once
#include <QString>

class QComboBox;

namespace platform::data {
class Recordset;
}

namespace production {

// A masked date box with nothing typed.
inline const QString kEmptyDate = QStringLiteral("    /  /  ");
// The windows' buttons, drawn in the graphical style.
inline const QString kButtonStyle = QStringLiteral(
    "QPushButton { background: rgb(228, 240, 254); border: 1px solid rgb(110, 110, 150); border-radius: 2px; }"
    "QPushButton:pressed { background: rgb(200, 214, 240); }"
    "QPushButton:focus { border: 1px dotted black; }");

// Close, then a client-side dynamic optimistic cursor on Sql_Conn; throws at the first step
// that fails.
void prepare(platform::data::Recordset& rs);

// Fills a list as the windows do: open, first, last and first row again, then one item per
// counted record, moving on after each. An item is the code, `blanks` blanks and the name, or
// the code alone when nameField is empty; a row whose code or name is NULL adds no item. A step
// that fails is skipped. As VB's AddItem, filling chooses no row and keeps the box's text.
void fillList(QComboBox* box, platform::data::Recordset& rs, const QString& sql, const QString& codeField,
              const QString& nameField = {}, int blanks = 0);

// A column of the current row as box text. A NULL throws platform::Failure, so the step that
// would put it into a box is skipped and the box keeps what it showed.
QString textOf(platform::data::Recordset& rs, const QString& field);

// Opens `sql` on rs (closing it first); true when it returns at least one row.
bool found(platform::data::Recordset& rs, const QString& sql);

} // namespace production
