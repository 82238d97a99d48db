#pragma once
#include "platform/toolkit/form.h"

#include <QList>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>

namespace platform::toolkit {

// The program's main window: a top-level Form laid out as a main window (menu bar, MDI area,
// status bar) in which every window that is an MDI child shows. The main window class derives
// from it and builds its menus and status panels in buildFrame(), which runs at each load.
// A child's Form_Activate runs once per real change of the active child.
class MdiHost : public Form {
    Q_OBJECT
public:
    MdiHost();
    ~MdiHost() override;

    // The loaded main window, if any.
    static MdiHost* current();

    QMdiArea* mdiArea() const { return area_; }
    QMenuBar* menuBar() const { return menuBar_; }
    QStatusBar* statusBar() const { return statusBar_; }
    QList<Form*> childForms() const;
    Form* activeChild() const { return activeChild_; }

protected:
    void buildControls(QWidget* body) final;
    virtual void buildFrame() {}
    // Closing the main window unloads its children first; one that cancels stops it.
    bool unloadChildren() override;

private:
    friend class Form;

    QPointer<Form> activeChild_;
    QPointer<QMdiArea> area_;
    QPointer<QMenuBar> menuBar_;
    QPointer<QStatusBar> statusBar_;
};

} // namespace platform::toolkit
