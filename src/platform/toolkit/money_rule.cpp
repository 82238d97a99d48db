/*
 * Tells the user of amounts that are too large: a typed one at once, a window's sums together,
 * counted by attempt() and reported by one tell() after the steps.
 */
#include "platform/toolkit/money_rule.h"
#include "platform/core/money.h"
#include "platform/toolkit/prompter.h"

namespace platform::toolkit {

bool moneyAccepted(const QString& typed)
{
    if (moneyWithinBound(typed))
        return true;
    msgBox(kMoneyTooLargeText);
    return false;
}

bool SumSteps::attempt(const Step& step)
{
    try {
        step();
        return true;
    } catch (const SumTooLarge&) {
        ++tooLarge_;
        return false;
    } catch (const Failure& f) {
        qCInfo(lcSteps, "step skipped: %s", qPrintable(f.message()));
        return false;
    }
}

void SumSteps::tell()
{
    if (tooLarge_ > 0)
        msgBox(kSumTooLargeText);
    // Cleared so the next filling counts afresh.
    tooLarge_ = 0;
}

} // namespace platform::toolkit
