/*
 * Copies chosen tables from the PostgreSQL server into a SQLite file, all as of one moment.
 * writeServerSnapshot creates the file and hands its handle to copyServerSnapshot, which makes the
 * tables, fills them through copyServerRows within one ServerMoment, and then builds the indexes.
 * Rows flow from a server cursor, through the session's send-ahead slot, into one reused SQLite
 * insert. copyServerRows needs a server transaction already open, since its cursor lives only as
 * long as one.
 */
#include "platform/data/server_snapshot.h"
#include "platform/core/failure.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "platform/data/sqlite_calls.h"
#include "platform/data/sql_tokens.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

namespace platform::data {

using namespace Qt::StringLiterals;

namespace {

// sqlite3_close_v2 accepts a handle with unfinalized statements; the connection then goes away
// with the last of them.
struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// Doubles inner quotes, so a"b becomes "a""b". PostgreSQL matches a quoted name by exact case,
// which is why table and column names meant for it are lowercased first.
QString quotedName(const QString& name)
{
    QString q = name;
    q.replace(u'"', u"\"\""_s);
    return u'"' + q + u'"';
}

} // namespace

// Statements come back in the definition's order, not that of `tables`. A table is matched by its
// own name, an index by the table it covers; virtual tables and other kinds of object are left
// out.
QStringList fileDefinitions(const QStringList& tables, bool indexes)
{
    QFile f(u":/db/main/tables.sql"_s);
    if (!f.open(QIODevice::ReadOnly))
        throw Failure(u"The store definition :/db/main/tables.sql is missing."_s);
    QStringList out;
    for (const QString& st : sql::splitStatements(QString::fromUtf8(f.readAll()))) {
        const sql::Created c = sql::createdObject(st);
        QString table = c.name;
        if (c.type == u"index") {
            if (!indexes)
                continue;
            if (detail::callsProgramFunction(st))
                continue; // the file is written and read without the program's functions
            table = sql::indexedTable(st);
        } else if (c.type != u"table" || st.contains(u"VIRTUAL"_s, Qt::CaseInsensitive)) {
            continue;
        }
        if (tables.contains(table, Qt::CaseInsensitive))
            out << st;
    }
    return out;
}

// At REPEATABLE READ the server fixes its view of the data at the first query after BEGIN, and
// every later query here sees that same view.
ServerMoment::ServerMoment(ServerSession& server) : server_(&server)
{
    server.exec(u"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"_s);
}

ServerMoment::~ServerMoment()
{
    if (server_) {
        // This may run while another exception unwinds, when a second one escaping would end the
        // program.
        try {
            server_->rollback();
        } catch (...) {
        }
    }
}

void ServerMoment::commit()
{
    server_->commit();
    // Cleared only once the commit has returned: if it throws, the destructor still rolls back.
    server_ = nullptr;
}

// With the same table in two schemas of the search path, the schema listed first wins. Only
// ordinary and partitioned tables count, so a view of that name is not found.
QString serverSchemaOf(ServerSession& server, const QString& table)
{
    const QVariant schema = server.scalar(
        u"SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relname = lower($1) AND c.relkind IN ('r', 'p') AND n.nspname = ANY (current_schemas(false)) "
        "ORDER BY array_position(current_schemas(false), n.nspname) LIMIT 1"_s,
        {table});
    if (schema.isNull())
        throw Failure(u"no such table: "_s + table);
    return schema.toString();
}

// The rowid is left out because copyServerRows puts the row key in front itself. An unknown table
// gives an empty list, which the caller has to check.
QStringList serverColumnsOf(ServerSession& server, const QString& schema, const QString& table)
{
    QStringList columns;
    server.stream(u"SELECT column_name FROM information_schema.columns WHERE table_schema = $1 "
                  "AND table_name = lower($2) AND column_name <> 'rowid' ORDER BY ordinal_position"_s,
                  {schema, table}, [&](const QVariantList& row) { columns << row.value(0).toString(); });
    return columns;
}

// `where` is placed right after the table name, so it must bring its own WHERE keyword, with its
// values in `params`. The cursor's name is fixed, so a session can run one such copy at a time.
int copyServerRows(ServerSession& server, const QString& schema, sqlite3* file, const QString& table,
                   const QString& where, const QVariantList& params, bool keepRowids)
{
    QStringList columns;
    {
        detail::Statement info(file, u"SELECT name FROM pragma_table_info(?1) ORDER BY cid"_s);
        info.bind(1, table);
        while (info.step())
            columns << info.value(0).toString();
    }
    if (columns.isEmpty())
        throw Failure(u"No table %1 in the file."_s.arg(table));
    const QStringList theirs = serverColumnsOf(server, schema, table);
    if (theirs.isEmpty())
        throw Failure(u"No table %1.%2 on the server."_s.arg(schema, table));
    QStringList fileNames, serverNames, places;
    for (const QString& column : columns) {
        // A column the server lacks stays out of the insert, and the file gives it its default or
        // NULL.
        if (!theirs.contains(column.toLower()))
            continue;
        fileNames << quotedName(column);
        serverNames << quotedName(column.toLower()); // the server folded them
        // ?1 is the rowid, so the first shared column gets ?2 (0 + 2) and the next ?3.
        places << u'?' + QString::number(places.size() + 2);
    }
    // The row key comes first either way; a rowid of NULL takes the file's next one.
    detail::Statement insert(file, u"INSERT INTO %1 (rowid, %2) VALUES (?1, %3)"_s.arg(
                                       quotedName(table), fileNames.join(u", "_s), places.join(u", "_s)));
    // Read by a cursor a batch at a time, the next batch asked for as one goes in, so the server
    // reads while the file is written; each cell bound as libpq gives it.
    constexpr int kBatch = 5000;
    const QString fetch = u"FETCH FORWARD %1 FROM velmar_copy"_s.arg(kBatch);
    server.exec(u"DECLARE velmar_copy NO SCROLL CURSOR FOR SELECT %1, %2 FROM %3.%4%5 ORDER BY rowid"_s.arg(
                    keepRowids ? u"rowid"_s : u"NULL"_s, serverNames.join(u", "_s), quotedName(schema),
                    quotedName(table.toLower()), where),
                params);
    sqlite3_stmt* st = insert.get();
    int rows = 0;
    server.sendAhead(fetch);
    for (;;) {
        const ServerRows batch = server.takeAhead(fetch);
        const int n = batch.rows();
        // Only a full batch can have more behind it: 12,000 rows come as 5000, 5000 and 2000,
        // while 10,000 end with an empty third batch. Nothing is therefore waiting when the cursor
        // is closed.
        if (n == kBatch)
            server.sendAhead(fetch);
        for (int r = 0; r < n; ++r) {
            if (r % 1000 == 999)
                server.drawAhead();
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            sqlite3_reset(st);
            for (int c = 0; c < batch.columns(); ++c) {
                switch (batch.kind(r, c)) {
                case ServerRows::Kind::Null:
                    sqlite3_bind_null(st, c + 1);
                    break;
                case ServerRows::Kind::Integer:
                    sqlite3_bind_int64(st, c + 1, batch.integer(r, c));
                    break;
                case ServerRows::Kind::Real:
                    sqlite3_bind_double(st, c + 1, batch.real(r, c));
                    break;
                case ServerRows::Kind::Text:
                    // SQLITE_STATIC makes SQLite use libpq's bytes without copying them, so
                    // `batch` must outlive the step below.
                    sqlite3_bind_text(st, c + 1, batch.text(r, c), batch.length(r, c), SQLITE_STATIC);
                    break;
                }
            }
            if (sqlite3_step(st) != SQLITE_DONE)
                detail::fail(file);
            ++rows;
        }
        if (n < kBatch)
            break;
    }
    sqlite3_reset(st);
    server.exec(u"CLOSE velmar_copy"_s);
    return rows;
}

void writeServerSnapshot(ServerSession& server, const QString& path, const QStringList& tables)
{
    // Checked outside the try, so the cleanup below cannot delete a file that was there before.
    if (QFileInfo::exists(path))
        throw Failure(u"The file %1 exists already."_s.arg(path));
    try {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Owns the handle before rc is checked, as SQLite usually returns one even when opening
        // fails. Unwinding closes it before the catch removes the file.
        const std::unique_ptr<sqlite3, Close> file(raw);
        if (rc != SQLITE_OK)
            detail::fail(raw);
        copyServerSnapshot(server, raw, tables);
    } catch (...) {
        QFile::remove(path); // half a snapshot is none
        throw;
    }
}

// The file must have no transaction open. A failure leaves the one begun here open, so the caller
// rolls it back or closes the handle, as writeServerSnapshot does.
void copyServerSnapshot(ServerSession& server, sqlite3* file, const QStringList& tables)
{
    detail::exec(file, u"BEGIN"_s);
    const QStringList made = fileDefinitions(tables, false);
    for (const QString& st : made)
        detail::exec(file, st);
    // One moment of the server for every table, however long the copy takes.
    ServerMoment moment(server);
    const QString schema = QString::fromLatin1(kMainServerSchema);
    for (const QString& table : tables)
        copyServerRows(server, schema, file, table);
    // Ends the server's transaction before the index work, which needs nothing more from the
    // server.
    moment.commit();
    // The indexes built once over all the rows: sorted, so faster and packed as the files' copy is.
    for (const QString& st : fileDefinitions(tables))
        if (!made.contains(st))
            detail::exec(file, st);
    detail::exec(file, u"COMMIT"_s);
}

} // namespace platform::data
