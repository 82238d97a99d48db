#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/mdi_host.h"
#include "shell/module1.h"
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

namespace production_test {

using platform::toolkit::MaskedBox;

class HostWindow : public platform::toolkit::MdiHost {};

// Fresh stores holding a few products, colours, designs, offices and plate series, with
// Sql_Conn open on the main store, a main window, and a prompter that answers from the script.
class ProductionTest : public velmar_test::StoreTest {
protected:
    void SetUp() override
    {
        shell::Sql_Conn().Close();
        shell::Sql_Conn().setProvider(velmar_test::texts::SqlConnStr);
        shell::Sql_Conn().Open();
        const QList<QVariantMap> products = {
            {{"pro_code", "1101"}, {"Pro_Name", "ولمار 125 ساده"}, {"F_motor", "VM125E"}, {"F_shasi", "NVM125"}},
            {{"pro_code", "1102"}, {"Pro_Name", "ولمار 150 اسپرت"}, {"F_motor", "VM150E"}, {"F_shasi", "NVM150"}},
            {{"pro_code", "2001"}, {"Pro_Name", "سه چرخ باري"}, {"F_motor", QVariant()}, {"F_shasi", ""}},
        };
        for (const auto& p : products)
            stores.insert(QStringLiteral("produce"), p);
        for (const auto& [code, name] : QList<std::pair<QString, QString>>{{"01", "سفيد"}, {"02", "مشكي"}})
            stores.insert(QStringLiteral("color"), {{"color_code", code}, {"color_name", name}});
        for (const auto& [code, name] : QList<std::pair<QString, QString>>{{"10", "ساده"}, {"20", "اسپرت"}})
            stores.insert(QStringLiteral("design"), {{"design_code", code}, {"Design_Name", name}});
        for (const auto& [code, name] :
             QList<std::pair<QString, QString>>{{"101", "راهور تهران"}, {"102", "راهور البرز"}})
            stores.insert(QStringLiteral("rahvar"), {{"rahvar_code", code}, {"rahvar_name", name}});
        for (const auto& [code, name] : QList<std::pair<QString, QString>>{{"011", "ايران 11"}, {"022", "ايران 22"}})
            stores.insert(QStringLiteral("serial"), {{"serial_code", code}, {"serial_Name", name}, {"officer", "سرهنگ مرادي"}});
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

    template <class W> W& open()
    {
        W& w = forms::get<W>();
        w.Show();
        ui::activate(&w);
        return w;
    }

    // A motorcycle already in the register (doc_no, DocInt from it when all digits).
    void motorcycle(const QString& doc, const QString& date, const QString& engine, const QString& frame,
                    QVariantMap more = {})
    {
        QVariantMap row{{"doc_no", doc}, {"make_date", date}, {"pro_code", "1101"}, {"motor_No", engine},
                        {"Cover_No", frame}, {"Color", "01"}, {"design", "10"}, {"Model", "1403"}};
        bool digits = !doc.isEmpty();
        for (QChar c : doc)
            digits = digits && c.isDigit();
        if (digits)
            row.insert("DocInt", doc.toLongLong());
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        stores.insert(QStringLiteral("daily_make"), row);
    }

    // Every row of a query on the main store, each as its columns' texts ("<null>" for NULL).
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

    // The named columns of the register's rows, lowest rowid first.
    QList<QStringList> register_(const QString& columns, const QString& where = QStringLiteral("1"))
    {
        return rows(QStringLiteral("SELECT %1 FROM daily_make WHERE %2 ORDER BY rowid").arg(columns, where));
    }

    static QStringList items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    // Closes an open list, as a click elsewhere does.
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
        if (host && QApplication::activeWindow() != host)
            ui::activate(host);
    }

    // The named control that has the focus; an open list stands for its combo box.
    QString focusName() const
    {
        QWidget* w = QApplication::activePopupWidget();
        for (QWidget* p = w; p; p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p))
                return p->objectName();
        w = QApplication::focusWidget();
        if (!w && host)
            w = host->focusWidget();
        for (; w; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                return w->objectName();
        return {};
    }

    // Picks a box with the mouse and types into it (Enter as "\r").
    void typeInto(QWidget* box, const QString& text)
    {
        closePopups();
        ui::type(box, text);
    }

    // The store refuses every write to `table` from now on.
    void refuseWrites(const QString& table)
    {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            stores.sql().execute(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'disk is write-protected'); END")
                                     .arg(table, QLatin1String(event)));
    }

    ScriptedPrompter prompter;
    HostWindow* host = nullptr;
};

} // namespace production_test
