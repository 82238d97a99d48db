#pragma once
#include "backup/sqlite_file.h"
#include "backup/transfer_file.h"
#include "platform/core/failure.h"

#include <sqlite3.h>

// What writing a transfer file (transfer_file.cpp) and merging a received one
// (transfer_merge.cpp) share.
namespace backup {

namespace transfer {

// The tables a transfer file carries, in the order they are written and merged, each with the
// columns that find a received row's match here.
struct Phase {
    QString table;
    QStringList keys; // matched as IS does, so an empty key matches an empty key
};
inline const Phase kPhases[] = {
    {QStringLiteral("daily_make"), {QStringLiteral("motor_No"), QStringLiteral("Cover_No"), QStringLiteral("doc_no")}},
    {QStringLiteral("buy"), {QStringLiteral("doc_no")}},
};

template <class P> void checkOpen(const P& d)
{
    if (!d)
        throw platform::Failure(QStringLiteral("The transfer file is closed."));
}

} // namespace transfer

struct ReceivedFile::Impl {
    explicit Impl(const QString& path) : file(path, SQLITE_OPEN_READONLY) {}
    SqliteFile file;
    sqlite3* db() const { return file.get(); }
};

} // namespace backup
