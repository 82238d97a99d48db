#pragma once
#include "platform/data/stores.h"

// What making a store (stores.cpp) and bringing an older one up to this version
// (store_upgrade.cpp) share: the definitions in db/.
namespace platform::data::detail {

struct Scripts {
    QString tables, views, rows;
};
Scripts scriptsOf(Store store);

// A statement of db/'s views.sql as the files run it: a view over one leading table, or over a
// view made so, carries that source's rowid as its last column, "rowid", as the server's do.
QString fileView(const QString& statement);

// Adds what this version defines and an existing store lacks.
void addMissingObjects(Store store, const QString& path);

// Whether an upgrade that has run for `elapsedMs` is told to the clerk: only once it has taken
// long (a register of many years), setUpgradeNoticeDelay.
bool upgradeLongEnough(qint64 elapsedMs);
// Tells the clerk of a long upgrade with kUpgradeNotice, `done` of 1 (1: it is over).
void tellUpgrade(double done);

} // namespace platform::data::detail
