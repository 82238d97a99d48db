/*
 * Gives the dispatch window tests a seeded store and the helpers to add to it and read it back.
 * SetUp puts in the reference rows, the two orders and the permit lines; motorcycles and waybills
 * are left to the test or to a derived fixture's SetUp. Rows go straight into the store, past the
 * windows, so a test can build states no window was used to reach. After a window has saved, marks
 * and count read that same store.
 */
#pragma once
#include "support/scripted_prompter.h"
#include "support/ui.h"
#include "support/window_fixture.h"

#include "platform/toolkit/forms.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace dispatch_test {

using platform::toolkit::MaskedBox;
using platform::toolkit::vbNo;
using platform::toolkit::vbOK;
using platform::toolkit::vbYes;
using velmar_test::WindowTest;

// Tests compare these with a whole notice, so they must match the windows' wording letter for
// letter, Arabic forms of ya and kaf included.
inline const QString kOverThirty = QStringLiteral("تعداد بيش از 30 عدد");
inline const QString kOnWaybill = QStringLiteral("اين شماره موتور قبلا ثبت بارنامه شده است");
inline const QString kIncomplete = QStringLiteral("اطلاعات ناقص است");
// What an emptied date box returns as its text: the slashes stay, with four, two and two blanks
// around them, so it is not an empty string.
inline const QString kEmptyDate = QStringLiteral("    /  /  ");

// Two dealers with an order each (100 of dealer 0101, 200 of dealer 0205) and permit lines, a
// colour table, and motorcycles in stock.
class DispatchTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const auto& [code, name] : QList<std::pair<QString, QString>>{{"01", "سفيد"}, {"02", "مشكي"}})
            stores.insert(QStringLiteral("color"), {{"color_code", code}, {"color_name", name}});
        stores.insert(QStringLiteral("produce"), {{"pro_code", "1101"}, {"Pro_Name", "ولمار 125"}});
        stores.insert(QStringLiteral("kandid"), {{"kandid_code", "0101"}, {"Kandid_Name", "نمايندگي تهران"}});
        stores.insert(QStringLiteral("kandid"), {{"kandid_code", "0205"}, {"Kandid_Name", "نمايندگي شيراز"}});
        order(QStringLiteral("100"), QStringLiteral("0101"));
        order(QStringLiteral("200"), QStringLiteral("0205"));
        // The sum is amount times price_unit, 5 x 1000 = 5000, so one motorcycle returned leaves 4
        // and 4000. The two unit prices differ so that a test can tell which box shows which.
        stores.insert(QStringLiteral("majore2"), {{"order_no", "100"}, {"design", "10"}, {"pro_code", "1101"}, {"Color", "01"},
                                                  {"amount", 5}, {"price_unit", 1000}, {"price_unit_sabt", 900}, {"price_sum", 5000}});
        // Same order and colour, another product: a return of a 1101 must leave it alone.
        stores.insert(QStringLiteral("majore2"), {{"order_no", "100"}, {"design", "10"}, {"pro_code", "2001"}, {"Color", "01"},
                                                  {"amount", 3}, {"price_unit", 700}, {"price_unit_sabt", 600}, {"price_sum", 2100}});
    }

    void order(const QString& no, const QString& dealer, const QString& date = QStringLiteral("1403/05/01"))
    {
        stores.insert(QStringLiteral("orderr"), {{"order_no", no}, {"order_date", date}, {"kandid_code", dealer}});
    }

    // A motorcycle in the register: engine "E<doc>", frame "F<doc>", product 1101, colour 01.
    void motorcycle(const QString& doc, QVariantMap more = {})
    {
        QVariantMap row{{"doc_no", doc}, {"DocInt", doc.toLongLong()}, {"pro_code", "1101"}, {"motor_No", "E" + doc},
                        {"Cover_No", "F" + doc}, {"Color", "01"}, {"design", "10"}, {"Model", "1403"}};
        // Values in `more` replace the defaults: {"motor_No", "E1"} for document 2 gives two
        // motorcycles the engine number E1. Map keys are case-sensitive, so a column must be spelt
        // as above to replace its default.
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        stores.insert(QStringLiteral("daily_make"), row);
    }

    // A motorcycle already sent on waybill `waybill` of `orderNo`.
    void dispatched(const QString& doc, const QString& orderNo, const QString& waybill, QVariantMap more = {})
    {
        // Set last, so these three win over the same keys passed in `more`.
        more.insert("order_no", orderNo);
        more.insert("barname", waybill);
        more.insert("Sailled", 1);
        motorcycle(doc, more);
    }

    void waybill(const QString& orderNo, const QString& no, QVariantMap more = {})
    {
        more.insert("order_no", orderNo);
        more.insert("bar_no", no);
        stores.insert(QStringLiteral("order_bar"), more);
    }

    // The dispatch marks of a motorcycle: order_no, barname, Sailled, marjoi.
    QStringList marks(const QString& doc)
    {
        // An unset column reads as "<null>", which differs from the empty text left by taking a
        // motorcycle off a waybill. An unknown document gives an empty list.
        const auto r = rows(QStringLiteral("SELECT order_no, barname, Sailled, marjoi FROM daily_make WHERE doc_no='%1'").arg(doc));
        return r.isEmpty() ? QStringList() : r.first();
    }

    int count(const QString& sql) { return stores.scalar(sql).toInt(); }

    void retype(QWidget* box, const QString& text) { retypeInto(box, text); }
};

} // namespace dispatch_test
