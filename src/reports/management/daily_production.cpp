/*
 * Lists motorcycles day by day, with a count under each day and one for the whole report. The
 * constructor lays the report out for production dates; at the start, the report code decides
 * whether it stays so or turns to fitting dates. Grouping, caption, filter and sort must all
 * follow the same date, so they are switched together before the data is opened.
 */
#include "reports/management/daily_production.h"

namespace management {

ActiveReport10::ActiveReport10() : ManagementReport(QStringLiteral("ActiveReport10"))
{
    // Field1 has no data column: it is numbered within each day by the call at the end of the
    // constructor.
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field1", {}, 550},
        // Wide enough for its heading on one line.
        {QStringLiteral("كد محصول"), "Field2", "Pro_Code", 1300},
        {QStringLiteral("نام محصول"), "Field3", "pro_name", 1150, Align::Right},
        {QStringLiteral("شماره موتور"), "Field4", "Motor_No", 1425},
        {QStringLiteral("شماره بدنه"), "Field5", "Cover_No", 1425},
        {QStringLiteral("رنگ"), "Field6", "Color_Name", 850, Align::Right},
        {QStringLiteral("سيستم"), "Field11", "Design_Name", 850, Align::Right},
        {QStringLiteral("شماره سند"), "Field13", "Doc_No", 900},
        {QStringLiteral("نام راهور"), "Field14", "Rahvar_Name", 1150, Align::Right},
        {QStringLiteral("پلاک"), "Field15", "pelak", 1600},
    };
    PageHeader().setHeight(1100);
    addPageTitles(kRight, QStringLiteral("گزارش توليد روزانه"), 4500);
    Section& day = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("make_date"));
    // The date line takes 20 to kRow + 20 and the headings kRow + 60 to 2 * kRow + 60, which
    // leaves 20 below them.
    day.setHeight(2 * kRow + 80);
    captioned(day, kRight, 20, kRow, QStringLiteral("Label19"), QStringLiteral("تاريخ توليد"), 1300, QStringLiteral("Field12"),
              QStringLiteral("make_date"), 1500)
        .setFont(10, true);
    addTable(day, kRow + 60, kRight, kRow, columns);
    Detail().setHeight(kRow);
    // Under "پلاک" the plate on the right and its serial on the left.
    splitPlate(QStringLiteral("Field15"), QStringLiteral("Field16"), kRow)
        .setAlignment(Align::Center);

    GroupFooter(1).setHeight(kRow + 40);
    // Counts the rows of one day; the field in the report footer counts them all. Both stay on
    // Make_Date under either report code.
    captioned(GroupFooter(1), kRight, 20, kRow, QStringLiteral("Label20"), QStringLiteral("تعداد"), 900, QStringLiteral("Field17"),
              QStringLiteral("Make_Date"), 1000)
        .setSummary(SummaryType::SubTotal, SummaryFunc::Count)
        .setAlignment(Align::Center);
    ReportFooter().setHeight(kRow + 80);
    captioned(ReportFooter(), kRight, 40, kRow, QStringLiteral("Label21"), QStringLiteral("تعداد کل"), 900, QStringLiteral("Field18"),
              QStringLiteral("Make_Date"), 1000)
        .setSummary(SummaryType::GrandTotal, SummaryFunc::Count)
        .setAlignment(Align::Center);
    numberRowsPerGroup(1, QStringLiteral("Field1"));
}

// Only codes 26 and 27 give a text; any other gives an empty one. The date range and the document
// range must both hold.
QString ActiveReport10::dailySql(int code, const DateDocBounds& b)
{
    if (code != 26 && code != 27)
        return {};
    const QString date = code == 26 ? QStringLiteral("make_date") : QStringLiteral("fix_date");
    const QString sortDate = code == 26 ? QStringLiteral("Make_Date") : QStringLiteral("fix_Date");
    QString sql = QStringLiteral("SELECT * FROM Daily_Make_Date_Q where ") + textRange(date, b.date1, b.date2, Spelling::Tight) +
                  QStringLiteral(" and ") + textRange(QStringLiteral("doc_no"), b.doc1, b.doc2, Spelling::Tight);
    static const char* const sorts[] = {"motor_no", "cover_no", "doc_no"};
    // The order answer counts from 1 and the array from 0. For code 27 and order 2 the text ends
    // in "ORDER BY fix_Date,cover_no"; the date comes first so that each day's rows stay together
    // as one group. An answer outside 1 to 3 adds no sorting.
    if (b.order >= 1 && b.order <= 3)
        sql += QStringLiteral(" ORDER BY %1,%2").arg(sortDate, QString::fromLatin1(sorts[b.order - 1]));
    return sql;
}

void ActiveReport10::ActiveReport_ReportStart()
{
    pageSettings().orientation = 1;
    const int code = shell::Report_Code;
    QString sql;
    if (code == 26 || code == 27) {
        // A group breaks where its key changes, so the key has to be the date that dailySql sorts
        // by.
        GroupHeader(1).setGroupKey(code == 26 ? QStringLiteral("make_date") : QStringLiteral("FIX_date"));
        field(QStringLiteral("Field12")).setDataField(code == 26 ? QStringLiteral("make_date") : QStringLiteral("fix_date"));
        label(QStringLiteral("Label19")).setCaption(code == 26 ? QStringLiteral("تاريخ توليد") : QStringLiteral("تاريخ نصب"));
        sql = dailySql(code, DateDocReader().read());
    }
    // For other codes no questions are asked and the text passed on is empty.
    openWithPrintDate(sql);
}

VELMAR_REPORT(ActiveReport10);

} // namespace management
