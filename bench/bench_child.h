#pragma once
#include <QStringList>

// Benchmarks that need a fresh process run velmar_bench again as a child:
// `velmar_bench --child plate-window ARGS…` runs plateWindowChild(ARGS) and prints "key value" lines.
int plateWindowChild(const QStringList& args);

typedef struct pg_conn PGconn;
// The plate window's three statements on a libpq connection the caller holds, every row read;
// the rows, or -1.
int plateWindowStatements(PGconn* pg);
