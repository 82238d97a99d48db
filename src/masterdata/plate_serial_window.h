#pragma once
#include "masterdata/code_window.h"

namespace masterdata {

// Plate series (`serial`): a code, a name, and the province, city and head of numbering.
class Form25 : public CodeWindow {
    Q_OBJECT
public:
    Form25();

protected:
    void buildControls(QWidget* body) override;

    void codeNotFound() override;

private:
    // This load's controls beyond the family's.
    struct Controls {
        QLineEdit* Text3 = nullptr; // province
        QLineEdit* Text4 = nullptr; // head of numbering
        QLineEdit* Text5 = nullptr; // city
    } c_;
};

} // namespace masterdata
