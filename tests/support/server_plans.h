#pragma once
#include "platform/data/dialect.h"
#include "platform/data/server_session.h"

#include <QString>

namespace velmar_test {

// The rows the scans of `table` read as the statement ran (EXPLAIN ANALYZE), those a condition
// turned away included: what a statement that stops at its page's end reads, against the rows a
// sort, a skip to a place or a walk past rows that do not match would read.
qint64 rowsTakenFrom(platform::data::ServerSession& server, const platform::data::AdaptedStatement& st,
                     const QString& table);

} // namespace velmar_test
