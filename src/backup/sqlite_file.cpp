#include "backup/sqlite_file.h"
#include "platform/core/failure.h"
#include "platform/data/session.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace backup {

namespace detail = platform::data::detail;

SqliteFile::SqliteFile(const QString& path, int flags)
{
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        close();
        throw platform::Failure(msg + u'\n' + QDir::toNativeSeparators(path));
    }
    sqlite3_busy_timeout(db_, 5000);
}

SqliteFile::~SqliteFile() { close(); }

void SqliteFile::close()
{
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString schemaOf(sqlite3* db, const QString& table)
{
    QStringList schemas;
    {
        detail::Statement list(db, QStringLiteral("PRAGMA database_list"));
        while (list.step())
            schemas << list.value(1).toString();
    }
    for (const QString& schema : schemas) {
        if (schema == QLatin1String("temp"))
            continue;
        const QVariant found = detail::scalar(
            db, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE")
                    .arg(quoted(schema)),
            {table});
        if (!found.isNull())
            return schema;
    }
    throw platform::Failure(QStringLiteral("no such table: ") + table);
}

QString createStatement(sqlite3* db, const QString& table)
{
    return detail::scalar(db,
                          QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?1 "
                                         "COLLATE NOCASE")
                              .arg(quoted(schemaOf(db, table))),
                          {table})
        .toString();
}

QStringList columnsOf(sqlite3* db, const QString& table, const QString& schema)
{
    QStringList columns;
    detail::Statement info(db, QStringLiteral("PRAGMA %1.table_info(%2)")
                                   .arg(quoted(schema.isEmpty() ? schemaOf(db, table) : schema), quoted(table)));
    while (info.step())
        columns << info.value(1).toString();
    return columns;
}

} // namespace backup
