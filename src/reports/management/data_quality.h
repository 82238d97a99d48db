#pragma once
#include "reports/management/management_kit.h"

namespace management {

// Numbers that stand on more than one row of the register: documents (code 29), engines (30)
// or frames (32), with the number of rows of each.
class ActiveReport43 : public ManagementReport {
public:
    ActiveReport43();
    void ActiveReport_ReportStart() override;
    static QString duplicateSql(int reportCode);
};

// What the missing-data lists ask at their start: the from-date (date1) and the sort choice.
struct MissingBounds : shell::Bounds {
    QString sort;
};

// The two questions, the from-date asked again until one is given.
class MissingQuestions : public shell::FilterReader<MissingBounds> {
public:
    explicit MissingQuestions(QString sortPrompt) : sortPrompt_(std::move(sortPrompt)) {}
    MissingBounds read() const override;

private:
    QString sortPrompt_;
};

// Motorcycles from a production date on without a plate (code 114) or without a plate date (115).
class ActiveReport24 : public ManagementReport {
public:
    ActiveReport24();
    void ActiveReport_ReportStart() override;
    // Empty for a sort answer other than 1, 2 or 3: nothing is listed.
    static QString missingSql(int reportCode, const MissingBounds& bounds);
};

// Motorcycles from a production date on without a buyer.
class ActiveReport26 : public ManagementReport {
public:
    ActiveReport26();
    void ActiveReport_ReportStart() override;
    // Empty for a sort answer other than 1, 2 or 3: the report closes.
    static QString noBuyerSql(const MissingBounds& bounds);
};

} // namespace management
