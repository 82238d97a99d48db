#pragma once
#include <QString>

// The dealer look-ups by code and by name, as every window spells them.
namespace masterdata::dealers {

inline const QString kByCode = QStringLiteral("SELECT * FROM Kandid WHERE Kandid_Code=");
inline const QString kByName = QStringLiteral("SELECT * FROM Kandid WHERE Kandid_Name=");
QString byCode(const QString& code);
QString byName(const QString& name);

} // namespace masterdata::dealers
