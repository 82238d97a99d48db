#pragma once
#include "shell/report_base.h"

#include <QString>

// The guarantee, smart-card, insurance and invoice reports.
namespace aftersale {

// Guarantee use (Report_Code 33) or smart-card receipt (35) of every guarantee row.
class ActiveReport11 : public shell::Report_Base {
public:
    ActiveReport11();
    void ActiveReport_ReportStart() override;

    static const QString kSql;
};

// Insurance rows, for one dealer or all.
class ActiveReport48 : public shell::Report_Base {
public:
    ActiveReport48();
    void ActiveReport_ReportStart() override;

    // The rows for the dealer code answered; an empty answer lists every dealer.
    static QString insuranceSql(const QString& dealerCode);
};

// The sales invoice of one motorcycle on its pre-printed paper, with tax, levy and total.
class ActiveReport28 : public shell::Report_Base {
public:
    ActiveReport28();
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override {}
    void GroupHeader1_Format() override;
    void Detail_Format() override;
    void GroupFooter1_Format() override;

    // The invoice query the invoice window hands over.
    static QString invoiceSql(const QString& orderNo, const QString& docNo);
    // The description cell: colour, one blank, description; a missing part leaves the other.
    static QString description(const QVariant& colour, const QVariant& desc);

private:
    qint64 net_ = 0;
};

} // namespace aftersale
