#pragma once
// The buyer window over a few dealers, orders and motorcycles, with the messages it gives.
#include "support/scripted_prompter.h"
#include "support/ui.h"
#include "support/window_fixture.h"

#include "buyers/buyer_window.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "shell/module1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace buyers_test {

using buyers::Form18;
using platform::toolkit::vbNo;
using platform::toolkit::vbOK;
using platform::toolkit::vbYes;
using velmar_test::WindowTest;

inline const QString kNoSuchDoc = QStringLiteral("چنين سندي تعريف نشده است");
inline const QString kOtherDealerDoc = QStringLiteral("سند وارد شده براي اين نماينده نميباشد");
inline const QString kIncomplete = QStringLiteral("اطلاعات ناقص است");
inline const QString kEmptyDate = QStringLiteral("    /  /  ");
inline const QString kAskChange = QStringLiteral("آيا مايل به تغيير اطلاعات هستيد؟");

// Dealers 0101 and 0205 with an order each; motorcycles 1-3 and 6 on waybills of order 100 (1 and
// 2 sharing plate 321 under two serials, 3 and 6 alone on plates 555 and 666 with no serial), 4 on
// order 200, 5 allotted to order 100 but not yet sent on a waybill.
class Buyers : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        shell::Today_Date = QStringLiteral("1403/08/20");
        stores.insert("kandid", {{"kandid_code", "0101"}, {"Kandid_Name", "نمايندگي تهران"}});
        stores.insert("kandid", {{"kandid_code", "0205"}, {"Kandid_Name", "نمايندگي شيراز"}});
        stores.insert("serial", {{"serial_code", "011"}, {"serial_Name", "ايران 11"}});
        stores.insert("orderr", {{"order_no", "100"}, {"kandid_code", "0101"}});
        stores.insert("orderr", {{"order_no", "200"}, {"kandid_code", "0205"}});
        motorcycle("1", "100", {{"Pelak", "321"}, {"Pelak_serial", "ايران 11"}});
        motorcycle("2", "100", {{"Pelak", "321"}, {"Pelak_serial", "ايران 22"}, {"darkhast", "0"}});
        motorcycle("3", "100", {{"Pelak", "555"}});
        motorcycle("4", "200");
        motorcycle("5", "100", {{"Sailled", 0}, {"barname", ""}});
        motorcycle("6", "100", {{"Pelak", "666"}});
    }

    void motorcycle(const QString& doc, const QString& order, QVariantMap more = {})
    {
        QVariantMap row{{"doc_no", doc}, {"pro_code", "1101"}, {"motor_No", "E" + doc}, {"Cover_No", "F" + doc},
                        {"Color", "01"}, {"design", "10"}, {"order_no", order}, {"barname", order.isEmpty() ? "" : "7"},
                        {"Sailled", 1}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        stores.insert("daily_make", row);
    }

    // Opens the window, answering the dealer question.
    Form18& show(const QString& dealer = {})
    {
        prompter.answerInput(dealer);
        return open<Form18>();
    }
    const Form18::Controls& c() { return forms::get<Form18>().controls(); }

    void retype(QWidget* box, const QString& text) { retypeInto(box, text); }

    // Ticks a step with the mouse, then Enter on it fills today's date.
    void tickStep(int index)
    {
        c().stepCheck[index]->setFocus(Qt::MouseFocusReason);
        c().stepCheck[index]->setChecked(true);
        ui::enter(c().stepCheck[index]);
    }

    QList<QStringList> buy(const QString& doc)
    {
        return rows(QStringLiteral("SELECT Buy_Name, Buy_Reg_Date, completed, completed_date, kart_bime, kart_bime_date, SodorDate "
                                   "FROM buy WHERE doc_no='%1'").arg(doc));
    }
    QStringList plate(const QString& doc)
    {
        return rows(QStringLiteral("SELECT Pelak, Pelak_serial, darkhast, Fix_Date, Fish_No, batel FROM daily_make WHERE doc_no='%1'")
                        .arg(doc))
            .value(0);
    }
    QList<QStringList> guarantee() { return rows("SELECT motor_no, cover_no, doc_no, Pelak, Pelak_Serial FROM garanty ORDER BY rowid"); }
    QList<QStringList> insurance() { return rows("SELECT doc_no, bime, bime_date FROM bime ORDER BY rowid"); }
    int count() { return stores.scalar("SELECT count(*) FROM garanty").toInt(); }
};

} // namespace buyers_test
