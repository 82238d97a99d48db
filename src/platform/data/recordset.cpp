/*
 * Keeps a query's rows in memory with a cursor over them, and reads and writes the current row
 * through small field objects. Open drops the old rows and hands the set to the connection's
 * backend; on SQLite, openRecordset chooses how a write will find its row, reads all rows into the
 * store and ends in opened, which makes the set usable. A field write only adds to the pending
 * edits, which are stored by Update or before the cursor moves to another row. When a notifier
 * exists, changes to the set of rows are bracketed by aboutToReset and reset, which listeners need
 * as a pair.
 */
#include "platform/data/recordset.h"
#include "platform/data/recordset_impl.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/select_shape.h"
#include "platform/data/backend_impl.h"

#include <sqlite3.h>

namespace platform::data {

using namespace Qt::StringLiterals;
using detail::kNoCurrent;
using detail::kReadOnly;

// ---- Field ----------------------------------------------------------------------------------

QString Field::Name() const
{
    rs_->d->requireOpen();
    return rs_->d->names[column_];
}
QVariant Field::Value() const { return rs_->d->current(column_); }
bool Field::isNull() const { return Value().isNull(); }

void Field::setValue(const QVariant& value)
{
    auto& d = *rs_->d;
    // The checks all come before the insert, so a refused write leaves the pending edits and the
    // edit mode as they were.
    d.requireCurrent();
    if (d.mode == detail::RecordsetImpl::Mode::ReadOnly)
        throw Failure(kReadOnly);
    if (d.origins[column_].isEmpty())
        throw Failure(u"Field '"_s + d.names[column_] + u"' cannot be updated."_s);
    d.edits.insert(column_, value);
    // Raised only from adEditNone: a row begun by AddNew must stay adEditAdd while its fields are
    // filled, as CancelUpdate tells the two cases apart by it.
    if (d.editMode == adEditNone)
        d.editMode = adEditInProgress;
    if (d.notifier)
        emit d.notifier->rowChanged(d.pos);
}

Field& Field::operator=(const QVariant& value)
{
    setValue(value);
    return *this;
}

// Needed beside the QVariant overload: the implicit copy assignment would rebind this field to the
// other's set and column instead of writing a value.
Field& Field::operator=(const Field& other)
{
    setValue(other.Value());
    return *this;
}

// ---- Recordset ------------------------------------------------------------------------------

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

void Recordset::setCursorLocation(int value) { d->cursorLocation = value; }
int Recordset::CursorLocation() const { return d->cursorLocation; }
void Recordset::setCursorType(int value) { d->cursorType = value; }
int Recordset::CursorType() const { return d->cursorType; }
void Recordset::setLockType(int value) { d->lockType = value; }
int Recordset::LockType() const { return d->lockType; }
void Recordset::setActiveConnection(Connection& conn) { d->conn = &conn; }
Connection* Recordset::ActiveConnection() const { return d->conn; }

void Recordset::setWriteTarget(const QString& table, const QStringList& keyColumns)
{
    d->writeTable = table;
    d->writeKeys = keyColumns;
}

void Recordset::Open(const QString& sql, Connection& conn)
{
    setActiveConnection(conn);
    Open(sql);
}

void Recordset::Open(const QString& text)
{
    // Reopening drops the rows in hand, as the windows' reset before each query does.
    Close();
    // Tested after Close, so an Open without a connection still drops the earlier rows.
    if (!d->conn)
        throw Failure(u"The connection cannot be used to perform this operation. It is either "
                      u"closed or invalid in this context."_s);
    const std::shared_ptr<detail::Session> session = d->conn->session();
    detail::backendOf(session.get()).openRecordset(*d, session, text);
}

// On the files: the statement's own columns say which base column each field writes.
void detail::SqliteBackend::openRecordset(detail::RecordsetImpl& r, const std::shared_ptr<Session>& session,
                                          const QString& text)
{
    using Impl = detail::RecordsetImpl;
    sqlite3* h = db_;
    bool crosstab = false;
    AdaptedStatement st = adaptRead(text, &crosstab);
    bool carried = false; // the last column is the rowid a view carries
    if (!crosstab)
        st.sql = withTotalOrder(st.sql, &carried);

    // One table: fetch its rowid too (hidden) and keep rowid order where none is asked for.
    Impl::Mode mode = Impl::Mode::ReadOnly;
    QString sql = st.sql;
    QString table, rereadSql;
    detail::Shape shape;
    if (!crosstab && st.params.isEmpty()) {
        const sql::Tokens t = sql::tokenize(st.sql);
        shape = detail::shapeOf(t);
        if (shape.single) {
            // A write target other than the table read rules out writing by rowid, as the rowid
            // belongs to the table read. Reading one table "parts" with no target can go by rowid;
            // with the target "stock" it falls to ByKey below; a join with no target stays
            // ReadOnly.
            const bool target = !r.writeTable.isEmpty()
                                && r.writeTable.compare(shape.name, Qt::CaseInsensitive) != 0;
            if (rowidCarrier(shape) == u"r" && !target) {
                mode = Impl::Mode::ByRowid;
                table = shape.table;
                const detail::RowidQuery q = detail::rowidQuery(t, shape);
                sql = q.sql;
                rereadSql = q.reread;
            }
        }
    }
    if (mode == Impl::Mode::ReadOnly && !r.writeTable.isEmpty()) {
        mode = Impl::Mode::ByKey;
        table = r.writeTable;
    }

    detail::Statement q(h, narrowed(sql));
    if (q.isEmpty())
        throw Failure(u"The SQL text holds no statement."_s);
    q.bindAll(st.params);
    sqlite3_stmt* s = q.get();
    const int total = sqlite3_column_count(s);
    if (total == 0) { // not a query: run it; the set stays closed, as ADO leaves it
        while (q.step()) {
        }
        return;
    }
    // Shifts the statement's columns against the fields: when it is 1, statement column 0 is the
    // rowid and field 0 is read from column 1.
    const int hidden = mode == Impl::Mode::ByRowid ? 1 : 0;
    Impl::ClearOnFailure guard{r};
    // The rowid is left out at either end. Columns rowid, a, b with hidden 1 give 3 - 1 = 2
    // fields; a, b and a carried rowid give 2 as well. The name is checked so that a last column
    // called anything else stays a field.
    r.ncols = total - hidden - (carried && detail::resultName(s, total - 1) == u"rowid" ? 1 : 0);
    r.store.reset(r.ncols);
    for (int c = 0; c < total; ++c)
        r.fields << c - hidden; // the rowid read first is no field
    for (int c = 0; c < r.ncols; ++c)
        r.names << detail::resultName(s, c + hidden);
    // Inserted last to first so that a repeated name finds its first column.
    for (int c = r.ncols - 1; c >= 0; --c)
        r.index.insert(r.names[c].toLower(), c);

    r.planWrites(mode, h, s, hidden, shape, st.sql, rereadSql);

    {
        // Held across the rows, so the step and the cell reads inside take it without a wait
        // and the values they read stay protected.
        const std::unique_ptr<sqlite3_mutex, void (*)(sqlite3_mutex*)> held(sqlite3_db_mutex(h), sqlite3_mutex_leave);
        // The holder above only releases, so the lock is taken here, and it is let go even if a
        // row fails to read. SQLite's connection mutex is recursive, so the calls inside may enter
        // it again. Where the threading mode gives no mutex, the pointer is null, entering does
        // nothing and nothing is released.
        sqlite3_mutex_enter(held.get());
        while (q.step()) {
            const int row = r.appendRow(false);
            if (hidden)
                r.rowids[row] = sqlite3_column_int64(s, 0);
            r.readRow(s, row, hidden);
        }
    }
    // Cursor positions index order, and order gives the row in the store. It starts as 0, 1, 2 and
    // so on.
    r.order.resize(r.rowids.size());
    for (int i = 0; i < r.order.size(); ++i)
        r.order[i] = i;

    guard.armed = false;
    r.opened(mode, table, rereadSql, session, text);
}

// The last step of opening, called with the rows already in place. The state changes between the
// two signals, so a listener that reads the set on reset finds it open on its first row, or with
// pos -1 when there are none.
void detail::RecordsetImpl::opened(Mode m, const QString& t, const QString& reread,
                             const std::shared_ptr<detail::Session>& s, const QString& text)
{
    if (notifier)
        emit notifier->aboutToReset();
    mode = m;
    table = t;
    rereadSql = reread;
    session = s;
    source = text;
    pos = order.isEmpty() ? -1 : 0;
    open = true;
    if (notifier)
        emit notifier->reset();
}

void Recordset::Requery()
{
    d->requireOpen();
    // Copied because Open takes its text by reference and closes the set before using it;
    // d->source itself might no longer hold the text by then.
    const QString source = d->source;
    Open(source);
}

// The signals go out for a closed set too, so reopening announces the emptied set here and the new
// rows later from opened.
void Recordset::Close()
{
    if (d->notifier)
        emit d->notifier->aboutToReset();
    d->clear();
    if (d->notifier)
        emit d->notifier->reset();
}

bool Recordset::isOpen() const { return d->open; }
// 1 and 0 are the values of ADO's adStateOpen and adStateClosed.
int Recordset::State() const { return d->open ? 1 : 0; }
QString Recordset::Source() const { return d->source; }

int Recordset::RecordCount() const
{
    d->requireOpen();
    return d->count();
}

bool Recordset::BOF() const
{
    d->requireOpen();
    return d->bof();
}

bool Recordset::Eof() const
{
    d->requireOpen();
    return d->eof();
}

void Recordset::MoveFirst()
{
    d->requireOpen();
    if (d->order.isEmpty())
        throw Failure(kNoCurrent);
    // Stored before pos changes, because the pending edits belong to the row at pos. If the store
    // refuses them, the exception leaves the cursor on that row.
    d->update();
    d->pos = 0;
    d->currentDeleted = false;
}

void Recordset::MoveLast()
{
    d->requireOpen();
    if (d->order.isEmpty())
        throw Failure(kNoCurrent);
    d->update();
    d->pos = d->count() - 1;
    d->currentDeleted = false;
}

void Recordset::MoveNext()
{
    d->requireOpen();
    if (d->currentDeleted) { // the row after the deleted one already stands in its place
        d->currentDeleted = false;
        return;
    }
    // Stepping off the last row is allowed and ends at EOF; only a further step throws.
    if (d->eof())
        throw Failure(kNoCurrent);
    d->update();
    ++d->pos;
}

void Recordset::MovePrevious()
{
    d->requireOpen();
    if (d->bof() && !d->currentDeleted)
        throw Failure(kNoCurrent);
    d->update();
    // Unlike MoveNext, this steps after a deletion too: with A, B, C and B deleted at pos 1, C
    // stands at 1 and going to 0 gives A.
    --d->pos;
    d->currentDeleted = false;
}

int Recordset::AbsolutePosition() const
{
    d->requireOpen();
    if (d->bof())
        return adPosBOF;
    if (d->eof())
        return adPosEOF;
    return d->pos + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    d->requireOpen();
    // Takes 1 to count(), so with five rows position 3 becomes pos 2. A position out of range is
    // refused before any pending edit is stored.
    if (position < 1 || position > d->count())
        throw Failure(kNoCurrent);
    d->update();
    d->pos = position - 1;
    d->currentDeleted = false;
}

// The Field holds just the set and a column number, so one kept across a move reads the new
// current row. It must not outlive the set.
Field Recordset::Fields(const QString& name) { return Field(this, d->column(name)); }

Field Recordset::Fields(int index)
{
    d->requireOpen();
    if (index < 0 || index >= d->ncols)
        throw Failure(u"Item cannot be found in the collection corresponding to the requested "
                      u"name or ordinal: "_s
                      + QString::number(index));
    return Field(this, index);
}

int Recordset::FieldCount() const
{
    d->requireOpen();
    return d->ncols;
}

bool Recordset::hasField(const QString& name) const
{
    // A closed set answers false here instead of throwing. Names were put into the index in lower
    // case, hence the conversion.
    return d->open && d->index.contains(name.toLower());
}

QString Recordset::fieldName(int index) const
{
    d->requireOpen();
    if (index < 0 || index >= d->ncols)
        throw Failure(u"Item cannot be found in the collection corresponding to the requested "
                      u"name or ordinal: "_s
                      + QString::number(index));
    return d->names[index];
}

void Recordset::AddNew()
{
    d->requireOpen();
    if (d->mode == Impl::Mode::ReadOnly)
        throw Failure(kReadOnly);
    // Stores an edit still pending on the old row. It runs ahead of aboutToReset, so a refused
    // write does not leave listeners waiting for a reset.
    d->update();
    if (d->notifier)
        emit d->notifier->aboutToReset();
    d->posBeforeAdd = d->pos;
    d->order.append(d->appendRow());
    d->pos = d->count() - 1;
    d->currentDeleted = false;
    d->editMode = adEditAdd;
    if (d->notifier)
        emit d->notifier->reset();
}

void Recordset::Update()
{
    d->update();
    if (d->notifier && !d->bof() && !d->eof())
        emit d->notifier->rowChanged(d->pos);
}

void Recordset::CancelUpdate()
{
    d->requireOpen();
    // Read before the edit is dropped. Cancelling an added row changes the number of rows and
    // needs the full reset pair, while cancelling an edit concerns one row.
    const bool adding = d->editMode == adEditAdd;
    if (adding && d->notifier)
        emit d->notifier->aboutToReset();
    d->cancelUpdate();
    if (d->notifier) {
        if (adding)
            emit d->notifier->reset();
        else if (!d->bof() && !d->eof())
            emit d->notifier->rowChanged(d->pos);
    }
}

void Recordset::CancelBatch() { d->requireOpen(); }
void Recordset::Cancel() {}

void Recordset::Delete()
{
    if (d->notifier)
        emit d->notifier->aboutToReset();
    try {
        d->deleteCurrent();
    } catch (...) {
        // A failed deletion still sends reset, to close the aboutToReset already sent, and then
        // passes the failure on.
        if (d->notifier)
            emit d->notifier->reset();
        throw;
    }
    if (d->notifier)
        emit d->notifier->reset();
}

int Recordset::EditMode() const
{
    d->requireOpen();
    return d->editMode;
}

QVariant Recordset::value(int row, int column) const
{
    d->requireOpen();
    // A cell out of range gives a null QVariant, not a failure, so a null here does not prove that
    // the cell exists.
    if (row < 0 || row >= d->count() || column < 0 || column >= d->ncols)
        return QVariant();
    // Pending edits belong to the current row alone. After a deletion the row at pos is the next
    // one, which has none.
    if (row == d->pos && !d->currentDeleted) {
        const auto it = d->edits.constFind(column);
        if (it != d->edits.constEnd())
            return *it;
    }
    return d->cell(d->order[row], column);
}

// Made on first request, which is why the other methods test for null before they emit. The set
// owns it, so the pointer is good only while the set lives.
RecordsetNotifier* Recordset::notifier()
{
    if (!d->notifier)
        d->notifier = std::make_unique<RecordsetNotifier>();
    return d->notifier.get();
}

} // namespace platform::data
