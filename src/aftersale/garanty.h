#pragma once
#include <QString>

// Guarantee and smart-card rows (`garanty`), written by the guarantee window and the buyer
// registration: one row per motorcycle, found by its engine and frame number.
namespace aftersale::garanty {

QString byKey(const QString& engine, const QString& frame);

} // namespace aftersale::garanty
