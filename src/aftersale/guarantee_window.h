#pragma once
#include "aftersale/aftersale_kit.h"

namespace aftersale {

// Guarantee use and smart-card receipt of one motorcycle at a time: found by plate, engine or
// frame number in Kandid_Q, its garanty row (key engine and frame number) shown and saved.
class Form13 : public MotorcycleForm {
    Q_OBJECT
public:
    Form13();
    ~Form13() override;

    struct Controls {
        QComboBox* txtPelak = nullptr;
        QLineEdit* txtPelak_Serial = nullptr;
        QLineEdit* txtMotor_No = nullptr;
        QLineEdit* txtCover_NO = nullptr;
        QLineEdit* Text1 = nullptr;
        QLineEdit* txtKandid_Name = nullptr;
        QRadioButton* Option1 = nullptr;
        platform::toolkit::MaskedBox* txtDate = nullptr;
        QCheckBox* Check1 = nullptr;
        platform::toolkit::MaskedBox* Mask3 = nullptr;
        QPushButton* cmdOK = nullptr;
        QPushButton* cmdExit = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void lookUp(QWidget* key) override;
    void cmdOK_Click();
    void cmdExit_Click();

    Controls c_;
};

} // namespace aftersale
