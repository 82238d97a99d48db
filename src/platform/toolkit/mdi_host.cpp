#include "platform/toolkit/mdi_host.h"
#include "platform/toolkit/form_frame.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace platform::toolkit {

namespace {

QPointer<MdiHost>& theHost()
{
    static QPointer<MdiHost> host;
    return host;
}

} // namespace

MdiHost::MdiHost()
{
    setMdiChild(false);
    theHost() = this;
}

MdiHost::~MdiHost()
{
    // Children go first: each takes itself out of the area before the area goes.
    for (Form* child : childForms())
        child->teardown();
}

MdiHost* MdiHost::current()
{
    MdiHost* host = theHost();
    return host && host->isLoaded() ? host : nullptr;
}

void MdiHost::buildControls(QWidget* body)
{
    theHost() = this;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(body);
    layout->setMenuBar(menuBar_);
    area_ = new QMdiArea(body);
    // Closing a child brings back the one the user had before it, not the next one made.
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // A child reaching past a small main window stays reachable.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(area_, 1);
    statusBar_ = new QStatusBar(body);
    layout->addWidget(statusBar_);
    connect(area_, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* window) {
        // Null when the program loses the focus: the active child has not changed.
        if (auto* frame = dynamic_cast<FormFrame*>(window))
            if (Form* form = frame->form())
                form->noteActivated();
    });
    buildFrame();
}

QList<Form*> MdiHost::childForms() const
{
    QList<Form*> forms;
    if (!area_)
        return forms;
    for (QMdiSubWindow* window : area_->subWindowList())
        if (auto* frame = dynamic_cast<FormFrame*>(window))
            if (Form* form = frame->form())
                forms.append(form);
    return forms;
}

bool MdiHost::unloadChildren()
{
    for (Form* child : childForms())
        if (!child->Unload())
            return false;
    return true;
}

} // namespace platform::toolkit
