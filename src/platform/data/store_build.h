#pragma once
#include "platform/core/failure.h"
#include "platform/data/session.h"
#include "platform/data/stores.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

// What making a store (stores.cpp) and bringing an older one up to this version
// (store_upgrade.cpp) share: a bare connection and the definitions in db/.
namespace platform::data::detail {

class RawDb {
public:
    RawDb(const QString& path, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) {
            const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
            sqlite3_close(db_);
            throw Failure(msg + u'\n' + QDir::toNativeSeparators(path));
        }
        sqlite3_busy_timeout(db_, 5000);
        registerFunctions(db_);
    }
    ~RawDb() { sqlite3_close(db_); }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

struct Scripts {
    QString tables, views, rows;
};
Scripts scriptsOf(Store store);

// Adds what this version defines and an existing store lacks.
void addMissingObjects(Store store, const QString& path);

} // namespace platform::data::detail
