/*
 * Gives each after-sale test a seeded store, a reopened Mdb connection and fixed shell globals,
 * and puts the globals back when the test ends. SetUp runs the base set-up, saves the globals
 * before overwriting them, then inserts the lookup rows, orders, motorcycles, buyers and one
 * guarantee row that the tests count from. Derived fixtures type into boxes through the retype
 * helper and can record what gets opened instead of showing it. TearDown drops that recording hook
 * before anything else.
 */
#pragma once
#include "platform/report/report.h"
#include "platform/toolkit/masked_box.h"
#include "shell/navigation.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <utility>

namespace aftersale_test {

using platform::toolkit::MaskedBox;
using velmar_test::WindowTest;

// The text of a date box with nothing typed: the blanks hold the places of the digits, so it is
// ten characters long like 1403/09/20. It is also what the guarantee table holds for a date left
// blank, so tests compare stored rows with it too.
inline const QString kEmptyDate = QStringLiteral("    /  /  ");
// Expected for an unknown engine or frame number as well, not just for a plate.
inline const QString kNoSuchPlate = QStringLiteral("چنين پلاكي تعريف نشده است");
inline const QString kIncomplete = QStringLiteral("اطلاعات ورودي ناقص ميباشد");
inline const QString kSeveralPlates =
    QStringLiteral("اين شماره پلاك براي چند موتورسيكلت ثبت شده است، با شماره موتور يا شماره بدنه جستجو كنيد");
inline const QString kUnknownMotorcycle =
    QStringLiteral("موتورسيكلتي با اين شماره موتور، شماره بدنه و شماره سند ثبت نشده است");
inline const QString kDateNeeded = QStringLiteral("تاريخ را كامل و درست وارد نمائيد");

// Two dealers and their orders, five motorcycles on them (two sharing the plate 22-222, one
// with a quote in its engine and frame numbers), buyers for three, and one guarantee row that
// still carries the plate its motorcycle had before: 11-111, now motorcycle 101's.
//
//   doc  engine       frame         plate   order  buyer   colour  print
//   101  VM125E1001   NVM125 1001   11-111  500    yes     01      0
//   102  VM125E1002   NVM125 1002   22-222  500    yes     01      0
//   103  VM125E1003   NVM125 1003   33-333  500    no      02      NULL
//   104  VM125E1004   NVM125 1004   22-222  600    yes     01      1, invoice 9
//   105  VM'125       NVM 'Q        44-444  600    no      01      1, invoice 10
class AftersaleTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Closed before the provider changes, so that the Open below connects with the test's
        // provider.
        shell::Mdb_Conn().Close();
        shell::Mdb_Conn().setProvider(velmar_test::texts::MdbConn);
        shell::Mdb_Conn().Open();
        // Saved by position: 0 connection string, 1 company title, 2 today's date. TearDown reads
        // the same positions, so a further value belongs at the end. Saving after the assignments
        // below would restore the test's own values.
        saved_ = {shell::Sql_ConnStr, shell::Company_Title, shell::Today_Date};
        savedCode_ = shell::Report_Code;
        shell::Sql_ConnStr = velmar_test::texts::SqlConnStr;
        shell::Company_Title = QStringLiteral("شركت نمونه موتور");
        shell::Today_Date = QStringLiteral("1403/09/20");

        stores.insert("produce", {{"pro_code", "1101"}, {"Pro_Name", "ولمار 125"}});
        stores.insert("color", {{"color_code", "01"}, {"color_name", "سفيد"}});
        stores.insert("color", {{"color_code", "02"}, {"color_name", "مشكي"}});
        stores.insert("kandid", {{"kandid_code", "K01"}, {"Kandid_Name", "نمايندگي تهران"}, {"market", "فروشگاه مركزي"}});
        stores.insert("kandid", {{"kandid_code", "K02"}, {"Kandid_Name", "نمايندگي كرج"}});
        stores.insert("orderr", {{"order_no", "500"}, {"kandid_code", "K01"}});
        stores.insert("orderr", {{"order_no", "600"}, {"kandid_code", "K02"}});
        for (const char* order : {"500", "600"})
            stores.insert("majore2", {{"order_no", order}, {"design", "10"}, {"pro_code", "1101"}, {"Color", "01"},
                                      {"amount", 3}, {"price_unit_sabt", 175}});
        motorcycle("101", "VM125E1001", "NVM125 1001", "11-111", "500");
        motorcycle("102", "VM125E1002", "NVM125 1002", "22-222", "500");
        motorcycle("103", "VM125E1003", "NVM125 1003", "33-333", "500", {{"Color", "02"}, {"print", QVariant()}});
        motorcycle("104", "VM125E1004", "NVM125 1004", "22-222", "600",
                   {{"print", 1}, {"factor_no", 9}, {"factor_date", "1403/08/01"}});
        motorcycle("105", "VM'125", "NVM 'Q", "44-444", "600", {{"print", 1}, {"factor_no", 10}});
        buyer("101", "علي رضايي", "تهران، خيابان آزادي", "021-5555");
        buyer("102", "مريم كريمي", "تهران، ونك", "021-6666");
        buyer("104", "حسن احمدي", "كرج", "026-7777");
        // The engine, frame and document numbers are those of motorcycle 102, which now carries
        // 22-222. A search of this table by plate and one by engine and frame therefore give
        // different answers for 11-111.
        stores.insert("garanty", {{"motor_no", "VM125E1002"}, {"cover_no", "NVM125 1002"}, {"doc_no", "102"},
                                  {"Pelak", "11-111"}, {"Pelak_Serial", "ايران 22"}, {"Garanty", 1},
                                  {"Date", "1403/05/01"}, {"sharp_card", 1}, {"sharp_Date", "1403/05/10"}});
    }

    void TearDown() override
    {
        // The recording hook captures this fixture, so it must not outlive it.
        shell::setOpenHook({});
        platform::report::reports::unloadAll();
        QApplication::processEvents();
        WindowTest::TearDown();
        shell::Mdb_Conn().Close();
        shell::Sql_ConnStr = saved_[0];
        shell::Company_Title = saved_[1];
        shell::Today_Date = saved_[2];
        shell::Report_Code = savedCode_;
    }

    // Inserts one motorcycle from common defaults, with the entries of more replacing or extending
    // them: 104 turns print from 0 into 1 and gains an invoice number and date. Map keys are
    // case-sensitive, so an override has to be spelled as in the defaults; "Print" would add a
    // second entry beside "print".
    void motorcycle(const QString& doc, const QString& engine, const QString& frame, const QString& plate,
                    const QString& order, const QVariantMap& more = {})
    {
        QVariantMap row{{"doc_no", doc},       {"DocInt", doc.toInt()}, {"make_date", "1403/01/10"},
                        {"pro_code", "1101"},  {"motor_No", engine},    {"Cover_No", frame},
                        {"Color", "01"},       {"design", "10"},        {"Pelak", plate},
                        {"Pelak_serial", "ايران 11"}, {"order_no", order}, {"Sailled", 1},
                        {"print", 0}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        stores.insert("daily_make", row);
    }

    // Tied to its motorcycle by the document number alone; 103 and 105 get no row and so stand for
    // motorcycles without a buyer.
    void buyer(const QString& doc, const QString& name, const QString& address, const QString& tel)
    {
        stores.insert("buy", {{"doc_no", doc}, {"Buy_Name", name}, {"Buy_Address", address}, {"Buy_Tel", tel}});
    }

    // Clicks into a box, selects what it holds and types over it.
    void retype(QLineEdit* box, const QString& text)
    {
        // The old content is removed by a Backspace over the full selection, so the box sees key
        // events throughout, as with a user. Without the selection, Backspace would take one
        // character and the new text would join the old. A text ending in "\r" also presses Enter,
        // which starts a look-up in the boxes that have one.
        closePopups();
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        ui::key(box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        ui::type(box, text);
    }

    // What the menus and buttons opened instead of showing it.
    std::vector<std::pair<QString, QString>> opened;
    // Call it before the action under test; the pairs then collect in opened in the order they
    // came, and the hook stays set until TearDown.
    void recordOpens()
    {
        shell::setOpenHook([this](const QString& kind, const QString& name) { opened.push_back({kind, name}); });
    }

private:
    QStringList saved_;
    int16_t savedCode_ = 0;
};

} // namespace aftersale_test
