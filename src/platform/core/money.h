#pragma once
#include "platform/core/failure.h"

#include <QString>

// Money is a 64-bit integer of rials. One amount typed into any box holds at most 15 digits:
// a year's business (hundreds of thousands of such amounts) then sums far inside 64 bits.
namespace platform {

inline constexpr int kMoneyDigits = 15;

inline const QString kMoneyTooLargeText =
    QStringLiteral("مبلغ بيش از حد مجاز است؛ حداكثر 15 رقم وارد كنيد.");
inline const QString kSumTooLargeText =
    QStringLiteral("جمع مبالغ از حد مجاز بيشتر است و نمايش داده نمي شود؛ مبالغ ثبت شده را بررسي كنيد.");

// Whether the whole part of the number typed (Persian digits too; leading zeros, blanks, a sign
// and separators aside) has at most kMoneyDigits digits. Text that is no number is the
// window's own business and passes.
bool moneyWithinBound(const QString& typed);

// A sum the store cannot hold (SQLite's "integer overflow").
class SumTooLarge : public Failure {
public:
    SumTooLarge() : Failure(kSumTooLargeText) {}
};

} // namespace platform
