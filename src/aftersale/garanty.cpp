/*
 * Builds the guarantee row query as text, running nothing.
 */
#include "aftersale/garanty.h"

#include "platform/data/sql_text.h"

namespace aftersale::garanty {

using platform::data::sqlText;

QString byKey(const QString& engine, const QString& frame)
{
    // A row matching only one number is left out.
    return QStringLiteral("SELECT * FROM Garanty WHERE motor_no=") + sqlText(engine) + QStringLiteral(" and cover_no=")
           + sqlText(frame);
}

} // namespace aftersale::garanty
