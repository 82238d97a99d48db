#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/record_fields.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::toolkit {
class MaskedBox;
}

namespace aftersale {

// Insurance policy of one motorcycle at a time: found by document, engine, frame or plate
// number in Kandid_Q, its bime row (key document number) shown and saved.
class Form32 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form32();
    ~Form32() override;

    platform::data::Recordset Rs1; // bime
    platform::data::Recordset Rs2; // Kandid_Q

    struct Controls {
        QLineEdit* Text2 = nullptr; // plate
        QLineEdit* txtPelak_Serial = nullptr;
        QLineEdit* txtMotor_No = nullptr;
        QLineEdit* txtCover_NO = nullptr;
        QLineEdit* Text1 = nullptr; // document
        QLineEdit* txtKandid_Name = nullptr;
        QRadioButton* Option2 = nullptr; // no policy
        QRadioButton* Option1 = nullptr; // a policy exists
        platform::toolkit::MaskedBox* Mask3 = nullptr;
        QPushButton* cmdOK = nullptr;
        QPushButton* Command1 = nullptr;
        QPushButton* cmdExit = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Rs1_Close();
    void Rs2_Close();
    void lookUp(QLineEdit* key);
    void cmdOK_Click();
    void Command1_Click();
    void cmdExit_Click();
    void clearPolicy();

    Controls c_;
    platform::toolkit::RecordFields numbers_;
    platform::toolkit::RecordFields own_;
};

} // namespace aftersale
