#pragma once
#include "platform/data/data_control.h"
#include "orders/order_kit.h"
#include "platform/toolkit/form.h"

#include <QPointer>

namespace orders {

// A dealer's payments against an order, with what the order and the dealer stand at: value,
// paid and balance. Works on the side store alone.
class Form14 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form14();

    void caption1();

    platform::data::DataControl Data1, Data2, Data3, Data4, Data5, Data6;

    struct Controls : OrderHeaderBoxes {
        QLineEdit* Text11 = nullptr; // value of the dealer's orders
        QLineEdit* Text2 = nullptr;  // dealer's payments
        QLineEdit* Text5 = nullptr;  // dealer balance
        QLineEdit* Text7 = nullptr;  // order value
        QLineEdit* Text8 = nullptr;  // paid on the order
        QLineEdit* Text12 = nullptr; // order balance
        QComboBox* Combo1 = nullptr; // payment kind
        QLineEdit* Text9 = nullptr;  // amount
        QLineEdit* Text10 = nullptr; // cheque number
        platform::toolkit::MaskedBox* Mask2 = nullptr;
        QLineEdit* Text13 = nullptr; // notes
        QPushButton* Command9 = nullptr;
        QPushButton* Command3 = nullptr;
        QTableView* DataGrid1 = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Text3_KeyPress(int& KeyAscii);
    void Command9_Click();
    void deletePayment();
    // The totals and balances; the save reads the dealer's payments before the value.
    void totals(bool paymentsFirst);

    Controls c_;
    QPointer<GridModel> model_;
};

} // namespace orders
