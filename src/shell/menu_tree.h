#pragma once
#include <QString>
#include <vector>

// The main window's menu tree as fixed at design: one row per top menu and per menu item.
// The main window builds its menu bar from it, dispatches its clicks by it, and the rights
// administration fills its menu catalogue from it.
namespace shell {

enum class MenuAction {
    TopMenu,        // a top menu of the menu bar (no click handler)
    SubMenu,        // opens the sub-menu array `target`; its handler has no branch for it
    Window,         // opens window `target`
    Report,         // shows report `target`; stores `code` in Report_Code first when code >= 0
    Filter19,       // Report_Code := code, open Form19 (title label left as it is)
    Filter19Titled, // Report_Code := code, Form19.Label11 := the item's caption, open Form19
    Filter19Check,  // as Filter19Titled, and Form19.Check1 made visible
    Filter20,       // Report_Code := code, Form20's caption := targetCaption, open Form20
    Filter22,       // Report_Code := code, open Form22
    ResetFilter,    // reset the Filter row to its open bounds, then show report `target`
    Unavailable,    // disabled at design; nothing ever enables it
    Exit,           // exit backup, then end the program
    Nothing,        // enabled, but the handler has no branch for it
};

struct MenuItem {
    QString array;         // menu array name ("info", "allreports2"); a top menu: its control name
    int index;             // index in the array; a top menu that is not an array: -1
    QString caption;       // letter for letter, with "&" access keys
    QString parentArray;   // the array (or top menu control) whose item opens this one; "" for top menus
    int parentIndex;       // that item's index (-1 for a top menu that is not an array)
    MenuAction action;
    int code;              // Report_Code stored by the item; -1 when it stores none
    QString target;        // window, report or sub-menu array; "" when none
    QString targetCaption; // Form20's caption for Filter20 items; else ""
    QString group;         // rights group key: "Info", "Actions", "AllReports", "Emkan"
    int subNumber;         // sub-menu number within the group: 0 for the group's own array

    // The rights name of the item's array (user_Access.mnusubname): group, plus the
    // sub-menu number when it is not 0 ("AllReports2"). Empty for top menus.
    QString rightsName() const;
    bool isTopMenu() const { return action == MenuAction::TopMenu; }
};

// Every top menu followed by its items, depth first, in menu order. Top menus come in
// menu-bar order; the items of an array in their design order.
const std::vector<MenuItem>& menuTree();

// The row of (array, index); nullptr when the tree has none.
const MenuItem* findMenuItem(const QString& array, int index);

// The menu array names of the tree, in the order they appear.
std::vector<QString> menuArrays();

} // namespace shell
