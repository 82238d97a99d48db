/*
 * Drives the user administration window through its own widgets, with typed keys and mouse clicks,
 * then checks the result in the grids and by SQL on the stores. A test calls open() first, since
 * the control lookups search the window it stores in form. Prompter answers are queued before the
 * step that raises the box.
 */
#pragma once
// The user administration window over fresh stores, with the steps its tests take in it.
#include "platform/toolkit/flex_grid.h"
#include "shell/module1.h"
#include "shell/user_admin.h"

#include "platform/data/stores.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/prompter.h"
#include "support/scripted_prompter.h"
#include "support/store_fixture.h"
#include "support/ui.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace user_admin_test {

using namespace velmar_test;
using platform::toolkit::FlexGrid;
using shell::UserView_Form;
namespace tk = platform::toolkit;

class UserAdmin : public StoreTest {
protected:
    void SetUp() override
    {
        shell::Mdb_Path = texts::MdbPath;
        shell::Dao_Connect = texts::DaoConnect;
    }
    void TearDown() override
    {
        forms::destroyAll();
        // Deferred deletions wait for an event loop, which a test doesn't run, so they are
        // delivered here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    UserView_Form& open()
    {
        form = &forms::get<UserView_Form>();
        form->Show();
        ui::activate(form);
        return *form;
    }
    template <class T> T* ctl(const char* name) { return ui::find<T>(form, QString::fromLatin1(name)); }
    FlexGrid* grid1() { return ctl<FlexGrid>("MSGrid1"); }
    FlexGrid* grid2() { return ctl<FlexGrid>("MSGrid2"); }

    // Types the name, Enter, the password, Enter: the create step.
    void create(const QString& name, const QString& pass)
    {
        ctl<QLineEdit>("Text1")->clear();
        ctl<QLineEdit>("Text2")->clear();
        // Enter moves the focus on, so one string fills both boxes: "ali" and "p1" go in as
        // "ali\rp1\r".
        ui::type(ctl<QLineEdit>("Text1"), name + u'\r' + pass + u'\r');
    }
    void chooseGroup(int index)
    {
        auto* combo = ctl<QComboBox>("Combo1");
        // Going from 1 to 3 takes two Down keys. A group already chosen gets no key at all, so a
        // test that wants it listed again goes to another group first. The index must exist, or
        // the loop never ends.
        while (combo->currentIndex() < index)
            ui::key(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            ui::key(combo, Qt::Key_Up);
    }
    // The grid row that shows menu index `index` (0 when none does).
    static int rowOf(FlexGrid* g, int index)
    {
        // Row 0 is the header, which leaves 0 free to mean not found.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 3) == QString::number(index))
                return r;
        return 0;
    }
    static void clickRow(FlexGrid* g, int row)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, 4).center());
    }
    static void doubleClickRow(FlexGrid* g, int row)
    {
        clickRow(g, row);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, 4).center());
    }
    // What the grid shows in its "نمايش" column: "tick", "0" or "".
    static QString shown(FlexGrid* g, int row)
    {
        // The picture is checked first, so a ticked cell's text is never looked at.
        return g->hasCellPicture(row, 5) ? QStringLiteral("tick") : g->TextMatrix(row, 5);
    }
    // show_hide as the sign-in reads it, through the main connection.
    QVariant right(const QString& user, const QString& sub, int index)
    {
        return stores.scalar(QStringLiteral("select show_hide from user_Access where username=%1 and mnusubname='%2' "
                                            "and mnuindex=%3")
                                 .arg(quoted(user), sub)
                                 .arg(index));
    }
    int count(const QString& sql, platform::data::Connection* conn = nullptr)
    {
        return stores.scalar(sql, conn).toInt();
    }
    // Doubles inner quotes and adds the outer ones: o'neil becomes 'o''neil'. SQL using it puts no
    // quotes of its own around the placeholder.
    static QString quoted(QString s) { return u'\'' + s.replace(u'\'', QStringLiteral("''")) + u'\''; }

    ScriptedPrompter prompter;
    UserView_Form* form = nullptr;
};

} // namespace user_admin_test
