#pragma once
#include <QList>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>

// Each run's time of a benchmark (run1_ms, ...), their worst and median beside each other, and the
// first apart from the mean of the others: the first runs on the program's connections made
// afresh for the benchmark. `prefix` names a raw side's part ("page_").
inline void perRun(benchmark::State& state, QList<double> each, const std::string& prefix = {})
{
    if (each.isEmpty())
        return;
    for (qsizetype i = 0; i < each.size(); ++i)
        state.counters[prefix + "run" + std::to_string(i + 1) + "_ms"] = each[i];
    if (prefix.empty()) {
        state.counters["first_ms"] = each.first();
        if (each.size() > 1)
            state.counters["later_ms"] = std::accumulate(each.begin() + 1, each.end(), 0.0) / double(each.size() - 1);
    }
    std::sort(each.begin(), each.end());
    const qsizetype mid = each.size() / 2;
    state.counters[prefix + "worst_ms"] = each.last();
    state.counters[prefix + "median_ms"] = each.size() % 2 ? each[mid] : (each[mid - 1] + each[mid]) / 2;
}
