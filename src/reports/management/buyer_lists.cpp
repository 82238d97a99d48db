/*
 * Builds two landscape buyer reports. Each constructor lays out the sections and binds fields to
 * query columns; the start event then asks for the answers, turns them into SQL text through a
 * static function and opens the data with it. The first report is a flat table whose plate cell is
 * filled in code row by row, while the second groups its rows by plate region and prints each
 * buyer on two ruled lines. Layout runs from right to left, so positions are worked out by
 * subtracting widths from the right edge.
 */
#include "reports/management/buyer_lists.h"

#include "platform/core/vb.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"

#include <QTime>

namespace management {

namespace {
constexpr double kLandscapeRight = 16214; // landscape A4 within the default margins
} // namespace

// ---- buyers by production date ----------------------------------------------------------

ActiveReport47::ActiveReport47() : ManagementReport(QStringLiteral("ActiveReport47"))
{
    // Its columns span more than a portrait page: it prints landscape.
    pageSettings().orientation = 2;
    // Only the first counter is named here; the empty second name leaves this report without a row
    // number, and its table has no such column.
    setCounterFields(QStringLiteral("Field8"), {});
    PageHeader().setHeight(1600);
    Detail().setHeight(400);
    PageFooter().setHeight(0);
    addPageTitles(kLandscapeRight, QStringLiteral("اطلاعات كارت هوشمند سوخت موتور سيكلت"), 6000);
    // The left edge is 16214 - 6000 - 1800 = 8414 and the width 1700, so the label ends at 10114,
    // 100 short of the 6000 given to the page titles. A wider title needs the same change here.
    PageHeader().addLabel(QStringLiteral("Label35"), kLandscapeRight - 6000 - 1800, 567, 1700, 425, QStringLiteral("سيستم وارک"))
        .setFont(11, true);
    // The widths add up to 16100 of the 16214 available, so only 114 is left; widening one column
    // means narrowing another. Field13 has no data column because Detail_Format fills it.
    addTable(PageHeader(), 1150, kLandscapeRight, 425,
             {
                 {QStringLiteral("شماره بدنه"), "Field2", "cover_no", 1700},
                 {QStringLiteral("شماره موتور"), "Field3", "motor_no", 1600},
                 {QStringLiteral("مدل"), "Field4", "model", 600},
                 {QStringLiteral("رنگ"), "Field5", "color_Name", 800},
                 {QStringLiteral("شماره پلاك"), "Field13", {}, 1300},
                 {QStringLiteral("شماره سند"), "Field6", "doc_NO", 900},
                 {QStringLiteral("تاريخ سند"), "Field9", "make_date", 1000},
                 {QStringLiteral("نام و نام خانوادگي"), "Field10", "buy_name", 1800, Align::Right},
                 {QStringLiteral("ش شناسنامه"), "Field11", "buy_id_no", 1000},
                 {QStringLiteral("نام پدر"), "Field12", "buy_father", 1000, Align::Right},
                 {QStringLiteral("شماره ملي"), "Field14", "buy_national_code", 1200},
                 {QStringLiteral("كد پستي"), "Field15", "buy_pro_code", 1200},
                 {QStringLiteral("آدرس"), "Field16", "buy_address", 2000, Align::Right},
             });
    // Engine, frame and national numbers stay whole on one line.
    for (const char* name : {"Field2", "Field3", "Field4", "Field5", "Field13", "Field6", "Field9", "Field10", "Field11",
                             "Field12", "Field14", "Field15", "Field16"})
        field(QString::fromLatin1(name)).setFont(8);
    // The plate is set in code, number and series together: one unit, as its columns are.
    field(QStringLiteral("Field13")).setUnbroken(true);
}

// The date range is always in the text, and the product condition joins it only when one was
// given. Rows come out by production date, then by document number within a date.
QString ActiveReport47::buyerSql(const BuyerListAnswers& a)
{
    QString sql =
        QStringLiteral("select * from buy_Q where ") + textRange(QStringLiteral("make_date"), a.date1, a.date2, Spelling::Tight);
    // Val reads the leading number of the answer, so "0", an empty answer and plain words all give
    // 0 and add no condition. With "12" the condition is added, and the answer goes in as text
    // through sqlText, not as the number Val read.
    if (vb::Val(a.product) != 0)
        sql += QStringLiteral(" and pro_code=") + sqlText(a.product);
    return sql + QStringLiteral(" order by make_date,doc_no");
}

// The three questions come before the data is opened because the query is built from their
// answers. The date defaults are all zeros and all nines, the two ends of the range.
void ActiveReport47::ActiveReport_ReportStart()
{
    const QString title = QStringLiteral("انتخاب تاريخ گزارش");
    BuyerListAnswers a;
    a.date1 = fullYearDate(tk::inputBox(QStringLiteral("از تاريخ:"), title, QStringLiteral("00/00/00")));
    a.date2 = fullYearDate(tk::inputBox(QStringLiteral("تا تاريخ:"), title, QStringLiteral("99/99/99")));
    a.product = tk::inputBox(QStringLiteral("لطفا كد سيستم را وارد نمائيد. در غير اينصورت عدد صفر را وارد كنيد"),
                             QStringLiteral("انتخاب نوع سيستم"), QStringLiteral("0"));
    openWithToday(buyerSql(a));
}

// Joins the two plate columns of the current row: "12345" and "678" print as "12345--678", and a
// serial alone prints as "--678".
void ActiveReport47::Detail_Format()
{
    // Each row's plate from that row alone; a row with neither part prints nothing.
    QString plate;
    tk::attempt([&] {
        auto& rs = Data1.Recordset();
        const QString pelak = rs.Fields(QStringLiteral("Pelak")).Value().toString();
        const QString serial = rs.Fields(QStringLiteral("Pelak_serial")).Value().toString();
        if (!pelak.isEmpty() || !serial.isEmpty())
            plate = pelak + QStringLiteral("--") + serial;
    });
    // Set on every row, even with an empty plate, so the text of the row before can't stay in the
    // cell. The plate is assigned last in the step above, so a read that stops early leaves it
    // empty.
    field(QStringLiteral("Field13")).setText(plate);
}

// ---- buyers by plate region -------------------------------------------------------------

ActiveReport66::ActiveReport66() : ManagementReport(QStringLiteral("ActiveReport66"))
{
    // Must come before the header is built: Label4 below takes its caption from title().
    setTitle(QStringLiteral("گزارش ليست خريداران موتور بتفکيک منطقه پلاک"));
    pageSettings().orientation = 2;
    setCounterFields(QStringLiteral("Field2"), QStringLiteral("Field5"));
    // No date field is named, since the start event writes the date together with the time into
    // Field1 itself.
    setDateField({});
    const double right = kLandscapeRight;
    Section& ph = PageHeader();
    ph.setHeight(1050);
    ph.addLabel(QStringLiteral("Label3"), right - 6000, 0, 6000, 480).setFont(14, true).setAlignment(Align::Center);
    ph.addLabel(QStringLiteral("Label4"), right - 6000, 500, 6000, 425, title()).setFont(12, true).setAlignment(Align::Center);
    captioned(ph, 3500, 100, 330, QStringLiteral("Label5"), QStringLiteral(":زمان گزارش"), 1200, QStringLiteral("Field1"), {}, 2200);
    captioned(ph, 3500, 480, 330, QStringLiteral("Label6"), QStringLiteral(":صفحه"), 1200, QStringLiteral("Field2"), {}, 2200);

    Section& region = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("Pelak_serial"));
    region.setHeight(1300);
    // The left edge of the region's code field is kept so that the region's name can end exactly
    // where the code begins, whatever width the caption and code take.
    const double x = captioned(region, right, 0, 400, QStringLiteral("Label7"), QStringLiteral(":منطقه پلاک"), 1200,
                               QStringLiteral("Field3"), QStringLiteral("Pelak_serial"), 1500).left;
    region.addField(QStringLiteral("Field4"), x - 3000, 0, 3000, 400, QStringLiteral("serial_name")).setFont(10);

    // Two ruled lines of headings and of fields, the row number spanning both at the right.
    const QList<QList<Column>> lines{
        {{QStringLiteral("نام خريدار"), "Field6", "Buy_Name", 2200, Align::Right},
         {QStringLiteral("نام پدر"), "Field7", "Buy_Father", 1500, Align::Right},
         {QStringLiteral("محل صدور"), "Field8", "Buy_Sodor", 1500},
         {QStringLiteral("کد"), "Field9", "Pro_Code", 900},
         {QStringLiteral("نام محصول"), "Field10", "Pro_Name", 2000, Align::Right},
         {QStringLiteral("شماره پلاک"), "Field11", "Pelak", 1900},
         {QStringLiteral("شماره شاسي"), "Field17", "cover_no", 2500},
         {QStringLiteral("کد پستي"), "Field12", "Buy_Pro_Code", 1500}},
        {{QStringLiteral("تلفن"), "Field13", "Buy_Tel", 2200},
         {QStringLiteral("شناسنامه"), "Field14", "Buy_Id_No", 1500},
         {QStringLiteral("ش ملي"), "Field15", "Buy_National_code", 1500},
         {QStringLiteral("رنگ"), "Field16", "Color_Name", 900},
         {QStringLiteral("نماينده"), "Field18", "Kandid_Name", 2000, Align::Right},
         {QStringLiteral("آدرس"), "Field19", "Buy_Address", 5900, Align::Right}},
    };
    // Both sections share these measures. The headings end at 450 + 2 * 400 = 1250, within the
    // region header's height of 1300; a change to h or headTop must keep that true.
    constexpr double rowNo = 600, h = 400, headTop = 450;
    Section& d = Detail();
    d.setHeight(2 * h);
    // Both counters run on across the two lines and both sections, so names stay unique. The 14
    // columns take Label20 to Label33, clear of Label3 to Label7 above and Label40 below.
    int n = 0, label = 20;
    auto rule = [&](Section& s, double x1, double y1, double x2, double y2) {
        s.addLine(QStringLiteral("Line%1").arg(++n), x1, y1, x2, y2);
    };
    double tableLeft = right;
    for (int l = 0; l < lines.size(); ++l) {
        // Each line starts again at the left edge of the row number, 16214 - 600 = 15614, and
        // every column moves it left by its width. Both lines' widths add up to 14000, so both end
        // at 1614; keep the sums equal or the outer frame won't fit the shorter line.
        double cx = right - rowNo;
        for (const Column& c : lines[l]) {
            cx -= c.width;
            region.addLabel(QStringLiteral("Label%1").arg(label++), cx, headTop + l * h, c.width, h, c.heading)
                .setFont(9, true)
                .setAlignment(Align::Center);
            // The cell is 1900 wide with its left edge at 5614, so the number starts at 6564 and
            // the series at 5614, each 950 wide.
            if (c.field == QLatin1String("Field11")) {
                // The plate's number at the right of its cell, its series at the left.
                d.addField(c.field, cx + c.width / 2, l * h, c.width / 2, h, c.dataField).setFont(9).setAlignment(Align::Center);
                d.addField(QStringLiteral("Field20"), cx, l * h, c.width / 2, h, QStringLiteral("Pelak_serial"))
                    .setFont(9)
                    .setAlignment(Align::Center);
            } else {
                d.addField(c.field, cx, l * h, c.width, h, c.dataField).setFont(9).setAlignment(c.align);
            }
            // Each column draws the rule at its own left edge, in the heading and in the row
            // alike, so the two line up on the page. The right edge and the row number's edge are
            // drawn after the loop.
            rule(region, cx, headTop + l * h, cx, headTop + (l + 1) * h);
            rule(d, cx, l * h, cx, (l + 1) * h);
        }
        tableLeft = std::min(tableLeft, cx);
    }
    region.addLabel(QStringLiteral("Label40"), right - rowNo, headTop, rowNo, 2 * h, QStringLiteral("رديف")).setFont(9, true).setAlignment(Align::Center);
    d.addField(QStringLiteral("Field5"), right - rowNo, 0, rowNo, 2 * h).setFont(9).setAlignment(Align::Center);
    // The middle rule stops at the row number's column, so that the heading there stays one cell
    // two lines high. The rows below do the same.
    for (double y : {0.0, h, 2 * h})
        rule(region, tableLeft, headTop + y, y == h ? right - rowNo : right, headTop + y);
    rule(d, tableLeft, h, right - rowNo, h);
    rule(d, tableLeft, 2 * h, right, 2 * h);
    rule(region, right, headTop, right, headTop + 2 * h);
    rule(region, right - rowNo, headTop, right - rowNo, headTop + 2 * h);
    rule(d, right, 0, right, 2 * h);
    rule(d, right - rowNo, 0, right - rowNo, 2 * h);
    rule(d, tableLeft, 0, tableLeft, 2 * h);
    rule(region, tableLeft, headTop, tableLeft, headTop + 2 * h);
    GroupFooter(1).setHeight(200);
    // Field5 has no data column; its number comes from this count, which follows the region group.
    numberRowsPerGroup(1, QStringLiteral("Field5"));
}

// Without a region the year is ignored and the regions are sorted so that each forms one group.
// With a region, the year is compared to the first four characters of fix_date, so "1390" keeps
// "1390/05/12"; an empty year adds no condition.
QString ActiveReport66::regionSql(const RegionAnswers& a)
{
    if (a.region.isEmpty())
        return QStringLiteral("select * from Detail_Buy_Q order by Pelak_serial");
    const QString year = a.year.isEmpty() ? QString() : QStringLiteral(" and left(fix_date,4)=") + sqlText(a.year);
    return QStringLiteral("select * from Detail_Buy_Q where pelak_serial=") + sqlText(a.region) + year
           + QStringLiteral(" order by Pelak_serial");
}

// The region is asked first, and the year is asked even when the region is left empty, though
// regionSql then doesn't use it.
void ActiveReport66::ActiveReport_ReportStart()
{
    RegionAnswers a;
    a.region = tk::inputBox(QStringLiteral("لطفا منطقه پلاک را وارد نمائيد"), QStringLiteral("انتخاب منطقه پلاک"));
    // This year by default: a two-digit year matches no plating date.
    a.year = tk::inputBox(QStringLiteral("از سال:"), QStringLiteral("انتخاب سال"), shell::Today_Date.left(4));
    openDataOrSay(regionSql(a));
    label(QStringLiteral("Label3")).setCaption(shell::Company_Title);
    field(QStringLiteral("Field1")).setText(shell::Today_Date + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    resetCounters();
}

// The base class handles the click first, for every tool; "Copy" then adds its own steps. The SQL
// text is stored before the window is shown, so that it is already there when the window opens.
void ActiveReport66::ActiveReport_ToolbarClick(const Tool& tool)
{
    ManagementReport::ActiveReport_ToolbarClick(tool);
    if (tool.caption == QLatin1String("Copy")) {
        tk::silent({
            [this] { shell::Export_Sql = exportSql(); },
            [] { tk::forms::get(QStringLiteral("Form35")).Show(); },
        });
    }
}

VELMAR_REPORT(ActiveReport47);
VELMAR_REPORT(ActiveReport66);

} // namespace management
