#pragma once
#include "reports/management/management_kit.h"

namespace management {

// The call of a sent-motorcycles procedure for a branch answer and the filter window's dates,
// waybills and dealers; empty for an answer that names no branch.
QString branchCall(const QString& procedure, const QString& branch, const ReportBounds& bounds);

// Motorcycles sent per dealer, product and design: the dealer part of ActiveReport53.
class ActiveReport52 : public ManagementReport {
public:
    ActiveReport52();
    void ActiveReport_Initialize() override {}
    void ActiveReport_ReportStart() override;
};

// Motorcycles sent per product and design for all dealers or one branch, asked at each start,
// with the dealer part below the grand total.
class ActiveReport53 : public ManagementReport {
public:
    ActiveReport53();
    void ActiveReport_ReportStart() override;
};

} // namespace management
