/*
 * Builds the stock statistics page that two reports share and supplies the query for each.
 * stockColumns chooses the columns, the StockReport constructor turns them into headings, rows and
 * totals, and the start opens whatever reportSql returns. The period report then replaces the
 * stock cell on each row with its own subtraction.
 */
#include "reports/management/production_stats.h"

#include "platform/core/vb.h"

#include <cmath>

namespace management {

namespace {

// Without the colour column its 1300 units go mostly to the product name (+700) and the design
// (+500), so the table is 9800 wide instead of 9900.
QList<ManagementReport::Column> stockColumns(bool withColour)
{
    QList<ManagementReport::Column> c{
        {QStringLiteral("رديف"), "Field3", {}, 600},
        {QStringLiteral("كد محصول"), "Field4", "pro_code", 1100},
        {QStringLiteral("سيستم"), "Field5", "pro_name", withColour ? 1900.0 : 2600.0, Align::Right},
        {QStringLiteral("طرح"), "Field6", "design_name", withColour ? 1400.0 : 1900.0, Align::Right},
    };
    if (withColour)
        c.append({QStringLiteral("رنگ"), "Field11", "color_name", 1300, Align::Right});
    // The stock column of the period report is computed on the row; its total is the
    // procedure's remain column.
    c.append({QStringLiteral("تعداد كل"), "Field12", "sum_tolid", 1200, Align::Center, {}, "Field15"});
    c.append({QStringLiteral("تحويل نماينده"), "Field13", "sum_tahvil", 1200, Align::Center, {}, "Field16"});
    // The box name differs between the reports, and ActiveReport56::Detail_Format writes to Field8
    // by name.
    c.append({QStringLiteral("مانده انبار"), withColour ? "Field14" : "Field8", "remain", 1200, Align::Center, {},
              "Field17"});
    return c;
}

} // namespace

StockReport::StockReport(const QString& name, const QList<Column>& columns)
    : ManagementReport(name), columns_(columns)
{
    setCounterFields({}, QStringLiteral("Field3"));
    setDateField(QStringLiteral("Field1"));
    addDatedHeader(1900, QStringLiteral("Label2"), QStringLiteral("Label1"), QStringLiteral("آمار توليد و مانده"),
                   QStringLiteral("Field1"), QStringLiteral("Field2"));
    // No page box is given to setCounterFields; Field2 gets its number from this summary instead.
    field(QStringLiteral("Field2")).setSummary(SummaryType::PageCount);
    addTable(PageHeader(), 1900 - kRow - 16, kRight, kRow, columns_);
    Detail().setHeight(kRow);
    ReportFooter().setHeight(kRow + 60);
    addSums(ReportFooter(), 30, kRight, kRow, columns_, SummaryType::GrandTotal);
    for (const char* sum : {"Field15", "Field16", "Field17"})
        field(QString::fromLatin1(sum)).setBorder(BorderAll);
}

void StockReport::ActiveReport_ReportStart()
{
    pageSettings().orientation = 1;
    // reportSql is virtual, so it is called here and not in the constructor, where the derived
    // version could not yet be reached.
    openWithToday(reportSql(), QStringLiteral("Field1"), QStringLiteral("Label2"));
}

ActiveReport19::ActiveReport19() : StockReport(QStringLiteral("ActiveReport19"), stockColumns(true)) {}

QString ActiveReport19::reportSql()
{
    // Codes are sorted as numbers, so 9 comes before 10; every code must therefore convert to an
    // integer.
    return QStringLiteral("select * from sum_tolid_tahvil_Q order by convert(integer,pro_code)");
}

ActiveReport56::ActiveReport56() : StockReport(QStringLiteral("ActiveReport56"), stockColumns(false)) {}

QString ActiveReport56::stockSql(const ReportBounds& b)
{
    return QStringLiteral("sp_tolid_tahvil @date1=") + sqlText(b.date1) + QStringLiteral(",@date2=") +
           sqlText(b.date2);
}

QString ActiveReport56::reportSql() { return stockSql(ReportFilterReader().read()); }

void ActiveReport56::Detail_Format()
{
    ManagementReport::Detail_Format();
    // An empty count is none: the stock cell always shows a number.
    const auto whole = [this](const char* name) {
        // Val turns empty text into 0 and floor drops a fraction. With 120 produced and nothing
        // delivered the cell shows 120; with 50 and 80 it shows -30.
        return std::floor(vb::Val(field(QString::fromLatin1(name)).value().toString()));
    };
    field(QStringLiteral("Field8")).setText(vb::CStr(whole("Field12") - whole("Field13")));
}

VELMAR_REPORT(ActiveReport19);
VELMAR_REPORT(ActiveReport56);

} // namespace management
