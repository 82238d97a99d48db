#pragma once
#include "dispatch/dispatch_kit.h"

namespace dispatch {

// Returns: a motorcycle a waybill delivered is taken back into stock, its permit line loses one
// unit, and the return is recorded in fidback and order_detail_orj.
class Form27 : public MovementWindow {
    Q_OBJECT
public:
    struct Controls {
        QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr; // engine, document, frame
        QLineEdit *Text4 = nullptr, *Text5 = nullptr, *Text8 = nullptr; // dealer, order, product
        QLineEdit *Combo1 = nullptr, *Text13 = nullptr, *Text19 = nullptr; // waybill, its date, colour
        QLineEdit *Text6 = nullptr, *Text7 = nullptr;                   // registered and sale unit price
        platform::toolkit::MaskedBox* Text20 = nullptr;                 // return date
        QPushButton *Command1 = nullptr, *Command4 = nullptr, *Command3 = nullptr, *Command2 = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;

private:
    void Text1_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command4_Click();
    void Command3_Click();

    Controls c_;
};

} // namespace dispatch
