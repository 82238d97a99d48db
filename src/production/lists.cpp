/*
 * Prepares record sets and reads them for the production windows: one value as text, a yes or no
 * for a query, or a whole drop-down list. prepare and found let a failure through to the caller,
 * while fillList swallows it step by step and uses textOf's exception to leave a row out.
 */
#include "production/lists.h"
#include "platform/core/failure.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QComboBox>

namespace production {

using namespace platform::toolkit;

QString textOf(platform::data::Recordset& rs, const QString& field)
{
    const QVariant v = rs.Fields(field).Value();
    if (v.isNull())
        throw platform::Failure(QStringLiteral("Invalid use of Null: %1").arg(field));
    return v.toString();
}

void prepare(platform::data::Recordset& rs)
{
    // ADO takes a new cursor location, cursor type or lock type only while the record set is
    // closed.
    rs.Close();
    rs.setCursorLocation(platform::data::adUseClient);
    rs.setCursorType(platform::data::adOpenDynamic);
    rs.setLockType(platform::data::adLockOptimistic);
    rs.setActiveConnection(shell::Sql_Conn());
}

bool found(platform::data::Recordset& rs, const QString& sql)
{
    rs.Close();
    rs.Open(sql);
    return rs.RecordCount() >= 1;
}

void fillList(QComboBox* box, platform::data::Recordset& rs, const QString& sql, const QString& codeField,
              const QString& nameField, int blanks)
{
    int count = 0;
    // If opening fails, count may stay 0 and the list gains nothing.
    silent({[&] { rs.Close(); },
            [&] { rs.Open(sql); },
            [&] { rs.MoveFirst(); },
            [&] { rs.MoveLast(); },
            [&] { rs.MoveFirst(); },
            [&] { count = rs.RecordCount(); }});
    QStringList items;
    items.reserve(count);
    for (int i = 1; i <= count; ++i) {
        attempt([&] {
            const QString code = textOf(rs, codeField);
            items << (nameField.isEmpty() ? code : codedItem(code, textOf(rs, nameField), blanks));
        });
        // Moving on is a separate step, so a row skipped for a NULL cannot hold the loop on
        // itself: three rows with one NULL name give two items.
        attempt([&] { rs.MoveNext(); });
    }
    // As VB's AddItem: the rows arrive without choosing one or changing the box's text.
    const int chosen = box->currentIndex();
    const QString typed = box->currentText();
    box->addItems(items);
    // Qt selects the first item when rows are added to an empty combo box. Undoing that with -1
    // clears an editable box, so its text is put back afterwards.
    if (chosen < 0 && box->currentIndex() >= 0) {
        box->setCurrentIndex(-1);
        if (box->isEditable())
            box->setEditText(typed);
    }
}

} // namespace production
