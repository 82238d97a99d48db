#pragma once
#include "platform/data/sql_text.h"

#include <QString>

// Guarantee and smart-card rows (`garanty`), written by the guarantee window and the buyer
// registration: one row per motorcycle, found by its engine and frame number.
namespace aftersale::garanty {

inline QString byKey(const QString& engine, const QString& frame)
{
    return QStringLiteral("SELECT * FROM Garanty WHERE motor_no=") + platform::data::sqlText(engine)
           + QStringLiteral(" and cover_no=") + platform::data::sqlText(frame);
}

} // namespace aftersale::garanty
