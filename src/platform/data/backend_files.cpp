/*
 * Carries out a backend's work on SQLite store files through one connection handle. A query is
 * adapted, given a total order where its rows must keep their places, narrowed, and then stepped
 * by a Statement whose cells are read in place or copied into QVariants. Transfer files are
 * attached to the same connection, so rows move between file and store in whole INSERT ... SELECT
 * statements. Work for another thread gets a backend of its own, opened from this one's file
 * paths. Cells and cursors lean on a live statement, so a row must be used or copied before the
 * next step.
 */
#include "platform/data/backend_impl.h"
#include "platform/data/server_texts.h"
#include "platform/core/failure.h"
#include "platform/data/file_tables.h"
#include "platform/data/keyed_pages.h"
#include "platform/data/sqlite_file.h"
#include "platform/data/sqlite_calls.h"
#include "platform/data/sql_text.h"
#include "platform/data/trigram_search.h"

#include <QFile>

#include <algorithm>

#include <sqlite3.h>

// The store files' side of the backend: statements of SQLite on the connection's own handle.
namespace platform::data::detail {

using namespace Qt::StringLiterals;

namespace {

// Empty when the schema is not attached or has no file behind it, as with an in-memory database.
// sibling() relies on this to tell a main store from a side store.
QString fileOf(sqlite3* db, const char* schema)
{
    const char* name = sqlite3_db_filename(db, schema);
    return name ? QString::fromUtf8(name) : QString();
}

// A statement's current row, its columns from `first` on.
class StatementCells final : public Cells {
public:
    // `last` is an exclusive end counted in the statement's own columns: first 1 and last 4 show
    // three columns, and column 0 here is the statement's column 1. A negative `last` shows all to
    // the end.
    StatementCells(const Statement& st, int first, int last = -1)
        : st_(st.get()), of_(st), first_(first), end_(last < 0 ? sqlite3_column_count(st_) : last)
    {
    }
    int columns() const override { return end_ - first_; }
    Kind kind(int column) const override
    {
        // Ask for the kind before text() or length() on the same cell: once SQLite has converted a
        // value, the type it reports is undefined.
        switch (sqlite3_column_type(st_, column + first_)) {
        case SQLITE_INTEGER:
            return Kind::Integer;
        case SQLITE_FLOAT:
            return Kind::Real;
        case SQLITE_TEXT:
            return Kind::Text;
        case SQLITE_BLOB:
            return Kind::Blob;
        default:
            return Kind::Null;
        }
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(st_, column + first_); }
    double real(int column) const override { return sqlite3_column_double(st_, column + first_); }
    const char* text(int column) const override
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, column + first_));
        return t ? t : "";
    }
    // Counts the bytes of the UTF-8 form, not characters, and leaves out the closing NUL.
    int length(int column) const override { return sqlite3_column_bytes(st_, column + first_); }
    QVariant value(int column) const override { return of_.value(column + first_); }

private:
    sqlite3_stmt* st_;
    // Borrowed, like st_: the Statement must stay in place and outlive these cells.
    const Statement& of_;
    int first_;
    int end_; // past the last column shown
};

// The end of the columns to show, exclusive. With nothing hidden, a carried result of name, total,
// rowid has n = 3 and ends at 2, so the key stays readable by SQLite but is not listed. A last
// column with another name is kept even when `carried` is set.
int shownEnd(const Statement& st, int hidden, bool carried)
{
    const int n = st.isEmpty() ? 0 : sqlite3_column_count(st.get());
    return carried && n > hidden && resultName(st.get(), n - 1) == u"rowid" ? n - 1 : n;
}

class StatementCursor final : public RowCursor {
public:
    // Named as a record set names its fields, or as SQLite names the columns; `carried`: a last
    // column named rowid is the row key a view carries, read for the order and not shown.
    StatementCursor(sqlite3* db, const AdaptedStatement& st, int hidden, bool fieldNames, bool carried = false)
        : st_(db, st.sql), cells_(st_, hidden, shownEnd(st_, hidden, carried))
    {
        // SQLite prepares a text of blanks or comments without an error and gives back no
        // statement, so this case has to be caught here, before values are bound.
        if (st_.isEmpty())
            throw Failure(u"The SQL text holds no statement."_s);
        st_.bindAll(st.params);
        const int n = shownEnd(st_, hidden, carried);
        for (int c = hidden; c < n; ++c)
            names_ << (fieldNames ? resultName(st_.get(), c) : QString::fromUtf8(sqlite3_column_name(st_.get(), c)));
    }
    bool next() override { return st_.step(); }
    const QStringList& names() const override { return names_; }
    const Cells& row() const override { return cells_; }
    // SQLite's count of the sorts this statement has run; the 0 leaves the counter unreset. It can
    // only rise once the statement runs, so ask after next(), not before.
    bool sorted() const override { return sqlite3_stmt_status(st_.get(), SQLITE_STMTSTATUS_SORT, 0) > 0; }

private:
    // Must stay declared before cells_, which is built from it and keeps a reference to it.
    Statement st_;
    StatementCells cells_;
    QStringList names_;
};

// Pages over a query of the files. first() finds out whether SQLite had to sort, and walk() uses
// that answer later, so first() has to run before walk() for sorted_ to mean anything.
class FilesPages final : public KeyedPages {
public:
    FilesPages(Backend& store, PagePlan plan) : KeyedPages(store, std::move(plan)) {}

    // Rows a sort has at hand cost little to keep, and reading them again later would mean
    // sorting everything again: up to `atHand` of them are kept when the store sorted.
    PagedRows first(int want, int atHand) override
    {
        sent_.clear();
        const AdaptedStatement st = firstStatement(-1);
        sent_ << st;
        const std::unique_ptr<RowCursor> read = store_.cursor(st.sql, st.params);
        learn(read->names());
        PagedRows out;
        out.columns = shownColumns();
        sorted_ = false;
        while (read->next()) {
            sorted_ = read->sorted();
            // With want 50 and atHand 1000, an unsorted read stops on meeting row 51 and a sorted
            // one on meeting row 1001. That extra row is not kept; it only proves there is more.
            // The max keeps a small atHand from cutting the page below `want`.
            if (out.size() >= (read->sorted() ? std::max(want, atHand) : want)) {
                out.more = true;
                break;
            }
            const Cells& row = read->row();
            keep([&row](int c) { return row.value(c); }, row.columns(), out.size(), out);
        }
        return out;
    }

    // An order no index gives is sorted once more for the walk, which is then the count: one
    // pass gives the count and every far page's place.
    Walk walk(int every) const override
    {
        Walk w = KeyedPages::walk(every);
        w.counts = w.counts || sorted_;
        return w;
    }

protected:
    // The names as the query itself gives them (a window over it would rename a repeated one).
    QStringList filesNames(QStringList, int hidden) override
    {
        // The cursor is opened only for its names, which SQLite knows once the statement is
        // prepared; no row is stepped.
        QStringList names = store_.cursor(plan_.st.sql, plan_.st.params)->names();
        // A `hidden` outside the list, such as -1, removes nothing.
        if (hidden >= 0 && hidden < names.size())
            names.removeAt(hidden);
        return names;
    }

private:
    bool sorted_ = false; // the first rows were sorted for the read
};

class FilesPrepared final : public Prepared {
public:
    FilesPrepared(sqlite3* db, const QString& sql) : db_(db), st_(db, sql) {}
    int execute(const QVariantList& params) override
    {
        // SQLite refuses to bind to a statement that has been stepped and not reset. Clearing as
        // well means a shorter list of values leaves NULL in the remaining places, not the values
        // of the previous run.
        sqlite3_reset(st_.get());
        sqlite3_clear_bindings(st_.get());
        st_.bindAll(params);
        while (st_.step()) {
        }
        // The count belongs to the connection's latest completed INSERT, UPDATE or DELETE, so it
        // is read before anything else runs on the handle.
        return sqlite3_changes(db_);
    }

private:
    sqlite3* db_;
    Statement st_;
};

// The transfer file's schema while it is attached.
constexpr const char* kFileSchema = "transfer_file";

// The received file attached to the connection: its rows pair with the store's in one statement.
class AttachedSource final : public FileSource {
public:
    // A connection can hold only one database under a given schema name, so this source and a
    // copyToFile() on the same connection cannot overlap.
    AttachedSource(sqlite3* db, const QString& path) : db_(db), file_(db, path, kFileSchema, true) {}

    // Parts are merged in the order given, and the answer holds one number for each part at the
    // same index.
    std::vector<int> merge(const std::vector<ReceivedRows>& parts) override
    {
        std::vector<int> chosen;
        for (const ReceivedRows& part : parts)
            chosen.push_back(mergeOne(part));
        return chosen;
    }

private:
    // Pairs received rows with the store's in a temp table first, then lets mergeRows() work from
    // the pairs. part.keys must name at least one column, since both the WHERE and the GROUP BY
    // are built from it.
    int mergeOne(const ReceivedRows& part)
    {
        const QString& table = part.table;
        MergePlace at;
        at.theirs = in(kFileSchema, table);
        at.ours = in(schemaOf(db_, table), table);
        at.order = QStringLiteral("rowid");
        at.matches = QStringLiteral("temp.transfer_match");
        at.columns = sharedColumns(columnsOf(db_, table), columnsOf(db_, table, QLatin1String(kFileSchema)));
        at.exec = [this](const QString& sql, const QVariantList& values) { return detail::exec(db_, sql, values); };
        QStringList match;
        // IS rather than = lets a NULL key in the file find a NULL key in the store.
        for (const QString& key : part.keys)
            match << QStringLiteral("t.%1 IS r.%1").arg(quotedName(key));
        // The table is made afresh for each part, so pairs of the part before cannot leak into
        // this one.
        at.exec(QStringLiteral("DROP TABLE IF EXISTS temp.transfer_match; "
                               "CREATE TEMP TABLE transfer_match (theirs INTEGER PRIMARY KEY, ours INTEGER)"),
                {});
        // Of received rows with equal keys only the one with the highest rowid counts, and it
        // pairs with the store's lowest matching rowid. If file rows 4 and 9 share a key that
        // store rows 2 and 7 also have, the pair is (9, 2); with no match in the store, `ours` is
        // NULL. part.where stands right after the table name, so it brings its own WHERE or is
        // empty.
        return mergeRows(at,
                         QStringLiteral("INSERT INTO temp.transfer_match SELECT r.rowid, (SELECT t.rowid FROM %1 AS t "
                                        "WHERE %2 ORDER BY t.rowid LIMIT 1) FROM %3 AS r WHERE r.rowid IN (SELECT "
                                        "max(rowid) FROM %3%4 GROUP BY %5)")
                             .arg(at.ours, match.join(QStringLiteral(" AND ")), at.theirs, part.where,
                                  columnList(part.keys)),
                         part.params);
    }

    sqlite3* db_;
    Attached file_;
};

} // namespace

int SqliteBackend::exec(const QString& sql, const QVariantList& params) { return detail::exec(db_, sql, params); }
QVariant SqliteBackend::scalar(const QString& sql, const QVariantList& params) { return detail::scalar(db_, sql, params); }

void SqliteBackend::query(const QString& sql, const QVariantList& params, const RowSink& onRow, QStringList* columns)
{
    Statement s(db_, sql);
    s.bindAll(params);
    const int n = sqlite3_column_count(s.get());
    if (columns) {
        columns->clear();
        for (int c = 0; c < n; ++c)
            *columns << QString::fromUtf8(sqlite3_column_name(s.get(), c));
    }
    // One list is refilled for every row, so onRow must copy it to keep it.
    QVariantList row;
    while (s.step()) {
        row.clear();
        for (int c = 0; c < n; ++c)
            row << s.value(c);
        onRow(row);
    }
}

void SqliteBackend::cells(const QString& sql, const QVariantList& params, const CellSink& onRow, QStringList* columns)
{
    Statement s(db_, sql);
    s.bindAll(params);
    // The names come from resultName() here, while query() gives SQLite's own column names.
    if (columns) {
        columns->clear();
        for (int c = 0; c < sqlite3_column_count(s.get()); ++c)
            *columns << resultName(s.get(), c);
    }
    // One view serves the whole read: it looks at the statement's current row, so each step moves
    // it on.
    const StatementCells row(s, 0);
    while (s.step())
        onRow(row);
}

qint64 SqliteBackend::insert(const QString& sql, const QVariantList& params)
{
    Statement st(db_, sql);
    st.bindAll(params);
    st.step();
    // The connection's last key, not the statement's: a text that may add no row, such as INSERT
    // OR IGNORE, would get the key of an earlier insert here.
    return sqlite3_last_insert_rowid(db_);
}

std::unique_ptr<Prepared> SqliteBackend::prepare(const QString& sql)
{
    return std::make_unique<FilesPrepared>(db_, sql);
}

// The store need not be told apart: one transaction on the handle covers the main file and the
// databases attached to it.
void SqliteBackend::begin(Store) { detail::exec(db_, u"BEGIN IMMEDIATE"_s); }
void SqliteBackend::commit() { detail::exec(db_, u"COMMIT"_s); }
void SqliteBackend::rollback() { detail::exec(db_, u"ROLLBACK"_s); }
// Autocommit is off exactly while a transaction is open, and SQLite switches it back on when it
// rolls back by itself.
bool SqliteBackend::inTransaction() const { return !sqlite3_get_autocommit(db_); }

// Views are left out though keyCarrier() knows them: their key travels as the last column that
// withTotalOrder() reports through `carried`, not as a hidden first one.
QString SqliteBackend::rowidCarrier(const Shape& shape)
{
    return objectType(db_, shape.name, shape.schema) == u"table" ? u"r"_s : QString();
}

QString SqliteBackend::keyCarrier(const Shape& shape)
{
    const QString type = objectType(db_, shape.name, shape.schema);
    if (type == u"table")
        return u"r"_s;
    // A view counts as keyed when it lists a column spelled exactly "rowid"; scalar() gives null
    // when no such column is found.
    const bool viewKey =
        type == u"view"
        && !(shape.schema.isEmpty()
                 ? scalar(u"SELECT 1 FROM pragma_table_info(?1) WHERE name = 'rowid'"_s, {shape.name})
                 : scalar(u"SELECT 1 FROM pragma_table_info(?1, ?2) WHERE name = 'rowid'"_s, {shape.name, shape.schema}))
                .isNull();
    return viewKey ? u"v"_s : QString();
}

// Makes the order of rows complete, so that equal sort values cannot change places between two
// reads. Grouped results are settled by their group keys, plain rows by the row key.
QString SqliteBackend::withTotalOrder(const QString& sql, bool* carried)
{
    if (carried)
        *carried = false;
    const sql::Tokens t = sql::tokenize(sql);
    const Shape shape = shapeOf(t);
    if (!shape.rows)
        return withGroupKeysLast(t);
    // A text without ORDER BY comes back untouched, unless the caller can take a carried key and
    // there is a single source to take it from.
    if (shape.orderBy < 0 && !(carried && shape.single))
        return sql;
    const QString carrier = keyCarrier(shape);
    // Not set when the query names rowid itself, because then the column is one the caller asked
    // for and must stay visible.
    if (carried)
        *carried = carrier == u"v" && shape.single && !namesRowid(t, shape);
    return withRowKeyLast(t, shape, !carrier.isEmpty());
}

// Builds the whole plan before any page is read: the adapted text, whether pages can be found by
// key, and the final ordered and narrowed text.
std::unique_ptr<PagedQuery> SqliteBackend::pagedQuery(const QString& sql, Store store)
{
    PagePlan plan{sql, store, pageText(sql, target())};
    plan.explain = u"EXPLAIN QUERY PLAN "_s;
    noteServerRead(*this, sql, plan.st.sql);
    const sql::Tokens t = sql::tokenize(plan.st.sql);
    const Shape shape = shapeOf(t);
    plan.keyed = shape.single && !keyCarrier(shape).isEmpty();
    // A query with no order of its own lists its source's rows in row key order, by key.
    const QString ordered = withTotalOrder(plan.st.sql, &plan.hideRowid);
    // t and shape describe the text as it was before this assignment, so inRowidOrder() must use
    // them now. withTotalOrder() above is called even when its text is not taken, as it also sets
    // plan.hideRowid. Narrowing comes last, on the text that will run.
    plan.st.sql = narrowed(plan.keyed && shape.orderBy < 0 ? inRowidOrder(t, shape) : ordered);
    return std::make_unique<FilesPages>(*this, std::move(plan));
}

QString SqliteBackend::narrowed(const QString& sql) { return narrowWithTrigramIndex(db_, sql); }

std::unique_ptr<RowCursor> SqliteBackend::rows(const QString& sql, Store)
{
    // r.hidden trims the key at the front and r.carried the one at the back; the cursor needs both
    // to show only the query's own columns.
    const ReadText r = readText(sql, true);
    return std::make_unique<StatementCursor>(db_, r.st, r.hidden, true, r.carried);
}

std::unique_ptr<RowCursor> SqliteBackend::cursor(const QString& sql, const QVariantList& params)
{
    return std::make_unique<StatementCursor>(db_, AdaptedStatement{sql, params}, 0, false);
}

QStringList SqliteBackend::fileDefinitions(const QStringList& tables)
{
    QStringList definitions;
    for (const QString& table : tables)
        definitions << createStatement(db_, table);
    return definitions;
}

// The file attached, the rows go over in whole statements of one transaction of the files.
// Whole tables go over each row with its rowid, named: SQLite's own copy of a table into one of
// the same make numbers the rows afresh when the copy has no index. The store is checked
// through in the same read.
QList<int> SqliteBackend::copyToFile(const QString& path, const QList<RowRange>& ranges,
                                     const std::function<void(int rows)>& copied)
{
    // Decided once for the whole call: a single range with a column makes every table go over
    // without its rowids. It is also true for an empty list, hence the isEmpty() test before the
    // check below.
    const bool wholeTables = std::all_of(ranges.begin(), ranges.end(), [](const RowRange& r) { return r.column.isEmpty(); });
    // Declared before the transaction so that it is destroyed after it; SQLite will not detach a
    // database that a transaction is still using.
    const Attached file(db_, path, kFileSchema, false);
    // One transaction around all the copies shows every table as it stood at the same moment, even
    // while others write.
    ReadTransaction oneMoment(db_);
    QList<int> counts;
    for (const RowRange& range : ranges) {
        const QString schema = schemaOf(db_, range.table);
        const QString from = in(schema, range.table);
        const QStringList ours = columnsOf(db_, range.table);
        const QStringList theirs = columnsOf(db_, range.table, QLatin1String(kFileSchema));
        const QStringList columns = sharedColumns(ours, theirs);
        const bool within = !range.column.isEmpty();
        // Both ends belong to the range: from 10 to 20 copies 10 and 20 too. The column goes into
        // the text as it stands, so it must already be valid SQL.
        const QString where = within ? QStringLiteral(" WHERE %1 >= ?1 AND %1 <= ?2").arg(range.column) : QString();
        const QString to = in(kFileSchema, range.table);
        // If no column is itself the rowid, store rows 3 and 7 arrive in an empty table as 1 and 2
        // in the first form and stay 3 and 7 in the second. ORDER BY keeps their sequence in both.
        const QString sql = !wholeTables ? QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3%4 ORDER BY rowid")
                                               .arg(to, columnList(columns), from, where)
                                         : QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %2 FROM %3 ORDER BY rowid")
                                               .arg(to, columnList(columns), from);
        const int rows = detail::exec(db_, sql, within ? QVariantList{range.from, range.to} : QVariantList{});
        if (copied)
            copied(rows);
        counts << rows;
    }
    // quick_check(1) stops at the first problem and answers "ok" when there is none. It reads the
    // database of the first range's table, and a failure leaves before commit() is reached.
    if (wholeTables && !ranges.isEmpty()) {
        const QString schema = schemaOf(db_, ranges.first().table);
        if (detail::scalar(db_, QStringLiteral("PRAGMA %1.quick_check(1)").arg(quotedName(schema))).toString() != u"ok")
            throw Failure(damagedStoreNotice(fileOf(db_, schema.toUtf8().constData())));
    }
    oneMoment.commit();
    return counts;
}

// The open handle passed as second argument is not needed: the file is attached by its path.
std::unique_ptr<FileSource> SqliteBackend::fileSource(const QString& path, sqlite3*)
{
    return std::make_unique<AttachedSource>(db_, path);
}

std::unique_ptr<Backend> sqliteBackend(sqlite3* db, Store store) { return std::make_unique<SqliteBackend>(db, store); }

namespace {

// The store file opened as the program's connections open it (the side store with the main
// store beside it and the side's views), owned by its backend.
struct OwnFile {
    // An empty mainPath means the file is itself the main store, with nothing to attach.
    OwnFile(const QString& path, const QString& mainPath) : file(path, SQLITE_OPEN_READWRITE, true)
    {
        if (mainPath.isEmpty())
            return;
        // Temp views live only in the connection that made them, so each connection opened here
        // has to attach the main store and create them anew.
        detail::exec(file.get(), u"ATTACH DATABASE ?1 AS "_s + QLatin1String(kMainSchema), {mainPath});
        QFile views(u":/db/side/views.sql"_s);
        if (views.open(QIODevice::ReadOnly))
            createTempViews(file.get(), QString::fromUtf8(views.readAll()));
    }
    SqliteFile file;
};

// OwnFile is the first base so that the file is open before SqliteBackend receives its handle, and
// is closed only after that part is gone.
class OwnFileBackend final : private OwnFile, public SqliteBackend {
public:
    OwnFileBackend(const QString& path, const QString& mainPath) : OwnFile(path, mainPath), SqliteBackend(file.get(), mainPath.isEmpty() ? Store::Main : Store::Side) {}
};

} // namespace

// The function holds two paths by value and neither `this` nor the handle, so it can be called on
// another thread or after this backend has ended. For a main store the second path is empty, which
// makes the new backend Store::Main.
std::function<std::unique_ptr<Backend>()> SqliteBackend::sibling() const
{
    return [path = fileOf(db_, "main"), mainPath = fileOf(db_, kMainSchema)]() -> std::unique_ptr<Backend> {
        return std::make_unique<OwnFileBackend>(path, mainPath);
    };
}

QString SqliteBackend::place() const { return fileOf(db_, "main"); }

// May be called from another thread while the handle is open. The running statement then fails as
// interrupted, and if it was a write inside a transaction, SQLite rolls back that whole
// transaction.
void SqliteBackend::cancel() { sqlite3_interrupt(db_); }

} // namespace platform::data::detail
