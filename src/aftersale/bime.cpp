/*
 * Builds, without running it, the select for one document number's insurance rows.
 */
#include "aftersale/bime.h"

#include "platform/data/sql_text.h"

namespace aftersale::bime {

QString byDocument(const QString& doc)
{
    return QStringLiteral("SELECT * FROM bime WHERE doc_no=") + platform::data::sqlText(doc);
}

} // namespace aftersale::bime
