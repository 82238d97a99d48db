#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/mdi_host.h"

#include <QString>
#include <functional>

namespace platform::toolkit {
class StatusPanels;
}

namespace shell {

// The main window: the MDI frame with the menu tree, the status bar (time, date, Gregorian
// date, company title) and the logo. Its load opens both connections and checks the user.
class MDIForm1 : public platform::toolkit::MdiHost {
    Q_OBJECT
public:
    MDIForm1();
    platform::toolkit::StatusPanels* StatusBar1() const { return panels_; }

    // The user check and menu rights: false (after the refusal message) when the pair matches
    // no password row; else disables the denied items, shows the window and returns true.
    bool User_Access(QString userName, QString password, platform::toolkit::Form& window);

    // The exit backup; runs at most once per run, however many ways the exit comes.
    void BackUp_Reror();
    // The backup subsystem installs what BackUp_Reror does; until then it does nothing.
    static void setBackupRoutine(std::function<void()> routine);

    // The object is destroyed: the exit backup (unless it ran already), then the end.
    void MDIForm_Terminate();

    // The count, rights and user record sets.
    platform::data::Recordset CountRs;
    platform::data::Recordset RightsRs;
    platform::data::Recordset UserRs;

protected:
    void buildFrame() override;
    void Form_Load() override { MDIForm_Load(); }
    void Form_Activate() override { MDIForm_Activate(); }
    void Form_Unload(int& Cancel) override { MDIForm_Unload(Cancel); }

private:
    void MDIForm_Load();
    void MDIForm_Activate();
    void MDIForm_Unload(int& Cancel);
    void buildMenus();
    // The click handler of every menu array: runs the action the menu tree gives the chosen
    // item; the operational reports' array (allreports2) in silent mode.
    void runMenuItem(const QString& array, int Index);
    void resetFilter();

    platform::toolkit::StatusPanels* panels_ = nullptr;
    QLabel* picture_ = nullptr;
    bool backedUp_ = false;
    bool ended_ = false; // the program was ended during the load (refused user)
};

} // namespace shell
