#pragma once
#include "shell/report_base.h"

namespace masterdata {

// What the dealer list is asked for: no range, but the menu's order code and the branch answer,
// normalised ("1" Tehran, "2" Varkan, anything else every dealer).
struct DealerBounds : shell::Bounds {
    DealerBounds(int code = 0, QString answer = {}) : reportCode(code), branch(std::move(answer)) {}
    int reportCode;
    QString branch;
};

// The branch question at the start of each run, with the menu's code: the dealer list's
// filter input, read in one place.
class BranchQuestion : public shell::FilterReader<DealerBounds> {
public:
    DealerBounds read() const override;
    // An empty answer, or one above "2" as text, is every dealer ("0").
    static QString normalised(const QString& answer);
};

// The dealer list on landscape pages, in order of code (Report_Code 550) or of name (551), for
// the branch the user chooses at the start of each run.
class ActiveReport2 : public shell::Report_Base {
public:
    ActiveReport2();

    void ActiveReport_ReportStart() override;

    // The SQL text for those bounds; a branch other than "1" or "2" lists every dealer.
    static QString dealerSql(const DealerBounds& bounds);
};

} // namespace masterdata
