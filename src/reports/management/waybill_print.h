#pragma once
#include "reports/management/management_kit.h"

#include <QStringList>

namespace management {

// The waybill: each one on its own page with its transport, order and dealer particulars, one
// ruled line per motorcycle, and a footer of accessories, papers, freight, receipt and
// signatures. Code 3 the ordinary waybill; 345 prints the traffic-police type as the system
// and drops the design column and the dealer's name under the receiver's signature.
class ActiveReport13 : public ManagementReport {
public:
    ActiveReport13();
    void ActiveReport_ReportStart() override;
    void GroupHeader2_Format() override;

    static QString waybillSql(const ReportBounds& bounds);
    // The accessory text: "name  quantity  عدد- " for each named pair, in order; a pair whose
    // quantity is NULL is left out.
    static QString accessories(const QList<QVariant>& names, const QList<QVariant>& quantities);

private:
    QStringList designRules_; // the rules between the system and design columns
};

} // namespace management
