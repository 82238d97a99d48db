#include "platform/data/backend_impl.h"
#include "platform/core/failure.h"
#include "platform/data/session.h"
#include "platform/data/trigram_search.h"

#include <sqlite3.h>

// The store files' side of the backend: statements of SQLite on the connection's own handle.
namespace platform::data::detail {

using namespace Qt::StringLiterals;

namespace {

// A statement's current row, its columns from `first` on.
class StatementCells final : public Cells {
public:
    StatementCells(const Statement& st, int first) : st_(st.get()), of_(st), first_(first) {}
    int columns() const override { return sqlite3_column_count(st_) - first_; }
    Kind kind(int column) const override
    {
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
    int length(int column) const override { return sqlite3_column_bytes(st_, column + first_); }
    QVariant value(int column) const override { return of_.value(column + first_); }

private:
    sqlite3_stmt* st_;
    const Statement& of_;
    int first_;
};

class StatementCursor final : public RowCursor {
public:
    // Named as a record set names its fields, or as SQLite names the columns.
    StatementCursor(sqlite3* db, const AdaptedStatement& st, int hidden, bool fieldNames)
        : st_(db, st.sql), cells_(st_, hidden)
    {
        if (st_.isEmpty())
            throw Failure(u"The SQL text holds no statement."_s);
        st_.bindAll(st.params);
        const int n = sqlite3_column_count(st_.get());
        for (int c = hidden; c < n; ++c)
            names_ << (fieldNames ? resultName(st_.get(), c) : QString::fromUtf8(sqlite3_column_name(st_.get(), c)));
    }
    bool next() override { return st_.step(); }
    const QStringList& names() const override { return names_; }
    const Cells& row() const override { return cells_; }
    bool sorted() const override { return sqlite3_stmt_status(st_.get(), SQLITE_STMTSTATUS_SORT, 0) > 0; }

private:
    Statement st_;
    StatementCells cells_;
    QStringList names_;
};

class FilesPrepared final : public Prepared {
public:
    FilesPrepared(sqlite3* db, const QString& sql) : db_(db), st_(db, sql) {}
    int execute(const QVariantList& params) override
    {
        sqlite3_reset(st_.get());
        sqlite3_clear_bindings(st_.get());
        st_.bindAll(params);
        while (st_.step()) {
        }
        return sqlite3_changes(db_);
    }

private:
    sqlite3* db_;
    Statement st_;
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
    if (columns) {
        columns->clear();
        for (int c = 0; c < sqlite3_column_count(s.get()); ++c)
            *columns << resultName(s.get(), c);
    }
    const StatementCells row(s, 0);
    while (s.step())
        onRow(row);
}

qint64 SqliteBackend::insert(const QString& sql, const QVariantList& params)
{
    Statement st(db_, sql);
    st.bindAll(params);
    st.step();
    return sqlite3_last_insert_rowid(db_);
}

std::unique_ptr<Prepared> SqliteBackend::prepare(const QString& sql)
{
    return std::make_unique<FilesPrepared>(db_, sql);
}

void SqliteBackend::begin(Store) { detail::exec(db_, u"BEGIN IMMEDIATE"_s); }
void SqliteBackend::commit() { detail::exec(db_, u"COMMIT"_s); }
void SqliteBackend::rollback() { detail::exec(db_, u"ROLLBACK"_s); }
bool SqliteBackend::inTransaction() const { return !sqlite3_get_autocommit(db_); }

QString SqliteBackend::rowidCarrier(const Shape& shape)
{
    return objectType(db_, shape.name, shape.schema) == u"table" ? u"r"_s : QString();
}

QString SqliteBackend::narrowed(const QString& sql) { return narrowWithTrigramIndex(db_, sql); }

std::unique_ptr<RowCursor> SqliteBackend::rows(const QString& sql, Store)
{
    const ReadText r = readText(sql, true);
    return std::make_unique<StatementCursor>(db_, r.st, r.hidden, true);
}

std::unique_ptr<RowCursor> SqliteBackend::cursor(const QString& sql, const QVariantList& params)
{
    return std::make_unique<StatementCursor>(db_, AdaptedStatement{sql, params}, 0, false);
}

std::unique_ptr<Backend> sqliteBackend(sqlite3* db) { return std::make_unique<SqliteBackend>(db); }

} // namespace platform::data::detail
