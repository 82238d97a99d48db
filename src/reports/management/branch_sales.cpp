/*
 * Builds and opens two linked reports on motorcycles sent: totals per product and design, and
 * below them the same broken down by dealer. ActiveReport53 asks for the branch at its start,
 * opens its own data and attaches ActiveReport52 as a subreport. The branch answer travels between
 * them in shell::Branch_Choice, and both read the filter window's bounds when they start.
 * branchCall turns the answer and the bounds into the procedure call for each.
 */
#include "reports/management/branch_sales.h"
#include "masterdata/dealer_report.h"

namespace management {

// The answer is compared exactly, so "1" gives @brnch='0101' while " 1" or an empty answer gives
// an empty string and no call. The branch code can stand between plain quotes because it is one of
// three literals; the typed bounds go through sqlText.
QString branchCall(const QString& procedure, const QString& branch, const ReportBounds& b)
{
    QString code;
    if (branch == QLatin1String("0"))
        code = QStringLiteral("0");
    else if (branch == QLatin1String("1"))
        code = QStringLiteral("0101");
    else if (branch == QLatin1String("2"))
        code = QStringLiteral("0102");
    else
        return {};
    return procedure + QStringLiteral(" @brnch='") + code + QStringLiteral("',@Date1=") + sqlText(b.date1) +
           QStringLiteral(",@Date2=") + sqlText(b.date2) + QStringLiteral(",@bar1=") + sqlText(b.bar1) +
           QStringLiteral(",@bar2=") + sqlText(b.bar2) + QStringLiteral(",@kandid1=") + sqlText(b.kandid1) +
           QStringLiteral(",@kandid2=") + sqlText(b.kandid2);
}

ActiveReport52::ActiveReport52() : ManagementReport(QStringLiteral("ActiveReport52"))
{
    setCounterFields(QStringLiteral("Field8"), QStringLiteral("Field22"));
    PageHeader().setHeight(1100);
    addPageTitles(kRight, QStringLiteral("گزارش مشخصات موتورسيكلت"), 4500);
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field22", {}, 800},
        {QStringLiteral("سيستم"), "Field2", "pro_name", 3000, Align::Right},
        {QStringLiteral("طرح"), "Field3", "design_name", 2500, Align::Right},
        {QStringLiteral("تعداد"), "Field4", "CountOfdoc_no", 1300, Align::Center, {}, "Field23"},
    };
    addDealerGroup(columns);
    numberRowsPerGroup(1, QStringLiteral("Field22"));
    Detail().setHeight(kRow);
    GroupFooter(1).setHeight(kRow + 60);
    // The 1300 is the width of the count column, so the label starts where that column ends. The
    // columns add up to 7600, which puts it at kRight - 6300. Changing the count column's width
    // means changing this number too.
    GroupFooter(1).addLabel(QStringLiteral("Label31"), kRight - tableWidth(columns) + 1300, 20, 900, kRow, QStringLiteral("جمع"))
        .setFont(10, true);
    addSums(GroupFooter(1), 20, kRight, kRow, columns, SummaryType::SubTotal);
}

void ActiveReport52::ActiveReport_ReportStart()
{
    // Does not ask again: it takes the stored answer, brings it to the form branchCall compares
    // with, and stores it back.
    shell::Branch_Choice = masterdata::BranchQuestion::normalised(shell::Branch_Choice);
    openWithToday(branchCall(QStringLiteral("sp_sum_reror_kandid_Q"), shell::Branch_Choice, ReportFilterReader().read()));
}

ActiveReport53::ActiveReport53() : ManagementReport(QStringLiteral("ActiveReport53"))
{
    setCounterFields(QStringLiteral("Field8"), QStringLiteral("Field22"));
    PageHeader().setHeight(1900);
    addPageTitles(kRight, QStringLiteral("گزارش آمار  ارسال موتورسيكلت به نمايندگان"), 6000);
    addDateRange(kRight - 500, 1050);
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field22", {}, 800},
        {QStringLiteral("سيستم"), "Field2", "pro_code", 900},
        {{}, "Field3", "pro_name", 2100, Align::Right},
        {QStringLiteral("طرح"), "Field4", "design_name", 2500, Align::Right},
        {QStringLiteral("تعداد"), "Field5", "CountOfdoc_no", 1300, Align::Center, {}, "Field6"},
    };
    // Places the headings against the foot of the page header, with 16 to spare below them. The
    // 1900 repeats the header height set above, so the two have to change together.
    addTable(PageHeader(), 1900 - kRow - 16, kRight, kRow, columns);
    // "سيستم" heads the product code and name together.
    spanHeading(QStringLiteral("Label6"), QStringLiteral("Label7"));
    Detail().setHeight(kRow);
    ReportFooter().setHeight(2 * kRow + 200);
    ReportFooter().addLabel(QStringLiteral("Label30"), kRight - tableWidth(columns) + 1300, 30, 1000, kRow,
                            QStringLiteral("جمع كل")).setFont(10, true);
    addSums(ReportFooter(), 30, kRight, kRow, columns, SummaryType::GrandTotal);
    // The total row ends at kRow + 30 and the dealer part begins at kRow + 150, leaving a gap of
    // 120. It ends at 2 * kRow + 150, inside the footer's 2 * kRow + 200.
    ReportFooter().addSubReport(QStringLiteral("SubReport1"), 0, kRow + 150, kRight, kRow);
}

void ActiveReport53::ActiveReport_ReportStart()
{
    // The branch question: "0" every dealer, "1" Tehran, "2" Varkan; kept for the dealer part.
    masterdata::BranchQuestion().read();
    // Reads shell::Branch_Choice, so the question above has to be answered first.
    openWithToday(branchCall(QStringLiteral("sp_sum_sum_reror_kandid_Q"), shell::Branch_Choice, ReportFilterReader().read()));
    subReport(QStringLiteral("SubReport1")).setReport(&reports::get<ActiveReport52>());
}

VELMAR_REPORT(ActiveReport52);
VELMAR_REPORT(ActiveReport53);

} // namespace management
