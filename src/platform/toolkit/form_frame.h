#pragma once
#include <QMdiSubWindow>

namespace platform::toolkit {

class Form;

// The MDI frame around a shown child window. Closing it from its title bar unloads the
// window (which may cancel); the window object itself survives the frame.
class FormFrame : public QMdiSubWindow {
public:
    explicit FormFrame(Form* form);
    Form* form() const;
    bool closing() const { return closing_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closing_ = false;
};

} // namespace platform::toolkit
