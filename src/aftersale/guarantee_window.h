#pragma once
#include "aftersale/aftersale_kit.h"

namespace aftersale {

// Guarantee use and smart-card receipt of one motorcycle at a time: found by plate, engine or
// frame number in Kandid_Q, its garanty row (key engine and frame number) shown and saved.
class Form13 : public MotorcycleForm {
    Q_OBJECT
public:
    struct Controls : MotorcycleBoxes {
        QComboBox* txtPelak = nullptr;
        QRadioButton* Option1 = nullptr;
        platform::toolkit::MaskedBox* txtDate = nullptr;
        QCheckBox* Check1 = nullptr;
        platform::toolkit::MaskedBox* Mask3 = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;

private:
    void lookUp(QWidget* key) override;
    void cmdOK_Click() override;

    Controls c_;
};

} // namespace aftersale
