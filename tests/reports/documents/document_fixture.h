/*
 * Prepares and clears away the state a document print reads: the stores, some shell globals, the
 * reports and the document-print window. A test calls typeRange() first and print() second,
 * because print() takes only a report name and the range reaches the report through the window.
 * SetUp() sets the globals before it calls seed(), which a derived fixture can replace to print
 * over other data. TearDown() drops reports and windows and puts the globals back, so one test's
 * values do not reach the next.
 */
#pragma once
// Document prints over fresh stores: a few motorcycles whose numbers show the range faults,
// and the document-print window's boxes typed as a user types them.
#include "support/store_fixture.h"
#include "support/ui.h"

#include "platform/report/report.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "shell/module1.h"
#include "shell/particulars.h"
#include "support/office_particulars.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace documents_test {

using namespace platform::report;
namespace reports = platform::report::reports;

inline const QString kCompany = QStringLiteral("شركت نمونه موتور");

class DocumentTest : public velmar_test::StoreTest {
protected:
    void SetUp() override
    {
        // TearDown() restores these by position, so a global added here needs its own index there,
        // in the same order.
        saved_ = {shell::Sql_ConnStr, shell::Company_Title, shell::Manager_Name, shell::Rahvar_Name};
        shell::Sql_ConnStr = velmar_test::texts::SqlConnStr;
        shell::Company_Title = kCompany;
        shell::loadParticulars(); // a fresh data folder: the office has set none
        savedCode_ = shell::Report_Code;
        // Runs last, when the globals are already set. The call is virtual, so a derived fixture's
        // data goes in here.
        seed();
    }
    void TearDown() override
    {
        reports::unloadAll();
        forms::destroyAll();
        QApplication::processEvents();
        shell::Sql_ConnStr = saved_[0];
        shell::Company_Title = saved_[1];
        shell::Manager_Name = saved_[2];
        shell::Rahvar_Name = saved_[3];
        shell::Report_Code = savedCode_;
    }

    // Motorcycles 11, 12, 100, 101, 120, 998 to 1002 and 1150 of product 0007 (1001 of a product
    // without a cylinder count); 998 to 1000 sold to a buyer, 998 and 999 on a waybill.
    virtual void seed()
    {
        stores.insert("produce", {{"pro_code", "0007"}, {"Pro_Name", "ولمار 125"}, {"tafsili", "T7"},
                                  {"nombering_code", "NC-0007"}, {"tip", "TIP125"}, {"cilandr", "1"},
                                  {"capacity", "2"}, {"karbari", "K7"}, {"DocNo", "DN7"}, {"FuelType", "F7"},
                                  {"CylinderCapacity", "125"}, {"WNo", "W7"}, {"mehvar", "M7"}});
        // Has no cilandr and no tafsili, so the prints of document 1001 show how missing product
        // values come out.
        stores.insert("produce", {{"pro_code", "0009"}, {"Pro_Name", "ولمار 200"}, {"tip", "TIP200"}});
        stores.insert("color", {{"color_code", "01"}, {"color_name", "مشكي"}});
        stores.insert("kandid", {{"kandid_code", "0101"}, {"Kandid_Name", "نمايندگي تهران"}, {"Address", "تهران"},
                                 {"tel", "021555"}, {"PostCode", "PC1"}, {"RegNo", "R1"}, {"RegDate", "1390/01/01"}});
        stores.insert("orderr", {{"order_no", "500"}, {"kandid_code", "0101"}});
        stores.insert("order_bar", {{"order_no", "500"}, {"bar_no", "77"}, {"bar_date", "1403/02/02"}});
        for (const char* doc : {"11", "12", "100", "101", "120", "998", "999", "1000", "1001", "1002", "1150"}) {
            const QString d = QString::fromLatin1(doc);
            // The day is the last two digits of the number: 998 gives 1403/01/98 and 1000 gives
            // 1403/01/00. These are markers to tell rows apart, not calendar dates.
            QVariantMap row{{"doc_no", d},          {"make_date", "1403/01/" + d.right(2)},
                            {"pro_code", d == "1001" ? "0009" : "0007"},
                            {"motor_No", "MTR" + d}, {"Cover_No", "CVR" + d},
                            {"Color", "01"},         {"Model", "1403"},
                            {"Fix_Date", "1403/03/03"}};
            // Only these two lead through order 500 to the waybill 77 and the kandid 0101. The
            // other documents print those places blank.
            if (d == "998" || d == "999") {
                row["order_no"] = "500";
                row["barname"] = "77";
            }
            stores.insert("daily_make", row);
        }
        // 12, 1001 and 1002 get no row here, so a range that includes them also covers motorcycles
        // without a buyer.
        for (const char* doc : {"998", "999", "1000", "100", "101", "120", "11", "1150"}) {
            const QString d = QString::fromLatin1(doc);
            // Both dates are stored as six bare digits. The sheets put in the slashes, so 600512
            // prints as 60/05/12.
            stores.insert("buy", {{"doc_no", d}, {"Buy_Name", "BUYER" + d}, {"Buy_Father", "FATHER" + d},
                                  {"Buy_National_Code", "NAT" + d}, {"Buy_ID_No", "ID" + d},
                                  {"Buy_Reg_Date", "600512"}, {"Buy_Sodor", "SODOR" + d}, {"Buy_Address", "ADDR" + d},
                                  {"Buy_Job", "JOB" + d}, {"Buy_Tel", "TEL" + d}, {"Buy_Pro_Code", "POST" + d},
                                  {"CellPhone", "CELL" + d}, {"BirthPlace", "BORN" + d}, {"SodorDate", "700101"}});
        }
    }

    // Types into the document-print window's boxes as the user does, and sets the tick.
    void typeRange(const QString& first, const QString& last, const QString& top = {}, const QString& right = {},
                   bool kardex = false)
    {
        QWidget& w = forms::get(QStringLiteral("Form22"));
        w.show();
        const QStringList texts{first, last, top, right};
        // Fills Text1 to Text4 in the order first, last, top, right. Each box is cleared first, so
        // a value left by an earlier call cannot stay behind an empty argument.
        for (int i = 0; i < 4; ++i) {
            auto* box = w.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(i + 1));
            box->clear();
            if (!texts[i].isEmpty())
                ui::type(box, texts[i]);
        }
        // Set on each call, so leaving out kardex also removes a tick from an earlier call.
        platform::toolkit::setCheckValue(w.findChild<QCheckBox*>(QStringLiteral("Check1")), kardex ? 1 : 0);
    }

    // Runs the report over whatever the window's boxes hold now. The model comes back by
    // reference, so the tests finish reading it before they call reports::unloadAll(). An unknown
    // name throws, which fails the test with that name instead of using a null pointer.
    static const PageModel& print(const QString& name)
    {
        Report* r = reports::get(name);
        if (!r)
            throw std::runtime_error("not registered: " + name.toStdString());
        return r->run();
    }

private:
    // Holds Sql_ConnStr, Company_Title, Manager_Name and Rahvar_Name, in that order.
    QStringList saved_;
    int16_t savedCode_ = 0;
};

} // namespace documents_test
