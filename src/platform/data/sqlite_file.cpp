/*
 * Opens a connection, sets its lock wait and functions, and owns the handle until close().
 */
#include "platform/data/sqlite_file.h"
#include "platform/core/failure.h"
#include "platform/data/sqlite_calls.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace platform::data {

SqliteFile::SqliteFile(const QString& path, int flags, bool programFunctions)
{
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        // A throwing constructor skips the destructor, so the handle a failed open may leave is
        // freed here.
        close();
        throw platform::Failure(msg + u'\n' + QDir::toNativeSeparators(path));
    }
    sqlite3_busy_timeout(db_, 5000);
    if (programFunctions)
        detail::registerFunctions(db_);
}

SqliteFile::~SqliteFile() { close(); }

void SqliteFile::close()
{
    if (db_)
        sqlite3_close_v2(db_);
    // The destructor after an explicit close() then finds nothing to close.
    db_ = nullptr;
}

} // namespace platform::data
