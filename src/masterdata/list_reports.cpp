#include "masterdata/list_reports.h"

namespace masterdata {

using platform::report::Align;
namespace reports = platform::report::reports;

namespace {

// The table and the titles end this far inside the right edge of the print width.
constexpr double kRightInset = 24;
constexpr double kRow = 425;

const QString kRowHeading = QStringLiteral("رديف");

} // namespace

CodeListReport::CodeListReport(const QString& name, const QString& sql, const QString& title, const Sizes& sizes,
                               const QList<Column>& columns)
    : Report_Base(name, sql)
{
    PageHeader().setHeight(sizes.pageHeader);
    Detail().setHeight(sizes.detail);
    PageFooter().setHeight(sizes.pageFooter);
    const double right = sizes.printWidth - kRightInset;
    addPageTitles(right, title, 4960, 4960);
    // The column headings sit at the bottom of the page header and repeat on every page.
    addTable(PageHeader(), sizes.pageHeader - kRow - 16, right, kRow, columns);
}

ActiveReport5::ActiveReport5()
    : CodeListReport(QStringLiteral("ActiveReport5"), QStringLiteral("SELECT * FROM Produce ORDER BY Pro_Code"),
                     QStringLiteral("گزارش محصول"), {8925, 1710, 450, 360},
                     {
                         {kRowHeading, "Field1", {}, 708},
                         {QStringLiteral("نام محصول"), "Field2", "Pro_Name", 1559, Align::Right},
                         {QStringLiteral("كد محصول"), "Field3", "Pro_Code", 1418},
                         {QStringLiteral("حساب تفصيلي"), "Field4", "Tafsili", 1417},
                         {QStringLiteral("كد شماره گزاري"), "Field5", "nombering_code", 1559},
                     })
{
}

ActiveReport7::ActiveReport7()
    : CodeListReport(QStringLiteral("ActiveReport7"), QStringLiteral("SELECT * FROM Design ORDER BY Design_Code"),
                     QStringLiteral("گزارش طرح ها"), {8955, 1575, 435, 360},
                     {
                         {kRowHeading, "Field1", {}, 708},
                         {QStringLiteral("طرح"), "Field2", "Design_Name", 1418, Align::Right},
                         {QStringLiteral("كدطرح"), "Field3", "Design_Code", 1559},
                     })
{
}

ActiveReport8::ActiveReport8()
    : CodeListReport(QStringLiteral("ActiveReport8"), QStringLiteral("SELECT * FROM Rahvar ORDER BY Rahvar_Code"),
                     QStringLiteral("گزارش راهنمايي و رانندگي"), {8940, 1575, 435, 360},
                     {
                         {kRowHeading, "Field1", {}, 708},
                         {QStringLiteral("نام راهور"), "Field2", "rahvar_name", 1276, Align::Right},
                         {QStringLiteral("كد راهور"), "Field3", "rahvar_code", 1275},
                     })
{
}

ActiveReport14::ActiveReport14()
    : CodeListReport(QStringLiteral("ActiveReport14"), QStringLiteral("SELECT * FROM serial ORDER BY serial_Code"),
                     QStringLiteral("گزارش سريال پلاكها"), {10545, 1575, 450, 0},
                     {
                         {kRowHeading, "Field1", {}, 708},
                         {QStringLiteral("سريال"), "Field2", "serial_name", 1276},
                         {QStringLiteral("كد سريال"), "Field3", "serial_code", 1276},
                         {QStringLiteral("استان"), "Field4", "ostan", 2693, Align::Right},
                         {QStringLiteral("شهر"), "Field5", "City_Name", 1417, Align::Right},
                         {QStringLiteral("رئيس شماره گذاري"), "Field6", "Officer", 3118, Align::Right},
                     })
{
}

namespace {
[[maybe_unused]] const bool registered = [] {
    reports::registerReport<ActiveReport5>(QStringLiteral("ActiveReport5"));
    reports::registerReport<ActiveReport7>(QStringLiteral("ActiveReport7"));
    reports::registerReport<ActiveReport8>(QStringLiteral("ActiveReport8"));
    reports::registerReport<ActiveReport14>(QStringLiteral("ActiveReport14"));
    return true;
}();
} // namespace

} // namespace masterdata
