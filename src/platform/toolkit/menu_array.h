#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QAction;
class QMenu;
class QWidget;

namespace platform::toolkit {

// A menu control array: items that share one name and one click handler, each with its own
// index (set at design, not consecutive). Its objectName is the array's name; it is found on
// its window by that name at run time.
class MenuArray : public QObject {
    Q_OBJECT
public:
    // `owner` is the window (or its body) the array belongs to.
    MenuArray(const QString& name, QObject* owner);

    // Adds an item to `container` (a QMenuBar or QMenu).
    QAction* add(int index, const QString& caption, QWidget* container);
    // Adds an item that opens a sub-menu; choosing it only opens the sub-menu.
    QMenu* addSubmenu(int index, const QString& caption, QWidget* container);

    // Throws platform::Failure when no item has that index.
    QAction* item(int index) const;
    bool contains(int index) const { return items_.count(index) != 0; }
    QList<int> indexes() const;

    // The array's click handler, given the chosen item's index; entered through dispatch().
    void onClick(std::function<void(int index)> handler);

private:
    std::map<int, QAction*> items_;
    std::function<void(int)> handler_;
};

// The menu array of that name on a window; throws platform::Failure when there is none.
MenuArray* menuArray(const QObject* window, const QString& name);

} // namespace platform::toolkit
