// The order window's permit print, through the report filter window, to the release permit.
#include "filters_fixture.h"

#include "platform/report/report.h"
#include "platform/report/viewer.h"

using namespace filters_test;

TEST_F(FilterTest, TheOrderWindowsPermitPrintReachesThePermitThroughTheFilter)
{
    auto s = [](const char* utf8) { return QString::fromUtf8(utf8); };
    stores.insert(QStringLiteral("kandid"), {{"kandid_code", "0103"}, {"Kandid_Name", s("نمايندگي شيراز")}});
    stores.insert(QStringLiteral("produce"), {{"pro_code", "1101"}, {"Pro_Name", s("ولمار 125 ساده")}});
    for (auto [no, date] : {std::pair{"1801", "1403/08/01"}, std::pair{"1802", "1403/08/01"}}) {
        stores.insert(QStringLiteral("orderr"), {{"order_no", no}, {"order_date", date}, {"kandid_code", "0103"}});
        stores.insert(QStringLiteral("majore2"),
                      {{"order_no", no}, {"design", "10"}, {"pro_code", "1101"}, {"Color", "01"}, {"amount", 4}});
    }
    shell::setOpenHook({}); // everything shows for real

    choose("actions", 4); // the order window
    auto* number = box<QLineEdit>("Form17", "txtOrder_No");
    ui::type(number, QStringLiteral("1801\r"));
    ASSERT_EQ(box<QLineEdit>("Form17", "txtKandid_Code")->text(), QStringLiteral("0103")) << "the order is shown";
    press("Form17", "Command1"); // "چاپ مجوز"

    // The report filter shows the order's bounds as both ends of each range.
    ASSERT_TRUE(forms::peek(QStringLiteral("Form19"))->isVisible());
    EXPECT_EQ(shell::Report_Code, 129);
    QStringList shown;
    for (const char* b : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"})
        shown << textOf("Form19", b);
    EXPECT_EQ(shown, QStringList({"1403/08/01", "1403/08/01", "0103", "0103", "1801", "1801"}));

    press("Form19", "Command1");
    platform::report::Report* permit = platform::report::reports::get(QStringLiteral("ActiveReport1"));
    ASSERT_NE(permit, nullptr);
    ASSERT_NE(permit->viewer(), nullptr) << "the permit is shown";
    // Named after what prints it, neither the filter window nor the report's class name.
    EXPECT_EQ(permit->viewer()->windowTitle(), QStringLiteral("مجوز ترخيص"));
    EXPECT_EQ(permit->title(), QStringLiteral("مجوز ترخيص")) << "the PDF's name and title";
    EXPECT_EQ(permit->pageModel().texts("Field1"), QStringList{"1801"}) << "that order only";
}
