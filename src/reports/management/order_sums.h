#pragma once
#include "reports/management/report_bounds.h"

#include "platform/data/recordset.h"

namespace management {

// The order window's and filter's bounds the two order-sum reports pass to their procedures.
QString orderBoundsArgs(const Bounds& b);

// Per product, the quantity each dealer ordered in each design (sp_order_detail), the product's
// total at its head and at its foot.
class ActiveReport62 : public ManagementReport {
public:
    ActiveReport62();
    void ActiveReport_ReportStart() override;
    // The product's total from the procedure, over each design its rows hold.
    void GroupHeader1_Format() override;

    static QString detailCall(const Bounds& b);
    // The total of one product in one design.
    static QString sumCall(const Bounds& b, const QString& product, const QString& design);

private:
    // Serves the second call of each group.
    platform::data::Recordset groupSum_;
};

// One line per product and design (sp_order_sum_sum), for every product or the one typed.
class ActiveReport63 : public ManagementReport {
public:
    ActiveReport63();
    void ActiveReport_ReportStart() override;

    static QString sumCall(const Bounds& b, const QString& product);
};

} // namespace management
