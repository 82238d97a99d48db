#pragma once
#include "platform/data/recordset.h"
#include "platform/report/layout.h"
#include "platform/toolkit/form.h"
#include "shell/report_base.h"

#include <QLabel>
#include <optional>

namespace filters {

class BoundDateBox;

// The order months (yyyy/mm) of the orders dated within the Filter row's dates, of one dealer
// when one is given, in ascending order.
QString chartMonthsSql(const std::optional<QString>& dealer);

// The monthly crosstab: kandid_code, kandid_name, then one column per month named by the month,
// one row per dealer in code order. A cell counts the motorcycles (non-empty daily_make.doc_no)
// on the dealer's orders of the month: 0 when those orders carry none, no value when the dealer
// has no order that month. Orders of a dealer missing from kandid are kept, without a name.
QString chartSql(const std::optional<QString>& dealer, const QStringList& months);

// The chart window's dealer box as the chart report reads it at its start: one dealer, from
// and to alike; empty for every dealer.
class ChartReader : public shell::FilterReader<shell::Bounds> {
public:
    shell::Bounds read() const override;
};

// A one-series chart on a window, with the four operations the chart windows use.
class ChartBox : public QLabel {
    Q_OBJECT
public:
    explicit ChartBox(QWidget* parent = nullptr);
    platform::report::Chart& chart() { return chart_; }
    const platform::report::Chart& chart() const { return chart_; }
    void Refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::report::Chart chart_{QStringLiteral("Chart1")};
};

// Fills a chart from the current row of a crosstab: one chart row per month column, labelled
// with the month; a cell without value leaves 0.
void fillChart(platform::report::Chart& chart, platform::data::Recordset& rs);

// The monthly order chart of one dealer, the next dealer in code order, and the chart report.
class Form31 : public platform::toolkit::Form {
    Q_OBJECT
public:
    platform::data::Recordset Rs1; // the crosstab
    platform::data::Recordset Rs2; // the Filter write and the next-dealer search

    struct Controls {
        QLineEdit* Text1 = nullptr;
        BoundDateBox* Mask1 = nullptr;
        BoundDateBox* Mask2 = nullptr;
        ChartBox* Chart1 = nullptr;
        QPushButton* Command1 = nullptr; // "نمودار"
        QPushButton* Command3 = nullptr; // "بعدي"
        QPushButton* Command2 = nullptr; // "گزارش"
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // Empty date boxes take the open bounds, and the dates go into Filter.
    void storeDates();

    Controls c_;
};

// The monthly order chart for every dealer with orders in the range (or the one in the chart
// window's box): a heading per dealer and its chart.
class ActiveReport46 : public shell::Report_Base {
public:
    ActiveReport46();
    void ActiveReport_ReportStart() override;
    void Detail_Format() override;
};

} // namespace filters
