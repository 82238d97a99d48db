#include "ui.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

namespace ui {

namespace {

QWidget* target(QWidget* control)
{
    QWidget* w = control ? control : QApplication::focusWidget();
    if (!w)
        ADD_FAILURE() << "no widget to send the key to";
    return w;
}

int keyFor(QChar c)
{
    if (c == u'\r' || c == u'\n')
        return Qt::Key_Return;
    if (c == u'\b')
        return Qt::Key_Backspace;
    if (c == QChar(27))
        return Qt::Key_Escape;
    return c.toUpper().unicode();
}

} // namespace

void activate(QWidget* widget)
{
    QWidget* window = widget->window();
    if (!window->isVisible())
        window->show();
    // Activations the platform still has queued (a list that closed) would override ours.
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}

void key(QWidget* control, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWidget* w = target(control);
    if (!w)
        return;
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QCoreApplication::sendEvent(w, &press);
    if (QWidget* still = control ? control : QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
        QCoreApplication::sendEvent(still, &release);
    }
}

void type(const QString& text)
{
    for (QChar c : text)
        key(nullptr, keyFor(c), Qt::NoModifier, QString(c));
}

void type(QWidget* control, const QString& text)
{
    if (!control) {
        ADD_FAILURE() << "no control to type into";
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
    // Each key goes where the focus is by then: a handler may have moved it.
    for (QChar c : text) {
        QWidget* focus = control->window()->focusWidget();
        key(focus ? focus : control, keyFor(c), Qt::NoModifier, QString(c));
    }
}

void enter(QWidget* control)
{
    key(control, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

void esc(QWidget* control)
{
    key(control, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
}

void tab(QWidget* control)
{
    key(control, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
}

void click(QAbstractButton* button)
{
    if (!button) {
        ADD_FAILURE() << "no button to click";
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

const char* nameOf(Arrival how)
{
    switch (how) {
    case Arrival::Enter:
        return "Enter";
    case Arrival::Click:
        return "click";
    case Arrival::Tab:
        return "Tab";
    }
    return "";
}

namespace {

// The control Tab leaves for `box` inside `scope` (or, after, the one it goes on to): the nearest one before it in the focus chain that takes the focus by Tab (a combo box's edit part stands
// for the combo box).
QWidget* besideInTabOrder(QWidget* box, QWidget* scope, bool after = false)
{
    for (QWidget* w = after ? box->nextInFocusChain() : box->previousInFocusChain(); w && w != box;
         w = after ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // The window's frame holds its controls: the chain has left them.
        if (!scope->isAncestorOf(w) || qobject_cast<QMdiSubWindow*>(w))
            return nullptr;
        if (w->focusProxy() || !w->isVisible() || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus))
            continue;
        return w;
    }
    return nullptr;
}

// Whether `w` is `control` or inside it, its open list included.
bool within(const QWidget* w, const QWidget* control)
{
    for (; w; w = w->parentWidget())
        if (w == control)
            return true;
    return false;
}

// The window a box belongs to, for the controls around it.
QWidget* formAround(QWidget* box)
{
    QWidget* scope = box->window();
    for (QWidget* p = box->parentWidget(); p; p = p->parentWidget())
        if (p->inherits("platform::toolkit::Form"))
            scope = p;
    return scope;
}

} // namespace

bool arrive(QWidget* box, Arrival how, QWidget* before)
{
    if (!box) {
        ADD_FAILURE() << "no box to arrive at";
        return false;
    }
    switch (how) {
    case Arrival::Enter:
        if (!before) {
            ADD_FAILURE() << "no control before " << box->objectName().toStdString() << " on the Enter road";
            return false;
        }
        before->setFocus(Qt::OtherFocusReason);
        enter(QApplication::focusWidget());
        break;
    case Arrival::Click:
        // A click into the box that has the focus already is no arrival.
        if (QApplication::focusWidget() == box) {
            QWidget* other = before ? before : besideInTabOrder(box, formAround(box));
            if (!other) // the window's first box: the one after it
                other = besideInTabOrder(box, formAround(box), true);
            if (other)
                other->setFocus(Qt::OtherFocusReason);
        }
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
        break;
    case Arrival::Tab: {
        QWidget* from = besideInTabOrder(box, formAround(box));
        // The first control of a window is reached from outside it: no Tab within the window.
        if (!from)
            return false;
        from->setFocus(Qt::OtherFocusReason);
        // A list box may open its list as it takes the focus: the list holds the keys then.
        QWidget* keys = QApplication::focusWidget();
        if (!keys)
            keys = QApplication::activePopupWidget();
        if (!within(keys, from))
            return false;
        tab(keys);
        break;
    }
    }
    EXPECT_EQ(QApplication::focusWidget(), box)
        << nameOf(how) << " left the focus in "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing")
        << ", not in " << box->objectName().toStdString();
    return true;
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

void typeInCell(QTableView* grid, int row, int column, const QString& text)
{
    grid->setFocus(Qt::MouseFocusReason);
    ASSERT_NE(grid->model(), nullptr);
    ASSERT_TRUE(grid->model()->index(row, column).isValid()) << "no cell " << row << ", " << column;
    grid->setCurrentIndex(grid->model()->index(row, column));
    QTest::keyClick(grid, text.at(0).toLatin1()); // the first key opens the cell's editor
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
}

void retype(QWidget* box, const QString& text)
{
    box->setFocus(Qt::MouseFocusReason);
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    key(box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    type(text);
}

void choose(QComboBox* box, const QString& code)
{
    if (box->view()->isVisible()) {
        box->hidePopup();
        activate(box);
    }
    box->setFocus(Qt::MouseFocusReason);
    box->setCurrentIndex(box->findText(code, Qt::MatchStartsWith));
    key(box, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    if (box->view()->isVisible()) { // the next box's own list
        box->hidePopup();
        activate(box);
    }
}

} // namespace ui
