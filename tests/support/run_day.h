#pragma once
// The program takes the day from the clock, and a run may cross midnight: a date it wrote during
// a step is the day the step began or the day it ended.
#include <QDate>
#include <gmock/gmock.h>

namespace velmar_test {

class RunDay {
public:
    RunDay() : before_(QDate::currentDate()) {}
    // The day as `format` writes it (Persian_Date, a QDate's format), before the step or now.
    template <typename Format>
    auto is(Format format) const
    {
        return ::testing::AnyOf(::testing::Eq(format(before_)), ::testing::Eq(format(QDate::currentDate())));
    }

private:
    QDate before_;
};

} // namespace velmar_test
