#pragma once
#include "reports/management/management_kit.h"

namespace management {

// Plates installed between the filter window's dates, by city of the plate series and by day.
class ActiveReport61 : public ManagementReport {
public:
    ActiveReport61();
    void ActiveReport_ReportStart() override;
    static QString platesSql(const ReportBounds& bounds);
};

// Motorcycles plated between the filter window's dates, counted per product, with the total.
class ActiveReport64 : public ManagementReport {
public:
    ActiveReport64();
    void ActiveReport_ReportStart() override;
    static QString platedCountSql(const ReportBounds& bounds);
};

} // namespace management
