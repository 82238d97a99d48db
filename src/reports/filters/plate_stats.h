#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"

#include <functional>

namespace platform::toolkit {
class FlexGrid;
}

namespace filters {

class BoundDateBox;

// Prints a grid as it is shown; false when nothing was printed. Tests install their own.
using GridPrinter = std::function<bool(QWidget* grid)>;
void setGridPrinter(GridPrinter printer);

// Plates installed against buyers registered, per installation date within a range, with the
// two totals under the grid.
class Form33 : public platform::toolkit::Form {
    Q_OBJECT
public:
    platform::data::Recordset Rs1; // sp_pelak_buy
    platform::data::Recordset Rs2; // sp_pelak_buy_sum

    struct Controls {
        BoundDateBox* Mask1 = nullptr;
        BoundDateBox* Mask2 = nullptr;
        QPushButton* Command1 = nullptr; // "اجرا"
        QPushButton* Command2 = nullptr; // "چاپ"
        platform::toolkit::FlexGrid* Flex1 = nullptr;
        QLineEdit* Text1 = nullptr; // with a buyer
        QLineEdit* Text2 = nullptr; // plates installed
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Command1_Click();
    void Command2_Click();
    void caption1();

    Controls c_;
};

} // namespace filters
