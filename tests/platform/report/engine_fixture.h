#pragma once
// The report engine tests' fixture and the counters they expect.
#include "test_reports.h"

#include <gtest/gtest.h>

namespace rt {

class ReportEngine : public ::testing::Test {
protected:
    void TearDown() override { reports::unloadAll(); }
};

inline QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

} // namespace rt
