#include "platform/data/recordset.h"
#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/recordset_model.h"
#include "platform/data/row_store.h"
#include "platform/data/session.h"
#include "platform/data/trigram_search.h"
#include "platform/data/sql_tokens.h"

#include <QHash>
#include <QList>

#include <sqlite3.h>


namespace platform::data {

using namespace Qt::StringLiterals;

namespace {

const QString kClosed = u"Operation is not allowed when the object is closed."_s;
const QString kNoCurrent = u"Either BOF or EOF is True, or the current record has been deleted. "
                           u"Requested operation requires a current record."_s;
const QString kReadOnly = u"Current Recordset does not support updating. This may be a limitation "
                          u"of the provider, or of the selected locktype."_s;
const QString kRowGone = u"Row cannot be located for updating. Some values may have been changed "
                         u"since it was last read."_s;

// Where a SELECT reads from, when that is one named table or view and nothing more.
struct Shape {
    bool single = false;     // one source, no join, grouping, aggregate or compound
    QString sourceText;      // the source as written, alias included ("daily_make d")
    QString table;           // the name as written, schema included ("main_store.daily_make")
    QString name, schema;    // for looking it up
    QString qualifier;       // what to put before ".rowid"
    qsizetype afterSelect = -1; // token index after SELECT [ALL]
    qsizetype listEnd = -1;     // index of FROM
    qsizetype orderBy = -1;     // top-level ORDER BY, or -1
    qsizetype limit = -1;       // top-level LIMIT, or -1
    qsizetype end = -1;         // end of the statement (before a trailing ';')
};

Shape shapeOf(const sql::Tokens& t)
{
    Shape s;
    const qsizetype select = sql::nextSignificant(t, 0);
    if (select < 0 || !t[select].isWord(u"select"))
        return s;
    s.end = t.size();
    if (const qsizetype last = sql::prevSignificant(t, t.size() - 1); last >= 0 && t[last].isPunct(u";"))
        s.end = last;
    qsizetype i = select + 1;
    const qsizetype q = sql::nextSignificant(t, i);
    if (q >= 0 && t[q].isWord(u"distinct"))
        return s;
    if (q >= 0 && t[q].isWord(u"all"))
        i = q + 1;
    s.afterSelect = i;

    static const QStringList aggregates = {u"count"_s, u"sum"_s,   u"min"_s, u"max"_s,
                                           u"avg"_s,   u"total"_s, u"group_concat"_s};
    int depth = 0;
    for (; i < s.end; ++i) {
        const sql::Token& tok = t[i];
        if (tok.isPunct(u"("))
            ++depth;
        else if (tok.isPunct(u")"))
            --depth;
        else if (depth == 0 && tok.isWord(u"from"))
            break;
        else if (depth == 0 && tok.kind == sql::Tok::Name && aggregates.contains(tok.text.toLower())) {
            const qsizetype open = sql::nextSignificant(t, i + 1);
            if (open >= 0 && t[open].isPunct(u"("))
                return s;
        }
    }
    if (i >= s.end)
        return s;
    s.listEnd = i;

    // FROM name [. name] [[AS] alias]
    qsizetype k = sql::nextSignificant(t, i + 1);
    if (k < 0 || !(t[k].kind == sql::Tok::Name || t[k].kind == sql::Tok::Quoted))
        return s;
    const qsizetype sourceStart = k;
    s.name = t[k].name();
    qsizetype tableEnd = k + 1;
    if (k + 2 < s.end && t[k + 1].isPunct(u".")
        && (t[k + 2].kind == sql::Tok::Name || t[k + 2].kind == sql::Tok::Quoted)) {
        s.schema = s.name;
        s.name = t[k + 2].name();
        tableEnd = k + 3;
    }
    s.table = sql::join(t, sourceStart, tableEnd);
    s.qualifier = s.table;
    static const QStringList clauseWords = {u"where"_s, u"order"_s, u"limit"_s};
    qsizetype next = sql::nextSignificant(t, tableEnd);
    qsizetype sourceEnd = tableEnd;
    if (next >= 0 && next < s.end && t[next].isWord(u"as"))
        next = sql::nextSignificant(t, next + 1);
    if (next >= 0 && next < s.end && (t[next].kind == sql::Tok::Name || t[next].kind == sql::Tok::Quoted)
        && !clauseWords.contains(t[next].text.toLower())) {
        s.qualifier = t[next].text;
        sourceEnd = next + 1;
        next = sql::nextSignificant(t, next + 1);
    }
    if (next >= 0 && next < s.end && !clauseWords.contains(t[next].text.toLower()))
        return s;
    s.sourceText = sql::join(t, sourceStart, sourceEnd);

    depth = 0;
    for (qsizetype j = sourceEnd; j < s.end; ++j) {
        const sql::Token& tok = t[j];
        if (tok.isPunct(u"("))
            ++depth;
        else if (tok.isPunct(u")"))
            --depth;
        else if (depth != 0 || tok.kind != sql::Tok::Name)
            continue;
        else if (tok.isWord(u"group") || tok.isWord(u"having") || tok.isWord(u"union")
                 || tok.isWord(u"intersect") || tok.isWord(u"except") || tok.isWord(u"window"))
            return s;
        else if (tok.isWord(u"order") && s.orderBy < 0)
            s.orderBy = j;
        else if (tok.isWord(u"limit") && s.limit < 0)
            s.limit = j;
    }
    s.single = true;
    return s;
}

} // namespace

struct Recordset::Impl {
    enum class Mode { ReadOnly, ByRowid, ByKey };

    int cursorLocation = adUseServer;
    int cursorType = adOpenForwardOnly;
    int lockType = adLockReadOnly;
    Connection* conn = nullptr;
    QString writeTable;
    QStringList writeKeys;
    std::unique_ptr<RecordsetNotifier> notifier;

    bool open = false;
    std::weak_ptr<detail::Session> session;
    QString source;
    QStringList names;
    QHash<QString, int> index; // lower-case name -> first column of that name
    QStringList origins;       // the base column each field writes, "" when it cannot be written
    Mode mode = Mode::ReadOnly;
    QString table;             // written table
    QString rereadSql;         // one row again, after a write: ?1 = rowid, or the keys in order
    QList<int> keyColumns;

    int ncols = 0;
    detail::RowStore store;
    QList<qint64> rowids; // per stored row, when written back by rowid
    QList<int> order;     // position -> stored row

    int pos = -1;
    bool currentDeleted = false;
    int editMode = adEditNone;
    QHash<int, QVariant> edits;
    int posBeforeAdd = -1;

    // ---- storage --------------------------------------------------------------------------

    QVariant cell(int row, int col) const { return store.get(row, col); }
    void setCell(int row, int col, const QVariant& v) { store.set(row, col, v); }
    void readRow(sqlite3_stmt* st, int row, int first) { store.read(row, st, first); }
    int appendRow(bool nulls = true)
    {
        rowids.append(0);
        return store.appendRow(nulls);
    }

    void clear()
    {
        open = false;
        names.clear();
        index.clear();
        origins.clear();
        mode = Mode::ReadOnly;
        table.clear();
        rereadSql.clear();
        keyColumns.clear();
        ncols = 0;
        store.reset(0);
        rowids = {};
        order = {};
        pos = -1;
        currentDeleted = false;
        editMode = adEditNone;
        edits.clear();
    }

    // ---- state ----------------------------------------------------------------------------

    int count() const { return int(order.size()); }
    bool bof() const { return order.isEmpty() || pos < 0; }
    bool eof() const { return order.isEmpty() || pos >= count(); }

    void requireOpen() const
    {
        if (!open)
            throw Failure(kClosed);
    }
    void requireCurrent() const
    {
        requireOpen();
        if (bof() || eof() || currentDeleted)
            throw Failure(kNoCurrent);
    }
    sqlite3* db() const
    {
        const auto s = session.lock();
        if (!s || !s->db)
            throw Failure(kClosed);
        return s->db;
    }
    int column(const QString& name) const
    {
        requireOpen();
        const auto it = index.constFind(name.toLower());
        if (it == index.constEnd())
            throw Failure(u"Item cannot be found in the collection corresponding to the requested "
                          u"name or ordinal: "_s
                          + name);
        return *it;
    }
    QVariant current(int col) const
    {
        requireCurrent();
        const auto it = edits.constFind(col);
        return it != edits.constEnd() ? *it : cell(order[pos], col);
    }

    // ---- writing --------------------------------------------------------------------------

    void bindKeys(detail::Statement& st, int first, int row) const
    {
        for (int i = 0; i < keyColumns.size(); ++i)
            st.bind(first + i, cell(row, keyColumns[i]));
    }
    QString keyWhere(int first) const
    {
        QStringList parts;
        for (int i = 0; i < keyColumns.size(); ++i)
            parts << origins[keyColumns[i]] + u" IS ?"_s + QString::number(first + i);
        return parts.join(u" AND "_s);
    }

    // Reads the stored row back after a write, so defaults, triggers and SQLite's own
    // conversions show as a fresh Open would show them.
    void reread(int row)
    {
        if (rereadSql.isEmpty())
            return;
        detail::Statement st(db(), rereadSql);
        if (mode == Mode::ByRowid) {
            st.bind(1, rowids[row]);
            if (st.step())
                readRow(st.get(), row, 1);
        } else {
            bindKeys(st, 1, row);
            if (st.step())
                readRow(st.get(), row, 0);
        }
    }

    void update()
    {
        requireOpen();
        if (editMode == adEditNone)
            return;
        if (currentDeleted || bof() || eof())
            throw Failure(kNoCurrent);
        sqlite3* h = db();
        const int row = order[pos];
        QList<int> cols = edits.keys();
        std::sort(cols.begin(), cols.end());
        for (int c : cols)
            if (origins[c].isEmpty())
                throw Failure(u"Field '"_s + names[c] + u"' cannot be updated: it is not a column of "_s
                              + (table.isEmpty() ? u"a table"_s : table) + u'.');
        if (editMode == adEditAdd) {
            QStringList columns, marks;
            for (int i = 0; i < cols.size(); ++i) {
                columns << origins[cols[i]];
                marks << u'?' + QString::number(i + 1);
            }
            const QString sql = columns.isEmpty()
                                    ? u"INSERT INTO "_s + table + u" DEFAULT VALUES"_s
                                    : u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s)
                                          + u") VALUES ("_s + marks.join(u", "_s) + u')';
            detail::Statement st(h, sql);
            for (int i = 0; i < cols.size(); ++i)
                st.bind(i + 1, edits[cols[i]]);
            st.step();
            rowids[row] = sqlite3_last_insert_rowid(h);
        } else if (!cols.isEmpty()) {
            QStringList sets;
            for (int i = 0; i < cols.size(); ++i)
                sets << origins[cols[i]] + u" = ?"_s + QString::number(i + 1);
            const int first = int(cols.size()) + 1;
            const QString where = mode == Mode::ByRowid ? u"rowid = ?"_s + QString::number(first)
                                                        : keyWhere(first);
            detail::Statement st(h, u"UPDATE "_s + table + u" SET "_s + sets.join(u", "_s) + u" WHERE "_s
                                        + where);
            for (int i = 0; i < cols.size(); ++i)
                st.bind(i + 1, edits[cols[i]]);
            if (mode == Mode::ByRowid)
                st.bind(first, rowids[row]);
            else
                bindKeys(st, first, row);
            st.step();
            if (sqlite3_changes(h) == 0)
                throw Failure(kRowGone);
        }
        for (int c : cols)
            setCell(row, c, edits[c]);
        edits.clear();
        editMode = adEditNone;
        try {
            reread(row);
        } catch (const Failure&) {
            // The write is done; the row keeps the values as written.
        }
    }

    void deleteCurrent()
    {
        requireCurrent();
        if (mode == Mode::ReadOnly)
            throw Failure(kReadOnly);
        const int row = order[pos];
        if (editMode == adEditAdd) { // a row never stored: deleting it is cancelling it
            cancelUpdate();
            return;
        }
        sqlite3* h = db();
        if (mode == Mode::ByRowid) {
            detail::Statement st(h, u"DELETE FROM "_s + table + u" WHERE rowid = ?1"_s);
            st.bind(1, rowids[row]);
            st.step();
        } else {
            detail::Statement st(h, u"DELETE FROM "_s + table + u" WHERE "_s + keyWhere(1));
            bindKeys(st, 1, row);
            st.step();
        }
        if (sqlite3_changes(h) == 0)
            throw Failure(kRowGone);
        edits.clear();
        editMode = adEditNone;
        order.remove(pos);
        currentDeleted = true;
    }

    void cancelUpdate()
    {
        if (editMode == adEditAdd) {
            // The added row is always the last stored row and the last position.
            order.removeLast();
            rowids.removeLast();
            store.removeLastRow();
            pos = posBeforeAdd;
        }
        edits.clear();
        editMode = adEditNone;
    }
};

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
    d.requireCurrent();
    if (d.mode == Recordset::Impl::Mode::ReadOnly)
        throw Failure(kReadOnly);
    if (d.origins[column_].isEmpty())
        throw Failure(u"Field '"_s + d.names[column_] + u"' cannot be updated."_s);
    d.edits.insert(column_, value);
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
    if (!d->conn)
        throw Failure(u"The connection cannot be used to perform this operation. It is either "
                      u"closed or invalid in this context."_s);
    const std::shared_ptr<detail::Session> session = d->conn->session();
    if (!session || !session->db)
        throw Failure(kClosed);
    sqlite3* h = session->db;

    AdaptedStatement st;
    st.sql = adaptCrosstab(text, [h](const QString& sql) {
        QVariantList values;
        detail::Statement q(h, sql);
        while (q.step())
            values << q.value(0);
        return values;
    });
    const bool crosstab = !st.sql.isEmpty();
    if (!crosstab)
        st = adaptStatement(text);

    // One table: fetch its rowid too (hidden) and keep rowid order where none is asked for.
    Impl::Mode mode = Impl::Mode::ReadOnly;
    QString sql = st.sql;
    QString table, rereadSql;
    Shape shape;
    if (!crosstab && st.params.isEmpty()) {
        const sql::Tokens t = sql::tokenize(st.sql);
        shape = shapeOf(t);
        if (shape.single) {
            const QString type = detail::objectType(h, shape.name, shape.schema);
            const bool target = !d->writeTable.isEmpty()
                                && d->writeTable.compare(shape.name, Qt::CaseInsensitive) != 0;
            if (type == u"table" && !target) {
                mode = Impl::Mode::ByRowid;
                table = shape.table;
                const QString list = sql::join(t, shape.afterSelect, shape.listEnd).trimmed();
                QString out = sql::join(t, 0, shape.afterSelect) + u' ' + shape.qualifier + u".rowid, "_s
                              + sql::join(t, shape.afterSelect, shape.listEnd).trimmed() + u' ';
                const qsizetype orderAt = shape.limit >= 0 ? shape.limit : shape.end;
                out += sql::join(t, shape.listEnd, orderAt);
                if (shape.orderBy < 0)
                    out = out.trimmed() + u" ORDER BY "_s + shape.qualifier + u".rowid "_s;
                out += sql::join(t, orderAt, t.size());
                sql = out;
                rereadSql = u"SELECT "_s + shape.qualifier + u".rowid, "_s + list + u" FROM "_s
                            + shape.sourceText + u" WHERE "_s + shape.qualifier + u".rowid = ?1"_s;
            }
        }
    }
    if (mode == Impl::Mode::ReadOnly && !d->writeTable.isEmpty()) {
        mode = Impl::Mode::ByKey;
        table = d->writeTable;
    }

    detail::Statement q(h, narrowWithTrigramIndex(h, sql));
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
    const int hidden = mode == Impl::Mode::ByRowid ? 1 : 0;
    Impl& r = *d;
    // A failure halfway leaves the set closed and empty, as a failed ADO open does.
    struct ClearOnFailure {
        Impl& r;
        bool armed = true;
        ~ClearOnFailure()
        {
            if (armed)
                r.clear();
        }
    } guard{r};
    r.ncols = total - hidden;
    r.store.reset(r.ncols);
    for (int c = 0; c < r.ncols; ++c)
        r.names << detail::resultName(s, c + hidden);
    // Inserted last to first so that a repeated name finds its first column.
    for (int c = r.ncols - 1; c >= 0; --c)
        r.index.insert(r.names[c].toLower(), c);

    // The base column each field writes.
    if (mode == Impl::Mode::ByRowid) {
        for (int c = 0; c < r.ncols; ++c) {
            const char* origin = sqlite3_column_origin_name(s, c + hidden);
            const char* from = sqlite3_column_table_name(s, c + hidden);
            const bool own = origin && from && shape.name.compare(QString::fromUtf8(from), Qt::CaseInsensitive) == 0;
            r.origins << (own ? u'"' + QString::fromUtf8(origin) + u'"' : QString());
        }
    } else if (mode == Impl::Mode::ByKey) {
        QHash<QString, QString> columns;
        detail::Statement info(h, u"SELECT name FROM pragma_table_info(?1)"_s);
        info.bind(1, r.writeTable.section(u'.', -1));
        while (info.step()) {
            const QString n = info.value(0).toString();
            columns.insert(n.toLower(), u'"' + n + u'"');
        }
        if (columns.isEmpty())
            throw Failure(u"no such table: "_s + r.writeTable);
        for (int c = 0; c < r.ncols; ++c)
            r.origins << columns.value(r.names[c].toLower());
        for (const QString& key : r.writeKeys) {
            const int c = int(r.index.value(key.toLower(), -1));
            if (c < 0 || r.origins[c].isEmpty())
                throw Failure(u"The key column '"_s + key + u"' is not in the record set."_s);
            r.keyColumns << c;
        }
        if (shape.single) {
            QStringList where;
            for (int i = 0; i < r.keyColumns.size(); ++i)
                where << r.origins[r.keyColumns[i]] + u" IS ?"_s + QString::number(i + 1);
            const sql::Tokens t = sql::tokenize(st.sql);
            rereadSql = u"SELECT "_s + sql::join(t, shape.afterSelect, shape.listEnd).trimmed() + u" FROM "_s
                        + shape.sourceText + u" WHERE "_s + where.join(u" AND "_s);
        }
    } else {
        for (int c = 0; c < r.ncols; ++c)
            r.origins << QString();
    }

    while (q.step()) {
        const int row = r.appendRow(false);
        if (hidden)
            r.rowids[row] = sqlite3_column_int64(s, 0);
        r.readRow(s, row, hidden);
    }
    r.order.resize(r.rowids.size());
    for (int i = 0; i < r.order.size(); ++i)
        r.order[i] = i;

    guard.armed = false;
    if (r.notifier)
        emit r.notifier->aboutToReset();
    r.mode = mode;
    r.table = table;
    r.rereadSql = rereadSql;
    r.session = session;
    r.source = text;
    r.pos = r.order.isEmpty() ? -1 : 0;
    r.open = true;
    if (r.notifier)
        emit r.notifier->reset();
}

void Recordset::Requery()
{
    d->requireOpen();
    const QString source = d->source;
    Open(source);
}

void Recordset::Close()
{
    if (d->notifier)
        emit d->notifier->aboutToReset();
    d->clear();
    if (d->notifier)
        emit d->notifier->reset();
}

bool Recordset::isOpen() const { return d->open; }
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
    if (position < 1 || position > d->count())
        throw Failure(kNoCurrent);
    d->update();
    d->pos = position - 1;
    d->currentDeleted = false;
}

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
    if (row < 0 || row >= d->count() || column < 0 || column >= d->ncols)
        return QVariant();
    if (row == d->pos && !d->currentDeleted) {
        const auto it = d->edits.constFind(column);
        if (it != d->edits.constEnd())
            return *it;
    }
    return d->cell(d->order[row], column);
}

RecordsetNotifier* Recordset::notifier()
{
    if (!d->notifier)
        d->notifier = std::make_unique<RecordsetNotifier>();
    return d->notifier.get();
}

} // namespace platform::data
