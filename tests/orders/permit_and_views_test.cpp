/*
 * Checks the permit report and the database views that the order windows take their figures from.
 * The report reads its bounds from the Filter row, so the tests update that row before they run
 * it; they then compare the printed texts, the exported SQL and the text of a PDF. The view tests
 * insert permit lines, motorcycles and payments and read the views back, some through one
 * connection and some through the other. They pin column positions as well as sums. The last test
 * covers how typed numbers and shown amounts are read.
 */
#include "platform/core/typed_number.h"
#include "order_fixture.h"

#include "orders/order_kit.h"
#include "orders/permit_report.h"
#include "platform/data/recordset.h"
#include "platform/report/render.h"
#include "support/waits.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace orders_test;
using orders::ActiveReport1;
using orders::PermitBounds;

namespace {

TEST(PermitSql, BoundsAreComparedAsQuotedTextsAndSortedByOrderThenDealer)
{
    struct Case {
        PermitBounds bounds;
        QString sql;
    };
    // The bounds are given by position: two dates, two dealers, two orders. They are compared as
    // texts, so 00/00/00 lies below a date such as 1403/05/10 and 99/99/99 above it. A quote
    // inside a bound is doubled, so 1'2 is written as '1''2'. An empty bound is not dropped: it is
    // compared as an empty text.
    const QList<Case> cases = {
        {{"1403/01/01", "1403/01/01", "0101", "0101", "12", "12"},
         "SELECT * FROM order_Permision_Q where order_no>='12' and order_no<='12' and kandid_code>='0101' and "
         "kandid_code<='0101' and order_date>='1403/01/01' and order_date<='1403/01/01' ORDER BY Order_No ,Kandid_Code"},
        {{"00/00/00", "99/99/99", "0000", "9999", "0000", "9999"},
         "SELECT * FROM order_Permision_Q where order_no>='0000' and order_no<='9999' and kandid_code>='0000' and "
         "kandid_code<='9999' and order_date>='00/00/00' and order_date<='99/99/99' ORDER BY Order_No ,Kandid_Code"},
        {{"", "", "", "", "1'2", "1'2"},
         "SELECT * FROM order_Permision_Q where order_no>='1''2' and order_no<='1''2' and kandid_code>='' and "
         "kandid_code<='' and order_date>='' and order_date<='' ORDER BY Order_No ,Kandid_Code"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ActiveReport1::permitSql(k.bounds), k.sql);
}

// Order 1201 has two lines, of 5 and 3, and 1202 has one, of 7, so a quantity that mixes the
// orders would show up as a wrong sum.
class Permit : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        header("1201", "1403/05/10", "0101", {{"city", s("تهران")}, {"tel", "021-6600"}, {"Address", s("خيابان آزادي")}, {"atf", "ع-45"}});
        header("1202", "1403/05/11", "0102");
        permitLine("1201", "10", "1101", "01", 5, {{"note", s("فوري")}});
        permitLine("1201", "20", "1102", "02", 3);
        permitLine("1202", "10", "1101", "02", 7);
        permitLine("1999", "10", "1101", "02", 1); // a line without a header prints nowhere
        // The order window's print button has written the one order's bounds.
        stores.sql().execute("UPDATE Filter SET date1='1403/05/10', date2='1403/05/10', kandid1='0101', kandid2='0101', "
                             "order1='1201', order2='1201'");
    }
    void TearDown() override
    {
        // The hook set by a test holds a reference to a local list of that test, so it must be
        // gone before anything else can call it.
        platform::report::setExportHook({});
        // Reports are unloaded before the base closes the connection.
        platform::report::reports::unloadAll();
        OrderTest::TearDown();
    }
};

TEST_F(Permit, PrintsTheOneOrderOfTheFilterRowWithItsLinesAndApprovalBoxes)
{
    auto& report = platform::report::reports::get<ActiveReport1>();
    const auto& model = report.run();
    ASSERT_EQ(model.pageCount(), 1);
    EXPECT_EQ(model.texts("Label1"), QStringList{s("شركت ولمار موتور")});
    EXPECT_EQ(model.texts("Field1"), QStringList{"1201"});
    EXPECT_EQ(model.texts("Field5"), QStringList{s("نمايندگي تهران")});
    // 5 + 3, the two lines of 1201.
    EXPECT_EQ(model.texts("Field9"), QStringList{"8"}); // the whole order's quantity
    EXPECT_EQ(model.texts("Field10"), (QStringList{"5", "3"}));
    EXPECT_EQ(model.texts("Field12"), (QStringList{s("ولمار 125 ساده"), s("ولمار 150 اسپرت")}));
    EXPECT_EQ(model.texts("Field14"), (QStringList{"", ""}));
    // The second line has no note; it prints an empty text and so keeps its place in the list.
    EXPECT_EQ(model.texts("Field15"), (QStringList{s("فوري"), ""}));
    EXPECT_EQ(model.texts("ApprovalLabel4"), QStringList{s("كارخانه")});
    EXPECT_EQ(model.texts("ReceiptLabel1"), QStringList{s("كل سفارش")});
    EXPECT_EQ(report.pageSettings().orientation, 1);

    // "To Excell" hands the report's SQL over.
    QStringList exported;
    platform::report::setExportHook([&](const QString& sql) { exported << sql; });
    report.toolbarClick("To Excell");
    // The export must use the same bounds as the print: those of the Filter row, in the order
    // dates, dealers, orders.
    EXPECT_EQ(exported, QStringList{ActiveReport1::permitSql({"1403/05/10", "1403/05/10", "0101", "0101", "1201", "1201"})});

    // Printed to PDF, the Persian text reads back.
    QTemporaryDir dir;
    // With the variable set, the PDF goes to the system's temporary folder and can be looked at
    // after the run. Otherwise it lies in dir, which is deleted when the test ends.
    const QString pdf = qEnvironmentVariableIsSet("VELMAR_KEEP_PDF") ? QDir::temp().filePath("permit.pdf") : dir.filePath("permit.pdf");
    ASSERT_TRUE(platform::report::writePdf(model, pdf, s("مجوز ترخيص")));
    const QString text = velmar_test::pdfText(pdf);
    // NFKC turns the joined letter shapes a PDF may hold into plain letters; the expected texts
    // are brought to that form before the search.
    for (const QString& expected : {s("مجوز ترخيص موتور سيكلت و قطعات از كارخانه"), QString("1201"), s("نمايندگي تهران"),
                                    s("مشكي"), s("تعداد ارسالي")})
        EXPECT_TRUE(text.contains(expected.normalized(QString::NormalizationForm_KC))) << expected.toStdString();
    // Order 1202 is in the store but outside the filter.
    EXPECT_FALSE(text.contains("1202"));
}

TEST_F(Permit, OpenBoundsPrintEveryOrderWithAHeaderEachInItsGroup)
{
    // This replaces the bounds that SetUp wrote for the single order.
    stores.sql().execute("UPDATE Filter SET date1='00/00/00', date2='99/99/99', kandid1='0000', kandid2='9999', "
                         "order1='0000', order2='9999'");
    const auto& model = platform::report::reports::get<ActiveReport1>().run();
    // 1999 has a line but no header, so even the widest bounds leave it out.
    EXPECT_EQ(model.texts("Field1"), (QStringList{"1201", "1202"}));
    EXPECT_EQ(model.texts("Field9"), (QStringList{"8", "7"}));
    // The approval boxes come once for each order, while the receipt part comes once for the whole
    // report.
    EXPECT_EQ(model.texts("ApprovalLabel1").size(), 2);
    EXPECT_EQ(model.texts("ReceiptLabel1").size(), 1);
}

// Starts with the look-up tables alone; each test adds its own orders.
class OrderViews : public OrderTest {};

TEST_F(OrderViews, GridsFindTheirColumnsAtTheirPositions)
{
    header("1201", "1403/05/10", "0101");
    permitLine("1201", "10", "1101", "01", 5, {{"note", "n"}});
    platform::data::Recordset main;
    main.Open("SELECT * FROM Sale_Permision_Q  WHERE Order_No='1201'", stores.sql());
    QStringList names;
    // Columns are found by their index, so a column added to or moved within the view would shift
    // what stands at 4 to 11. The names are lowered because only their position matters here.
    for (int i = 4; i <= 11; ++i)
        names << main.fieldName(i).toLower();
    EXPECT_EQ(names, (QStringList{"amount", "design_code", "design_name", "pro_code", "pro_name", "color_code", "color_name", "note"}));
    // Row must be the rowid of the permit line in majore2, which ties a row of the view to the
    // line it came from.
    EXPECT_EQ(main.Fields("Row").Value().toLongLong(), stores.scalar("SELECT rowid FROM majore2").toLongLong());

    platform::data::Recordset side;
    // The view of the same name has other columns on this connection. The line counts as unsold
    // because no motorcycle has been allotted to it.
    side.Open("SELECT * FROM Sale_Permision_Q WHERE Sailled=0", stores.mdb());
    names.clear();
    for (int i = 0; i <= 8; ++i)
        names << side.fieldName(i);
    EXPECT_EQ(names, (QStringList{"Order_No", "Order_Date", "Kandid_Name", "Amount", "Design", "Pro_Name", "Color_Name", "Note", "Sailled"}));
    EXPECT_EQ(side.RecordCount(), 1);
}

TEST_F(OrderViews, ALineIsSoldOnceItsMotorcyclesAreAllottedAndTotalsFollowLinesAndPayments)
{
    header("1201", "1403/05/10", "0101");
    header("1202", "1403/05/12", "0101");
    permitLine("1201", "10", "1101", "01", 2, {{"price_unit", 1'000'000'000}});
    permitLine("1202", "20", "1102", "02", 1, {{"price_unit", 500'000}});
    // The default product, design and colour of a motorcycle are those of the line of 1201.
    motorcycle("E001", {{"order_no", "1201"}});
    // Reads the view again at each call, so it can be compared before and after the second
    // motorcycle.
    auto sold = [&] { return stores.scalar("SELECT Sailled FROM Sale_Permision_Q WHERE Order_No='1201'", &stores.mdb()).toInt(); };
    // One of the two ordered is allotted, which is not enough. The second one completes the line,
    // though neither motorcycle has its own sold flag set: the order number is what counts.
    EXPECT_EQ(sold(), 0);
    motorcycle("E002", {{"order_no", "1201"}});
    EXPECT_EQ(sold(), 1);

    stores.insert("payment", {{"order_no", "1201"}, {"Price_Payment", 700'000'000}});
    stores.insert("payment", {{"order_no", "1202"}, {"Price_Payment", 100'000}});
    auto value = [&](const QString& sql) { return stores.scalar(sql, &stores.mdb()).toLongLong(); };
    // 2 × 1 000 000 000. The dealer's value below adds the 500 000 of order 1202, and the dealer's
    // payments are 700 000 000 + 100 000.
    EXPECT_EQ(value("SELECT Price FROM Sum_Price_Order_Q WHERE Order_No='1201'"), 2'000'000'000);
    EXPECT_EQ(value("SELECT Price_Payment FROM Sum_Payment_Order_Q WHERE Order_No='1201'"), 700'000'000);
    EXPECT_EQ(value("SELECT Price FROM Sum_Price_Kandid_Q WHERE kandid_Code='0101'"), 2'000'500'000);
    EXPECT_EQ(value("SELECT Price_Payment FROM Sum_Payment_Kandid_Q WHERE Kandid_Code='0101'"), 700'100'000);
    // Without payments the view gives no value at all, not 0, so a reader has to supply the 0.
    EXPECT_FALSE(stores.scalar("SELECT Price_Payment FROM Sum_Payment_Order_Q WHERE Order_No='1999'", &stores.mdb()).isValid());
}

// Every figure of an order's value or a motorcycle's price reads one notion: the permit line's
// price where the line holds one, else the price typed for the motorcycle. Order 1201 of dealer
// 0101; its motorcycles went out; sale and registered prices in rials.
TEST_F(OrderViews, TheOrderValueAndTheMotorcyclePricesAgreeInEveryView)
{
    header("1201", "1403/05/10", "0101");
    const qint64 M = 1'000'000;
    struct Line {
        const char* design;
        const char* colour;
        int amount;
        // Held as variants so that a price can be NULL as well as 0.
        QVariant price, priceSabt;
    };
    struct Motor {
        const char* product;
        const char* design;
        const char* colour;
        QVariant price, priceSabt;
    };
    // Sale and registered hold one price for each motorcycle, in the order of the engine numbers.
    // Value is the order's total: a priced line counts for its whole amount, so 3 × 300 million
    // makes 900 million with only two motorcycles out, and a product the permit does not list adds
    // its typed price, as in 2 × 300 + 260 = 860 million.
    struct Case {
        const char* what;
        QList<Line> lines;
        QList<Motor> motors; // engines E1, E2, ...
        QStringList sale, registered;
        qint64 value;
    };
    // An invalid variant is stored as NULL and read back as "<null>".
    const QVariant none;
    // In the fourth case E1 matches the line of design 10 and colour 01 and takes its 300 million;
    // that line has no registered price, so the typed 230 million stands. E2 has a design no line
    // holds and takes the 200 million of colour 02. E3 has a colour no line holds and takes the
    // 400 million of the first line of its product. Sale and registered price thus fall back
    // separately, and the value is the sum of the lines, 900 million.
    const QList<Case> cases = {
        {"an order request: no permit lines, the typed prices", {},
         {{"1101", "10", "01", 250 * M, 230 * M}, {"1101", "10", "02", 260 * M, none}}, {"250000000", "260000000"},
         {"230000000", "<null>"}, 510 * M},
        {"the permit line's price wins over the typed one, for its whole amount", {{"10", "01", 3, 300 * M, 270 * M}},
         {{"1101", "10", "01", 250 * M, 230 * M}, {"1101", "10", "01", none, none}}, {"300000000", "300000000"},
         {"270000000", "270000000"}, 900 * M},
        {"a line without a price (NULL or 0) leaves the typed price",
         {{"10", "01", 2, none, none}, {"20", "01", 1, 0, 0}},
         {{"1101", "10", "01", 250 * M, 230 * M}, {"1101", "20", "01", 260 * M, 240 * M}}, {"250000000", "260000000"},
         {"230000000", "240000000"}, 510 * M},
        {"the line of the motorcycle's design and colour first, then of its colour, then of its product",
         {{"20", "01", 1, 400 * M, 360 * M}, {"10", "01", 1, 300 * M, none}, {"10", "02", 1, 200 * M, 180 * M}},
         {{"1101", "10", "01", 250 * M, 230 * M}, {"1101", "30", "02", none, none}, {"1101", "10", "03", none, none}},
         {"300000000", "200000000", "400000000"}, {"230000000", "180000000", "360000000"}, 900 * M},
        {"a motorcycle of a product the permit does not list adds its typed price",
         {{"10", "01", 2, 300 * M, 270 * M}},
         {{"1101", "10", "01", none, none}, {"1102", "10", "01", 260 * M, 240 * M}}, {"300000000", "260000000"},
         {"270000000", "240000000"}, 860 * M},
        {"nothing priced", {{"10", "01", 1, none, none}}, {{"1101", "10", "01", none, none}}, {"<null>"}, {"<null>"}, 0},
    };
    // Gives the first column of each row, so a comparison checks the number of rows as well as
    // their values.
    auto column = [&](const QString& sql, platform::data::Connection* conn = nullptr) {
        QStringList out;
        for (const QStringList& row : rows(sql, conn))
            out << row.value(0);
        return out;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Lines and motorcycles of the case before would enter the sums; the header of 1201 stays
        // for all cases.
        stores.sql().execute("DELETE FROM majore2");
        stores.sql().execute("DELETE FROM daily_make");
        for (const Line& l : k.lines)
            permitLine("1201", l.design, "1101", l.colour, l.amount, {{"price_unit", l.price}, {"price_unit_sabt", l.priceSabt}});
        int n = 0;
        // Engines are named E1, E2 and so on, and the views below are sorted by that text. This
        // matches the list order up to E9, as E10 would come before E2.
        for (const Motor& m : k.motors)
            motorcycle(QStringLiteral("E%1").arg(++n), {{"pro_code", m.product}, {"design", m.design}, {"Color", m.colour},
                                                       {"order_no", "1201"}, {"Sailled", 1}, {"Price", m.price},
                                                       {"Price_Sabt", m.priceSabt}});

        EXPECT_EQ(column("SELECT price FROM order_sailed_Q ORDER BY motor_no"), k.sale);
        EXPECT_EQ(column("SELECT price_unit_sabt FROM factor_spc_Q ORDER BY motor_no"), k.registered);
        // A list of one, so each view must give exactly one row. With nothing priced that row
        // holds 0, though the motorcycle's own price is NULL.
        const QStringList value{QString::number(k.value)};
        EXPECT_EQ(column("SELECT Price FROM Sum_Price_Order_Q WHERE Order_No='1201'", &stores.mdb()), value);
        EXPECT_EQ(column("SELECT Price FROM Sum_Price_Kandid_Q WHERE Kandid_Code='0101'", &stores.mdb()), value);
        EXPECT_EQ(column("SELECT price FROM sum_sail_payment_Q WHERE order_no='1201'"), value);
        EXPECT_EQ(column("SELECT price FROM summery_kandid_Q WHERE kandid_code='0101'"), value);
    }
}

} // namespace

namespace {

TEST(OrderNumbers, TypedWholeNumbersAndShownRials)
{
    struct Case {
        QString typed;
        bool whole;
        qint64 value;
    };
    // Outer blanks, Persian digits and a minus sign are accepted; a fraction, a quote and an empty
    // text are not. The last number is 2 to the 53rd plus 1, which a double cannot hold, so a
    // detour through floating point would change it.
    const QList<Case> cases = {{"250", true, 250},          {" 250 ", true, 250},  {QString::fromUtf8("۲۵۰"), true, 250},
                               {"-3", true, -3},            {"12.5", false, 0},    {"1'2", false, 0},
                               {"", false, 0},              {"abc", false, 0},     {"9007199254740993", true, 9007199254740993}};
    for (const Case& k : cases) {
        qint64 v = 0;
        EXPECT_EQ(platform::wholeNumber(k.typed, &v, true), k.whole) << k.typed.toStdString();
        // The value is compared only for accepted texts; what a refused one leaves in v is not
        // pinned.
        if (k.whole) {
            EXPECT_EQ(v, k.value) << k.typed.toStdString();
        }
    }
    // Balances read what a box shows: whole rials exactly, past the 53 bits of a double.
    EXPECT_EQ(orders::rials("9007199254740993") - orders::rials("1"), 9007199254740992);
    // Unlike wholeNumber, rials refuses nothing: an empty box counts as 0, and of 12abc the
    // leading digits count.
    EXPECT_EQ(orders::rials(""), 0);
    EXPECT_EQ(orders::rials("12abc"), 12);
}

} // namespace
