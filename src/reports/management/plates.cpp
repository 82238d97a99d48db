/*
 * Lays out and opens two reports on plates: a list grouped by city and then by day, and a count
 * per product with a grand total. The constructors fix the page and bind boxes to column names; at
 * the start the filter bounds are read, put into a SELECT and opened. Box names given in a
 * constructor are used again at the start, and the list's groups depend on the sort order of its
 * query, so these have to change together.
 */
#include "reports/management/plates.h"

namespace management {

ActiveReport61::ActiveReport61() : ManagementReport(QStringLiteral("ActiveReport61"))
{
    setCounterFields(QStringLiteral("Field2"), QStringLiteral("Field19"));
    setDateField(QStringLiteral("Field1"));
    addDatedHeader(1500, QStringLiteral("Label2"), QStringLiteral("Label1"),
                   QStringLiteral("ليست پلاكهاي ثبت شده بتفكيك شهر و تاريخ ثبت"), QStringLiteral("Field1"),
                   QStringLiteral("Field2"));
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field19", {}, 700},
        {QStringLiteral("پلاك"), "Field3", "pelak", 2000},
        {QStringLiteral("شماره موتور"), "Field5", "motor_no", 2000},
        {QStringLiteral("شماره بدنه"), "Field6", "cover_no", 2000},
        {QStringLiteral("رنگ"), "Field11", "color_name", 1300, Align::Right},
        {QStringLiteral("نماينده"), "Field13", "kandid_name", 2800, Align::Right},
    };
    // City is added first and is the outer group, the day the inner one. The query sorts by the
    // same two columns in the same order.
    Section& city = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("city_name"));
    city.setHeight(kRow + 60);
    captioned(city, kRight, 30, 340, QStringLiteral("Label20"), QStringLiteral(":شهر"), 700, QStringLiteral("Field20"),
                 QStringLiteral("city_name"), 3000);
    Section& day = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"), QStringLiteral("fix_date"));
    // Room for the caption line, the table headings that begin at kRow + 60, and 20 units below
    // them.
    day.setHeight(2 * kRow + 80);
    captioned(day, kRight - 300, 20, 340, QStringLiteral("Label21"), QStringLiteral(":تاريخ نصب"), 1000,
                 QStringLiteral("Field21"), QStringLiteral("fix_date"), 1500);
    addTable(day, kRow + 60, kRight, kRow, columns);
    Detail().setHeight(kRow);
    // Under "پلاك" the plate and, to its left, its series.
    splitPlate(QStringLiteral("Field3"), QStringLiteral("Field4"), kRow)
        .setAlignment(Align::Center);
    GroupFooter(2).setHeight(120);
    GroupFooter(1).setHeight(120);
    // Numbering follows the inner group, so rows restart at 1 for each day within a city.
    numberRowsPerGroup(2, QStringLiteral("Field19"));
}

QString ActiveReport61::platesSql(const ReportBounds& b)
{
    // Sorting by city, then date, keeps each group's rows together; in another order the same city
    // or day would head several groups. The plate only orders rows within a day.
    return QStringLiteral("SELECT * from fix_date_Q where ") + textRange(QStringLiteral("fix_date"), b.date1, b.date2, Spelling::Tight) +
           QStringLiteral(" order by city_name,fix_date,pelak");
}

void ActiveReport61::ActiveReport_ReportStart()
{
    pageSettings().orientation = 1;
    // The two names are the date box and title label given to addDatedHeader in the constructor.
    openWithToday(platesSql(ReportFilterReader().read()), QStringLiteral("Field1"), QStringLiteral("Label2"));
}

ActiveReport64::ActiveReport64() : ManagementReport(QStringLiteral("ActiveReport64"))
{
    setCounterFields(QStringLiteral("Field8"), {});
    const QList<Column> columns{
        {QStringLiteral("سيستم"), "Field2", "pro_code", 1200},
        {{}, "Field3", "pro_name", 3000, Align::Right},
        {QStringLiteral("تعداد"), "Field4", "Doc_Count", 1500, Align::Center, {}, "Field28"},
    };
    PageHeader().setHeight(1900);
    addPageTitles(kRight, QStringLiteral("گزارش مجموع موتورهاي شماره گذاري شده بتفکيک موتور"), 6500);
    addDateRange(kRight - 500, 1000);
    addTable(PageHeader(), 1900 - kRow - 16, kRight, kRow, columns);
    // "سيستم" heads the code and the name together.
    spanHeading(QStringLiteral("Label5"), QStringLiteral("Label6"));
    Detail().setHeight(kRow);
    ReportFooter().setHeight(kRow + 60);
    // As wide as the code column, so the caption stands under the codes while the sum, Field28,
    // stands under the counts.
    ReportFooter().addLabel(QStringLiteral("Label20"), kRight - 1200, 30, 1200, kRow, QStringLiteral("جمع کل")).setFont(10, true);
    addSums(ReportFooter(), 30, kRight, kRow, columns, SummaryType::GrandTotal);
}

QString ActiveReport64::platedCountSql(const ReportBounds& b)
{
    // The outer join keeps products that have no row in Produce; they are counted with a null
    // name. The name is grouped as well because it is selected. The brackets hold the date range
    // together before the series condition is added, and rows with a null series drop out because
    // a comparison with null is not true.
    return QStringLiteral("SELECT dbo.daily_make.pro_code, dbo.Produce.pro_name, COUNT(dbo.daily_make.doc_no) AS Doc_Count "
                          "FROM dbo.daily_make LEFT OUTER JOIN dbo.Produce ON dbo.daily_make.pro_code = dbo.Produce.pro_code") +
           QStringLiteral(" WHERE (") + textRange(QStringLiteral("dbo.daily_make.fix_date"), b.date1, b.date2) +
           QStringLiteral(") AND (dbo.daily_make.pelak_serial <> N'') GROUP BY dbo.daily_make.pro_code, "
                          "dbo.Produce.pro_name order by dbo.daily_make.pro_code");
}

void ActiveReport64::ActiveReport_ReportStart()
{
    pageSettings().orientation = 1;
    // This report does not use openWithToday, so the counters, company title and print date are
    // set by hand after the data is opened.
    openDataOrSay(platedCountSql(ReportFilterReader().read()));
    // The report is shown again from the same instance: its pages number from 1 each time.
    resetCounters();
    setCompanyTitle();
    field(QStringLiteral("Field7")).setText(shell::Today_Date);
}

VELMAR_REPORT(ActiveReport61);
VELMAR_REPORT(ActiveReport64);

} // namespace management
