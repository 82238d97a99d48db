#pragma once
#include "masterdata/code_window.h"

#include <array>

namespace masterdata {

// Dealers (`kandid`): found by code or by name, with their branch chosen by two options.
class Form2 : public CodeWindow {
    Q_OBJECT
public:
    Form2();

protected:
    void buildControls(QWidget* body) override;

    QString byName() const override;
    void lookUpStarts() override;
    void showRow() override;
    void codeNotFound() override;
    void writeRow() override;
    void afterDelete() override;

private:
    QLineEdit* box(int n) const { return c_.Text[n]; }

    // This load's controls beyond the family's: Text[3]..Text[12] (there is no Text10).
    struct Controls {
        std::array<QLineEdit*, 13> Text{};
        platform::toolkit::MaskedBox* Mask1 = nullptr;
        QRadioButton* Option1 = nullptr;
        QRadioButton* Option2 = nullptr;
    } c_;
};

} // namespace masterdata
