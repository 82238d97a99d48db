#pragma once
#include "reports/management/management_kit.h"

namespace management {

// The production register by day: by production date (code 26) or by plate-installation date
// (code 27), within the production filter window's dates and documents, counted per day and in all.
class ActiveReport10 : public ManagementReport {
public:
    ActiveReport10();
    void ActiveReport_ReportStart() override;
    // Empty for any other code: nothing is listed.
    static QString dailySql(int reportCode, const DateDocBounds& bounds);
};

} // namespace management
