#pragma once
#include "aftersale/aftersale_kit.h"

namespace aftersale {

// Insurance policy of one motorcycle at a time: found by document, engine, frame or plate
// number in Kandid_Q, its bime row (key document number) shown and saved.
class Form32 : public MotorcycleForm {
    Q_OBJECT
public:
    Form32();
    ~Form32() override;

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
    void Form_Activate() override;

private:
    void lookUp(QWidget* key) override;
    void cmdOK_Click();
    void Command1_Click();
    void cmdExit_Click();

    Controls c_;
};

} // namespace aftersale
