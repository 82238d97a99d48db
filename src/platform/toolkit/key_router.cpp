#include "platform/toolkit/key_router.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/steps.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace platform::toolkit {

namespace {

struct Hooks {
    std::function<void(int&)> keyPress;
    std::function<void()> gotFocus;
};

QHash<const QWidget*, Hooks>& hooks()
{
    static QHash<const QWidget*, Hooks> table;
    return table;
}

Hooks& hooksOf(QWidget* control)
{
    auto& table = hooks();
    if (!table.contains(control))
        QObject::connect(control, &QObject::destroyed, [control] { hooks().remove(control); });
    return table[control];
}

// The control a key or focus event belongs to: the receiver or the nearest widget above it
// (inside the same window) that has handlers, as a combo box above its edit part.
const Hooks* hooksFor(const QWidget* receiver, const Form* form)
{
    for (const QWidget* w = receiver; w && w != form; w = w->parentWidget()) {
        auto it = hooks().constFind(w);
        if (it != hooks().constEnd())
            return &*it;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// The combo box whose open list holds the receiver.
QComboBox* comboOfOpenList(QWidget* receiver)
{
    for (QWidget* w = receiver; w; w = w->parentWidget()) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QAbstractItemView* view = combo->view();
            if (view && view->isVisible() && (view == receiver || view->isAncestorOf(receiver)))
                return combo;
            return nullptr;
        }
    }
    return nullptr;
}

int keyForCharacter(int code)
{
    switch (code) {
    case vbKeyReturn: return Qt::Key_Return;
    case vbKeyEscape: return Qt::Key_Escape;
    case vbKeyBack: return Qt::Key_Backspace;
    default: return QChar(code).toUpper().unicode();
    }
}

// VB's codes for a Qt key event: KeyCode of KeyDown, KeyAscii of KeyPress (0: none), Shift.
int vbShift(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

int vbKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? vbKeyNumpad0 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Clear: return vbKeyClear;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Pause: return vbKeyPause;
    case Qt::Key_CapsLock: return vbKeyCapital;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Asterisk: return keypad ? vbKeyMultiply : 0;
    case Qt::Key_Plus: return keypad ? vbKeyAdd : 0;
    case Qt::Key_Minus: return keypad ? vbKeySubtract : 0;
    case Qt::Key_Period: return keypad ? vbKeyDecimal : 0;
    case Qt::Key_Slash: return keypad ? vbKeyDivide : 0;
    default: return 0;
    }
}

int vbKeyAscii(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0; // Tab moves the focus; no character reaches the box
    default: break;
    }
    const QString text = event->text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

} // namespace

bool& byMouse()
{
    static bool mouse = false;
    return mouse;
}

class KeyRouter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(watched, static_cast<QKeyEvent*>(event));
        case QEvent::ShortcutOverride:
            return listShortcut(watched, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn: {
            auto* focus = static_cast<QFocusEvent*>(event);
            QPointer<QWidget> control(qobject_cast<QWidget*>(watched));
            focusIn(watched, focus);
            // After the got-focus handler, which may fill the box with the value it offers.
            if (control && control->hasFocus() && formOf(control))
                selectOnArrival(control, focus->reason());
            return false;
        }
        case QEvent::WindowActivate:
            if (auto* form = qobject_cast<Form*>(watched); form && form->isWindow())
                form->noteActivated();
            return false;
        default:
            return false;
        }
    }

private:
    bool keyPress(QObject* watched, QKeyEvent* event)
    {
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (!receiver || replaying_)
            return false;
        // An event the first receiver ignored travels on to its parents: it was routed already.
        if (event == lastEvent_ && lastReceiver_ && lastReceiver_ != receiver
            && receiver->isAncestorOf(lastReceiver_))
            return false;
        lastEvent_ = event;
        lastReceiver_ = receiver;
        if (QComboBox* combo = comboOfOpenList(receiver))
            return listKey(combo, event);
        return route(receiver, event);
    }

    bool route(QWidget* receiver, QKeyEvent* event)
    {
        Form* form = formOf(receiver);
        if (!form || !form->loaded_)
            return false;
        QPointer<QWidget> target(receiver);
        QPointer<Form> window(form);
        auto gone = [&] { return !target || !window || !window->loaded_; };
        auto swallow = [&] {
            event->accept();
            return true;
        };
        const Action action;
        // Enter and the function keys (F9 invoices) are the clerk's actions; a letter typed is not.
        const bool functionKey = event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12;
        if (vbKeyAscii(event) == vbKeyReturn || functionKey) {
            const bool shown = readListsAgain(form, functionKey ? nullptr : receiver);
            // What an owed read found is seen before a save writes it: the next key saves.
            if (gone() || (shown && (functionKey || qobject_cast<QAbstractButton*>(receiver))))
                return swallow();
        }

        if (form->keyPreview_) {
            int keyCode = vbKeyCode(event);
            const int shift = vbShift(event->modifiers());
            dispatch([&] { form->Form_KeyDown(keyCode, shift); }, "Form_KeyDown");
            if (gone())
                return swallow();
        }
        const int typed = vbKeyAscii(event);
        if (typed == 0)
            return false;
        int keyAscii = typed;
        if (form->keyPreview_) {
            dispatch([&] { form->Form_KeyPress(keyAscii); }, "Form_KeyPress");
            if (gone() || keyAscii == 0)
                return swallow();
        }
        if (const Hooks* h = hooksFor(receiver, form); h && h->keyPress) {
            auto handler = h->keyPress; // the handler may unload the window and its controls
            dispatch([&] { handler(keyAscii); }, "KeyPress");
            if (gone() || keyAscii == 0)
                return swallow();
        }
        if (keyAscii == vbKeyReturn && typed == vbKeyReturn) {
            if (auto* button = qobject_cast<QPushButton*>(receiver); button && button->isEnabled()) {
                button->click();
                return swallow();
            }
        }
        if (keyAscii != typed) {
            QKeyEvent replaced(QEvent::KeyPress, keyForCharacter(keyAscii), event->modifiers(),
                               QString(QChar(keyAscii)));
            replaying_ = true;
            QCoreApplication::sendEvent(receiver, &replaced);
            replaying_ = false;
            return swallow();
        }
        return false;
    }

    // An open list takes Enter and Esc as shortcuts, before they arrive as key presses; keep
    // them as key presses so that they reach the window and the box (listKey).
    static bool listShortcut(QObject* watched, QKeyEvent* event)
    {
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (!receiver || !comboOfOpenList(receiver))
            return false;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return true;
        default:
            return false;
        }
    }

    // A key while a combo box's list is open. As on the platform the windows were made for,
    // the box keeps the keyboard: typing goes on in its edit part (the list follows the text),
    // Enter takes the highlighted row and closes the list, Esc closes it; in both the key then
    // reaches the window and the box as usual.
    bool listKey(QComboBox* combo, QKeyEvent* event)
    {
        QAbstractItemView* view = combo->view();
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const QModelIndex row = view->currentIndex();
            combo->hidePopup();
            if (row.isValid())
                combo->setCurrentIndex(row.row());
            break;
        }
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            combo->hidePopup();
            break;
        default:
            if (!combo->isEditable())
                return false; // a list-only box searches its list itself
            break;
        }
        QPointer<QComboBox> box(combo);
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                       event->isAutoRepeat(), ushort(event->count()));
        QCoreApplication::sendEvent(combo, &copy);
        if (box && box->view()->isVisible() && box->isEditable()) {
            const int match = box->findText(box->currentText(), Qt::MatchStartsWith);
            box->view()->setCurrentIndex(match >= 0 && !box->currentText().isEmpty()
                                             ? box->model()->index(match, box->modelColumn())
                                             : QModelIndex());
        }
        event->accept();
        return true;
    }

    void focusIn(QObject* watched, QFocusEvent* event)
    {
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control || control->isWindow())
            return;
        Form* form = formOf(control);
        if (!form || !form->loaded_ || form->tearingDown_ || form->showing_)
            return;
        if (event->reason() == Qt::PopupFocusReason)
            return;
        if (event->reason() == Qt::ActiveWindowFocusReason && control == form->lastFocused_)
            return;
        form->lastFocused_ = control;
        // Moving into a box reads nothing owed again: that waits for the clerk's Enter, function
        // key or click, so a form typed while the server is away is told once per such action.
        const Action action;
        const bool was = byMouse();
        byMouse() = event->reason() == Qt::MouseFocusReason;
        raiseGotFocus(control);
        byMouse() = was;
    }

    const QEvent* lastEvent_ = nullptr;
    QPointer<QWidget> lastReceiver_;
    bool replaying_ = false;
};

bool focusByMouse() { return byMouse(); }

void installKeyRouter()
{
    static KeyRouter* router = nullptr;
    if (router || !qApp)
        return;
    router = new KeyRouter(qApp);
    qApp->installEventFilter(router);
}

Form* formOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* form = qobject_cast<Form*>(const_cast<QWidget*>(w)))
            return form;
    return nullptr;
}

void raiseGotFocus(QWidget* control)
{
    const Hooks* h = hooksFor(control, formOf(control));
    if (!h || !h->gotFocus)
        return;
    auto handler = h->gotFocus;
    dispatch(handler, "GotFocus");
}

void onKeyPress(QWidget* control, std::function<void(int& KeyAscii)> handler)
{
    hooksOf(control).keyPress = std::move(handler);
}

void onGotFocus(QWidget* control, std::function<void()> handler)
{
    hooksOf(control).gotFocus = std::move(handler);
}

void onClick(QAbstractButton* button, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [button, handler = std::move(handler)] {
        const Action action;
        // What an owed read found is seen before the click acts on it: the next click does.
        if (readListsAgain(formOf(button)))
            return;
        dispatch(handler, "Click");
    });
}

void onClose(QAbstractButton* button, Form* form)
{
    const QPointer<Form> window(form);
    QObject::connect(button, &QAbstractButton::clicked, button, [window] {
        const Action action;
        if (window)
            dispatch([window] { window->Unload(); }, "Click");
    });
}

} // namespace platform::toolkit
