#include "platform/toolkit/record_steps.h"
#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/steps.h"

#include <QComboBox>

namespace platform::toolkit {

void prepareSkippingFailures(data::Recordset& rs, data::Connection& conn)
{
    silent({
        [&] { rs.Close(); },
        [&] { rs.setCursorLocation(data::adUseClient); },
        [&] { rs.setCursorType(data::adOpenDynamic); },
        [&] { rs.setLockType(data::adLockOptimistic); },
        [&] { rs.setActiveConnection(conn); },
    });
}

QString textOrThrow(data::Recordset& rs, const QString& column)
{
    const QVariant v = rs.Fields(column).Value();
    if (v.isNull())
        throw Failure(QStringLiteral("Invalid use of Null: %1").arg(column));
    return v.toString();
}

QString textOrEmpty(data::Recordset& rs, const QString& column) { return textOrEmpty(rs.Fields(column).Value()); }

QString textOrEmpty(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

int columnOrThrow(const data::Recordset& rs, const QString& name)
{
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw Failure(QStringLiteral("Item not found in this collection: ") + name);
}

void firstOrNew(data::Recordset& rs)
{
    if (rs.RecordCount() == 0)
        rs.AddNew();
    else
        rs.MoveFirst();
}

int deleteAll(data::Recordset& rs)
{
    const int count = rs.RecordCount();
    if (count > 0)
        rs.MoveFirst();
    for (int i = 0; i < count; ++i) {
        rs.Delete();
        rs.MoveNext();
    }
    return count;
}

bool foundOrThrow(data::Recordset& rs, const QString& sql)
{
    rs.Close();
    rs.Open(sql);
    return rs.RecordCount() >= 1;
}

bool foundOrUnknown(data::Recordset& rs)
{
    bool found = true;
    attempt([&] { found = rs.RecordCount() >= 1; });
    return found;
}

void fillListSkippingFailures(QComboBox* box, data::Recordset& rs, const QString& sql, const QString& codeField,
                              const QString& nameField, int blanks)
{
    int count = 0;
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
            const QString code = textOrThrow(rs, codeField);
            items << (nameField.isEmpty() ? code : codedItem(code, textOrThrow(rs, nameField), blanks));
        });
        attempt([&] { rs.MoveNext(); });
    }
    AddItems(box, items);
}

} // namespace platform::toolkit
