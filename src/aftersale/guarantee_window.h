#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/record_fields.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::toolkit {
class MaskedBox;
}

namespace aftersale {

// Guarantee use and smart-card receipt of one motorcycle at a time: found by plate, engine or
// frame number in Kandid_Q, its garanty row (key engine and frame number) shown and saved.
class Form13 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form13();
    ~Form13() override;

    platform::data::Recordset Rs1; // garanty
    platform::data::Recordset Rs2; // Kandid_Q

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
    void Rs1_Close();
    void Rs2_Close();
    void lookUp(QWidget* key);
    void cmdOK_Click();
    void cmdExit_Click();
    void clearGuarantee();

    Controls c_;
    platform::toolkit::RecordFields numbers_;
    platform::toolkit::RecordFields own_;
};

} // namespace aftersale
