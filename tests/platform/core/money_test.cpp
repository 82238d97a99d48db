#include "platform/core/money.h"

#include <gtest/gtest.h>

namespace {

// A box takes at most fifteen digits of rials, however they are typed.
TEST(Money, TypedAmountsPastFifteenDigitsAreOutOfBound)
{
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("999999999999999"), true},
        {QStringLiteral("1000000000000000"), false},
        {QStringLiteral("9223372036854775807"), false},
        {QStringLiteral("0000999999999999999"), true},             // leading zeros are no size
        {QStringLiteral("-1000000000000000"), false},
        {QStringLiteral(" 1 000 000 000 000 000"), false},         // blanks inside, as Val reads them
        {QString::fromUtf8("۱۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰"), false},             // Persian digits
        {QStringLiteral("999999999999999.99999"), true},           // the fraction does not count
        {QStringLiteral("abc"), true},                              // no number: the window's own check
        {QString(), true},
    };
    for (const auto& [typed, within] : cases)
        EXPECT_EQ(platform::moneyWithinBound(typed), within) << typed.toStdString();
}

} // namespace
