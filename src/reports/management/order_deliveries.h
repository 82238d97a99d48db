#pragma once
#include "reports/management/report_bounds.h"

namespace management {

// Orders against deliveries: what the permit lines of an order-date range allow, what has been
// delivered on them and what is left, from amar_order_tahvil_Q, with the bounds of the report
// filter window.
class OrderDeliveryReport : public ManagementReport {
public:
    // The delivered quantity is read by position (0-based); the summing members keep a running
    // total of it in Field18.
    OrderDeliveryReport(const QString& name, const QString& title, int deliveredColumn = 9, bool runningTotal = false);
    void ActiveReport_ReportStart() override;
    void Detail_Format() override;

    // The report's SQL text for the filter window's bounds.
    virtual QString orderSql(const Bounds& b) const = 0;

protected:
    // The page header: company title, the report's title, the date range, print date and page.
    void addHeader(double height);
    // A group on `key`: `caption` with the key's value and `name`, over the headings of `columns`.
    Section& addKeyGroup(const QString& key, const QString& caption, const QString& name, const QList<Column>& columns);
    // The summing page: header, headings at its foot, the total line in the report footer.
    void addSummedTable(const QList<Column>& columns);
    const int deliveredColumn_;
    const bool runningTotal_;
    // The total line: Field20 := Field19 (ordered) less Field18 (delivered).
    void closeTotal();
};

// Every permit line, per dealer.
class ActiveReport57 : public OrderDeliveryReport {
public:
    ActiveReport57();
    QString orderSql(const Bounds& b) const override;
};

// Summed per product, colour and design.
class ActiveReport58 : public OrderDeliveryReport {
public:
    ActiveReport58();
    QString orderSql(const Bounds& b) const override;
    void ReportFooter_Format() override { closeTotal(); }
};

// Summed per product and dealer, one group and total per product.
class ActiveReport59 : public OrderDeliveryReport {
public:
    ActiveReport59();
    QString orderSql(const Bounds& b) const override;
    void GroupHeader1_Format() override;
    void GroupFooter1_Format() override { closeTotal(); }
};

// Summed per product.
class ActiveReport60 : public OrderDeliveryReport {
public:
    ActiveReport60();
    QString orderSql(const Bounds& b) const override;
    void ReportFooter_Format() override { closeTotal(); }
};

} // namespace management
