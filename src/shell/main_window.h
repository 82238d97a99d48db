#pragma once
#include "platform/toolkit/mdi_host.h"

namespace platform::toolkit {
class StatusPanels;
}

namespace shell {

// The main window: the MDI frame with its status bar (time, date, Gregorian date, company title).
class MDIForm1 : public platform::toolkit::MdiHost {
    Q_OBJECT
public:
    MDIForm1();
    platform::toolkit::StatusPanels* StatusBar1() const { return panels_; }

protected:
    void buildFrame() override;
    void Form_Activate() override;

private:
    platform::toolkit::StatusPanels* panels_ = nullptr;
};

} // namespace shell
