/*
 * Turns typed text into whole numbers for checks and saves, wholeOrNull building on wholeNumber.
 */
#include "platform/core/typed_number.h"
#include "platform/core/vb.h"

namespace platform {

bool wholeNumber(const QString& typed, qint64* value, bool signedOk)
{
    const QString t = vb::asciiDigits(typed.trimmed());
    const qsizetype first = signedOk && t.startsWith(u'-') ? 1 : 0;
    // Refuses empty text and a lone minus.
    if (t.size() <= first)
        return false;
    for (qsizetype i = first; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    bool ok = false;
    // Digits alone can still overflow: 9223372036854775808 fails here, and value is left
    // untouched.
    const qint64 n = t.toLongLong(&ok);
    if (ok && value)
        *value = n;
    return ok;
}

QVariant wholeOrNull(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return {};
    qint64 value = 0;
    return wholeNumber(typed, &value, true) ? QVariant(value) : QVariant(typed);
}

} // namespace platform
