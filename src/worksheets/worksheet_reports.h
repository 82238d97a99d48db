#pragma once
#include "shell/report_base.h"

namespace worksheets {

// The printouts of the worksheets: each prints the query its window hands it in Data1, in the
// grid's order, and builds none of its own.
class WorksheetReport : public shell::Report_Base {
public:
    using Report_Base::Report_Base;
    void ActiveReport_ReportStart() override;

protected:
    // A ruled table: headings between `top` and `bottom` in the page header, one row of fields
    // per record; columns as spans from the layout's left edge.
    struct Cell {
        QString heading, label;
        double from, to;
        QString field, dataField;
        Align align = Align::Center;
        double fieldFrom = -1, fieldTo = -1; // the field's own span where it differs
        double headTop = -1;                 // a heading standing higher than the others
        double headPoints = 8;
    };
    void addRuledTable(const QList<Cell>& cells, double headTop, double headBottom, double rowHeight,
                       double fieldPoints);
    // A line numbered after the others.
    void rule(Section& section, double x1, double y1, double x2, double y2);
    // A landscape page, `headHeight` of heading: company title and report title at the right,
    // print date and page number at the left.
    void landscapePage(double headHeight, double companyLeft, double right, double titleLeft, const QString& title);

private:
    int lines_ = 0;
};

// "گزارش كاربرگ توليد": the production worksheets' grid, landscape.
class ActiveReport41 : public WorksheetReport {
public:
    ActiveReport41();
};

// "گزارش كاربرگ خريدار": the buyer worksheet's grid, rows numbered across pages.
class ActiveReport42 : public WorksheetReport {
public:
    ActiveReport42();
};

} // namespace worksheets
