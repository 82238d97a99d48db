#pragma once
#include "dispatch/dispatch_kit.h"

namespace dispatch {

// Transfer: a motorcycle a waybill delivered to one dealer is moved onto an order and a waybill
// of another dealer; the move is recorded in fidback and order_detail_orj.
class Form26 : public MovementWindow {
    Q_OBJECT
public:
    struct Controls {
        QLineEdit* Text1 = nullptr;  // engine number
        QComboBox* Text2 = nullptr;  // document number
        QComboBox* Text3 = nullptr;  // frame number
        QLineEdit *Text4 = nullptr, *Text5 = nullptr, *Text8 = nullptr; // source dealer, order, waybill
        QLineEdit *Text6 = nullptr, *Text7 = nullptr;                   // destination dealer code, name
        QComboBox* Combo1 = nullptr;                                    // destination waybill
        platform::toolkit::MaskedBox* Text13 = nullptr;                 // its date
        QLineEdit* Text9 = nullptr;                                     // destination order
        platform::toolkit::MaskedBox* Text10 = nullptr;                 // its date, the date of the move
        QPushButton *Command1 = nullptr, *Command3 = nullptr, *Command2 = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;

private:
    enum class By { Engine, Document, Frame };
    void lookup(By by);
    void Text6_KeyPress(int& KeyAscii);
    void Combo1_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command3_Click();

    Controls c_;
};

} // namespace dispatch
