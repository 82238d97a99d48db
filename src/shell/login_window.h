#pragma once
#include "platform/toolkit/form.h"

class QGroupBox;

namespace shell {

// The login window, the program's first window: takes the user name and password into the
// shared state and shows the main window, which checks them. It checks nothing itself.
class Form10 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form10();

    struct Controls {
        QLabel* Image1 = nullptr;
        QLabel* Label3 = nullptr;
        QGroupBox* Frame1 = nullptr;
        QLabel* Label4 = nullptr;
        QLabel* Label5 = nullptr;
        QLineEdit* Text1 = nullptr;
        QLineEdit* Text2 = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Text2_KeyPress(int& KeyAscii);
    void Form_MouseDown(int Button);

    Controls c_;
};

} // namespace shell
