/*
 * Lays out and totals three dealer reports: motorcycles delivered, payments made, and a
 * one-line-per-order payment summary. The fixed queries sort by kandid_code and then order_no, and
 * the groups depend on that order, since a group ends when its value changes from one row to the
 * next. Plain column sums are left to summary fields. Counts and order values that cannot be
 * summed row by row are gathered in the Format handlers, which carry a running figure from one
 * band to a later one. These handlers add on every call, so they count on each band being
 * formatted once.
 */
#include "reports/management/dealer_accounts.h"

#include "platform/core/vb.h"

namespace management {

namespace {

// The second section prints negatives in parentheses: 1500 gives 1,500 and -1500 gives (1,500).
const QString kMoney = QStringLiteral("#,##0;(#,##0)");

// "نمايندگي" with the dealer's code and name, at the top of a dealer's group.
void addDealerLine(ManagementReport::Section& s, double top)
{
    // Caption and code take 1100 each, leftward from kRight, so the name field, 4000 wide from
    // kRight - 6200, ends at kRight - 2200, right where the code begins.
    ManagementReport::captioned(s, kRight, top, kRow, QStringLiteral("Label30"), QStringLiteral("نمايندگي"), 1100,
                                QStringLiteral("Field30"), QStringLiteral("kandid_code"), 1100, 11)
        .setFont(11, true)
        .setAlignment(Align::Center);
    s.addField(QStringLiteral("Field31"), kRight - 6200, top, 4000, kRow, QStringLiteral("kandid_name"))
        .setFont(11, true);
}

// A caption with a field to its left, both on one line of a band.
void addPair(ManagementReport::Section& s, const QString& label, const QString& caption, double right, double captionWidth,
             const QString& field, const QString& dataField, double fieldWidth, double top, const QString& format = {})
{
    ManagementReport::captioned(s, right, top, kRow, label, caption, captionWidth, field, dataField, fieldWidth)
        .setFormat(format)
        .setAlignment(Align::Center);
}

} // namespace

// ---- deliveries ----

ActiveReport3::ActiveReport3()
    : ManagementReport(QStringLiteral("ActiveReport3"),
                       QStringLiteral("SELECT * FROM order_sailed_Q order by kandid_code,order_no,pro_code"))
{
    // Price has to stay last, at the left end of the table: the total captions below are placed by
    // its width of 1450.
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field1", {}, 600},
        {QStringLiteral("سيستم"), "Field2", "design_name", 1100, Align::Right},
        {QStringLiteral("تيپ"), "Field3", "pro_name", 1300, Align::Right},
        {QStringLiteral("مدل"), "Field4", "model", 700},
        {QStringLiteral("رنگ"), "Field5", "color_name", 1000, Align::Right},
        {QStringLiteral("شماره موتور"), "Field6", "motor_no", 1750},
        {QStringLiteral("شماره بدنه"), "Field10", "cover_no", 1750},
        {QStringLiteral("پلاك"), "Field11", "pelak", 1000},
        {QStringLiteral("قيمت فروش"), "Field12", "price", 1450, Align::Center, QStringLiteral("#,##0")},
    };
    PageHeader().setHeight(1100);
    addPageTitles(kRight, QStringLiteral("آمار تحويل موتور بر اساس سفارش به تفكيك نماينده"), 6500);
    // The group added first is the outer one: number 1 is the dealer and number 2 the order, both
    // here and in GroupFooter(n) and the handler names.
    Section& dealer = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("kandid_code"));
    dealer.setHeight(kRow + 60);
    addDealerLine(dealer, 30);
    Section& order = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"), QStringLiteral("order_no"));
    order.setHeight(2 * kRow + 80);
    addPair(order, QStringLiteral("Label32"), QStringLiteral("شماره سفارش"), kRight - 300, 1200, QStringLiteral("Field32"),
            QStringLiteral("order_no"), 1300, 20);
    addPair(order, QStringLiteral("Label33"), QStringLiteral("تاريخ سفارش"), kRight - 3200, 1200,
            QStringLiteral("Field33"), QStringLiteral("order_date"), 1300, 20);
    // The column headings stand in the order's header, below its number and date, so they are
    // repeated for each order. The header height of 2 * kRow + 80 leaves room for both lines.
    addTable(order, kRow + 60, kRight, kRow, columns);
    Detail().setHeight(kRow);

    Section& orderFoot = GroupFooter(2);
    orderFoot.setHeight(kRow + 40);
    // Field21 is bound to no column; GroupFooter2_Format writes the order's count into it.
    addPair(orderFoot, QStringLiteral("Label34"), QStringLiteral("تعداد"), kRight - 300, 700, QStringLiteral("Field21"), {},
            800, 20);
    // The table's left edge plus the price column's 1450 puts the caption just to the right of the
    // price total. A change to that column's width must be repeated here and in the two captions
    // below.
    orderFoot.addLabel(QStringLiteral("Label35"), kRight - tableWidth(columns) + 1450, 20, 1300, kRow,
                       QStringLiteral("جمع سفارش")).setFont(10, true);
    // The price column is summed at three levels under separate names: Field16 per order, Field17
    // per dealer and Field18 in all.
    addSums(orderFoot, 20, kRight, kRow, sumsNamed(columns, {{"price", "Field16"}}), SummaryType::SubTotal);

    Section& dealerFoot = GroupFooter(1);
    dealerFoot.setHeight(kRow + 100);
    dealerFoot.addLabel(QStringLiteral("Label36"), kRight - tableWidth(columns) + 1450, 40, 2600, kRow,
                        QStringLiteral("جمع سفارشات نمايندگي")).setFont(10, true);
    addSums(dealerFoot, 40, kRight, kRow, sumsNamed(columns, {{"price", "Field17"}}), SummaryType::SubTotal);

    ReportFooter().setHeight(kRow + 100);
    addPair(ReportFooter(), QStringLiteral("Label37"), QStringLiteral("تعداد كل"), kRight - 300, 1000,
            QStringLiteral("Field22"), {}, 900, 40);
    ReportFooter().addLabel(QStringLiteral("Label38"), kRight - tableWidth(columns) + 1450, 40, 2200, kRow,
                            QStringLiteral("جمع كل سفارشات")).setFont(10, true);
    addSums(ReportFooter(), 40, kRight, kRow, sumsNamed(columns, {{"price", "Field18"}}), SummaryType::GrandTotal);
}

void ActiveReport3::ActiveReport_ReportStart()
{
    pageSettings().orientation = 1;
    ManagementReport::ActiveReport_ReportStart();
    // Field22 holds the running count of motorcycles as text. Starting it at 0 gives each run a
    // fresh count and something to print when there are no orders.
    field(QStringLiteral("Field22")).setText(QStringLiteral("0"));
}

// Takes the order's count from the row counter, adds it to the overall count and restarts the
// counter. With orders of 3 and 2 motorcycles, Field21 shows 3 and then 2, while Field22 goes from
// 0 to 3 to 5. Field1 must be read before it is set back to 0; without that reset the second order
// would end at 5 and be counted as 5.
void ActiveReport3::GroupFooter2_Format()
{
    // The order's last row number is its count.
    field(QStringLiteral("Field21")).setText(field(QStringLiteral("Field1")).text());
    const double total = vb::Val(field(QStringLiteral("Field22")).text()) + vb::Val(field(QStringLiteral("Field21")).text());
    field(QStringLiteral("Field22")).setText(vb::CStr(total));
    field(QStringLiteral("Field1")).setText(QStringLiteral("0"));
}

// ---- payments ----

ActiveReport4::ActiveReport4()
    : ManagementReport(QStringLiteral("ActiveReport4"),
                       QStringLiteral("select * from sail_payment_Q order by kandid_code,order_no"))
{
    // price_payment must keep its place as third column, because right3 below is worked out from
    // the widths of the two before it.
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field1", {}, 700},
        {QStringLiteral("نوع پرداخت"), "Field2", "pay_type", 1700, Align::Right},
        {QStringLiteral("مبلغ پرداختي"), "Field3", "price_payment", 2000, Align::Center, kMoney},
        {QStringLiteral("شماره"), "Field4", "pay_no", 1600},
        {QStringLiteral("سررسيد"), "Field5", "sarresid", 1400},
        {QStringLiteral("توضيحات"), "Field6", "note", 3800, Align::Right},
    };
    PageHeader().setHeight(1100);
    addPageTitles(kRight, QStringLiteral("گزارش پرداختها بر اساس سفارش به تفكيك نماينده"), 6500);
    PageHeader().addLine(QStringLiteral("Line90"), kRight - tableWidth(columns), 1080, kRight, 1080);
    Section& dealer = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("kandid_code"));
    // The page break belongs to the dealer's header, so a dealer's orders follow one another
    // without breaks between them.
    dealer.setHeight(kRow + 60).setNewPage(NewPage::Before);
    addDealerLine(dealer, 30);

    Section& order = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"), QStringLiteral("order_no"));
    order.setHeight(2 * kRow + 100);
    order.addShape(QStringLiteral("Shape1"), kRight - tableWidth(columns), 0, tableWidth(columns), kRow + 60);
    addPair(order, QStringLiteral("Label32"), QStringLiteral(":شماره سفارش"), kRight - 100, 1200, QStringLiteral("Field32"),
            QStringLiteral("order_no"), 1300, 30);
    addPair(order, QStringLiteral("Label33"), QStringLiteral(":تاريخ سفارش"), kRight - 3000, 1200,
            QStringLiteral("Field33"), QStringLiteral("order_date"), 1300, 30);
    // The order's value stands in the header, not in the payment lines. GroupHeader2_Format reads
    // it from here to build the dealer's total.
    addPair(order, QStringLiteral("Label39"), QStringLiteral(":مبلغ سفارش"), kRight - 5900, 1200, QStringLiteral("Field18"),
            QStringLiteral("price"), 2000, 30, kMoney);
    addTable(order, kRow + 80, kRight, kRow, columns);
    Detail().setHeight(kRow);

    // 700 and 1700 are the widths of the first two columns and must follow any change to them in
    // the table above.
    const double right3 = kRight - 700 - 1700; // the paid column's right edge
    Section& orderFoot = GroupFooter(2);
    orderFoot.setHeight(kRow + 40);
    orderFoot.addLabel(QStringLiteral("Label34"), right3 + 100, 20, 2200, kRow, QStringLiteral(":جمع پرداختي سفارش"))
        .setFont(10, true);
    addSums(orderFoot, 20, kRight, kRow, sumsNamed(columns, {{"price_payment", "Field16"}}), SummaryType::SubTotal);
    // The paid total is 2000 wide, so this pair starts 100 to its left. Field19 is bound to remain
    // without a summary: it shows the order's balance as a row carries it, not a sum over the
    // payments.
    addPair(orderFoot, QStringLiteral("Label35"), QStringLiteral(":مانده سفارش"), right3 - 2100, 1300,
            QStringLiteral("Field19"), QStringLiteral("remain"), 2000, 20, kMoney);

    // Field23 and Field20 are unbound and filled by GroupFooter1_Format. Only Field17 is a
    // summary, because payments differ from row to row, while summing price over the rows would
    // count an order once per payment.
    Section& dealerFoot = GroupFooter(1);
    dealerFoot.setHeight(kRow + 120);
    addPair(dealerFoot, QStringLiteral("Label36"), QStringLiteral(":ارزش كل سفارشات"), kRight - 100, 1600,
            QStringLiteral("Field23"), {}, 1900, 60);
    addPair(dealerFoot, QStringLiteral("Label37"), QStringLiteral(":پرداختي كل سفارشات"), kRight - 3700, 1800,
            QStringLiteral("Field17"), QStringLiteral("price_payment"), 2000, 60, kMoney);
    field(QStringLiteral("Field17")).setSummary(SummaryType::SubTotal);
    addPair(dealerFoot, QStringLiteral("Label38"), QStringLiteral(":مانده كل"), kRight - 7600, 1000,
            QStringLiteral("Field20"), {}, 1900, 60);
}

void ActiveReport4::ActiveReport_ReportStart()
{
    pageSettings().orientation = 1;
    ManagementReport::ActiveReport_ReportStart();
    // The total is a member and would otherwise carry over into another run of the same report
    // object.
    orderValue_ = 0;
}

// Adds the order's value to the dealer's total once per order: an order of 1,000 paid in three
// parts adds 1000, not 3000. An empty value is shown and counted as 0.
void ActiveReport4::GroupHeader2_Format()
{
    auto& value = field(QStringLiteral("Field18"));
    if (value.text().isEmpty())
        value.setText(QStringLiteral("0"));
    // The stored value, never its printed text: "1,000" is a thousand.
    orderValue_ += qint64(wholeValue(value));
}

// Closes the dealer's account. With orders of 5000 and 3000 and 6000 paid, Field23 shows 8000 and
// Field20 shows 2000; a dealer who has paid more than ordered gets a negative balance.
void ActiveReport4::GroupFooter1_Format()
{
    // Written without thousands separators because the text is read back with Val below, and Val
    // stops at a comma. Once the total is in Field23, the member can be cleared for the next
    // dealer.
    field(QStringLiteral("Field23")).setText(QString::number(orderValue_));
    orderValue_ = 0;
    const qint64 paid = qint64(wholeValue(field(QStringLiteral("Field17"))));
    // The 'f' format with no decimals keeps large balances in plain digits; the default format
    // would turn 8000000 into 8e+06.
    field(QStringLiteral("Field20")).setText(QString::number(vb::Val(field(QStringLiteral("Field23")).text()) - paid, 'f', 0));
}

// ---- payment summary ----

ActiveReport12::ActiveReport12()
    : ManagementReport(QStringLiteral("ActiveReport12"),
                       QStringLiteral("select * from sum_sail_payment_Q order by kandid_code,order_no"))
{
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field1", {}, 700},
        {QStringLiteral("شماره سفارش"), "Field2", "order_no", 1400},
        {QStringLiteral("تاريخ سفارش"), "Field3", "order_date", 1400},
        {QStringLiteral("مبلغ سفارش"), "Field4", "price", 2100, Align::Center, kMoney},
        {QStringLiteral("مبلغ پرداختي"), "Field5", "payment_", 2100, Align::Center, kMoney},
        {QStringLiteral("مانده سفارش"), "Field6", "remain", 2100, Align::Center, kMoney},
    };
    PageHeader().setHeight(1100);
    addPageTitles(kRight, QStringLiteral("گزارش خلاصه پرداختها به تفكيك نماينده"), 6500);
    Section& dealer = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("kandid_code"));
    dealer.setHeight(2 * kRow + 100);
    addDealerLine(dealer, 30);
    // Here the headings stand in the dealer's header, since each detail line is a whole order.
    addTable(dealer, kRow + 80, kRight, kRow, columns);
    Detail().setHeight(kRow);

    // The right edge of the price column, after the first three columns of 700, 1400 and 1400.
    const double captionRight = kRight - 700 - 1400 - 1400;
    Section& dealerFoot = GroupFooter(1);
    dealerFoot.setHeight(kRow + 100);
    // Caption 1400 and code 1000 fill the 2400 between this right edge and captionRight, so the
    // pair ends exactly where the price total begins.
    addPair(dealerFoot, QStringLiteral("Label34"), QStringLiteral("جمع نمايندگي"), captionRight + 2400, 1400,
            QStringLiteral("Field24"), QStringLiteral("kandid_code"), 1000, 30);
    // With one row per order, value, payments and balance can all be summed directly, so this
    // report needs no handler like those of ActiveReport4.
    addSums(dealerFoot, 30, kRight, kRow,
            sumsNamed(columns, {{"price", "Field14"}, {"payment_", "Field15"}, {"remain", "Field16"}}),
            SummaryType::SubTotal);
    ReportFooter().setHeight(kRow + 100);
    ReportFooter().addLabel(QStringLiteral("Label35"), captionRight, 30, 2400, kRow, QStringLiteral("جمع كل نمايندگيها"))
        .setFont(10, true);
    addSums(ReportFooter(), 30, kRight, kRow,
            sumsNamed(columns, {{"price", "Field17"}, {"payment_", "Field18"}, {"remain", "Field19"}}),
            SummaryType::GrandTotal);
}

VELMAR_REPORT(ActiveReport3);
VELMAR_REPORT(ActiveReport4);
VELMAR_REPORT(ActiveReport12);

} // namespace management
