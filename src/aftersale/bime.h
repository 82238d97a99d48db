#pragma once
#include <QString>

// Insurance rows (`bime`), written by the insurance window and the buyer registration: one row
// per motorcycle, found by its document number.
namespace aftersale::bime {

QString byDocument(const QString& doc);

} // namespace aftersale::bime
