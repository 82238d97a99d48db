#pragma once
#include "platform/toolkit/masked_box.h"
#include "support/window_fixture.h"

namespace production_test {

using platform::toolkit::MaskedBox;
using velmar_test::WindowTest;

// The shared window fixture over stores holding a few products, colours, designs, offices and
// plate series.
class ProductionTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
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
    }

    // A motorcycle already in the register (doc_no, DocInt from it when all digits and 64 bits hold it).
    void motorcycle(const QString& doc, const QString& date, const QString& engine, const QString& frame,
                    QVariantMap more = {})
    {
        QVariantMap row{{"doc_no", doc}, {"make_date", date}, {"pro_code", "1101"}, {"motor_No", engine},
                        {"Cover_No", frame}, {"Color", "01"}, {"design", "10"}, {"Model", "1403"}};
        bool digits = !doc.isEmpty();
        for (QChar c : doc)
            digits = digits && c.isDigit();
        bool whole = false;
        const qlonglong number = doc.toLongLong(&whole);
        if (digits && whole)
            row.insert("DocInt", number);
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        stores.insert(QStringLiteral("daily_make"), row);
    }

    // The named columns of the register's rows, lowest rowid first.
    QList<QStringList> register_(const QString& columns, const QString& where = QStringLiteral("1"))
    {
        return rows(QStringLiteral("SELECT %1 FROM daily_make WHERE %2 ORDER BY rowid").arg(columns, where));
    }

    // Focuses a list box (its GotFocus may open the list), types over its text and presses Enter:
    // the list follows the typed text and Enter takes the row it points at.
    void pick(QComboBox* box, const QString& text)
    {
        if (!box->view()->isVisible()) {
            closePopups();
            ui::type(box, QString()); // its GotFocus may open the list
        }
        if (box->lineEdit())
            box->lineEdit()->selectAll();
        for (QChar ch : text + QStringLiteral("\r")) {
            // An open list keeps the keyboard: typing goes on in the box and Enter takes the row.
            QWidget* target = box->view()->isVisible() ? static_cast<QWidget*>(box->view()) : box;
            ui::key(target, ch == u'\r' ? int(Qt::Key_Return) : int(ch.toUpper().unicode()), Qt::NoModifier, QString(ch));
        }
    }

    // Clicks into a box, selects what it holds and types over it.
    void retype(QLineEdit* box, const QString& text)
    {
        closePopups();
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        ui::key(box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        ui::type(box, text);
    }
};

} // namespace production_test
