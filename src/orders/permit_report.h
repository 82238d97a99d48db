#pragma once
#include "shell/report_base.h"

namespace orders {

// The bounds of a permit run: dates, dealer codes and order numbers, each from and to.
using PermitBounds = shell::Bounds;

// The filter window's date, dealer and order bounds, read once at the permit's start: those the
// Access-file filter window handed over, else the report filter window's boxes; until a filter
// window with those boxes is loaded, the Filter row it would show.
class PermitFilter : public shell::FilterReader<PermitBounds> {
public:
    PermitBounds read() const override;
};

// The release permit: per order, the dealer's particulars, the permitted lines and boxes to be
// filled in and signed by hand.
class ActiveReport1 : public shell::Report_Base {
public:
    ActiveReport1();

    void ActiveReport_ReportStart() override;

    // The SQL text for the bounds; every bound is compared as text.
    static QString permitSql(const PermitBounds& bounds);
};

} // namespace orders
