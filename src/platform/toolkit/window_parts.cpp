/*
 * Makes the controls of a window body, each named, coloured and placed by the same helpers, and
 * sets their tab order. Text boxes also get an event filter that swaps their background as they
 * are locked and unlocked. The yes/no question at the end first asks whether the store has already
 * ended the running action.
 */
#include "platform/toolkit/window_parts.h"
#include "platform/data/store_failure.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

namespace platform::toolkit {

namespace {

// An invalid colour keeps the style's own.
void setBack(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    if (!color.isValid())
        return;
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

// The look of a locked box, kept in step with its read-only state.
class LockedLook : public QObject {
public:
    using QObject::QObject;

    // Locking saves the base colour in a property of the box and paints it transparent; unlocking
    // restores it. A box that was never locked has no saved colour and keeps its own.
    static void apply(QLineEdit* box)
    {
        static const char* const kEditableBase = "editableBase";
        QPalette p = box->palette();
        if (box->isReadOnly()) {
            // Saved once per locking: a second call while locked would otherwise save the
            // transparent colour, and the real one would be lost.
            if (!box->property(kEditableBase).isValid())
                box->setProperty(kEditableBase, p.color(QPalette::Base));
            p.setColor(QPalette::Base, Qt::transparent);
        } else if (const QVariant editable = box->property(kEditableBase); editable.isValid()) {
            p.setColor(QPalette::Base, editable.value<QColor>());
            // An invalid value removes the property, so the next locking saves whatever colour the
            // box has by then.
            box->setProperty(kEditableBase, QVariant());
        }
        box->setPalette(p);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ReadOnlyChange)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                apply(box);
        // The event is watched, not consumed: the box still handles it.
        return false;
    }
};

} // namespace

void paintBody(QWidget* body, const QColor& back)
{
    // A child widget does not paint its Window colour by itself; without this the colour set next
    // would not show.
    body->setAutoFillBackground(true);
    setBack(body, QPalette::Window, back);
    body->setFont(uiFont(8.25));
}

QFrame* shape(QWidget* body, const QString& name, const QColor& fill, int left, int top, int width, int height)
{
    auto* s = control<QFrame>(body, name);
    s->setFrameShape(QFrame::Box);
    s->setAutoFillBackground(true);
    setBack(s, QPalette::Window, fill);
    place(s, left, top, width, height);
    // Goes beneath all its present siblings, so a shape made later lies under an earlier one where
    // they overlap.
    s->lower();
    return s;
}

QLabel* label(QWidget* body, const QString& name, const QString& caption, int left, int top, int width, int height)
{
    auto* l = control<QLabel>(body, name);
    l->setText(caption);
    // Against its box, which stands at its left.
    l->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop);
    place(l, left, top, width, height);
    // The Persian font is wider and taller than the one these sizes were made for: a caption
    // grows to the right (away from its box) and down rather than lose letters.
    const QSize needed = l->sizeHint();
    // Must follow place(), which sets the size compared here. A label placed 60 pixels wide whose
    // caption needs 75 becomes 75; one with room to spare keeps its size.
    l->resize(std::max(l->width(), needed.width()), std::max(l->height(), needed.height()));
    return l;
}

QLineEdit* textBox(QWidget* body, const QString& name, int left, int top, int width, int height,
                   int maxLength, const QColor& back)
{
    auto* box = control<QLineEdit>(body, name);
    box->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    // QLineEdit would take a limit of 0 literally and accept no text.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    setBack(box, QPalette::Base, back);
    place(box, left, top, width, height);
    // The box owns the filter, which goes with it. It acts on changes of the read-only state, so a
    // box locked after this call takes the locked look.
    box->installEventFilter(new LockedLook(box));
    return box;
}

MaskedBox* dateBox(QWidget* body, const QString& name, int left, int top, int width, int height)
{
    // Made directly because the mask goes to the constructor; the name and the control defaults
    // are then given by hand.
    auto* box = new MaskedBox(body, QStringLiteral("####/##/##"));
    box->setObjectName(name);
    applyControlDefaults(box);
    place(box, left, top, width, height);
    return box;
}

QComboBox* nameBox(QWidget* body, const QString& name, int left, int top, int width, int height, const QColor& back)
{
    QComboBox* box = comboBox(body, name);
    box->setLayoutDirection(Qt::RightToLeft);
    box->setMaxVisibleItems(8);
    setBack(box, QPalette::Base, back);
    place(box, left, top, width, height);
    return box;
}

QPushButton* button(QWidget* body, const QString& name, const QString& caption, int left, int top,
                    int width, int height, double pointSize, const QColor& back)
{
    auto* b = control<QPushButton>(body, name);
    b->setText(caption);
    b->setFont(uiFont(pointSize));
    setBack(b, QPalette::Button, back);
    place(b, left, top, width, height);
    return b;
}

void buttonRow(QWidget* body, int top, int width, int height, double pointSize, const QColor& back,
               std::initializer_list<RowButton> buttons, const QString& style)
{
    for (const RowButton& b : buttons) {
        // `box` is a reference to the caller's pointer, so the new button is stored there even
        // though the row entry is const.
        b.box = button(body, QLatin1String(b.name), b.caption, b.left, top, width, height, pointSize, back);
        if (!style.isEmpty())
            b.box->setStyleSheet(style);
    }
}

void tabOrder(const QList<QWidget*>& controls)
{
    // Each call puts one control right after its predecessor, so the pairs must run front to back:
    // A, B, C links A to B, then B to C. A list of one or none changes nothing.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

void tabOrderByIndex(QList<std::pair<int, QWidget*>> indexed)
{
    // Sorts its own copy by index alone: 2, 0, 5 are visited as 0, 2, 5. Controls sharing an index
    // come in no guaranteed order, as std::sort is not stable.
    std::sort(indexed.begin(), indexed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> order;
    for (const auto& entry : indexed)
        order << entry.second;
    tabOrder(order);
}

bool confirm(const QString& question, const QString& title)
{
    // Once the store's failure ended the action (it is told), nothing the question would set
    // going reaches the store: it is not asked.
    if (platform::data::StoreAction::endedBy())
        return false;
    // The second button, No, is the default, so pressing Enter straight away declines.
    return msgBox(question, vbYesNo | vbDefaultButton2, title) == vbYes;
}

} // namespace platform::toolkit
