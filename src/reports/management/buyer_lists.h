#pragma once
#include "reports/management/report_bounds.h"

namespace management {

// What the buyer list asks at its start: production dates (date1, date2) and a product code.
struct BuyerListAnswers : shell::Bounds {
    QString product;
};

// The buyers of the motorcycles produced in a date range, for one product or all (buy_Q).
class ActiveReport47 : public ManagementReport {
public:
    ActiveReport47();
    void ActiveReport_ReportStart() override;
    void Detail_Format() override;

    // A product answer that reads as the number 0, or as no number, lists every product.
    static QString buyerSql(const BuyerListAnswers& a);
};

// What the region list asks at its start: the plate region and the year of plating.
struct RegionAnswers {
    QString region, year;
};

// The buyers of one plate region (or of all), one group per region (Detail_Buy_Q). Its viewer's
// "Copy" also hands its SQL text to the workbook window.
class ActiveReport66 : public ManagementReport {
public:
    ActiveReport66();
    void ActiveReport_ReportStart() override;
    void ActiveReport_ToolbarClick(const Tool& tool) override;

    // Without a region, every region; the year narrows one region's list only.
    static QString regionSql(const RegionAnswers& a);
};

} // namespace management
