#pragma once
// Driving data-entry windows over fresh stores, as a user does.
#include "platform/data/recordset.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/mdi_host.h"
#include "shell/module1.h"
#include "support/box_roads.h"
#include "support/scripted_prompter.h"
#include "support/store_fixture.h"
#include "support/ui.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <gtest/gtest.h>

namespace velmar_test {

// The main window the data windows open in.
class HostWindow : public platform::toolkit::MdiHost {};

// Fresh stores with Sql_Conn open on the main one, a main window, and a prompter that answers
// from the test's script.
class WindowTest : public StoreTest {
protected:
    void SetUp() override
    {
        shell::Sql_Conn().Close();
        shell::Sql_Conn().setProvider(texts::SqlConnStr);
        shell::Sql_Conn().Open();
        host = &forms::get<HostWindow>();
        host->Show();
        host->resize(1100, 760);
        ui::activate(host);
    }

    void TearDown() override
    {
        closePopups();
        forms::destroyAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::Sql_Conn().Close();
    }

    // Opens the window from the menu, as the user does: its default instance, shown.
    template <class W> W& open()
    {
        W& w = forms::get<W>();
        w.Show();
        ui::activate(&w);
        return w;
    }

    // The same by the window's name.
    platform::toolkit::Form& open(const QString& name)
    {
        platform::toolkit::Form& w = forms::get(name);
        w.Show();
        ui::activate(&w);
        return w;
    }

    // Each road's date box reached each way and typed into (see typeIntoEachBox), the window
    // opened by its name each time; no message box is left unanswered.
    void typeIntoEachBox(const QList<BoxRoad>& roads)
    {
        velmar_test::typeIntoEachBox(roads, [this](const QString& name) -> platform::toolkit::Form& {
            closePopups();
            return open(name);
        });
        EXPECT_EQ(prompter.pending(), 0);
    }

    // Closes an open list, as a click elsewhere does; the main window stays the active one.
    void closePopups()
    {
        for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) {
            QWidget* popup = QApplication::activePopupWidget();
            QComboBox* owner = nullptr;
            for (QWidget* p = popup; p && !owner; p = p->parentWidget())
                owner = qobject_cast<QComboBox*>(p);
            if (owner)
                owner->hidePopup();
            else
                popup->close();
            QCoreApplication::processEvents();
        }
        // Offscreen, a closed list stays the active window: give the activation back.
        if (host && host->isLoaded() && QApplication::activeWindow() != host)
            ui::activate(host);
    }

    // The named control that has the focus: a combo box stands for its edit part and its open
    // list. With no focus widget (offscreen, a list that closed takes the activation along), an
    // open list, else the main window's focus widget, tells it.
    QString focusName() const
    {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            for (QWidget* p = QApplication::activePopupWidget(); p; p = p->parentWidget())
                if (qobject_cast<QComboBox*>(p))
                    return p->objectName();
        if (!w && host)
            w = host->focusWidget();
        for (; w; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                return w->objectName();
        return {};
    }

    // Every row of a query on the main store (or on `conn`), each as its columns' texts
    // ("<null>" for NULL).
    QList<QStringList> rows(const QString& sql, platform::data::Connection* conn = nullptr)
    {
        platform::data::Recordset rs;
        rs.Open(sql, conn ? *conn : stores.sql());
        QList<QStringList> out;
        for (int r = 0; r < rs.RecordCount(); ++r) {
            QStringList row;
            for (int c = 0; c < rs.FieldCount(); ++c) {
                const QVariant v = rs.value(r, c);
                row << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out << row;
        }
        return out;
    }

    // The items of a list box, in order.
    static QStringList items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    // Picks a box with the mouse and types (Enter as "\r"), each key to whatever has the focus
    // by then: a name box's list that dropped down takes the keys as the box does.
    void typeInto(QWidget* box, const QString& text)
    {
        closePopups();
        box->setFocus(Qt::MouseFocusReason);
        ui::type(text);
    }

    // Clicks into a box (or a combo box's edit part), selects what it holds and types over it
    // (Enter as "\r").
    void retypeInto(QWidget* box, const QString& text)
    {
        closePopups();
        box->setFocus(Qt::MouseFocusReason);
        if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
        else if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->selectAll();
        ui::key(box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        ui::type(text);
    }

    // The store refuses every write to `table` from now on.
    void refuseWrites(const QString& table) { stores.refuseWrites(table); }

    ScriptedPrompter prompter;
    HostWindow* host = nullptr;
};

} // namespace velmar_test
