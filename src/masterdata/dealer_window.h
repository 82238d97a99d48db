#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::toolkit {
class MaskedBox;
}

namespace masterdata {

// Dealers (`kandid`): found by code or by name, with their branch chosen by two options.
class Form2 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form2();

    platform::data::Recordset Rs1;

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void Rs1_Close();
    void Text1_KeyPress(int& KeyAscii);
    void Text2_GotFocus();
    void Text2_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    QString byCode() const;
    void listRefill();
    void emptyDetails();
    void fillDetails();
    QLineEdit* box(int n) const { return c_.Text[n]; }

    // This load's controls; Text[1] and Text[3]..Text[12] (there is no Text10; Text2 is the
    // name list).
    struct Controls {
        QComboBox* Text2 = nullptr;
        std::array<QLineEdit*, 13> Text{};
        platform::toolkit::MaskedBox* Mask1 = nullptr;
        QRadioButton* Option1 = nullptr;
        QRadioButton* Option2 = nullptr;
        QPushButton* Command1 = nullptr;
        QPushButton* Command2 = nullptr;
        QPushButton* Command3 = nullptr;
        QFrame* Shape1 = nullptr;
    } c_;
};

} // namespace masterdata
