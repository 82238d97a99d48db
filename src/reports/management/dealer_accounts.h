#pragma once
#include "reports/management/management_kit.h"

namespace management {

// Deliveries per dealer and order: one ruled line per motorcycle, counts and price sums per
// order, per dealer and in all.
class ActiveReport3 : public ManagementReport {
public:
    ActiveReport3();
    void ActiveReport_ReportStart() override;
    void GroupFooter2_Format() override;
};

// Payments per dealer and order, each dealer on its own page, with the dealer's order value
// (each order counted once) and balance.
class ActiveReport4 : public ManagementReport {
public:
    ActiveReport4();
    void ActiveReport_ReportStart() override;
    void GroupHeader2_Format() override;
    void GroupFooter1_Format() override;

private:
    qint64 orderValue_ = 0;
};

// One line per order: value, payments and balance, summed per dealer and in all.
class ActiveReport12 : public ManagementReport {
public:
    ActiveReport12();
};

} // namespace management
