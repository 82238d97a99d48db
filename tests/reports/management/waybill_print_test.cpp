// The waybill print: one page per waybill, its lines, accessories, receipt sentence and the two
// variants, within the report filter window's bounds.
#include "management_fixture.h"
#include "reports/management/waybill_print.h"

#include <QCheckBox>

using namespace management_test;

namespace {

// One order with two waybills: 7 carries M1 and M2 and has accessories, 8 carries M3 alone. Each
// test sets the tick on Form19, then opens ActiveReport13 and reads its page model by field name.
class WaybillPrint : public ManagementTest {
protected:
    void SetUp() override
    {
        ManagementTest::SetUp();
        // The name is stored with a blank at each end: the receipt sentence in Label62 is expected
        // without them, while Field47 is expected to keep them.
        stores.insert("kandid", {{"kandid_code", "10"}, {"Kandid_Name", QStringLiteral(" احمدي ")}});
        stores.insert("produce", {{"pro_code", "1"}, {"Pro_Name", QStringLiteral("ونوس")}, {"tip", QStringLiteral("سواري")}});
        stores.insert("design", {{"design_code", "1"}, {"Design_Name", QStringLiteral("ساده")}});
        stores.insert("orderr", {{"order_no", "100"}, {"kandid_code", "10"}, {"order_date", "1403/01/01"}});
        // The four quantities are padded, NULL, plain and empty. The padded " 2 " is expected to
        // print like a bare 2, with the same two blanks on each side as the plain 1.
        stores.insert("order_bar", {{"order_no", "100"}, {"bar_no", "7"}, {"bar_date", "1403/01/05"},
                                    {"trans_no", QStringLiteral("84 ع 999 ايران 99")},
                                    {"yadaki1", QStringLiteral("آينه")}, {"yadaki_amount1", " 2 "},
                                    {"yadaki2", QStringLiteral("قفل")}, {"yadaki_amount2", QVariant()},
                                    {"yadaki3", QStringLiteral("باطري")}, {"yadaki_amount3", "1"},
                                    {"yadaki4", QStringLiteral("ترمز")}, {"yadaki_amount4", ""}, {"kart", "3"}});
        // Waybill 8 names no accessories, so its page shows whether those of waybill 7 carry over.
        stores.insert("order_bar", {{"order_no", "100"}, {"bar_no", "8"}, {"bar_date", "1403/01/06"}});
        struct M { const char* motor; const char* bar; const char* pelak; };
        int doc = 0;
        // Documents are numbered in list order, so M2 is 1 and M1 is 2. Their plates run the other
        // way, 22 and 11, so a page sorted by document would list M2 first and fail.
        for (const M& m : {M{"M2", "7", "22"}, M{"M1", "7", "11"}, M{"M3", "8", "33"}})
            addMotor({{"doc_no", QString::number(++doc)}, {"motor_No", m.motor}, {"order_no", "100"}, {"barname", m.bar},
                      {"Pelak", m.pelak}, {"pro_code", "1"}, {"design", "1"}, {"Sailled", 1},
                      {"bar_no2", QStringLiteral("B%1").arg(m.bar)}});
        // The bounds are set wide so that both waybills pass the filter and two pages can be
        // expected.
        setBoxes("Form19", {{"Text1", "00/00/00"}, {"Text2", "99/99/99"}, {"Text3", "0000"}, {"Text4", "9999"},
                            {"Text5", "0000"}, {"Text6", "9999"}, {"Text9", "0000"}, {"Text10", "9999"}});
    }
    void tick(bool on) { ui::find<QCheckBox>(&forms::get("Form19"), "Check1")->setChecked(on); }
};

} // namespace

TEST_F(WaybillPrint, EachWaybillOnItsPageWithItsLinesAccessoriesAndReceipt)
{
    tick(false);
    Report& r = open("ActiveReport13", 3);
    const PageModel& m = r.pageModel();
    ASSERT_EQ(m.pageCount(), 2);
    const Page& first = m.pages[0];
    EXPECT_EQ(first.texts("Field43"), QStringList({"M1", "M2"})) << "by plate";
    // Row numbers count within a waybill: 1 and 2 here, and 1 again on the second page, where a
    // running count would give 3.
    EXPECT_EQ(first.texts("Field18"), QStringList({"1", "2"}));
    EXPECT_EQ(first.texts("Field38"), QStringList({QStringLiteral("ونوس"), QStringLiteral("ونوس")}));
    EXPECT_EQ(first.text("Field22"), "7");
    // The NULL quantity leaves its accessory out; an empty one prints nothing between the blanks.
    EXPECT_EQ(first.text("Field39"), QStringLiteral("آينه  2  عدد- باطري  1  عدد- ترمز    عدد- "));
    EXPECT_EQ(first.text("Label62"),
              QStringLiteral("اجناس مشروحه فوق  به طور امانت صحيح و سالم به همراه قطعات يدكي به اينجانب احمدي تحويل گرديد."));
    EXPECT_EQ(first.text("Field45"), "3");
    const Page& second = m.pages[1];
    EXPECT_EQ(second.texts("Field18"), QStringList{"1"});
    EXPECT_EQ(second.text("Field39"), "");
    // M3 stands on the second page, so this shows that the PDF goes past the first.
    EXPECT_TRUE(pdfText(r).contains("M3"));
}

// The vehicle's plate prints on one line, all of it in its order, in the row's own type.
TEST_F(WaybillPrint, TheVehiclesPlatePrintsWholeOnOneLine)
{
    tick(false);
    Report& r = open("ActiveReport13", 3);
    const PageItem* plate = r.pageModel().pages[0].find("Field27").value(0);
    ASSERT_NE(plate, nullptr);
    const double inner = plate->rect.width() - 2 * plate->padding;
    EXPECT_EQ(plate->text, QStringLiteral("84 ع 999 ايران 99"));
    EXPECT_EQ(measureText(plate->text, plate->font, inner, plate->wordWrap).lines, 1);
    // One line alone does not prove a fit, because a text that does not wrap may still run past
    // its box; so the width is measured too, with one unit of slack.
    EXPECT_LE(textWidth(plate->text, plate->font), inner + 1);
    EXPECT_EQ(plate->font.pointSize, r.field("Field27").font.pointSize) << "the field has the plate's room";
}

TEST_F(WaybillPrint, PoliceVariantAndTheTickLastOnlyForTheirRun)
{
    tick(true);
    // The tick and the code 345 are set together, so the differences checked below belong to the
    // pair.
    Report& police = open("ActiveReport13", 345);
    const Page p = police.pageModel().pages[0]; // a copy: the next opening runs the same report anew
    EXPECT_EQ(p.texts("Field38"), QStringList({QStringLiteral("سواري"), QStringLiteral("سواري")}));
    EXPECT_TRUE(p.find("Field30").isEmpty());
    EXPECT_TRUE(p.find("Label47").isEmpty());
    EXPECT_TRUE(p.find("Field47").isEmpty());
    EXPECT_EQ(p.text("Field22"), "B7") << "the second waybill number, while grouping stays on the first";

    tick(false);
    const Page& plain = open("ActiveReport13", 3).pageModel().pages[0];
    EXPECT_EQ(plain.texts("Field30"), QStringList({QStringLiteral("ساده"), QStringLiteral("ساده")}));
    EXPECT_FALSE(plain.find("Label47").isEmpty());
    EXPECT_EQ(plain.text("Field47"), QStringLiteral(" احمدي "));
    EXPECT_EQ(plain.text("Field22"), "7");
    const auto rules = [](const Page& page) {
        int n = 0;
        for (const PageItem& it : page.items)
            n += it.kind == PageItem::Kind::Line;
        return n;
    };
    // With two motorcycles on the page that is 1 + 2; a third on waybill 7 would make it 4.
    EXPECT_EQ(rules(plain) - rules(p), 3) << "the design rule in the heading and in both lines";
}
