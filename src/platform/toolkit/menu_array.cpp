/*
 * Gives a set of menu actions one click handler that receives the chosen item's index. The handler
 * is looked up at the click, so onClick() may be called before or after add(). The container owns
 * the actions; the array keeps only pointers to them by index, and menuArray() finds the array by
 * its object name.
 */
#include "platform/toolkit/menu_array.h"
#include "platform/core/failure.h"
#include "platform/toolkit/steps.h"

#include <QAction>
#include <QMenu>

namespace platform::toolkit {

MenuArray::MenuArray(const QString& name, QObject* owner)
    : QObject(owner)
{
    setObjectName(name);
}

QAction* MenuArray::add(int index, const QString& caption, QWidget* container)
{
    auto* action = new QAction(caption, container);
    action->setObjectName(QStringLiteral("%1(%2)").arg(objectName()).arg(index));
    container->addAction(action);
    items_[index] = action;
    connect(action, &QAction::triggered, this, [this, index] {
        if (handler_) {
            // Runs a copy, so a handler that calls onClick() does not destroy itself while
            // running.
            auto handler = handler_;
            dispatch([&] { handler(index); }, "menu Click");
        }
    });
    return action;
}

QMenu* MenuArray::addSubmenu(int index, const QString& caption, QWidget* container)
{
    auto* menu = new QMenu(caption, container);
    QAction* action = menu->menuAction();
    action->setObjectName(QStringLiteral("%1(%2)").arg(objectName()).arg(index));
    container->addAction(action);
    // No click is connected here, so choosing this item never reaches the handler.
    items_[index] = action;
    return menu;
}

QAction* MenuArray::item(int index) const
{
    auto it = items_.find(index);
    if (it == items_.end())
        throw platform::Failure(
            QStringLiteral("menu array %1 has no item %2").arg(objectName()).arg(index));
    return it->second;
}

QList<int> MenuArray::indexes() const
{
    // The map is ordered, so the indexes come out ascending.
    QList<int> list;
    for (const auto& [index, action] : items_)
        list.append(index);
    return list;
}

void MenuArray::onClick(std::function<void(int index)> handler)
{
    handler_ = std::move(handler);
}

MenuArray* menuArray(const QObject* window, const QString& name)
{
    // A null window ends in the same Failure as an unknown name.
    MenuArray* array = window ? window->findChild<MenuArray*>(name) : nullptr;
    if (!array)
        throw platform::Failure(QStringLiteral("no menu array named %1").arg(name));
    return array;
}

} // namespace platform::toolkit
