#pragma once
#include "reports/management/report_bounds.h"

namespace management {

// The order window's and filter's bounds the two order-sum reports pass to their procedures.
QString orderBoundsArgs(const Bounds& b);

// Per product and design, the quantity each dealer ordered (sp_order_detail), the group's total
// at its head and at its foot.
class ActiveReport62 : public ManagementReport {
public:
    ActiveReport62();
    void ActiveReport_ReportStart() override;

    static QString detailCall(const Bounds& b);
};

// One line per product and design (sp_order_sum_sum), for every product or the one typed.
class ActiveReport63 : public ManagementReport {
public:
    ActiveReport63();
    void ActiveReport_ReportStart() override;

    static QString sumCall(const Bounds& b, const QString& product);
};

} // namespace management
