#pragma once
#include "platform/worksheet/worksheet.h"

namespace worksheets {

using platform::worksheet::Worksheet;

// "كاربرگ توليد": the production register through Daily_Make_Q, with a production-date range.
class Form6 : public Worksheet {
    Q_OBJECT
public:
    Form6();
    void Command2_Click(); // "اجرا": the production-date range

protected:
    void buildControls(QWidget* body) override;
};

// The second production worksheet over Daily_Make2_Q, reloaded at every activation.
class Form34 : public Worksheet {
    Q_OBJECT
public:
    Form34();
};

// "كاربرگ سفارش": motorcycles with their dealer, order and sale columns; no count, no report.
class Form15 : public Worksheet {
    Q_OBJECT
public:
    Form15();

protected:
    void Form_Load() override;
};

// "کاربرگ خريدار": the buyers, empty at every activation until a search.
class Form30 : public Worksheet {
    Q_OBJECT
public:
    Form30();

protected:
    void buildControls(QWidget* body) override;
};

} // namespace worksheets
