#pragma once
#include "reports/management/management_kit.h"

namespace management {

// One line per dealer: orders, ordered quantity, value, payments and balance, with totals.
class ActiveReport16 : public ManagementReport {
public:
    ActiveReport16();
};

// Motorcycles moved away from a dealer by transfer or return, each dealer on its own page.
class ActiveReport17 : public ManagementReport {
public:
    ActiveReport17();
};

// The dealer's orders on its status card.
class ActiveReport22 : public ManagementReport {
public:
    ActiveReport22();
    void ActiveReport_Initialize() override {}
    void ActiveReport_ReportStart() override;
    static QString ordersSql(const QString& dealer);
};

// The dealer's waybills on its status card.
class ActiveReport23 : public ManagementReport {
public:
    ActiveReport23();
    void ActiveReport_Initialize() override {}
    void ActiveReport_ReportStart() override;
    static QString waybillsSql(const QString& dealer);
};

// One card per dealer: particulars, counts, and its orders and waybills.
class ActiveReport18 : public ManagementReport {
public:
    ActiveReport18();
    void ActiveReport_ReportStart() override;
};

} // namespace management
