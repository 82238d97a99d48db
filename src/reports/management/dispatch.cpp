/*
 * Builds two lists of dispatched motorcycles from the bounds of the report filter window.
 * ActiveReport20 lists single rows under product and design, while ActiveReport65 has the store
 * count them per dealer, waybill and product and adds up the counts in its footers. In both, the
 * constructor lays out sections and names the bound columns, and the start reads the bounds, turns
 * them into SQL and opens it. The sort order of each query has to begin with the columns its
 * groups break on.
 */
#include "reports/management/dispatch.h"

namespace management {

ActiveReport20::ActiveReport20() : ManagementReport(QStringLiteral("ActiveReport20"))
{
    setCounterFields(QStringLiteral("Field8"), QStringLiteral("Field38"));
    PageHeader().setHeight(2200);
    addPageTitles(kRight, QStringLiteral("گزارش موتورهاي ارسالي"), 4500);
    PageHeader().addShape(QStringLiteral("Shape1"), 0, 0, kRight, 2150);
    // Four bound lines: caption, from, "تا", to.
    struct Bound { const char* caption; const char* from; const char* to; };
    // Each line makes two labels, Label20 to Label27 in all, and the lines start at 1050, 1320,
    // 1590 and 1860. The last ends at 2120, inside the frame of 2150, so a fifth line needs a
    // taller frame and header.
    const Bound bounds[] = {{"از تاريخ", "Field9", "Field10"}, {"از محصول", "Field11", "Field12"},
                            {"از بارنامه", "Field13", "Field14"}, {"از نماينده", "Field15", "Field16"}};
    double top = 1050;
    int label = 20;
    for (const Bound& b : bounds) {
        const double right = kRight - 3000;
        captioned(PageHeader(), right, top, 260, QStringLiteral("Label%1").arg(label++), QString::fromUtf8(b.caption), 1000,
                  QString::fromLatin1(b.from), {}, 1300, 9)
            .setAlignment(Align::Center);
        // The first pair is 1000 + 1300 = 2300 wide, so moving the right edge by 2300 sets the
        // upper bound directly at its left.
        captioned(PageHeader(), right - 2300, top, 260, QStringLiteral("Label%1").arg(label++), QStringLiteral("تا"), 400,
                  QString::fromLatin1(b.to), {}, 1300, 9)
            .setAlignment(Align::Center);
        top += 270;
    }
    // The product group prints nothing, hence its height of 0. It is there to hold the design
    // groups, whose header shows the product's code and name with the design.
    addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("pro_code")).setHeight(0);
    Section& design = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"), QStringLiteral("design_name"));
    design.setHeight(2 * kRow + 80);
    captioned(design, kRight, 20, 340, QStringLiteral("Label30"), QStringLiteral("کد و نام محصول"), 1400,
                 QStringLiteral("Field30"), QStringLiteral("pro_code"), 900);
    // Spans kRight - 4800 to kRight - 2300, ending where the 1400 caption and the 900 code field
    // leave off.
    design.addField(QStringLiteral("Field31"), kRight - 4800, 20, 2500, kRow, QStringLiteral("pro_name"));
    captioned(design, kRight - 5000, 20, 340, QStringLiteral("Label31"), QStringLiteral("طرح"), 600, QStringLiteral("Field32"),
                 QStringLiteral("design_name"), 2000);
    addTable(design, kRow + 60, kRight, kRow,
             {
                 {QStringLiteral("رديف"), "Field38", {}, 800},
                 {QStringLiteral("شماره بارنامه"), "Field2", "bar_no", 1600},
                 {QStringLiteral("تاريخ بارنامه"), "Field3", "bar_date", 1600},
                 {QStringLiteral("کد نماينده"), "Field4", "kandid_code", 1400},
                 {QStringLiteral("نام نماينده"), "Field5", "kandid_name", 3500, Align::Right},
             });
    Detail().setHeight(kRow);
    GroupFooter(2).setHeight(120);
    // Level 2 is the design group, so numbering starts again at 1 for each design and not just for
    // each product.
    numberRowsPerGroup(2, QStringLiteral("Field38"));
}

QString ActiveReport20::dispatchedSql(const ReportBounds& b)
{
    // waybillRanges brings in dealer, waybill, date and order, so an order range narrows the rows
    // although the page header has no line for it. The sort starts with pro_code and design_name
    // to match the two groups; pelak and motor_no are not printed but fix the order of rows within
    // one waybill and dealer.
    return QStringLiteral("SELECT * FROM barnameh_Q where ") + waybillRanges(b) + QStringLiteral(" and ") +
           textRange(QStringLiteral("pro_code"), b.pro1, b.pro2, Spelling::Tight) + QStringLiteral(" ORDER BY pro_code,design_name,bar_date,bar_no,kandid_code,pelak,motor_no");
}

void ActiveReport20::ActiveReport_ReportStart()
{
    pageSettings().orientation = 1;
    openWithPrintDate(dispatchedSql(ReportFilterReader().read()));
}

ActiveReport65::ActiveReport65() : ManagementReport(QStringLiteral("ActiveReport65"))
{
    setCounterFields(QStringLiteral("Field8"), QStringLiteral("Field22"));
    PageHeader().setHeight(1500);
    addPageTitles(kRight, QStringLiteral("گزارش مجموع ارسال موتور به نمايندگان بتفکيک بارنامه"), 6500);
    addDateRange(kRight - 500, 1050);
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field22", {}, 700},
        {QStringLiteral("شماره بارنامه"), "Field2", "barname", 1400},
        {QStringLiteral("تاريخ"), "Field3", "bar_date", 1300},
        {QStringLiteral("نوع محصول"), "Field4", "pro_code", 900},
        {{}, "Field5", "pro_name", 2200, Align::Right},
        {QStringLiteral("تيپ"), "Field6", "design_name", 1700, Align::Right},
        {QStringLiteral("تعداد"), "Field11", "doc_count", 1000},
    };
    addDealerGroup(columns);
    numberRowsPerGroup(1, QStringLiteral("Field22"));
    // "نوع محصول" heads the code and the name together.
    spanHeading(QStringLiteral("Label8"), QStringLiteral("Label9"));
    Detail().setHeight(kRow);
    // Right edge of the count column: the widths add up to 9200, so 11282 - 9200 + 1000 = 3082.
    // The total captions start there, directly right of the sums they name.
    const double countRight = kRight - tableWidth(columns) + 1000;
    GroupFooter(1).setHeight(kRow + 60);
    GroupFooter(1).addLabel(QStringLiteral("Label32"), countRight, 20, 900, kRow, QStringLiteral("جمع")).setFont(10, true);
    // The two footers need sum fields of different names, so the same columns are used twice, with
    // Field37 for the dealer's subtotal and Field38 for the grand total.
    addSums(GroupFooter(1), 20, kRight, kRow, sumsNamed(columns, {{"doc_count", "Field37"}}), SummaryType::SubTotal);
    ReportFooter().setHeight(kRow + 80);
    ReportFooter().addLabel(QStringLiteral("Label33"), countRight, 40, 900, kRow, QStringLiteral("جمع کل")).setFont(10, true);
    addSums(ReportFooter(), 40, kRight, kRow, sumsNamed(columns, {{"doc_count", "Field38"}}), SummaryType::GrandTotal);
}

QString ActiveReport65::sentCountSql(const ReportBounds& b)
{
    // HAVING can test these three columns because all of them are in the GROUP BY; they limit the
    // groups just as a WHERE would limit the rows. COUNT(doc_no) passes over rows whose doc_no is
    // null. The product and order bounds are not applied here.
    return QStringLiteral("SELECT TOP 100 PERCENT kandid_code, kandid_name, barname, bar_date, pro_code, pro_name, "
                          "COUNT(doc_no) AS doc_count,design_name") +
           QStringLiteral(" From dbo.Daily_make_Q GROUP BY kandid_code, kandid_name, barname, bar_date, pro_code, "
                          "pro_name,design_name") +
           QStringLiteral(" HAVING (") + textRange(QStringLiteral("barname"), b.bar1, b.bar2) + QStringLiteral(") AND (") +
           textRange(QStringLiteral("kandid_code"), b.kandid1, b.kandid2) + QStringLiteral(") AND (") +
           textRange(QStringLiteral("bar_date"), b.date1, b.date2) + QStringLiteral(")") +
           QStringLiteral(" ORDER BY kandid_code, bar_date,barname,pro_code");
}

void ActiveReport65::ActiveReport_ReportStart()
{
    openWithToday(sentCountSql(ReportFilterReader().read()));
}

VELMAR_REPORT(ActiveReport20);
VELMAR_REPORT(ActiveReport65);

} // namespace management
