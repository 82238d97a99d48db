/*
 * Runs worksheet windows against freshly filled tables and reads back what their grids hold. A
 * test's path is SetUp, then show to open a window by name, filter or button to drive it, and
 * column to collect the resulting texts. The rows come in before their count does, so a test that
 * needs the whole result of a long list waits with counted first. The shell's global texts and the
 * export hook outlive a test, so SetUp saves or sets them and TearDown puts them back or clears
 * them.
 */
#pragma once
// The worksheets over a small register: products, colours, designs, two dealers with one order
// each, five motorcycles (document numbers 9, 10, 100, 11 and 12) and three buyers.
#include "support/waits.h"
#include "support/window_fixture.h"

#include "platform/report/report.h"
#include "platform/worksheet/worksheet.h"
#include "shell/module1.h"
#include "shell/navigation.h"

#include <QHeaderView>
#include <QTest>
#include <QTableView>

namespace worksheets_test {

using platform::worksheet::Worksheet;
namespace reports = platform::report::reports;

// A derived fixture that overrides SetUp calls this one first, as its own rows are added to the
// tables filled here.
class WorksheetTest : public velmar_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // TearDown reads these back by position, 0 to 3, so both lists must keep one order.
        // Export_Sql is saved although it is not set here, so whatever a test leaves in it is
        // undone too.
        saved_ = {shell::Sql_ConnStr, shell::Company_Title, shell::Today_Date, shell::Export_Sql};
        shell::Sql_ConnStr = velmar_test::texts::SqlConnStr;
        shell::Company_Title = QStringLiteral("شركت نمونه موتور");
        shell::Today_Date = QStringLiteral("1403/07/16");
        // The hook keeps a pointer to this fixture, so it must not stay set once the test is over.
        platform::report::setExportHook([this](const QString& sql) { exported << sql; });

        stores.insert("produce", {{"pro_code", "1101"}, {"Pro_Name", "ولمار 125"}});
        stores.insert("produce", {{"pro_code", "1102"}, {"Pro_Name", "ولمار 150"}});
        stores.insert("color", {{"color_code", "01"}, {"color_name", "سفيد"}});
        stores.insert("color", {{"color_code", "02"}, {"color_name", "مشكي"}});
        stores.insert("design", {{"design_code", "10"}, {"Design_Name", "ساده"}});
        stores.insert("kandid", {{"kandid_code", "0012"}, {"Kandid_Name", "نمايندگي تهران"}});
        stores.insert("kandid", {{"kandid_code", "101"}, {"Kandid_Name", "نمايندگي كرج"}});
        stores.insert("orderr", {{"order_no", "58"}, {"kandid_code", "0012"}});
        stores.insert("orderr", {{"order_no", "77"}, {"kandid_code", "101"}});
        struct M {
            const char *doc, *date, *pro, *motor, *cover, *color, *order, *pelak, *serial;
            int sold, price;
        };
        // As text the document numbers sort 10, 100, 11, 12, 9, and as numbers 9, 10, 11, 12, 100,
        // so the two orders can be told apart. The last two rows are unsold, with an empty order
        // number that matches neither order.
        const M ms[] = {
            {"9", "1387/02/01", "1101", "VM125E1200", "NVM125 A12", "01", "58", "12345", "ايران 11", 1, 1500},
            {"10", "1387/05/10", "1101", "VM125E3412", "NVM125 B77", "02", "58", "", "", 1, 900},
            {"100", "1388/01/15", "1102", "VM150E5500", "NVM150 C05", "01", "77", "54321", "ايران 22", 1, 2500},
            {"11", "1387/07/02", "1102", "VM150E0007", "NVM150 A90", "02", "", "", "", 0, 0},
            {"12", "1387/03/30", "1101", "VM125E0812", "NVM125 D12", "01", "", "", "", 0, 0},
        };
        // DocInt carries the document number as an integer beside the text in doc_no, and the one
        // price fills both price columns.
        for (const M& m : ms)
            stores.insert("daily_make", {{"doc_no", m.doc}, {"DocInt", QString(m.doc).toInt()}, {"make_date", m.date},
                                         {"pro_code", m.pro}, {"motor_No", m.motor}, {"Cover_No", m.cover},
                                         {"Color", m.color}, {"design", "10"}, {"Model", "1387"},
                                         {"order_no", m.order}, {"Pelak", m.pelak}, {"Pelak_serial", m.serial},
                                         {"Sailled", m.sold}, {"Price", m.price}, {"Price_Sabt", m.price}});
        stores.insert("buy", {{"doc_no", "9"}, {"Buy_Name", "علي رضايي"}, {"Buy_Father", "حسن"},
                              {"Buy_ID_No", "1234"}, {"Buy_Reg_Date", "1360/01/01"}, {"Buy_Sodor", "تهران"},
                              {"completed_sanad", 1}});
        stores.insert("buy", {{"doc_no", "10"}, {"Buy_Name", "مريم رضوي"}, {"Buy_Father", "علي"},
                              {"Buy_ID_No", "77"}, {"Buy_Reg_Date", "1365/05/05"}, {"Buy_Sodor", "كرج"}});
        // The quote in this name would end an SQL text literal early if it were pasted in without
        // doubling.
        stores.insert("buy", {{"doc_no", "100"}, {"Buy_Name", "O'Neil"}, {"Buy_Father", "Sean"},
                              {"Buy_ID_No", "5"}, {"Buy_Reg_Date", "1350/12/29"}, {"Buy_Sodor", "تهران"}});
    }

    void TearDown() override
    {
        platform::report::setExportHook({});
        reports::unloadAll();
        WindowTest::TearDown();
        shell::Sql_ConnStr = saved_[0];
        shell::Company_Title = saved_[1];
        shell::Today_Date = saved_[2];
        shell::Export_Sql = saved_[3];
    }

    // Opens the window as its menu item does.
    template <class W = Worksheet> W& show(const QString& name)
    {
        shell::openWindow(name);
        // The cast is unchecked: W must be the class of the window opened under this name, or its
        // base Worksheet.
        auto& w = static_cast<W&>(forms::get(name));
        ui::activate(&w);
        QCoreApplication::processEvents();
        return w;
    }

    QLineEdit* box(Worksheet& w, const QString& name) { return ui::find<QLineEdit>(w.body(), name); }
    QPushButton* button(Worksheet& w, const QString& name) { return ui::find<QPushButton>(w.body(), name); }

    // Types into a filter box and presses Enter there.
    void filter(Worksheet& w, const QString& name, const QString& text)
    {
        // The old text goes first so that the new one replaces it. With an empty text only Enter
        // is typed, which applies a cleared box.
        QLineEdit* b = box(w, name);
        b->selectAll();
        b->del();
        ui::type(b, text + QStringLiteral("\r"));
    }

    // Waits until the rows' count, which comes after the first page, is in the grid.
    static bool counted(const Worksheet& w)
    {
        // False means the wait ended with a count still pending, so callers need to check the
        // result.
        return velmar_test::waitUntil([&] { return !w.Rs1.pendingCount(); });
    }

    // The texts the grid shows in one column, top to bottom.
    static QStringList column(const Worksheet& w, int col)
    {
        // Only rows the model has loaded are read: of 600 matches, a grid still on its first page
        // of 128 gives 128 texts.
        QStringList out;
        const QAbstractItemModel* m = w.grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->data(m->index(r, col)).toString();
        return out;
    }
    static QStringList column(const Worksheet& w, const QString& name)
    {
        const QAbstractItemModel* m = w.grid()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().compare(name, Qt::CaseInsensitive) == 0)
                return column(w, c);
        // An unknown name marks the test failed but lets it run on with an empty list.
        ADD_FAILURE() << "no column " << name.toStdString();
        return {};
    }

    // The pair of a column stands exactly over it: its right edge on the column's right edge,
    // as wide as the column.
    static void expectOver(const Worksheet& w, int col, const QString& buttonName, const QString& boxName)
    {
        QTableView* g = w.grid();
        const int x = g->columnViewportPosition(col);
        // The column's position is relative to the viewport and shifts with scrolling, so it is
        // mapped to the body, where the button and box are measured too.
        const QPoint colLeft = g->viewport()->mapTo(w.body(), QPoint(x, 0));
        const int width = g->columnWidth(col);
        for (const QString& n : {buttonName, boxName}) {
            auto* c = w.body()->findChild<QWidget*>(n);
            // A missing widget ends the whole check here, which gtest allows only in a function
            // returning void.
            ASSERT_NE(c, nullptr) << n.toStdString();
            const QPoint at = c->mapTo(w.body(), QPoint(0, 0));
            // Equal left edges and equal widths together give equal right edges: 100 and 80 put
            // both at 180.
            EXPECT_EQ(at.x(), colLeft.x()) << n.toStdString();
            EXPECT_EQ(c->width(), width) << n.toStdString();
        }
    }

    QStringList exported;

private:
    QStringList saved_;
};

} // namespace worksheets_test
