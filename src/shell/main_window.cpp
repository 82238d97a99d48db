/*
 * Runs the main window: it builds the frame and menus, opens the two connections, has the user
 * checked and turns menu choices into windows, reports or the exit. buildMenus makes the menu
 * arrays from the tree, and their clicks arrive at runMenuItem, which collects the steps for an
 * item's action and then runs them in order. Two flags govern the way out: ended_ marks a refused
 * user, for whom nothing is backed up, and backedUp_ lets the several exit paths share one backup.
 */
#include "shell/main_window.h"
#include "shell/filter_row.h"
#include "shell/app_look.h"
#include "shell/logo.h"
#include "shell/menu_tree.h"
#include "shell/module1.h"
#include "shell/navigation.h"
#include "shell/particulars.h"
#include "shell/program.h"
#include "shell/startup.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/menu_array.h"
#include "platform/toolkit/status_panels.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <map>

namespace shell {

VELMAR_FORM(MDIForm1);

using platform::toolkit::Form;
using platform::toolkit::MenuArray;
using platform::toolkit::Step;
namespace data = platform::data;

namespace {

std::function<void()>& backupRoutine()
{
    // A function-local static is built at first use, so the routine can be set whatever the order
    // in which source files are initialised. While it is empty, leaving the program makes no
    // backup.
    static std::function<void()> routine;
    return routine;
}

// Looks through all levels below the window for a control of this type and name. It throws instead
// of returning null, so callers use the result unchecked.
template <class W> W* controlOf(Form& window, const QString& name)
{
    W* w = window.findChild<W*>(name);
    if (!w)
        throw platform::Failure(QStringLiteral("%1 has no control %2").arg(window.objectName(), name));
    return w;
}


} // namespace

MDIForm1::MDIForm1()
{
    setCaption(programTitle());
    resize(1024, 720);
}

void MDIForm1::setBackupRoutine(std::function<void()> routine)
{
    backupRoutine() = std::move(routine);
}

void MDIForm1::buildFrame()
{
    using platform::toolkit::StatusPanels;
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    panels_ = new StatusPanels(statusBar(), {{StatusPanels::Style::Time, 110},
                                             {StatusPanels::Style::Date, 110},
                                             {StatusPanels::Style::Text, 110},
                                             {StatusPanels::Style::Text, 220}});
    // The logo stays where it is, unscaled, beneath the child windows.
    picture_ = new QLabel(mdiArea()->viewport());
    picture_->setObjectName(QStringLiteral("Picture"));
    picture_->setPixmap(logoPicture(QSize(428, 218), QRect(24, 24, 380, 170)));
    picture_->setGeometry(0, 0, 428, 218);
    picture_->lower();
    mdiArea()->setBackground(Qt::white);
    buildMenus();
}

void MDIForm1::buildMenus()
{
    std::map<std::pair<QString, int>, QMenu*> menus; // the menu an item opens
    std::map<QString, MenuArray*> arrays;
    for (const MenuItem& item : menuTree()) {
        if (item.isTopMenu()) {
            QMenu* menu = nullptr;
            if (item.index >= 0) { // a top menu that is an array of its own
                auto* array = new MenuArray(item.array, body());
                menu = array->addSubmenu(item.index, item.caption, menuBar());
            } else {
                menu = menuBar()->addMenu(item.caption);
                menu->menuAction()->setObjectName(item.array);
            }
            menu->setObjectName(item.array);
            // Top menus and submenus share this map. A top menu without an array is filed under
            // its negative index, and its items must name that same index as their parent's.
            menus[{item.array, item.index}] = menu;
            continue;
        }
        // This is a reference into the map: the first item of an array finds null and fills the
        // entry, and later items join the same MenuArray, so the click handler is attached once.
        MenuArray*& array = arrays[item.array];
        if (!array) {
            array = new MenuArray(item.array, body());
            // The array's name is copied into the handler, which is still called long after this
            // loop is over.
            array->onClick([this, name = item.array](int index) { runMenuItem(name, index); });
        }
        // at() throws for a parent not met yet, so the tree must list each menu before its items.
        QMenu* container = menus.at({item.parentArray, item.parentIndex});
        if (item.action == MenuAction::SubMenu) {
            QMenu* sub = array->addSubmenu(item.index, item.caption, container);
            // For a submenu, target gives the object name of the menu, not a window to open.
            sub->setObjectName(item.target);
            menus[{item.array, item.index}] = sub;
        } else {
            QAction* action = array->add(item.index, item.caption, container);
            if (item.action == MenuAction::Unavailable)
                action->setEnabled(false);
        }
    }
}

void MDIForm1::MDIForm_Load()
{
    using namespace platform::toolkit;
    if (ended_) { // the program has ended: only reachable when End was intercepted
        Unload();
        return;
    }
    // Starts as false, so a user check that fails with an exception counts as a refusal.
    bool accepted = false;
    // The order counts: each connection is closed, given its provider and then opened, the record
    // sets are prepared on Sql_Conn after that, and the user check comes last.
    silent({
        [] { setStoreTexts(); },
        [] { loadParticulars(); },
        [] { Sql_Conn().Close(); },
        [] { Sql_Conn().setProvider(Sql_ConnStr); },
        [] { Sql_Conn().Open(QString()); },
        [] { setAccessTexts(); },
        [] { Mdb_Conn().Close(); },
        [] { Mdb_Conn().setProvider(mdbConnText()); },
        [] { Mdb_Conn().Open(QString()); },
        [this] { platform::toolkit::prepareSkippingFailures(CountRs, Sql_Conn()); },
        [this] { platform::toolkit::prepareSkippingFailures(RightsRs, Sql_Conn()); },
        [this] { platform::toolkit::prepareSkippingFailures(UserRs, Sql_Conn()); },
        [] { Today_Date = Persian_Date(shortDate(QDate::currentDate())); },
        [&] { accepted = User_Access(User_Name, User_Pass, *this); },
    });
    if (!accepted) {
        // Refused: the program ends here; the window is never shown and nothing is backed up.
        ended_ = true;
        // With ended_ already set, an unload or terminate that follows skips the backup and a
        // second End.
        End();
        Unload(); // only reached when End was intercepted
    }
}

void MDIForm1::MDIForm_Activate()
{
    // Panels count from 1: 3 and 4 are the two Text panels made in buildFrame.
    panels_->setText(3, shortDate(QDate::currentDate()));
    panels_->setText(4, Company_Title);
}

void MDIForm1::MDIForm_Unload(int&)
{
    if (ended_)
        return;
    // The backup must come before End, since code after End runs only when End is intercepted.
    BackUp_Reror();
    End();
}

void MDIForm1::MDIForm_Terminate()
{
    if (ended_)
        return;
    BackUp_Reror();
    End();
}

void MDIForm1::BackUp_Reror()
{
    // The unload, the terminate and the exit item all call it: one archive per exit.
    if (backedUp_)
        return;
    // Set before the routine runs, so neither a failed backup nor a call arriving during it starts
    // another.
    backedUp_ = true;
    if (backupRoutine())
        platform::toolkit::attempt(backupRoutine());
}

void MDIForm1::runMenuItem(const QString& array, int Index)
{
    const MenuItem* item = findMenuItem(array, Index);
    if (!item)
        return;
    const QString target = item->target;
    const int code = item->code;
    std::vector<Step> steps;
    // Null until the create step runs. The steps hold it by reference and so see the window found
    // by then; they all run before this method returns, which keeps the reference valid.
    Form* window = nullptr;
    auto storeCode = [code] { Report_Code = int16_t(code); };
    auto create = [&window, target] { window = &windowNamed(target); };
    auto show = [target] { openWindow(target); };
    // A placeholder stands in for a filter window not built yet: it takes no hand-over.
    auto handOver = [&window](auto write) {
        // The window is looked at when the step runs, not when it is built. It can still be null
        // there if create failed and the failure was skipped.
        return [&window, write] {
            if (!window)
                throw platform::Failure(QStringLiteral("no filter window"));
            if (!isPlaceholder(window))
                write(*window);
        };
    };

    switch (item->action) {
    case MenuAction::TopMenu:
    case MenuAction::SubMenu:
    case MenuAction::Unavailable:
    case MenuAction::Nothing:
        return;
    case MenuAction::Window:
        steps = {[target] { openWindow(target); }};
        break;
    case MenuAction::Report:
        // A negative code stands for none: Report_Code then keeps its earlier value.
        if (code >= 0)
            steps.push_back(storeCode);
        steps.push_back([target] { showReport(target); });
        break;
    case MenuAction::Filter19:
    case MenuAction::Filter19Titled:
    case MenuAction::Filter19Check:
        steps = {storeCode, create};
        // Filter19 goes straight from create to show. Filter19Titled sets Label11 in between, and
        // Filter19Check sets Label11 and then makes Check1 visible.
        if (item->action != MenuAction::Filter19) {
            // The title is the chosen item's caption, read from its menu array.
            steps.push_back(handOver([this, array, Index](Form& w) {
                const QString title = platform::toolkit::menuArray(this, array)->item(Index)->text();
                controlOf<QLabel>(w, QStringLiteral("Label11"))->setText(title);
            }));
        }
        if (item->action == MenuAction::Filter19Check)
            steps.push_back(handOver([](Form& w) { controlOf<QWidget>(w, QStringLiteral("Check1"))->setVisible(true); }));
        steps.push_back(show);
        break;
    case MenuAction::Filter20: {
        const QString caption = item->targetCaption;
        steps = {storeCode, create, handOver([caption](Form& w) { w.setCaption(caption); }), show};
        break;
    }
    // Only the code is passed on, through the shared state, so no window has to be created ahead
    // of show.
    case MenuAction::Filter22:
        steps = {storeCode, show};
        break;
    case MenuAction::ResetFilter:
        // Runs at once and not as a step; it skips its own failures, so the report step is reached
        // for any menu array.
        resetFilter();
        steps = {[target] { showReport(target); }};
        break;
    case MenuAction::Exit:
        steps = {[this] { BackUp_Reror(); }, [] { End(); }};
        break;
    }
    for (const Step& step : steps) {
        // For allreports2 each step is tried by itself: if the title cannot be set, the window is
        // still shown. In another array the same failure leaves the show step unrun.
        if (array == QLatin1String("allreports2"))
            platform::toolkit::attempt(step);
        else
            step(); // a handler without error handling stops at its first failure
    }
}

void MDIForm1::resetFilter()
{
    // Runs in the silent mode of its handler: with no row or no connection the report still shows.
    const std::pair<const char*, const char*> bounds[] = {
        {"date1", "00/00/00"}, {"date2", "99/99/99"}, {"order1", "0"},   {"order2", "99999"},
        {"kandid1", "0"},      {"kandid2", "9999"},   {"pro1", "0"},     {"pro2", "99999"},
        {"doc1", "0"},         {"doc2", "999999"},    {"bar1", "0000"},  {"bar2", "99999"},
    };
    // Six pairs of columns, a low and a high bound each, all handed over as text: order1 gets 0
    // and order2 gets 99999.
    filter_row::Values values;
    for (const auto& [column, value] : bounds)
        values.append({QLatin1String(column), QLatin1String(value)});
    // CountRs is borrowed for this write, which ends the query it held. The Close needs its own
    // attempt because writeSkipping calls the reset unguarded; a failure would otherwise leave
    // this method and the report would not show.
    filter_row::writeSkipping(CountRs, [this] { platform::toolkit::attempt([this] { CountRs.Close(); }); },
                              filter_row::kSql, values);
}

} // namespace shell
