#include "platform/core/money.h"

namespace platform {

bool moneyWithinBound(const QString& typed)
{
    int digits = 0;
    for (const QChar c : typed) {
        if (c == u'.')
            break; // the fraction is not the size of the amount
        if (!c.isDigit())
            continue;
        if (digits == 0 && c.digitValue() == 0)
            continue;
        ++digits;
    }
    return digits <= kMoneyDigits;
}

} // namespace platform
