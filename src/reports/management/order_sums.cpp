#include "reports/management/order_sums.h"

#include "platform/toolkit/prompter.h"

namespace management {

namespace {

// The boxed page header both reports share: titles, date range, print date and page.
void addOrderHeader(ManagementReport& r, Section& ph, const QString& title)
{
    ph.addShape(QStringLiteral("Shape1"), kRight - 11000, 0, 11000, 1150);
    ph.addLabel(QStringLiteral("Label1"), kRight - 5200, 60, 5000, 480).setFont(14, true).setAlignment(Align::Center);
    ph.addLabel(QStringLiteral("Label2"), kRight - 5200, 560, 5000, 425, title).setFont(12, true).setAlignment(Align::Center);
    auto pair = [&](double right, double top, const char* label, const QString& caption, const char* field) {
        r.captioned(ph, right, top, 330, QString::fromLatin1(label), caption, 1200, QString::fromLatin1(field), {}, 1400)
            .setFont(10);
    };
    pair(5900, 200, "Label3", QStringLiteral(":از تاريخ"), "Field9");
    pair(5900, 600, "Label4", QStringLiteral(":تا تاريخ"), "Field10");
    pair(2900, 200, "Label5", QStringLiteral("تاريخ گزارش"), "Field7");
    pair(2900, 600, "Label6", QStringLiteral("صفحه"), "Field8");
    r.setTitle(title);
}

} // namespace

QString orderBoundsArgs(const Bounds& b)
{
    return QStringLiteral("@Date1=") + sqlText(b.date1) + QStringLiteral(",@Date2=") + sqlText(b.date2)
           + QStringLiteral(",@order1=") + sqlText(b.order1) + QStringLiteral(",@order2=") + sqlText(b.order2)
           + QStringLiteral(",@kandid1=") + sqlText(b.kandid1) + QStringLiteral(",@kandid2=") + sqlText(b.kandid2);
}

// ---- per product and dealer -------------------------------------------------------------

ActiveReport62::ActiveReport62() : ManagementReport(QStringLiteral("ActiveReport62"))
{
    setCounterFields(QStringLiteral("Field8"), QStringLiteral("Field22"));
    PageHeader().setHeight(1250);
    addOrderHeader(*this, PageHeader(), QStringLiteral("گزارش سفارشات"));
    Detail().setHeight(kRow);
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field22", {}, 800},
        {QStringLiteral("نماينده"), "Field23", "kandid_code", 1200},
        {QString(), "Field25", "kandid_name", 3400, Align::Right},
        {QStringLiteral("تعداد"), "Field26", "sum_amount", 1400, Align::Center, {}, "Field27"},
    };
    // The procedure gives a row per product, design and dealer: a group is one product in one
    // design, so its heading names the design its rows and totals count.
    Section& product = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("pro_code"));
    product.setHeight(0);
    GroupFooter(1).setHeight(0);
    Section& design = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"), QStringLiteral("design"));
    design.setHeight(900);
    captioned(design, kRight, 0, 400, QStringLiteral("Label7"), QStringLiteral("سيستم"), 900, QStringLiteral("Field11"),
              QStringLiteral("pro_name"), 2800, 11)
        .setFont(11);
    design.addField(QStringLiteral("Field12"), kRight - 3700 - 1800, 0, 1800, 400, QStringLiteral("design_name")).setFont(11);
    // The group's total at its head, as its footer sums it.
    captioned(design, kRight - 5500, 0, 400, QStringLiteral("Label8"), QStringLiteral("تعداد"), 900, QStringLiteral("Field24"),
              QStringLiteral("sum_amount"), 1200, 11)
        .setSummary(SummaryType::SubTotal)
        .setFont(11, true);
    addTable(design, 450, kRight, kRow, columns, 10);
    // The name shares the dealer heading with the code.
    label(QStringLiteral("Label12")).setVisible(false);
    label(QStringLiteral("Label11")).setGeometry(kRight - 800 - 4600, 450, 4600, kRow);
    GroupFooter(2).setHeight(kRow + 60);
    addSums(GroupFooter(2), 30, kRight, kRow, columns, SummaryType::SubTotal);
    // Each group's dealers are numbered from 1.
    numberRowsPerGroup(2, QStringLiteral("Field22"));
}

QString ActiveReport62::detailCall(const Bounds& b) { return QStringLiteral("sp_order_detail ") + orderBoundsArgs(b); }

void ActiveReport62::ActiveReport_ReportStart()
{
    openWithToday(detailCall(FilterRowReader().read()));
}

// ---- per product and design -------------------------------------------------------------

ActiveReport63::ActiveReport63() : ManagementReport(QStringLiteral("ActiveReport63"))
{
    setCounterFields(QStringLiteral("Field8"), {});
    PageHeader().setHeight(1700);
    addOrderHeader(*this, PageHeader(), QStringLiteral("گزارش کلي سفارشات"));
    Detail().setHeight(kRow);
    const QList<Column> columns{
        {QStringLiteral("سيستم"), "Field11", "pro_code", 1100},
        {QString(), "Field12", "pro_name", 3000, Align::Right},
        {QStringLiteral("طرح"), "Field13", "design_name", 2200},
        {QStringLiteral("تعداد"), "Field14", "sum_amount", 1400, Align::Center, {}, "Field15"},
    };
    addTable(PageHeader(), 1250, kRight, kRow, columns, 10);
    label(QStringLiteral("Label11")).setVisible(false);
    label(QStringLiteral("Label10")).setGeometry(kRight - 4100, 1250, 4100, kRow);
    ReportFooter().setHeight(kRow + 60);
    ReportFooter().addLabel(QStringLiteral("Label20"), kRight - 4100 - 2200, 30, 2200, kRow, QStringLiteral("جمع کل")).setFont(11, true);
    addSums(ReportFooter(), 30, kRight, kRow, columns, SummaryType::GrandTotal);
}

QString ActiveReport63::sumCall(const Bounds& b, const QString& product)
{
    if (product.isEmpty() || product == QLatin1String("0"))
        return QStringLiteral("sp_order_sum_sum @flag=2,") + orderBoundsArgs(b)
               + QStringLiteral(",@pro1='0',@pro2='999',@design1='0',@design2='999'");
    return QStringLiteral("sp_order_sum_sum @flag=1,") + orderBoundsArgs(b) + QStringLiteral(",@pro1=") + sqlText(product)
           + QStringLiteral(",@pro2=") + sqlText(product) + QStringLiteral(",@design1='0',@design2='999'");
}

void ActiveReport63::ActiveReport_ReportStart()
{
    const QString product =
        tk::inputBox(QStringLiteral("در صورت تمايل کد سيستم را وارد نمائيد"), QStringLiteral("انتخاب کد سيستم"));
    openWithToday(sumCall(FilterRowReader().read(), product));
}

VELMAR_REPORT(ActiveReport62);
VELMAR_REPORT(ActiveReport63);

} // namespace management
