/*
 * Builds three lists from the daily_make table: numbers that occur more than once, motorcycles
 * with no plate or plate date, and motorcycles with no buyer. The constructors lay out the
 * columns, and the start handlers turn the menu code and the user's answers into one SELECT and
 * open the list on it. The first two lists take their variant from shell::Report_Code, so it must
 * be set before they start. The last two first ask for a sort choice and a from-date, and the same
 * from-date is printed on the page and compared in the query.
 */
#include "reports/management/data_quality.h"
#include "reports/management/report_bounds.h"

#include "platform/toolkit/prompter.h"

namespace management {

namespace {

constexpr double kPrintWidth = 11306;
const QString kAskTitle = QStringLiteral("انتخاب نوع گزارش");

// Field16 with its caption ":از تاريخ", under the titles.
void addFromDate(ManagementReport& r)
{
    // Field16 has no data column; askFromDate fills it once the question is answered.
    ManagementReport::captioned(r.PageHeader(), kPrintWidth - 200, 1000, 340, QStringLiteral("Label20"),
                                QStringLiteral(":از تاريخ"), 1000, QStringLiteral("Field16"), {}, 1400)
        .setAlignment(Align::Right);
}

} // namespace

// ---- duplicates ----

ActiveReport43::ActiveReport43() : ManagementReport(QStringLiteral("ActiveReport43"))
{
    // These are the headings and columns for code 29. The start handler rebinds Field2 and Field3
    // for the other codes.
    addList({QStringLiteral("گزاش شماره سندهاي تکراري"), kPrintWidth, 1600, 400, 300,
             {
                 {QStringLiteral("رديف"), "Field1", {}, 800},
                 {QStringLiteral("شماره سند"), "Field2", "doc_no", 3000},
                 {QStringLiteral("تعداد تکرار"), "Field3", "count_doc_no", 1500},
             }});
}

namespace {
// The numbers the duplicates list counts, by the menu's code: heading and column.
struct Repeated { int code; const char* heading; const char* column; };
// The column names go into the SQL as identifiers and are read as Latin-1, so they must be plain
// ASCII. The headings are read as UTF-8.
const Repeated kRepeated[] = {{29, "شماره سند", "doc_no"}, {30, "شماره موتور", "motor_no"}, {32, "شماره بدنه", "cover_no"}};
const Repeated* repeated(int code)
{
    for (const Repeated& k : kRepeated)
        if (k.code == code)
            return &k;
    return nullptr;
}
} // namespace

// For code 30 this counts motor_no per distinct value: an engine number on three rows gives one
// line with 3, and one on a single row is dropped by HAVING. Count skips NULL, so rows without a
// number form a group counted 0 and never appear. An unknown code gives an empty string.
QString ActiveReport43::duplicateSql(int code)
{
    const Repeated* k = repeated(code);
    if (!k)
        return {};
    const QString c = QString::fromLatin1(k->column);
    return QStringLiteral("SELECT Count(daily_make.%1) AS Count_%1, daily_make.%1").arg(c) +
           QStringLiteral(" From daily_make GROUP BY daily_make.%1 HAVING Count(daily_make.%1)>1").arg(c);
}

void ActiveReport43::ActiveReport_ReportStart()
{
    pageSettings().orientation = 1;
    if (const Repeated* k = repeated(shell::Report_Code)) {
        label(QStringLiteral("Label6")).setCaption(QString::fromUtf8(k->heading));
        field(QStringLiteral("Field2")).setDataField(QString::fromLatin1(k->column));
        // Code 32 binds count_cover_no, the alias duplicateSql gives the count (spelled there with
        // a capital C). Both are built from the same column name and must change together.
        field(QStringLiteral("Field3")).setDataField(QStringLiteral("count_") + QString::fromLatin1(k->column));
    }
    openWithPrintDate(duplicateSql(shell::Report_Code));
}

// ---- missing plate, plate date, buyer ----

MissingBounds MissingQuestions::read() const
{
    using platform::toolkit::inputBox;
    using platform::toolkit::msgBox;
    MissingBounds b;
    // The sort answer is not checked here. Whatever is typed, even nothing, is passed on, and
    // sortColumn decides later whether it names a column.
    b.sort = inputBox(sortPrompt_, kAskTitle, QStringLiteral("1"));
    // The list cannot go on without a from-date: Cancel asks again.
    for (;;) {
        // Only an empty answer is refused, so date1 is never empty when the loop ends, but its
        // form is not checked.
        b.date1 = inputBox(QStringLiteral(":از تاريخ"), kAskTitle, QStringLiteral("81/01/01"));
        if (!b.date1.isEmpty())
            break;
        msgBox(QStringLiteral("لطفا تاريخ شروع گزارش را مشخص كنيد"), 0);
    }
    // The default "81/01/01" and any short year mean the 1300s of the stored dates.
    b.date1 = fullYearDate(b.date1);
    return b;
}

namespace {

// The sort and from-date answers, the date printed in Field16, portrait, the company title
// (also on the page a list without a valid sort leaves).
MissingBounds askFromDate(ManagementReport& r, const QString& sortPrompt)
{
    // read() has already widened the year, so Field16 shows the date exactly as the query compares
    // it: the default 81/01/01 prints with the year 1381.
    const MissingBounds b = MissingQuestions(sortPrompt).read();
    r.field(QStringLiteral("Field16")).setText(b.date1);
    r.pageSettings().orientation = 1;
    r.label(QStringLiteral("Label1")).setCaption(shell::Company_Title);
    return b;
}

// The column a sort answer names, or none.
QString sortColumn(const QString& answer, const char* third)
{
    // The match is exact, so "01" or "2 " names no column. The typed answer only selects a fixed
    // name and never enters the SQL text itself. The third choice differs by list: cover_no for
    // plates, pelak for buyers.
    if (answer == QLatin1String("1"))
        return QStringLiteral("doc_no");
    if (answer == QLatin1String("2"))
        return QStringLiteral("motor_no");
    if (answer == QLatin1String("3"))
        return QString::fromLatin1(third);
    return {};
}

} // namespace

ActiveReport24::ActiveReport24() : ManagementReport(QStringLiteral("ActiveReport24"))
{
    addList({QStringLiteral("ليست اسناد فاقد پلاك"), kPrintWidth, 1900, 400, 300,
             {
                 {QStringLiteral("رديف"), "Field1", {}, 700},
                 {QStringLiteral("شماره سند"), "Field2", "doc_no", 1200},
                 {QStringLiteral("شماره موتور"), "Field3", "motor_no", 1900},
                 {QStringLiteral("شماره بدنه"), "Field4", "cover_no", 1900},
                 {QStringLiteral("پلاك"), "Field5", "pelak", 1100},
                 {QStringLiteral("سريال پلاك"), "Field6", "pelak_serial", 1200},
                 {QStringLiteral("تاريخ نصب"), "Field9", "fix_date", 1300},
                 {QStringLiteral("شماره فيش"), "Field10", "fish_no", 1300},
             }});
    addFromDate(*this);
}

// With code 114, sort "2" and the default date, this selects rows with make_date from 1381/01/01
// on where pelak or pelak_serial is NULL, ordered by motor_no. One missing half of the plate is
// enough to list the row.
QString ActiveReport24::missingSql(int code, const MissingBounds& b)
{
    const QString order = sortColumn(b.sort, "cover_no");
    if (order.isEmpty() || (code != 114 && code != 115))
        return {};
    // A plate date never typed is NULL, the short empty mask, or the plate window's empty box.
    const QString missing = code == 114
                                ? QStringLiteral(" and (pelak is null or pelak_serial is null)")
                                : QStringLiteral(" and (fix_date is null or fix_date='  /  /  ' or fix_date='    /  /  ')");
    return QStringLiteral("SELECT * FROM daily_make where make_date>=") + sqlText(b.date1) + missing +
           QStringLiteral(" order by ") + order;
}

void ActiveReport24::ActiveReport_ReportStart()
{
    // The questions come before the code is looked at, so they are asked for any code. A code
    // other than 114 or 115 keeps the constructor's title and gets an empty query.
    const MissingBounds b =
        askFromDate(*this, QStringLiteral("ترتيب شماره سند 1 --- ترتيب شماره موتور 2 --- ترتيب شماره شاسي 3"));
    const int code = shell::Report_Code;
    if (code == 114)
        label(QStringLiteral("Label2")).setCaption(QStringLiteral("ليست اسناد فاقد پلاك"));
    else if (code == 115)
        label(QStringLiteral("Label2")).setCaption(QStringLiteral("ليست اسناد فاقد تاريخ ثبت پلاك"));
    openWithPrintDate(missingSql(code, b));
}

ActiveReport26::ActiveReport26() : ManagementReport(QStringLiteral("ActiveReport26"))
{
    addList({QStringLiteral("ليست اسناد فاقد خريدار"), kPrintWidth, 1900, 400, 300,
             {
                 {QStringLiteral("رديف"), "Field1", {}, 800},
                 {QStringLiteral("شماره سند"), "Field2", "doc_no", 1500},
                 {QStringLiteral("شماره موتور"), "Field3", "motor_no", 2200},
                 {QStringLiteral("شماره بدنه"), "Field4", "cover_no", 2200},
                 {QStringLiteral("پلاك"), "Field5", "pelak", 1400},
                 {QStringLiteral("سريال پلاك"), "Field6", "pelak_serial", 1400},
             }});
    addFromDate(*this);
}

// The LEFT JOIN keeps motorcycles with no Buy row, whose Buy_Name then comes out NULL; an inner
// join would drop exactly the rows wanted. A Buy row with a NULL name also counts as no buyer. The
// sort column carries its table name because doc_no exists in both tables.
QString ActiveReport26::noBuyerSql(const MissingBounds& b)
{
    const QString order = sortColumn(b.sort, "pelak");
    if (order.isEmpty())
        return {};
    return QStringLiteral("SELECT daily_make.doc_no, daily_make.motor_no, daily_make.cover_no, daily_make.pelak, "
                          "daily_make.make_date, daily_make.pelak_serial, Buy.Buy_Name") +
           QStringLiteral(" FROM daily_make LEFT JOIN Buy ON daily_make.doc_no = Buy.Doc_No WHERE daily_make.make_date>=") +
           sqlText(b.date1) + QStringLiteral(" and (((Buy.Buy_Name) Is Null))") + QStringLiteral(" order by daily_make.") +
           order;
}

void ActiveReport26::ActiveReport_ReportStart()
{
    const MissingBounds b = askFromDate(*this, QStringLiteral("ترتيب شماره سند 1 --- ترتيب شماره موتور 2 --- ترتيب پلاك 3"));
    const QString sql = noBuyerSql(b);
    // An invalid sort answer closes this list instead of leaving an empty page as ActiveReport24
    // does. The return keeps the empty query from being opened on a report already unloaded.
    if (sql.isEmpty()) {
        reports::unload(this);
        return;
    }
    openWithPrintDate(sql);
}

VELMAR_REPORT(ActiveReport43);
VELMAR_REPORT(ActiveReport24);
VELMAR_REPORT(ActiveReport26);

} // namespace management
