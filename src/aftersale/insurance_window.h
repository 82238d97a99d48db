#pragma once
#include "aftersale/aftersale_kit.h"

namespace aftersale {

// Insurance policy of one motorcycle at a time: found by document, engine, frame or plate
// number in Kandid_Q, its bime row (key document number) shown and saved.
class Form32 : public MotorcycleForm {
    Q_OBJECT
public:
    struct Controls : MotorcycleBoxes {
        QLineEdit* Text2 = nullptr;      // plate
        QRadioButton* Option2 = nullptr; // no policy
        QRadioButton* Option1 = nullptr; // a policy exists
        platform::toolkit::MaskedBox* Mask3 = nullptr;
        QPushButton* Command1 = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;

private:
    void lookUp(QWidget* key) override;
    void cmdOK_Click() override;

    Controls c_;
};

} // namespace aftersale
