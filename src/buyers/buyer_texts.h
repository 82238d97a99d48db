#pragma once
#include <QString>

// The buyer window's notices, shared by its look-ups and its save.
namespace buyers::texts {

inline const QString kNoSuchDoc = QStringLiteral("چنين سندي تعريف نشده است");
inline const QString kOtherDealerDoc = QStringLiteral("سند وارد شده براي اين نماينده نميباشد");
inline const QString kOtherDealerEngine = QStringLiteral("شماره موتور وارد شده براي اين نماينده نميباشد");
inline const QString kNotDispatched = QStringLiteral("اين موتور سيكلت به نماينده ارسال نشده است");

} // namespace buyers::texts
