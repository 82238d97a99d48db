#pragma once
#include "shell/report_base.h"

namespace masterdata {

// The dealer list on landscape pages, in order of code (Report_Code 550) or of name (551), for
// the branch the user chooses at the start of each run.
class ActiveReport2 : public shell::Report_Base {
public:
    ActiveReport2();

    void ActiveReport_ReportStart() override;

    // The SQL text for an order code and a normalised branch answer; an answer other than "1" or
    // "2" lists every dealer.
    static QString dealerSql(int reportCode, const QString& branch);
};

} // namespace masterdata
