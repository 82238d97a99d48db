#pragma once
#include "shell/report_base.h"

namespace orders {

// The bounds of a permit run: dates, dealer codes and order numbers, each from and to.
struct PermitBounds {
    QString date1, date2, kandid1, kandid2, order1, order2;
};

// The release permit: per order, the dealer's particulars, the permitted lines and boxes to be
// filled in and signed by hand.
class ActiveReport1 : public shell::Report_Base {
public:
    ActiveReport1();

    void ActiveReport_ReportStart() override;

    // The SQL text for the bounds; every bound is compared as text.
    static QString permitSql(const PermitBounds& bounds);
    // The bounds the filter window's boxes hold; without a filter window, its Filter row.
    static PermitBounds currentBounds();
};

} // namespace orders
