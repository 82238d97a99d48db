#include "platform/data/server_snapshot.h"
#include "platform/core/failure.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "platform/data/session.h"
#include "platform/data/sql_tokens.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

namespace platform::data {

using namespace Qt::StringLiterals;

namespace {

struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

QString quotedName(const QString& name)
{
    QString q = name;
    q.replace(u'"', u"\"\""_s);
    return u'"' + q + u'"';
}

// The files' definitions of the tables named and of their indexes, in the file's order.
QStringList definitions(const QStringList& tables)
{
    QFile f(u":/db/main/tables.sql"_s);
    if (!f.open(QIODevice::ReadOnly))
        throw Failure(u"The store definition :/db/main/tables.sql is missing."_s);
    QStringList out;
    for (const QString& st : sql::splitStatements(QString::fromUtf8(f.readAll()))) {
        const sql::Created c = sql::createdObject(st);
        QString table = c.name;
        if (c.type == u"index") {
            if (detail::callsProgramFunction(st))
                continue; // the file is written and read without the program's functions

            const sql::Tokens t = sql::tokenize(st);
            for (qsizetype i = 0; i < t.size(); ++i)
                if (t[i].isWord(u"on")) {
                    table = t[sql::nextSignificant(t, i + 1)].name();
                    break;
                }
        } else if (c.type != u"table" || st.contains(u"VIRTUAL"_s, Qt::CaseInsensitive)) {
            continue;
        }
        if (tables.contains(table, Qt::CaseInsensitive))
            out << st;
    }
    return out;
}

void copyTables(ServerSession& server, const QString& path, const QStringList& tables);

} // namespace

void writeServerSnapshot(ServerSession& server, const QString& path, const QStringList& tables)
{
    if (QFileInfo::exists(path))
        throw Failure(u"The file %1 exists already."_s.arg(path));
    try {
        copyTables(server, path, tables);
    } catch (...) {
        QFile::remove(path); // half a snapshot is none
        throw;
    }
}

namespace {

void copyTables(ServerSession& server, const QString& path, const QStringList& tables)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::unique_ptr<sqlite3, Close> file(raw);
    if (rc != SQLITE_OK)
        detail::fail(raw);
    detail::exec(raw, u"BEGIN"_s);
    for (const QString& st : definitions(tables))
        detail::exec(raw, st);

    // One moment of the server for every table, however long the copy takes.
    server.exec(u"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"_s);
    try {
        const QString schema = QString::fromLatin1(kMainServerSchema);
        for (const QString& table : tables) {
            QStringList columns;
            {
                detail::Statement info(raw, u"SELECT name FROM pragma_table_info(?1) ORDER BY cid"_s);
                info.bind(1, table);
                while (info.step())
                    columns << info.value(0).toString();
            }
            if (columns.isEmpty())
                throw Failure(u"No table %1 in the store's definitions."_s.arg(table));
            QStringList fileNames, serverNames, places;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                fileNames << quotedName(columns[i]);
                serverNames << quotedName(columns[i].toLower()); // the server folded them
                places << u'?' + QString::number(i + 2);
            }
            detail::Statement insert(raw, u"INSERT INTO %1 (rowid, %2) VALUES (?1, %3)"_s.arg(
                                              quotedName(table), fileNames.join(u", "_s), places.join(u", "_s)));
            server.stream(u"SELECT rowid, %1 FROM %2.%3 ORDER BY rowid"_s.arg(serverNames.join(u", "_s), schema,
                                                                               quotedName(table.toLower())),
                          {}, [&](const QVariantList& row) {
                              sqlite3_reset(insert.get());
                              insert.bindAll(row);
                              insert.step();
                          });
        }
        server.exec(u"COMMIT"_s);
    } catch (...) {
        server.rollback();
        throw;
    }
    detail::exec(raw, u"COMMIT"_s);
}

} // namespace

} // namespace platform::data
