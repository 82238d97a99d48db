/*
 * Prepares the store and the shell for window tests about orders, and gives them short ways to add
 * rows and to type into boxes. SetUp keeps the shell's global texts, replaces them with the test's
 * own, reopens the connection and fills four look-up tables; TearDown puts the kept texts back. In
 * between, a test adds its rows with the row builders, whose extra map overrides their default
 * columns, and drives the windows with the typing helpers, which work on the focused box or on one
 * they are given.
 */
#pragma once
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "support/window_fixture.h"

#include <QTest>

namespace orders_test {

using platform::toolkit::MaskedBox;
using platform::toolkit::vbNo;
using platform::toolkit::vbOK;
using platform::toolkit::vbYes;
using velmar_test::WindowTest;
namespace texts = velmar_test::texts;

// The seeded Persian names are spelled with the letters ي and ك, and tests compare texts exactly,
// so a name retyped with ی or ک would no longer match.
inline QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Both connections of the main window open, the shared texts it sets, and a few dealers,
// products, designs and colours.
class OrderTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // TearDown restores these by index, from 0 for the path to 4 for the title, so both places
        // must change together. Report_Code is not kept: it goes to 0 at both ends.
        saved_ = {shell::Mdb_Path, shell::Dao_Connect, shell::Jet_ConnStr, shell::Sql_ConnStr, shell::Company_Title};
        shell::Mdb_Path = texts::MdbPath;
        shell::Dao_Connect = texts::DaoConnect;
        shell::Jet_ConnStr = texts::JetConnStr;
        shell::Sql_ConnStr = texts::SqlConnStr;
        shell::Company_Title = s("شركت ولمار موتور");
        shell::Report_Code = 0;
        // Closed before the provider changes and opened after it, so that the rows and windows
        // that follow work on the test's store.
        shell::Mdb_Conn().Close();
        shell::Mdb_Conn().setProvider(texts::MdbConn);
        shell::Mdb_Conn().Open();
        for (const auto& [code, name, tel, address] : QList<std::tuple<QString, QString, QString, QString>>{
                 {"0101", s("نمايندگي تهران"), "021-6600", s("تهران خيابان آزادي")},
                 {"0102", s("نمايندگي كرج"), "026-3400", s("كرج ميدان آزادگان")},
                 {"0103", s("نمايندگي قم"), "", ""}})
            stores.insert(QStringLiteral("kandid"), {{"kandid_code", code}, {"Kandid_Name", name}, {"tel", tel}, {"Address", address}});
        for (const auto& [code, name] : QList<std::pair<QString, QString>>{
                 {"1101", s("ولمار 125 ساده")}, {"1102", s("ولمار 150 اسپرت")}, {"2001", s("سه چرخ باري")}})
            stores.insert(QStringLiteral("produce"), {{"pro_code", code}, {"Pro_Name", name}});
        for (const auto& [code, name] : QList<std::pair<QString, QString>>{{"01", s("سفيد")}, {"02", s("مشكي")}})
            stores.insert(QStringLiteral("color"), {{"color_code", code}, {"color_name", name}});
        for (const auto& [code, name] : QList<std::pair<QString, QString>>{{"10", s("ساده")}, {"20", s("اسپرت")}})
            stores.insert(QStringLiteral("design"), {{"design_code", code}, {"Design_Name", name}});
    }

    void TearDown() override
    {
        // The base tears down first, while the connection is still open and the globals still hold
        // the test's texts.
        WindowTest::TearDown();
        shell::Mdb_Conn().Close();
        shell::Mdb_Path = saved_[0];
        shell::Dao_Connect = saved_[1];
        shell::Jet_ConnStr = saved_[2];
        shell::Sql_ConnStr = saved_[3];
        shell::Company_Title = saved_[4];
        shell::Report_Code = 0;
    }

    void header(const QString& no, const QString& date, const QString& dealer, QVariantMap more = {})
    {
        // A key in more replaces the default of the same name. QVariantMap keys are
        // case-sensitive, so "Kandid_Code" would stand beside "kandid_code" instead of replacing
        // it.
        QVariantMap row{{"order_no", no}, {"order_date", date}, {"kandid_code", dealer}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        stores.insert(QStringLiteral("orderr"), row);
    }
    void permitLine(const QString& no, const QString& design, const QString& product, const QString& colour, int amount,
                    QVariantMap more = {})
    {
        // The line has no price unless more brings price_unit.
        QVariantMap row{{"order_no", no}, {"design", design}, {"pro_code", product}, {"Color", colour}, {"amount", amount}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        stores.insert(QStringLiteral("majore2"), row);
    }
    // A produced motorcycle; its engine number names it.
    void motorcycle(const QString& engine, QVariantMap more = {})
    {
        // "E101" gives document number 101 and cover number NE101. Neither order number nor sold
        // flag is set unless more brings them.
        QVariantMap row{{"doc_no", engine.right(3)}, {"make_date", "1403/02/01"}, {"pro_code", "1101"}, {"motor_No", engine},
                        {"Cover_No", "N" + engine}, {"Color", "01"}, {"design", "10"}, {"Model", "1403"}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        stores.insert(QStringLiteral("daily_make"), row);
    }

    // Types over what the focused box holds.
    static void typeOver(const QString& text)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            edit->selectAll();
            // The Backspace empties the box before the typing, so an empty text leaves it empty
            // too.
            ui::key(edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        }
        ui::type(text);
    }

    // Picks a box with the mouse, selects what it holds and types over it.
    void retype(QWidget* box, const QString& text)
    {
        // An open popup would take the keys meant for the box.
        closePopups();
        box->setFocus(Qt::MouseFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->selectAll();
        else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
        ui::key(box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        ui::type(text);
    }

    static void typeInCell(QTableView* grid, int row, int column, const QString& text)
    {
        ui::typeInCell(grid, row, column, text);
    }

    static QString cell(QTableView* grid, int row, int column)
    {
        return grid->model()->index(row, column).data().toString();
    }

private:
    QStringList saved_;
};

} // namespace orders_test
