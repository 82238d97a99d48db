#pragma once
#include "reports/filters/filter_kit.h"

#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"
#include "shell/report_base.h"

#include <array>
#include <optional>

namespace filters {

// The report filter window's ten bounds, boxes Text1 to Text10 in the bounds' order, and its
// "without sale permit" tick.
struct ReportBounds : shell::Bounds {
    bool withoutPermit = true;
};
// The bound box n (1 to 10) holds.
QString shell::Bounds::*boxBound(int n);

// The report filter window's boxes as a report reads them at its start; reading makes the
// window's instance, unshown with empty boxes, when there is none.
class ReportFilterReader : public shell::FilterReader<ReportBounds> {
public:
    ReportBounds read() const override;
};

// The release permit's bounds: dates, dealers and orders.
using PermitBounds = shell::Bounds;

// What the release permit reads at its start: the ranges the Access-file filter window handed
// over when it showed the permit last, else the report filter window's boxes.
class PermitReader : public shell::FilterReader<PermitBounds> {
public:
    PermitBounds read() const override;
};
// The ranges the Access-file filter window handed over; none once it is closed or the report
// filter window has printed a permit since.
std::optional<PermitBounds> handedPermitBounds();

// The report-type question of code 25.
inline const QString kBuyerReportPrompt = QStringLiteral(
    "كلي=1 و دريافت شده=2 و دريافت نشده=3 و ارسال به نماينده=4    و ارسال اسناد مالکيت=5    و کليه اسناد=6      و "
    "گزارش شرکت=7");
inline const QString kBuyerReportTitle = QStringLiteral("انتخاب نوع گزارش");
// The buyer report for an answer to that question, read as a number from 1 to 8.
std::optional<Opening> buyerReport(const QString& answer);

// The opening for a code and the boxes' texts; code 25 asks through the prompter. Nothing for a
// code no entry names or an answer the question does not offer.
std::optional<Opening> openingFor(int code, const ReportBounds& bounds);

// The general report filter: the report menus and the order window's permit print store a report
// code, the user types up to five ranges, and "گزارش" stores them in Filter and opens the report.
class Form19 : public platform::toolkit::Form {
    Q_OBJECT
public:
    platform::data::Recordset Rs1;

    struct Controls {
        QLabel* Label11 = nullptr;
        std::array<QLineEdit*, 10> Text{}; // Text1 .. Text10
        QCheckBox* Check1 = nullptr;
        QPushButton* Command1 = nullptr;
        QPushButton* Command2 = nullptr;
    };
    const Controls& controls() const { return c_; }

    // Box n (1 to 10) as the reports read it.
    QString boxText(int n) const;
    ReportBounds bounds() const;

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Command1_Click();
    // The bounds stored in Filter into the boxes (only those with nothing typed when `intoEmpty`);
    // throws when Filter could not be read.
    void showBounds(bool intoEmpty);

    Controls c_;
};

// The smaller filter window for the release permit: four ranges into Filter, then the permit for
// those ranges.
class Form21 : public platform::toolkit::Form {
    Q_OBJECT
public:
    ~Form21() override;

    platform::data::Recordset Rs1;

    struct Controls {
        std::array<QLineEdit*, 8> Text{}; // Text1 .. Text8
        QPushButton* Command1 = nullptr;
        QPushButton* Command2 = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void Command1_Click();
    QString boxText(int n) const;

    Controls c_;
};

} // namespace filters
