#pragma once
#include "reports/management/management_kit.h"

namespace management {

// "آمار توليد و مانده": produced, delivered and left in the warehouse, per product. Both reports
// share one page: titles, printed date range, one ruled row per line and the three totals.
class StockReport : public ManagementReport {
public:
    StockReport(const QString& name, const QList<Column>& columns);
    void ActiveReport_ReportStart() override;

protected:
    QList<Column> columns_;
};

// Per product, design and colour, without bounds.
class ActiveReport19 : public StockReport {
public:
    ActiveReport19();
    QString reportSql() override;
};

// Per product and design over the filter window's dates; the stock cell is computed on the row.
class ActiveReport56 : public StockReport {
public:
    ActiveReport56();
    QString reportSql() override;
    void Detail_Format() override;

    static QString stockSql(const ReportBounds& bounds);
};

} // namespace management
