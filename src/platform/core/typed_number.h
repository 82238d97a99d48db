#pragma once
#include <QString>
#include <QVariant>

namespace platform {

// A whole number as a user types it: blanks around ignored, ASCII, Persian and Arabic-Indic
// digits alike (a Persian keyboard types the latter), a minus in front only where `signedOk`.
// False for "", "12a", "1.5", a number past 64 bits; `value` gets the number on true.
bool wholeNumber(const QString& typed, qint64* value = nullptr, bool signedOk = false);
// What a save writes of a box a whole number (signed) may be typed in: the number, NULL when
// nothing is typed, the text as typed when it is no number (the save's checks come first).
QVariant wholeOrNull(const QString& typed);

} // namespace platform
