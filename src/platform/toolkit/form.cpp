#include "platform/toolkit/form.h"
#include "platform/toolkit/form_frame.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/mdi_host.h"
#include "platform/toolkit/program_style.h"
#include "platform/toolkit/steps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QVBoxLayout>

namespace platform::toolkit {

namespace {

// The active top-level window of the program, as far as Form_Activate is concerned.
QPointer<Form>& activeTopLevel()
{
    static QPointer<Form> form;
    return form;
}

} // namespace

int twips(int t)
{
    return t / 15;
}

FormFrame::FormFrame(Form* form)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(form);
}

Form* FormFrame::form() const
{
    return qobject_cast<Form*>(widget());
}

void FormFrame::closeEvent(QCloseEvent* event)
{
    if (Form* f = form()) {
        closing_ = true;
        const bool unloaded = f->Unload();
        closing_ = false;
        if (!unloaded) {
            event->ignore();
            return;
        }
    }
    QMdiSubWindow::closeEvent(event);
}

Form::Form()
{
    installKeyRouter();
    installProgramStyle();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

Form::~Form()
{
    teardown();
}

void Form::buildControls(QWidget*) {}
void Form::Form_Unload(int&) {}
void Form::Form_KeyDown(int& KeyCode, int)
{
    if (escUnloads_ && KeyCode == vbKeyEscape)
        Unload();
}
void Form::Form_KeyPress(int&) {}

namespace {
const char* const kOpenedIn = "velmarOpenedIn"; // the action that last loaded or showed the window
} // namespace

void Form::Load()
{
    if (loaded_)
        return;
    // Loading, showing and the first activation are one action (what opening the window told
    // is told once) unless another action came between them.
    const Action loading;
    setProperty(kOpenedIn, Action::current());
    keyPreview_ = false;
    activated_ = false;
    lastFocused_ = nullptr;
    body_ = new QWidget(this);
    layout()->addWidget(body_);
    loaded_ = true; // before the handlers: using the window inside its own load must not reload it
    QPointer<Form> self(this);
    dispatch([this] { buildControls(body_); }, "buildControls");
    if (self && loaded_)
        dispatch([this] { Form_Load(); }, "Form_Load");
}

bool Form::Unload()
{
    if (!loaded_ || tearingDown_ || unloading_)
        return true;
    QPointer<Form> self(this);
    if (!unloadChildren())
        return false;
    int cancel = 0;
    unloading_ = true;
    dispatch([&] { Form_Unload(cancel); }, "Form_Unload");
    if (!self)
        return true;
    unloading_ = false;
    if (cancel != 0)
        return false;
    teardown();
    return true;
}

void Form::teardown()
{
    if (!loaded_ || tearingDown_)
        return;
    tearingDown_ = true;
    if (host_ && host_->activeChild_ == this)
        host_->activeChild_ = nullptr;
    if (activeTopLevel() == this)
        activeTopLevel() = nullptr;

    if (FormFrame* frame = frame_) {
        frame_ = nullptr;
        host_ = nullptr;
        frame->setWidget(nullptr);
        hide();
        setParent(nullptr);
        if (!frame->closing())
            frame->close(); // the area activates the next child
    } else if (isVisible()) {
        if (inCloseEvent_)
            hide();
        else
            close(); // lets the program end when this was its last window
    }
    hide();
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);
        // Inside a handler the key or click that unloads the window may still be on its way to
        // one of its controls: they go once it is delivered. Outside every handler they go now,
        // since a later deletion waits for an event loop that may never run at this level.
        if (handlerRunning())
            body_->deleteLater();
        else
            delete body_;
        body_ = nullptr;
    }
    lastFocused_ = nullptr;
    loaded_ = false;
    unloading_ = false;
    tearingDown_ = false;
}

void Form::Show()
{
    const Action opening(property(kOpenedIn).toULongLong());
    setProperty(kOpenedIn, Action::current());
    Load();
    if (!loaded_)
        return;
    MdiHost* host = mdiChild_ ? MdiHost::current() : nullptr;
    if (host == this)
        host = nullptr;
    showing_ = true;
    if (host && host->mdiArea()) {
        if (!frame_) {
            frame_ = new FormFrame(this);
            host_ = host;
            if (fixedBorder_)
                frame_->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                       | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                       | Qt::WindowCloseButtonHint);
            host->mdiArea()->addSubWindow(frame_);
            if (client_.isValid())
                frame_->resize(frame_->sizeHint());
            if (fixedBorder_)
                frame_->setFixedSize(frame_->size());
        }
        show();
        if (frame_->isMinimized())
            frame_->showNormal();
        else
            frame_->show();
        host->mdiArea()->setActiveSubWindow(frame_);
    } else {
        if (fixedBorder_) {
            setWindowFlag(Qt::WindowMaximizeButtonHint, false);
            setFixedSize(sizeHint());
        }
        show();
        raise();
        activateWindow();
    }
    showing_ = false;
    if (loaded_)
        noteActivated();
}

void Form::Hide()
{
    if (frame_)
        frame_->hide();
    else
        hide();
}

QString Form::Caption() const
{
    return windowTitle();
}

void Form::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

QMdiSubWindow* Form::frame() const
{
    return frame_;
}

void Form::setClientTwips(int width, int height)
{
    client_ = QSize(twips(width), twips(height));
    resize(client_);
    if (frame_)
        frame_->resize(frame_->sizeHint());
}

QSize Form::sizeHint() const
{
    return client_.isValid() ? client_ : QWidget::sizeHint();
}

void Form::closeEvent(QCloseEvent* event)
{
    if (tearingDown_ || !loaded_) {
        event->accept();
        return;
    }
    inCloseEvent_ = true;
    QPointer<Form> self(this);
    const bool unloaded = Unload();
    if (self)
        inCloseEvent_ = false;
    event->setAccepted(unloaded);
}

void Form::noteActivated()
{
    if (!loaded_ || tearingDown_ || showing_)
        return;
    QPointer<Form>& current = (frame_ && host_) ? host_->activeChild_ : activeTopLevel();
    if (current == this)
        return;
    current = this;
    QPointer<Form> self(this);
    const Action action(activated_ ? 0 : property(kOpenedIn).toULongLong());
    // The first activation finishes the opening, whose lists were just read.
    if (activated_)
        readListsAgain(this);
    activated_ = true;
    if (!self || !loaded_)
        return;
    dispatch([this] { Form_Activate(); }, "Form_Activate");
    if (self && loaded_)
        syncFocusHook();
}

void Form::syncFocusHook()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == lastFocused_ || formOf(focus) != this)
        return;
    lastFocused_ = focus;
    raiseGotFocus(focus);
}

} // namespace platform::toolkit
