/*
 * Runs one table of typed texts through platform::wholeNumber twice, first without and then with a
 * sign allowed, so each row pins both answers.
 */
#include "platform/core/typed_number.h"

#include <gtest/gtest.h>

// Every box a number is typed in reads it so: a Persian keyboard types ۱۲۰۰, an Arabic one ١٢٠٠.
TEST(TypedNumber, WholeNumbersInAnyOfTheThreeDigitSets)
{
    // Digit sets may mix within one text. 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, so the value must stay an integer throughout; twenty nines overflow qint64 and are
    // refused, not clamped.
    const struct {
        const char* typed;
        bool whole, wholeSigned;
        qint64 value;
    } cases[] = {
        {"1200", true, true, 1200},          {"۱۲۰۰", true, true, 1200},        {"١٢٠٠", true, true, 1200},
        {" ۱2٣ ", true, true, 123},          {"0", true, true, 0},              {"-3", false, true, -3},
        {"-۳", false, true, -3},             {"", false, false, 0},             {"-", false, false, 0},
        {"12a", false, false, 0},            {"1.5", false, false, 0},          {"1 2", false, false, 0},
        {"1' --", false, false, 0},          {"+5", false, false, 0},           {"९", false, false, 0},
        {"99999999999999999999", false, false, 0}, {"9007199254740993", true, true, 9007199254740993},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        qint64 v = -1;
        EXPECT_EQ(platform::wholeNumber(typed, &v), c.whole) << c.typed;
        // No row expects -1, so a call that returns true without storing its number fails the
        // comparison.
        qint64 s = -1;
        EXPECT_EQ(platform::wholeNumber(typed, &s, true), c.wholeSigned) << c.typed;
        if (c.wholeSigned)
            EXPECT_EQ(s, c.value) << c.typed;
    }
}
