#pragma once
#include <QStringList>

// Benchmarks that need a fresh process run velmar_bench again as a child:
// `velmar_bench --child plate-window ARGS…` runs plateWindowChild(ARGS) and prints "key value" lines.
int plateWindowChild(const QStringList& args);
