#pragma once
#include "platform/data/data_control.h"
#include "orders/order_kit.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/record_fields.h"

#include <functional>

#include <QPointer>

namespace orders {

// The older order window: header, lines by product (order_detail), waybill headers and the
// allotment of motorcycles marked sold, all through the side store's connection.
class Form11 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form11();

    void caption1();

    platform::data::DataControl Data1, Data2, Data3, Data4, Data5, Ado1;

    struct Controls : OrderHeaderBoxes {
        QComboBox* Text7 = nullptr; // product name
        QLineEdit* Text2 = nullptr; // product code
        QLineEdit* Text5 = nullptr; // count
        QLineEdit* Text14 = nullptr;
        QLineEdit* Text8 = nullptr;
        QLineEdit* Text9 = nullptr;
        QLineEdit* Text10 = nullptr;
        QLineEdit* Text11 = nullptr;
        QLineEdit* Text12 = nullptr; // waybill number
        platform::toolkit::MaskedBox* Text13 = nullptr;
        QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                    *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr,
                    *Command9 = nullptr;
        QTableView* DataGrid1 = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Text3_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command9_Click();
    void Command5_Click();
    void Command2_Click();
    // Line navigation: 0 first, 1 next, -1 previous, 2 last; stops at either end.
    void moveLine(int where);
    // The checks before a header is written: order number, date and dealer. False after a notice.
    bool headerReady();
    void writeHeader();
    void showGrid(const QString& sql);
    void emptyLineBoxes();

    Controls c_;
    platform::toolkit::RecordFields boxes_;
    QPointer<GridModel> model_;
};

} // namespace orders
