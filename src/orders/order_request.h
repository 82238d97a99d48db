#pragma once
#include "platform/data/recordset.h"
#include "orders/order_kit.h"
#include "platform/toolkit/form.h"

#include <QPointer>
#include <functional>

namespace orders {

// A dealer's order request: the header is saved into orderr, and every motorcycle marked sold
// that has no order yet is given the order's number.
class Form5 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form5();

    void caption1();

    platform::data::Recordset Rs1; // look-ups, save and stamping, on the main store
    platform::data::Recordset Rs2; // the grid's motorcycles, on the side store

    struct Controls : OrderHeaderBoxes {
        QTableView* DataGrid1 = nullptr;
        QPushButton* Command9 = nullptr;
        QPushButton* Command1 = nullptr;
        QPushButton* Command3 = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Text3_KeyPress(int& KeyAscii);
    // The dealer look-ups share Rs1, reset before each.
    void openDealer(const QString& sql);
    void Command9_Click();
    void showGrid(const QString& sql);

    Controls c_;
    QPointer<GridModel> model_;
};

// The side-store grid over Daily_Make_Date_Q in which an order marks motorcycles sold and prices
// them: its edits go to daily_make, finding the motorcycle by engine, frame and document number;
// amounts are whole numbers; the cursor rests only on the sold flag and the two amounts (from
// column 14 on), and cells are edited only while `editable` says.
QTableView* motorcycleGrid(QWidget* body, GridModel*& model, platform::data::Recordset& rs, int left, int top, int width,
                           int height, std::function<bool()> editable);

} // namespace orders
