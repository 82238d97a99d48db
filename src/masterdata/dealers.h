#pragma once
#include <QString>

// The dealer look-up by code, as every window spells it.
namespace masterdata::dealers {

inline const QString kByCode = QStringLiteral("SELECT * FROM Kandid WHERE Kandid_Code=");
QString byCode(const QString& code);

} // namespace masterdata::dealers
