#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace masterdata {

// Plate series (`serial`): a code, a name, and the province, city and head of numbering.
class Form25 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form25();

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
    void fillPlace();
    void emptyBoxes();

    // This load's controls.
    struct Controls {
        QLineEdit* Text1 = nullptr;
        QComboBox* Text2 = nullptr;
        QLineEdit* Text3 = nullptr; // province
        QLineEdit* Text4 = nullptr; // head of numbering
        QLineEdit* Text5 = nullptr; // city
        QPushButton* Command1 = nullptr;
        QPushButton* Command2 = nullptr;
        QPushButton* Command3 = nullptr;
        QFrame* Shape1 = nullptr;
    } c_;
};

} // namespace masterdata
