/*
 * Prints ordered, delivered and remaining quantities in four breakdowns that share one base. Each
 * constructor chooses a layout, either a key group with its own headings or one table under the
 * page header, and its orderSql supplies the matching query. The base's start loads that query;
 * Detail_Format then numbers each row, reads the delivered quantity by column position and works
 * out the remainder. Three of the reports also gather delivered quantities in Field18, which
 * closeTotal subtracts from the ordered sum in Field19. Field18 must therefore be "0" before the
 * first row it counts and complete before closeTotal runs.
 */
#include "reports/management/order_deliveries.h"

#include "platform/core/vb.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/steps.h"

#include <cmath>

namespace management {

namespace {

// The whole part of the number a text holds.
long long whole(const QString& text) { return static_cast<long long>(std::floor(vb::Val(text))); }

// Ends in "where ", so a condition must follow at once; the summed queries append dates() here and
// their GROUP BY after it.
const QString kFrom = QStringLiteral(" From dbo.Amar_Order_Tahvil_Q  where ");

QString dates(const Bounds& b) { return textRange(QStringLiteral("order_date"), b.date1, b.date2, Spelling::Tight); }

// The leading blank lets this be appended straight after a GROUP BY list. That list must contain
// pro_code, as HAVING tests it here without an aggregate.
QString productsHaving(const Bounds& b)
{
    return QStringLiteral(" having ") + textRange(QStringLiteral("pro_code"), b.pro1, b.pro2, Spelling::Tight);
}

// The total line's three sums under the last three columns, after ":جمع كل".
void addTotalLine(Section& s, const QList<ManagementReport::Column>& columns)
{
    s.setHeight(kRow + 60);
    // Steps left past all but the last three columns. For kSums58 these are 6500 wide, so x
    // becomes 4782: the caption starts there and Field19 takes 3782 to 4782, with Field18 and
    // Field20 to its left.
    double x = kRight;
    for (int i = 0; i < columns.size() - 3; ++i)
        x -= columns[i].width;
    s.addLabel(QStringLiteral("Label30"), x, 30, 1400, kRow, QStringLiteral(":جمع كل")).setFont(10, true);
    const char* names[] = {"Field19", "Field18", "Field20"};
    for (int i = 0; i < 3; ++i) {
        const auto& c = columns[columns.size() - 3 + i];
        x -= c.width;
        // Only the first field is bound, to the ordered amount, and the caller decides whether it
        // sums a group or the report. The other two stay unbound because Detail_Format and
        // closeTotal write their text.
        auto& f = s.addField(QString::fromLatin1(names[i]), x, 30, c.width, kRow, i == 0 ? QStringLiteral("amount") : QString());
        f.setFont(10, true).setAlignment(Align::Center).setBorder(BorderAll);
    }
}

} // namespace

OrderDeliveryReport::OrderDeliveryReport(const QString& name, const QString& title, int deliveredColumn, bool runningTotal)
    : ManagementReport(name), deliveredColumn_(deliveredColumn), runningTotal_(runningTotal)
{
    setTitle(title);
    setCounterFields({}, QStringLiteral("Field3"));
    setDateField(QStringLiteral("Field1"));
}

Section& OrderDeliveryReport::addKeyGroup(const QString& key, const QString& caption, const QString& name,
                                          const QList<Column>& columns)
{
    Section& group = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), key);
    group.setHeight(850);
    captioned(group, kRight, 0, 400, QStringLiteral("Label40"), caption, 900, QStringLiteral("Field15"), key, 900);
    // Ends at kRight - 1800, directly left of the caption and key, which take 900 each.
    group.addField(QStringLiteral("Field16"), kRight - 1800 - 3500, 0, 3500, 400, name).setFont(10);
    addTable(group, 420, kRight, kRow, columns);
    return group;
}

void OrderDeliveryReport::addSummedTable(const QList<Column>& columns)
{
    addHeader(1450);
    Detail().setHeight(kRow);
    addTable(PageHeader(), 1000, kRight, kRow, columns);
    addTotalLine(ReportFooter(), columns);
    // Must follow addTotalLine, which creates Field19. The sum stands in the report footer, so it
    // covers all rows.
    field(QStringLiteral("Field19")).setSummary(SummaryType::GrandTotal);
}

void OrderDeliveryReport::addHeader(double height)
{
    Section& ph = PageHeader();
    ph.setHeight(height);
    ph.addLabel(QStringLiteral("Label2"), kRight - 4961, 0, 4961, 480).setFont(14, true).setAlignment(Align::Center);
    // The title is read here, so setTitle has to run first; the base constructor sees to that
    // before a derived constructor calls addHeader.
    ph.addLabel(QStringLiteral("Label1"), kRight - 4961, 480, 4961, 425, title()).setFont(12, true).setAlignment(Align::Center);
    captioned(ph, 6000, 142, 330, QStringLiteral("Label41"), QStringLiteral(":از تاريخ"), 850, QStringLiteral("Field9"), {}, 1200);
    captioned(ph, 6000, 500, 330, QStringLiteral("Label42"), QStringLiteral(":تا تاريخ"), 850, QStringLiteral("Field10"), {}, 1200);
    captioned(ph, 3100, 142, 330, QStringLiteral("Label43"), QStringLiteral(":تاريخ تهيه گزارش"), 1600, QStringLiteral("Field1"), {}, 1300);
    captioned(ph, 3100, 500, 330, QStringLiteral("Label44"), QStringLiteral(":صفحه"), 1600, QStringLiteral("Field2"), {}, 1300);
    field(QStringLiteral("Field2")).setSummary(SummaryType::PageCount, SummaryFunc::Sum, SummaryRunning::All);
}

void OrderDeliveryReport::ActiveReport_ReportStart()
{
    pageSettings().orientation = 1;
    // Both names are passed because this header differs from openWithToday's defaults: the company
    // title belongs in Label2, and Label1 already holds the report's title.
    openWithToday(orderSql(FilterRowReader().read()), QStringLiteral("Field1"), QStringLiteral("Label2"));
    // Starts the total afresh on each run. The check is needed because ActiveReport57 has no
    // Field18 to reset.
    if (runningTotal_)
        field(QStringLiteral("Field18")).setText(QStringLiteral("0"));
}

void OrderDeliveryReport::Detail_Format()
{
    Field& row = field(QStringLiteral("Field3"));
    Field& delivered = field(QStringLiteral("Field17"));
    bump(row);
    // Set before the read, so that a row whose delivered quantity is null shows "0" instead of the
    // previous row's number. The throw below leaves the step before setText is reached.
    delivered.setText(QStringLiteral("0"));
    tk::attempt([&] {
        // The column is found by its zero-based position, so the order of the SELECT list in
        // orderSql and the number given to the constructor must change together.
        const QVariant v = Data1.Recordset().Fields(deliveredColumn_).Value();
        if (v.isNull())
            throw platform::Failure(QStringLiteral("no delivered quantity"));
        delivered.setText(vb::CStr(v));
    });
    tk::attempt([&] {
        const QVariant amount = Data1.Recordset().Fields(QStringLiteral("amount")).Value();
        bool number = false;
        // whole() alone would turn an empty or unreadable amount into a number, so the text is
        // tested first. If it is not a number, Field8 is left as it is.
        amount.toString().trimmed().toDouble(&number);
        if (!number)
            throw platform::Failure(QStringLiteral("no ordered quantity"));
        // Uses the delivered text set just above, so the two steps cannot be swapped. Ordered 50
        // and delivered 20 give 30; each side is rounded down by itself, so 10.5 and 3.7 give 10 -
        // 3 = 7.
        field(QStringLiteral("Field8")).setText(QString::number(whole(amount.toString()) - whole(delivered.text())));
    });
    if (runningTotal_) {
        Field& total = field(QStringLiteral("Field18"));
        // The field's own text is the accumulator: "120" and a delivered 20 become "140". Anything
        // else written to Field18 between rows would upset the total.
        total.setText(QString::number(whole(total.text()) + whole(delivered.text())));
    }
}

void OrderDeliveryReport::closeTotal()
{
    // Ordered less delivered, for example 500 - 320 = 180. Both are read back from the fields'
    // text, so it has to stay a plain number without thousands separators.
    field(QStringLiteral("Field20"))
        .setText(QString::number(whole(field(QStringLiteral("Field19")).text()) - whole(field(QStringLiteral("Field18")).text())));
}

// ---- per dealer ---------------------------------------------------------------------------

ActiveReport57::ActiveReport57() : OrderDeliveryReport(QStringLiteral("ActiveReport57"), QStringLiteral("آمار سفارشات بتفكيك نماينده"))
{
    addHeader(1000);
    Detail().setHeight(kRow);
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field3", {}, 600},
        {QStringLiteral("مجوز"), "Field4", "order_no", 900},
        {QStringLiteral("تاريخ"), "Field5", "order_date", 1300},
        {QStringLiteral("كد محصول"), "Field6", "pro_code", 1000},
        {QStringLiteral("سيستم"), "Field11", "pro_name", 1600, Align::Right},
        {QStringLiteral("طرح"), "Field12", "design_name", 1100},
        {QStringLiteral("رنگ"), "Field13", "color_name", 1000},
        {QStringLiteral("تعداد كل"), "Field14", "amount", 900},
        {QStringLiteral("تحويلي"), "Field17", {}, 900},
        {QStringLiteral("مانده"), "Field8", "remain", 900},
    };
    // The headings go in the group header and so are printed with each dealer; the page header
    // keeps only the titles, dates and page number.
    addKeyGroup(QStringLiteral("kandid_code"), QStringLiteral(":نماينده"), QStringLiteral("kandid_name"), columns);
    GroupFooter(1).setHeight(0);
}

QString ActiveReport57::orderSql(const Bounds& b) const
{
    // kandid_code comes first in the sort because the group breaks on it. This query returns the
    // view's rows unsummed, unlike the other three.
    return QStringLiteral("select * from amar_order_tahvil_Q where ") + dates(b) + QStringLiteral(" and ")
           + textRange(QStringLiteral("pro_code"), b.pro1, b.pro2, Spelling::Tight) + QStringLiteral(" and ")
           + textRange(QStringLiteral("kandid_code"), b.kandid1, b.kandid2, Spelling::Tight) + QStringLiteral(" and ")
           + textRange(QStringLiteral("order_no"), b.order1, b.order2, Spelling::Tight)
           + QStringLiteral(" order by kandid_code,order_no,pro_code");
}

// ---- per product, colour and design -----------------------------------------------------------

namespace {
// The last three entries of this and the next two lists must remain ordered, delivered and
// remaining, because addTotalLine places its sums under the last three columns. Delivered has no
// bound column, as Detail_Format fills it.
const QList<ManagementReport::Column> kSums58{
    {QStringLiteral("رديف"), "Field3", {}, 600},
    {QStringLiteral("كد محصول"), "Field4", "pro_code", 1000},
    {QStringLiteral("سيستم"), "Field11", "pro_name", 2200, Align::Right},
    {QStringLiteral("طرح"), "Field12", "design_name", 1400},
    {QStringLiteral("رنگ"), "Field13", "color_name", 1300},
    {QStringLiteral("تعداد كل"), "Field14", "amount", 1000},
    {QStringLiteral("تحويلي"), "Field17", {}, 1000},
    {QStringLiteral("مانده"), "Field8", {}, 1000},
};
const QList<ManagementReport::Column> kSums59{
    {QStringLiteral("رديف"), "Field3", {}, 600},
    {QStringLiteral("مشتري"), "Field4", "kandid_code", 1000},
    {QStringLiteral("نام مشتري"), "Field11", "kandid_name", 3000, Align::Right},
    {QStringLiteral("تعداد كل"), "Field14", "amount", 1100},
    {QStringLiteral("تحويلي"), "Field17", {}, 1100},
    {QStringLiteral("مانده"), "Field8", {}, 1100},
};
const QList<ManagementReport::Column> kSums60{
    {QStringLiteral("رديف"), "Field3", {}, 600},
    {QStringLiteral("محصول"), "Field4", "pro_code", 1000},
    {QStringLiteral("نام محصول"), "Field11", "pro_name", 3000, Align::Right},
    {QStringLiteral("تعداد كل"), "Field14", "amount", 1100},
    {QStringLiteral("تحويلي"), "Field17", {}, 1100},
    {QStringLiteral("مانده"), "Field8", {}, 1100},
};
} // namespace

// The 5 is the place of amount_send in orderSql, counted from 0: pro_code, pro_name, color_code,
// color_name, amount, amount_send. design_name comes after it and so does not shift the count.
ActiveReport58::ActiveReport58()
    : OrderDeliveryReport(QStringLiteral("ActiveReport58"), QStringLiteral("آمار سفارشات بتفكيك محصول"), 5, true)
{
    addSummedTable(kSums58);
}

QString ActiveReport58::orderSql(const Bounds& b) const
{
    // Filters by the date range alone. color_code is not printed but is grouped on, so two codes
    // that share a colour name stay separate rows.
    return QStringLiteral("SELECT pro_code, pro_name, color_code, color_name, SUM(Amount) AS amount, SUM(amount_sned) AS "
                          "amount_send, design_name")
           + kFrom + dates(b) + QStringLiteral(" GROUP BY pro_code, pro_name, color_code, color_name, design_name order by pro_code");
}

ActiveReport59::ActiveReport59()
    : OrderDeliveryReport(QStringLiteral("ActiveReport59"), QStringLiteral("آمار سفارشات كلي مشتريان بتفكيك محصول"), 5,
                          true)
{
    addHeader(1000);
    Detail().setHeight(kRow);
    // addKeyGroup has to come before addTotalLine, since it creates the group footer that the
    // totals are placed in.
    addKeyGroup(QStringLiteral("pro_code"), QStringLiteral(":محصول"), QStringLiteral("pro_name"), kSums59);
    addTotalLine(GroupFooter(1), kSums59);
    // A subtotal, so Field19 covers one product, the same rows that Field18 counts after its reset
    // in the group header.
    field(QStringLiteral("Field19")).setSummary(SummaryType::SubTotal);
}

// Each product's delivered total counts its own rows only.
void ActiveReport59::GroupHeader1_Format() { field(QStringLiteral("Field18")).setText(QStringLiteral("0")); }

QString ActiveReport59::orderSql(const Bounds& b) const
{
    // amount_send is again at position 5, after the two product and two dealer columns and amount.
    // Sorting by pro_code keeps each product's dealers in one group.
    return QStringLiteral("SELECT pro_code, pro_name,kandid_code,kandid_name, SUM(Amount) AS amount, SUM(amount_sned) AS amount_send")
           + kFrom + dates(b) + QStringLiteral(" GROUP BY pro_code, pro_name,kandid_code,kandid_name") + productsHaving(b)
           + QStringLiteral(" order by pro_code");
}

// With no colour or dealer columns in the query, amount_send moves up to position 3, after
// pro_code, pro_name and amount.
ActiveReport60::ActiveReport60()
    : OrderDeliveryReport(QStringLiteral("ActiveReport60"), QStringLiteral("آمار سفارشات كلي محصولات"), 3, true)
{
    addSummedTable(kSums60);
}

QString ActiveReport60::orderSql(const Bounds& b) const
{
    return QStringLiteral("SELECT pro_code, pro_name, SUM(Amount) AS amount, SUM(amount_sned) AS amount_send") + kFrom + dates(b)
           + QStringLiteral(" GROUP BY pro_code, pro_name") + productsHaving(b) + QStringLiteral(" order by pro_code");
}

VELMAR_REPORT(ActiveReport57);
VELMAR_REPORT(ActiveReport58);
VELMAR_REPORT(ActiveReport59);
VELMAR_REPORT(ActiveReport60);

} // namespace management
