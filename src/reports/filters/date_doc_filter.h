#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"
#include "shell/report_base.h"

#include <array>

namespace filters {

// The date and document filter's boxes as a report reads them: date range, document range and
// the sort (1 engine number, 2 frame number, 3 document number; 0 when none is chosen).
struct DateDocBounds : shell::Bounds {
    int order = 3;
};

// Reading makes the window's instance, unshown with its load values, when there is none.
class DateDocReader : public shell::FilterReader<DateDocBounds> {
public:
    DateDocBounds read() const override;
};

// The daily production, plate-date and duplicate-number reports' filter: a date range, a
// document range and a sort, stored in Filter before the report that Report_Code names.
class Form20 : public platform::toolkit::Form {
    Q_OBJECT
public:
    platform::data::Recordset Rs1;

    struct Controls {
        std::array<QLineEdit*, 4> Text{}; // Text1 .. Text4
        std::array<QRadioButton*, 3> Option{};
        QPushButton* Command1 = nullptr;
        QPushButton* Command2 = nullptr;
    };
    const Controls& controls() const { return c_; }

    DateDocBounds bounds() const;

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Command1_Click();

    Controls c_;
};

} // namespace filters
