#pragma once
// The filter windows driven from the main window's menus over fresh stores, as a user does.
#include "shell/shell_fixture.h"

#include "platform/toolkit/masked_box.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace filters_test {

using shell_test::ShellTest;

class FilterTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        main = signIn(QStringLiteral("demo"), QStringLiteral("demo"));
        ASSERT_NE(main, nullptr);
        // Windows open for real; reports only say which one would show.
        shell::setOpenHook([this](const QString& kind, const QString& name) {
            if (kind == QLatin1String("report")) {
                opened << name;
                return;
            }
            platform::toolkit::Form& w = shell::windowNamed(name);
            w.Show();
            ui::activate(&w);
        });
    }

    // A menu item chosen with the mouse.
    void choose(const char* array, int index)
    {
        item(main, QString::fromLatin1(array), index)->trigger();
        QApplication::processEvents();
    }

    platform::toolkit::Form& window(const char* name) { return forms::get(QString::fromLatin1(name)); }

    template <class W = QWidget> W* box(const char* window, const char* name)
    {
        return ui::find<W>(&forms::get(QString::fromLatin1(window)), QString::fromLatin1(name));
    }

    // What a box shows, as the reports read it.
    QString textOf(const char* window, const char* name)
    {
        QWidget* w = box(window, name);
        if (auto* masked = qobject_cast<platform::toolkit::MaskedBox*>(w))
            return masked->Text();
        return qobject_cast<QLineEdit*>(w)->text();
    }

    // Selects what the box holds and types over it; "" only empties it. Dates are typed as digits.
    void retype(const char* window, const char* name, const QString& text)
    {
        auto* edit = box<QLineEdit>(window, name);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        ui::key(edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        if (!text.isEmpty())
            ui::type(edit, text);
    }

    void press(const char* window, const char* button) { ui::click(box<QPushButton>(window, button)); }

    // A click on an option's or a check box's mark, at its leading edge, where a user points.
    static void clickMark(QAbstractButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->isRightToLeft() ? b->width() - 8 : 8, b->height() / 2));
    }

    // The Filter row: date1, date2, kandid1, kandid2, order1, order2, pro1, pro2, bar1, bar2, doc1, doc2.
    QStringList filterRow()
    {
        platform::data::Recordset rs;
        rs.Open(QStringLiteral("SELECT date1, date2, kandid1, kandid2, order1, order2, pro1, pro2, bar1, bar2, doc1, "
                               "doc2 FROM Filter"),
                stores.sql());
        QStringList out;
        for (int c = 0; rs.RecordCount() > 0 && c < rs.FieldCount(); ++c)
            out << rs.value(0, c).toString();
        return out;
    }

    void setFilterRow(const QString& value)
    {
        stores.sql().execute(QStringLiteral("UPDATE Filter SET date1='%1', date2='%1', kandid1='%1', kandid2='%1', "
                                            "order1='%1', order2='%1', pro1='%1', pro2='%1', bar1='%1', bar2='%1', "
                                            "doc1='%1', doc2='%1'")
                                 .arg(value));
    }

    shell::MDIForm1* main = nullptr;
    QStringList opened;
};

} // namespace filters_test
