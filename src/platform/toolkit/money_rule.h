#pragma once
#include "platform/toolkit/steps.h"

#include <QString>

// The one rule for money typed into a box and for the sums shown from it (platform/core/money.h).
namespace platform::toolkit {

// False, after the notice kMoneyTooLargeText, when the amount typed has more digits than any
// box takes; the window then saves nothing.
bool moneyAccepted(const QString& typed);

// The figures of a window filled from sums: each step runs as attempt() runs it, and a sum the
// store cannot hold is told once, by tell(), instead of leaving its box silently empty.
class SumSteps {
public:
    bool attempt(const Step& step);
    int tooLarge() const { return tooLarge_; } // the steps whose sum could not be held
    void tell();

private:
    int tooLarge_ = 0;
};

} // namespace platform::toolkit
