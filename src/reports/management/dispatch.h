#pragma once
#include "reports/management/management_kit.h"

namespace management {

// Motorcycles that left on waybills within the filter window's bounds, by product and design.
class ActiveReport20 : public ManagementReport {
public:
    ActiveReport20();
    void ActiveReport_ReportStart() override;
    static QString dispatchedSql(const ReportBounds& bounds);
};

// Motorcycles sent per dealer, waybill, date, product and design, with dealer and report totals.
class ActiveReport65 : public ManagementReport {
public:
    ActiveReport65();
    void ActiveReport_ReportStart() override;
    static QString sentCountSql(const ReportBounds& bounds);
};

} // namespace management
