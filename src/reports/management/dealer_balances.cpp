/*
 * Prints dealer balances, a list of transferred and returned motorcycles, and a status card per
 * dealer with two small lists inside it. The first two run fixed queries and need no code of their
 * own at the start. The card, ActiveReport18, opens its own query and then attaches ActiveReport22
 * (orders) and ActiveReport23 (waybills) as subreports. These take no parameter: when they start
 * they read the dealer code from the card's Field3, so the card must already show the current
 * dealer by then.
 */
#include "reports/management/dealer_balances.h"

namespace management {

namespace {
// Amounts get thousands separators, and a negative balance prints in parentheses, -2500 as
// (2,500).
const QString kMoney = QStringLiteral("#,##0;(#,##0)");
} // namespace

// ---- balances ----

ActiveReport16::ActiveReport16()
    : ManagementReport(QStringLiteral("ActiveReport16"),
                       QStringLiteral("select * from summery_kandid_Q order by convert(integer,kandid_code)"))
{
    // The last entry of a column names its total field. The same list is passed to addSums below,
    // so a column gets its grand total by naming one here; row number, code and name have none.
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field1", {}, 600},
        {QStringLiteral("نماينده"), "Field2", "kandid_code", 800},
        {{}, "Field3", "kandid_name", 1850, Align::Right},
        {QStringLiteral("تعداد سفارشات"), "Field4", "countoforder", 1300, Align::Center, kMoney, "Field14"},
        {QStringLiteral("مقدار سفارشات"), "Field5", "sumofamount", 1300, Align::Center, kMoney, "Field15"},
        {QStringLiteral("مبلغ كل سفارش"), "Field6", "price", 1800, Align::Center, kMoney, "Field16"},
        {QStringLiteral("مبلغ كل پرداختي"), "Field9", "payment_", 1800, Align::Center, kMoney, "Field17"},
        {QStringLiteral("مانده كل"), "Field10", "remain", 1800, Align::Center, kMoney, "Field18"},
    };
    addList({QStringLiteral("گزارش خلاصه مانده مشتريان"), 11306, 1700, kRow, 300, columns});
    // "نماينده" heads the code and the name together.
    spanHeading(QStringLiteral("Label6"), QStringLiteral("Label7"));
    ReportFooter().setHeight(kRow + 80);
    // The caption runs from 3300 to 600 short of the right edge, under the dealer's code and name,
    // which have no totals.
    ReportFooter().addLabel(QStringLiteral("Label20"), kRight - 3300, 40, 2700, kRow, QStringLiteral("جمع كل")).setFont(10, true);
    addSums(ReportFooter(), 40, kRight, kRow, columns, SummaryType::GrandTotal);
}

// ---- transfers and returns ----

ActiveReport17::ActiveReport17()
    : ManagementReport(QStringLiteral("ActiveReport17"),
                       QStringLiteral("select * from transmit_Q order by kandid_code1,order_no1"))
{
    // Set in the constructor, as this report has no start handler of its own.
    pageSettings().orientation = 1;
    PageHeader().setHeight(1100);
    addPageTitles(kRight, QStringLiteral("گزارش موتورهاي مرجوعي"), 4500);
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field1", {}, 550},
        {QStringLiteral("سفارش"), "Field2", "order_no1", 900},
        {QStringLiteral("بارنامه"), "Field3", "bar_no1", 900},
        {QStringLiteral("شماره موتور"), "Field4", "motor_no", 1700},
        {QStringLiteral("تاريخ انتقال"), "Field5", "date", 1200},
        {QStringLiteral("محصول"), "Field6", "pro_name", 1300, Align::Right},
        {QStringLiteral("پلاك"), "Field9", "pelak", 1600},
        {QStringLiteral("انتقال با سفارش"), "Field10", "order_no2", 1400, Align::Center, kMoney},
        {QStringLiteral("انتقال با بارنامه"), "Field11", "bar_no2", 1400, Align::Center, kMoney},
    };
    // The group field is the query's first sort key, so a dealer's rows come together and each
    // dealer starts one new page. Sorting by anything else first would split a dealer over several
    // groups.
    addDealerGroup(columns, QStringLiteral("kandid_code1"), QStringLiteral("kandid_name1")).setNewPage(NewPage::Before);
    Detail().setHeight(kRow);
    // Under "پلاك" the plate and its serial.
    splitPlate(QStringLiteral("Field9"), QStringLiteral("Field12"), kRow)
        .setAlignment(Align::Center);
}

// ---- the status card ----

namespace {

// The dealer code printed on the card the subreport stands in.
QString cardDealer()
{
    // Reads from the card object that reports::get returns, so the subreports work only while that
    // same object is the one being printed. The text is taken at the moment of the call and
    // changes with each dealer.
    auto& card = reports::get<ActiveReport18>();
    return card.field(QStringLiteral("Field3")).text();
}

} // namespace

// Two columns of 1500 make the list 3000 wide, which fits the 3100 frame SubReport1 gives it on
// the card. The empty counter names go with a layout that has no row or page number fields.
ActiveReport22::ActiveReport22() : ManagementReport(QStringLiteral("ActiveReport22"))
{
    setCounterFields({}, {});
    addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("order_no"));
    Detail().setHeight(300);
    Detail().addField(QStringLiteral("Field20"), 1500, 0, 1500, 300, QStringLiteral("order_no")).setAlignment(Align::Center);
    Detail().addField(QStringLiteral("Field21"), 0, 0, 1500, 300, QStringLiteral("order_date")).setAlignment(Align::Center);
}

// Order numbers are sorted as numbers, so 9 comes before 10; as text, "10" would come first. An
// order_no that is not a number makes the conversion, and with it the query, fail.
QString ActiveReport22::ordersSql(const QString& dealer)
{
    return QStringLiteral("select * from orderr where kandid_code=") + sqlText(dealer) +
           QStringLiteral(" order by convert(integer,order_no),order_date");
}

// The query is built at each start, not in the constructor, because the dealer is not known until
// the card has filled Field3.
void ActiveReport22::ActiveReport_ReportStart() { openDataOrSay(ordersSql(cardDealer())); }

// Laid out to the same 3000 width as the orders list, for the frame SubReport2 on the card.
ActiveReport23::ActiveReport23() : ManagementReport(QStringLiteral("ActiveReport23"))
{
    setCounterFields({}, {});
    addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("bar_no"));
    Detail().setHeight(300);
    Detail().addField(QStringLiteral("Field22"), 1500, 0, 1500, 300, QStringLiteral("bar_no")).setAlignment(Align::Center);
    Detail().addField(QStringLiteral("Field23"), 0, 0, 1500, 300, QStringLiteral("bar_date")).setAlignment(Align::Center);
}

// Waybills are listed by order first, then by waybill number, both compared as numbers; bar_date
// only settles ties. Both columns must hold numeric text for the conversion to succeed.
QString ActiveReport23::waybillsSql(const QString& dealer)
{
    return QStringLiteral("select * from order_bar_Q where kandid_code=") + sqlText(dealer) +
           QStringLiteral(" order by convert(integer,order_no),convert(integer,bar_no),bar_date");
}

void ActiveReport23::ActiveReport_ReportStart() { openDataOrSay(waybillsSql(cardDealer())); }

// The whole card is placed in the dealer group's header, so each dealer gives one card on a new
// page. Positions are counted leftward from the right edge at 15900, as the text reads from right
// to left.
ActiveReport18::ActiveReport18()
    : ManagementReport(QStringLiteral("ActiveReport18"),
                       QStringLiteral("select * from summery_Q order by convert(integer,kandid_code)"))
{
    setTitle(QStringLiteral("كارت وضعيت نماينده"));
    setCounterFields({}, {});
    pageSettings().orientation = 2; // the card is laid out about 11.1 inches wide
    constexpr double right = 15900;
    Section& card = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("kandid_code"));
    card.setNewPage(NewPage::Before).setHeight(4200);
    card.addLabel(QStringLiteral("Label1"), right - 4000, 0, 4000, 450, title()).setFont(14, true);
    captioned(card, 3200, 0, 340, QStringLiteral("Label3"), QStringLiteral(":تاريخ تهيه گزارش"), 1700, QStringLiteral("Field1"), {}, 1400);
    // Has no caption yet; the start handler passes its name to openWithToday along with Field1 for
    // the date.
    card.addLabel(QStringLiteral("Label2"), right - 6000, 450, 6000, 450).setFont(12, true);
    captioned(card, 3200, 450, 340, QStringLiteral("Label4"), QStringLiteral(":صفحه"), 1700, QStringLiteral("Field2"), {}, 1400);
    // The pages this dealer's card fills.
    field(QStringLiteral("Field2"))
        .setSummary(SummaryType::PageCount, SummaryFunc::Sum, SummaryRunning::Group,
                    QStringLiteral("GroupHeader1"));
    captioned(card, right, 1000, 340, QStringLiteral("Label5"), QStringLiteral(":نماينده"), 900, QStringLiteral("Field3"),
                 QStringLiteral("kandid_code"), 800);
    card.addField(QStringLiteral("Field4"), right - 4700, 1000, 3000, kRow, QStringLiteral("kandid_name"));
    captioned(card, right - 4900, 1000, 340, QStringLiteral("Label6"), QStringLiteral(":تلفن"), 600, QStringLiteral("Field5"),
                 QStringLiteral("tel"), 1800);
    captioned(card, right - 7400, 1000, 340, QStringLiteral("Label7"), QStringLiteral(":فكس"), 600, QStringLiteral("Field6"),
                 QStringLiteral("fax"), 1800);
    captioned(card, right - 9900, 1000, 340, QStringLiteral("Label8"), QStringLiteral(":فروشگاه"), 900, QStringLiteral("Field9"),
                 QStringLiteral("market"), 3500);
    captioned(card, right, 1450, 340, QStringLiteral("Label9"), QStringLiteral(":آدرس"), 900, QStringLiteral("Field10"),
                 QStringLiteral("address"), 13000);
    struct Count { const char* caption; const char* field; const char* data; };
    // Captions are UTF-8 text, while field and column names are plain ASCII read as Latin-1. The
    // order here is the order on the card, from right to left.
    const Count counts[] = {{":تعداد سفارش", "Field11", "countoforder"},  {":تعداد بارنامه", "Field12", "countofbar_no"},
                            {":تعداد ثبت سفارش", "Field15", "sumofamount"}, {":تعداد تحويلي", "Field17", "count_order_detail"},
                            {":مرجوعي", "Field18", "count_fidback"},       {":انتقالي", "Field16", ""},
                            {":تعداد سند دريافتي", "Field13", ""},          {":تعداد گارانتي", "Field14", ""}};
    // Each pair takes 1450 + 500 = 1950 and the step is 1990, leaving a gap of 40. The eighth pair
    // starts at 15900 - 7 * 1990 = 1970 and ends at 20, so the row is full and a ninth would fall
    // off the left edge. Labels run from Label10 to Label17, following the nine already used
    // above.
    double x = right;
    int label = 10;
    for (const Count& c : counts) {
        captioned(card, x, 1950, 340, QStringLiteral("Label%1").arg(label++), QString::fromUtf8(c.caption), 1450,
                     QString::fromLatin1(c.field), QString::fromLatin1(c.data), 500);
        x -= 1990;
    }
    // The frames sit side by side: the orders from 12800 to 15900 and the waybills from 9500 to
    // 12600, with 200 between them.
    card.addSubReport(QStringLiteral("SubReport1"), right - 3100, 2450, 3100, 300);
    card.addSubReport(QStringLiteral("SubReport2"), right - 6400, 2450, 3100, 300);
    // Nothing is printed per row; the rows only drive the dealer groups.
    Detail().setHeight(0);
}

void ActiveReport18::ActiveReport_ReportStart()
{
    openWithToday(reportSql(), QStringLiteral("Field1"), QStringLiteral("Label2"));
    // The same two report objects serve every card. What changes from dealer to dealer is the
    // Field3 text they read when they start.
    subReport(QStringLiteral("SubReport1")).setReport(&reports::get<ActiveReport22>());
    subReport(QStringLiteral("SubReport2")).setReport(&reports::get<ActiveReport23>());
}

VELMAR_REPORT(ActiveReport16);
VELMAR_REPORT(ActiveReport17);
VELMAR_REPORT(ActiveReport18);
VELMAR_REPORT(ActiveReport22);
VELMAR_REPORT(ActiveReport23);

} // namespace management
