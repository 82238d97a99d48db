#pragma once
#include "platform/data/sql_text.h"

#include <QString>

// Insurance rows (`bime`), written by the insurance window and the buyer registration: one row
// per motorcycle, found by its document number.
namespace aftersale::bime {

inline QString byDocument(const QString& doc)
{
    return QStringLiteral("SELECT * FROM bime WHERE doc_no=") + platform::data::sqlText(doc);
}

} // namespace aftersale::bime
