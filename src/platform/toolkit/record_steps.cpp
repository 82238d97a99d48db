/*
 * Helpers that prepare, probe, read and empty record sets, and that fill drop-down lists from a
 * query. Some let a failure out as an exception, while others run their steps through attempt or
 * silent so that a failed step does not stop the next. Both list fills collect their rows in a
 * TextRows and hand it to AddItems in one go, one reading a record set by position, the other a
 * forward row stream.
 */
#include "platform/toolkit/record_steps.h"
#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/row_stream.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"
#include "platform/toolkit/text_list.h"

#include <QComboBox>
#include <QPointer>

namespace platform::toolkit {

// The close comes first so that the settings meet a closed set. Each step stands alone: a close
// that fails does not keep the cursor, lock and connection from being set.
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

QString textOrThrow(data::Recordset& rs, const QString& column) { return textOrThrow(rs.Fields(column), column); }

// The column name serves only the message; the value comes from the field.
QString textOrThrow(const data::Field& field, const QString& column)
{
    const QVariant v = field.Value();
    if (v.isNull())
        throw Failure(QStringLiteral("Invalid use of Null: %1").arg(column));
    return v.toString();
}

// Only NULL is softened to an empty text; a failure of the field look-up itself still reaches the
// caller.
QString textOrEmpty(data::Recordset& rs, const QString& column) { return textOrEmpty(rs.Fields(column).Value()); }

QString textOrEmpty(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

namespace {

// The position of `name` among `count` field names (any case); throws when none is it.
template <class NameAt> int positionOrThrow(int count, NameAt nameAt, const QString& name)
{
    for (int i = 0; i < count; ++i)
        if (nameAt(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw Failure(QStringLiteral("Item not found in this collection: ") + name);
}

} // namespace

int columnOrThrow(const data::Recordset& rs, const QString& name)
{
    return positionOrThrow(rs.FieldCount(), [&rs](int i) { return rs.fieldName(i); }, name);
}

// Leaves a current row to assign to, either a new one or the first.
void firstOrNew(data::Recordset& rs)
{
    if (rs.RecordCount() == 0)
        rs.AddNew();
    else
        rs.MoveFirst();
}

int deleteAll(data::Recordset& rs)
{
    // Counted once before the loop, so neither the number of passes nor the result depends on what
    // RecordCount says while rows go.
    const int count = rs.RecordCount();
    if (count > 0)
        rs.MoveFirst();
    for (int i = 0; i < count; ++i) {
        rs.Delete();
        rs.MoveNext();
    }
    return count;
}

// Leaves the set open on `sql`, so the caller can read the row that was found. Nothing is caught
// here: a failed close or open goes to the caller.
bool foundOrThrow(data::Recordset& rs, const QString& sql)
{
    rs.Close();
    rs.Open(sql);
    return rs.RecordCount() >= 1;
}

bool foundOrUnknown(data::Recordset& rs)
{
    // Starts as true, so a count that cannot be read is taken as found.
    bool found = true;
    attempt([&] { found = rs.RecordCount() >= 1; });
    return found;
}

// A look-up that fails ends in readOrTell and returns false without the notice, which is kept for
// a look-up that worked and found nothing.
bool foundOrRefused(const std::function<bool()>& find, const QString& notice, QWidget* box)
{
    bool found = false;
    if (!readOrTell([&] { found = find(); }))
        return false;
    if (!found) {
        msgBox(notice);
        // The focus moves only after the message has been answered, and a failure to move it does
        // not change the result.
        if (box)
            attempt([box] { setFocusTo(box); });
    }
    return found;
}

bool foundOrRefused(data::Recordset& rs, const QString& sql, const QString& notice, QWidget* box)
{
    return foundOrRefused([&] { return foundOrThrow(rs, sql); }, notice, box);
}

namespace {

// The list's items from `rs`, opened on `sql`: a read that fails throws; a row that cannot be
// read, or a set without the fields, adds no item.
void fillFrom(QComboBox* box, data::Recordset& rs, const QString& sql, const QString& codeField,
              const QString& nameField, int blanks)
{
    // The set may not be open, so a failed close is skipped; the open below is left bare so that
    // its failure reaches the caller.
    attempt([&] { rs.Close(); });
    rs.Open(sql);
    int count = 0;
    // Going to the last row and back lets the count cover the whole set and leaves the first row
    // current. If the count cannot be read it stays 0 and no row is read.
    silent({[&] { rs.MoveFirst(); }, [&] { rs.MoveLast(); }, [&] { rs.MoveFirst(); },
            [&] { count = rs.RecordCount(); }});
    // The fields are found once; a set without them gives no item.
    int code = -1, name = -1;
    attempt([&] {
        code = columnOrThrow(rs, codeField);
        if (!nameField.isEmpty())
            name = columnOrThrow(rs, nameField);
    });
    // Without this check a missing name field would leave `name` at -1, which the loop takes to
    // mean that no name was asked for, and the list would fill with bare codes.
    const bool named = code >= 0 && (nameField.isEmpty() || name >= 0);
    TextRows items;
    items.reserve(count);
    for (int i = 1; i <= count; ++i) {
        if (named)
            attempt([&] {
                const QString c = textOrThrow(rs.Fields(code), codeField);
                items.add(name < 0 ? c : codedItem(c, textOrThrow(rs.Fields(name), nameField), blanks));
            });
        // A step apart from the read, so a row that is skipped for a NULL still moves the set on.
        attempt([&] { rs.MoveNext(); });
    }
    AddItems(box, std::move(items));
}

} // namespace

void fillListSkippingFailures(QComboBox* box, data::Recordset& rs, const QString& sql, const QString& codeField,
                              const QString& nameField, int blanks)
{
    data::Connection* conn = rs.ActiveConnection();
    readListOrTell(
        box, [&] { fillFrom(box, rs, sql, codeField, nameField, blanks); },
        [box = QPointer<QComboBox>(box), conn, sql, codeField, nameField, blanks] {
            if (!box || !conn)
                return;
            data::Recordset own;
            prepareSkippingFailures(own, *conn);
            fillFrom(box, own, sql, codeField, nameField, blanks);
        });
}

namespace {

void fillLongFrom(QComboBox* box, data::Connection& conn, const QString& sql, const QString& codeField,
                  const QString& nameField, int blanks)
{
    using Kind = data::RowStream::Kind;
    TextRows items;
    {
        // The inner block ends the row stream before the box is filled.
        data::RowStream rows(conn, sql);
        auto field = [&rows](const QString& name) {
            return positionOrThrow(rows.fieldCount(), [&rows](int i) { return rows.fieldNames()[i]; }, name);
        };
        // A set without the fields gives no item, as the record set's fill does.
        int code = -1, name = -1;
        if (!attempt([&] {
                code = field(codeField);
                if (!nameField.isEmpty())
                    name = field(nameField);
            }))
            return;
        // A number's text as a record set's value gives it; text and whole numbers as read.
        QByteArray converted[2];
        auto text = [&](int column, int slot) -> QByteArrayView {
            const Kind kind = rows.kind(column);
            if (kind == Kind::Text || kind == Kind::Integer)
                return rows.text(column);
            converted[slot] = rows.value(column).toString().toUtf8();
            return converted[slot];
        };
        // With `blanks` 2, code 12 and name Main become "12  Main".
        const QByteArray gap(blanks, ' ');
        while (rows.next()) {
            // A NULL code or name adds no item.
            if (rows.kind(code) == Kind::Null || (name >= 0 && rows.kind(name) == Kind::Null))
                continue;
            if (name < 0)
                items.addUtf8({text(code, 0)});
            else
                items.addUtf8({text(code, 0), gap, text(name, 1)});
        }
    }
    AddItems(box, std::move(items));
}

} // namespace

void fillLongListSkippingFailures(QComboBox* box, data::Connection& conn, const QString& sql, const QString& codeField,
                                  const QString& nameField, int blanks)
{
    // The second function refers to `conn` itself, so the connection must outlive it; the box may
    // be gone, and then nothing is read.
    readListOrTell(
        box, [&] { fillLongFrom(box, conn, sql, codeField, nameField, blanks); },
        [box = QPointer<QComboBox>(box), &conn, sql, codeField, nameField, blanks] {
            if (box)
                fillLongFrom(box, conn, sql, codeField, nameField, blanks);
        });
}

} // namespace platform::toolkit
