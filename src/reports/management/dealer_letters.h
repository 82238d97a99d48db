#pragma once
#include "reports/management/report_bounds.h"

namespace management {

// What the dealer request letter asks at its start.
struct RequestLetterAnswers {
    QString dealer, count, requestNo, requestDate, letterNo;
};

// The letter that sends a dealer the series of ownership documents it asked for: one A5 page,
// filled from the answers and the dealer's row.
class ActiveReport50 : public ManagementReport {
public:
    ActiveReport50();
    void ActiveReport_ReportStart() override;
    // The letter has no rows of its own: "To Excell" hands nothing over.
    void ActiveReport_ToolbarClick(const Tool& tool) override;
};

// Every motorcycle per dealer with its buyer, plate and four after-sale dates.
class ActiveReport51 : public ManagementReport {
public:
    ActiveReport51();
    void ActiveReport_ReportStart() override;

    static QString followUpSql(const QString& dealer);
};

} // namespace management
