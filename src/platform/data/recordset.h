#pragma once
#include "platform/data/ado_constants.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace platform::data {

class Connection;
class Recordset;
class RecordsetNotifier;

namespace detail {
struct RecordsetImpl;
}


// One column of the current row. Reading it without a current row throws; writing it starts an
// edit that Update() stores (or moving to another row, as ADO does).
class Field {
public:
    QString Name() const;
    QVariant Value() const; // a NULL is a null QVariant, never ""
    bool isNull() const;
    void setValue(const QVariant& value);
    Field& operator=(const QVariant& value);
    Field& operator=(const Field& other); // copies the other field's value, as VB's a = b does
    Field(const Field&) = default;
    operator QVariant() const { return Value(); }

private:
    friend class Recordset;
    Field(Recordset* rs, int column) : rs_(rs), column_(column) {}
    Recordset* rs_;
    int column_;
};

// ADO's client-side record set: Open fetches every row, so RecordCount is exact at once. Over
// one table it keeps each row's rowid (hidden from Fields) and writes back by it; such a set
// without ORDER BY comes in rowid order. Over a view or a join it is read-only unless a write
// target is declared. Every misuse (closed set, no current row, unknown field, a write the
// database refuses) throws platform::Failure.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    void setCursorLocation(int value);
    int CursorLocation() const;
    void setCursorType(int value);
    int CursorType() const;
    void setLockType(int value);
    int LockType() const;
    void setActiveConnection(Connection& conn);
    Connection* ActiveConnection() const;

    // Writes through a view or join go to this table, finding the row by these columns' values.
    void setWriteTarget(const QString& table, const QStringList& keyColumns);

    // An open set is closed first; a failed open leaves it closed. A statement that returns no
    // rows is run and leaves the set closed, as ADO does.
    void Open(const QString& sql);
    void Open(const QString& sql, Connection& conn);
    void Requery();
    void Close(); // a pending change is dropped; a closed set is left alone
    bool isOpen() const;
    int State() const;
    QString Source() const; // the text last opened, as given

    int RecordCount() const;
    bool BOF() const;
    bool Eof() const; // EOF is a macro of <stdio.h>
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int AbsolutePosition() const; // 1-based, or adPosBOF / adPosEOF
    void setAbsolutePosition(int position);

    Field Fields(const QString& name); // name without regard to case
    Field Fields(int index);
    int FieldCount() const;
    bool hasField(const QString& name) const;
    QString fieldName(int index) const;

    void AddNew();
    void Update();
    void CancelUpdate();
    void CancelBatch(); // client-side sets write at once: nothing is ever batched
    void Cancel();
    void Delete();
    int EditMode() const;

    // Direct reads for grids and reports; row is 0-based over RecordCount(), pending edits shown.
    QVariant value(int row, int column) const;

    RecordsetNotifier* notifier();

    using Impl = detail::RecordsetImpl; // the set's state, the data layer's own (recordset_impl.h)

private:
    friend class Field;
    std::unique_ptr<Impl> d;
};

} // namespace platform::data
