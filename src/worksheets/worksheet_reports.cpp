/*
 * Lays out two landscape reports in code, each as one ruled table with its headings in the page
 * header and its fields in the detail section. A constructor sets the title and counter fields,
 * lets landscapePage place the titles, date and page number, then hands addRuledTable a list of
 * columns and adjusts single fields last. When the report starts, the shared start handler fills
 * in the connection, date, counters and company title. Fields are found by name, so they must have
 * been added before a later step looks them up. Positions are in twips.
 */
#include "worksheets/worksheet_reports.h"

#include "shell/module1.h"

#include "platform/toolkit/steps.h"

namespace worksheets {

using platform::report::Field;
using platform::report::VAlign;

// Field7 is the print date box that landscapePage adds, so a report of this class has to call
// landscapePage in its constructor.
void WorksheetReport::ActiveReport_ReportStart()
{
    // The caller's Source stays: the report prints the grid's own query.
    platform::toolkit::silent({
        [&] { Data1.setConnectionString(shell::Sql_ConnStr); },
        [&] { field(QStringLiteral("Field7")).setText(shell::Today_Date); },
        [&] { resetCounters(); },
        [&] { setCompanyTitle(); },
    });
}

// Works in two passes: the first finds the table's outer edges, the second places each cell. Each
// labelled cell draws just its left edge, which also serves as the right edge of its neighbour.
// The top rule is left to the caller, because headings may start at different heights.
void WorksheetReport::addRuledTable(const QList<Cell>& cells, double headTop, double headBottom, double rowHeight,
                                    double fieldPoints)
{
    Section& head = PageHeader();
    Section& detail = Detail();
    // The list must not be empty, since its first cell seeds the span. The cells may come in any
    // order: ActiveReport41 starts with 13748 to 16157, and the loop widens that to 0 to 16157.
    double left = cells.first().from, right = cells.first().to;
    for (const Cell& c : cells) {
        left = std::min(left, c.from);
        right = std::max(right, c.to);
    }
    // The bottom edge of the headings and of a row. The detail rule prints with each record, so
    // one line here separates all the rows.
    rule(head, left, headBottom, right, headBottom);
    rule(detail, left, rowHeight, right, rowHeight);
    // The outermost right edge has no neighbour to draw it, so it is drawn here once per section.
    rule(head, right, headTop, right, headBottom);
    rule(detail, right, 0, right, rowHeight);
    for (const Cell& c : cells) {
        // A negative headTop means the table's own. With a bottom of 1134, an ordinary heading
        // from 850 is 284 high, and one from 567 is 567 high, room for two lines.
        const double top = c.headTop >= 0 ? c.headTop : headTop;
        // A cell without a label gets neither a heading nor a left rule. That is how two fields
        // share one column: Field12 and Field32 both stand under the heading that spans 13748 to
        // 16157.
        if (!c.label.isEmpty()) {
            auto& h = head.addLabel(c.label, c.from, top, c.to - c.from, headBottom - top, c.heading);
            h.setFont(c.headPoints).setAlignment(Align::Center);
            h.verticalAlignment = VAlign::Middle;
            rule(head, c.from, top, c.from, headBottom);
            rule(detail, c.from, 0, c.from, rowHeight);
        }
        // The field's span may differ from its heading's, narrower to share a column or wider for
        // long names. The unset mark is -1 because 0 is a real position, the table's left edge.
        if (!c.field.isEmpty()) {
            const double from = c.fieldFrom >= 0 ? c.fieldFrom : c.from;
            const double to = c.fieldTo >= 0 ? c.fieldTo : c.to;
            detail.addField(c.field, from, 0, to - from, 283, c.dataField).setFont(fieldPoints).setAlignment(c.align);
        }
    }
}

// The counter runs across both sections and is raised before use, so names start at Line1 and none
// repeats within a report.
void WorksheetReport::rule(Section& section, double x1, double y1, double x2, double y2)
{
    section.addLine(QStringLiteral("Line%1").arg(++lines_), x1, y1, x2, y2);
}

// Fills the top of the page header with two lines, 0 to 283 and 283 to 567. A table's headings
// must therefore start at 567 or lower, as both reports' do.
void WorksheetReport::landscapePage(double headHeight, double companyLeft, double right, double titleLeft,
                                    const QString& title)
{
    pageSettings().orientation = 2;
    auto& ph = PageHeader();
    ph.setHeight(headHeight);
    // Both tables draw their row rule at 283, which this height must still contain.
    Detail().setHeight(300);
    PageFooter().setHeight(360);
    ph.addLabel(QStringLiteral("Label1"), companyLeft, 0, right - companyLeft, 283).setFont(9, true).setAlignment(Align::Right);
    ph.addLabel(QStringLiteral("Label2"), titleLeft, 283, right - titleLeft, 284, title).setFont(9, true).setAlignment(Align::Right);
    // Left empty here; ActiveReport_ReportStart writes the date into Field7.
    captioned(ph, 3543, 0, 283, QStringLiteral("Label4"), QStringLiteral("تاريخ گزارش"), 1275, QStringLiteral("Field7"), {}, 1559, 8)
        .setFont(8, true)
        .setAlignment(Align::Right);
    // Field8 is the name both constructors pass first to setCounterFields, so the two must stay
    // the same.
    captioned(ph, 3543, 283, 284, QStringLiteral("Label3"), QStringLiteral("صفحه"), 1275, QStringLiteral("Field8"), {}, 1559, 8)
        .setFont(8, true)
        .setAlignment(Align::Right);
}

namespace {

// Where the plate number's box ends and its series' box begins.
constexpr double kPlateSplit = 3024;
} // namespace

ActiveReport41::ActiveReport41() : WorksheetReport(QStringLiteral("ActiveReport41"))
{
    // Viewer and PDF take the name of the worksheet that prints it, without its row count.
    setTitle(QStringLiteral("كاربرگ توليد"));
    // The second name is empty because this table has no row number column.
    setCounterFields(QStringLiteral("Field8"), {});
    landscapePage(1170, 10205, 16157, 13039, QStringLiteral("گزارش كاربرگ توليد"));
    const Align R = Align::Right, C = Align::Center;
    // The six narrow headings start higher, under their own rule, two lines of 7 points.
    auto narrow = [](Cell c) {
        c.headTop = 567;
        c.headPoints = 7;
        return c;
    };
    // Columns run from right to left and meet edge to edge, so moving one boundary means changing
    // it in both neighbours. The dataField names must be columns of the query that the window
    // hands over.
    addRuledTable(
        {
            {"سيستم", "Label16", 13748, 16157, "Field12", "Pro_Name", R, 13748, 15591},
            {{}, {}, 13748, 16157, "Field32", "pro_code", R, 15591, 16157},
            {"شماره موتور", "Label20", 12614, 13748, "Field13", "Motor_No", R},
            {"شماره بدنه", "Label24", 10772, 12614, "Field14", "Cover_NO", R},
            {"رنگ", "Label22", 9780, 10772, "Field16", "Color_Name", C},
            {"طرح", "Label25", 8646, 9780, "Field21", "Design_Name", C},
            {"سند", "Label26", 7654, 8646, "Field18", "Doc_No", C},
            {"سفارش", "Label27", 6945, 7654, "Field19", "order_No", C},
            {"بارنامه", "Label29", 6094, 6945, "Field22", "barname", C},
            {"نماينده", "Label28", 3685, 6094, "Field20", "kandid_name", C, 3543, 6094},
            {"پلاك", "Label30", 2551, 3685, "Field23", "pelak", R, kPlateSplit, 3685},
            {{}, {}, 2551, 3685, "Field24", "pelak_serial", Align::Left, 2551, kPlateSplit},
            narrow({"ارسال سند", "Label31", 2126, 2551, "Field25", "completed_sanad", R}),
            narrow({"سند خام", "Label32", 1701, 2126, "Field26", "completed_sanad_empty", R}),
            narrow({"صدور كارت", "Label33", 1276, 1701, "Field27", "sodor_kart", R}),
            narrow({"ارسال كارت", "Label34", 850, 1276, "Field28", "kart_kandid", R}),
            narrow({"ارسال بيمه", "Label35", 425, 850, "Field29", "bime_kandid", R}),
            narrow({"ارسال سوخت", "Label36", 0, 425, "Field30", "kart_oil", R}),
        },
        850, 1134, 283, 8.5);
    // The top rule comes in two pieces, as the headings start at two heights: 850 from 2551 to the
    // right edge, and 567 over the six narrow columns.
    rule(PageHeader(), 2551, 850, 16157, 850);
    rule(PageHeader(), 0, 567, 2551, 567);
    // The plate cell is too narrow for an 8-digit number beside its series at the row's size:
    // the two meet at the split in smaller type instead of printing over each other.
    for (const char* name : {"Field23", "Field24"}) {
        // Has to follow addRuledTable, which creates these fields and gives them the row's 8.5
        // points.
        Field& f = field(QString::fromLatin1(name));
        f.setFont(7);
        f.padding = 10;
    }
}

ActiveReport42::ActiveReport42() : WorksheetReport(QStringLiteral("ActiveReport42"))
{
    setTitle(QStringLiteral("کاربرگ خريدار")); // as its worksheet's menu item
    // Field9 is the row number. Its cell below has no dataField, since the number comes from the
    // counter and not from the query.
    setCounterFields(QStringLiteral("Field8"), QStringLiteral("Field9"));
    // The table is 16016 twips wide: only a landscape page holds it whole.
    landscapePage(870, 10063, 16016, 12898, QStringLiteral("گزارش كاربرگ خريدار"));
    const Align R = Align::Right, C = Align::Center;
    // The two name fields begin 142 twips left of their headings (13039 against 13181), which
    // gives long names a little more room.
    addRuledTable(
        {
            {"رديف", "Label11", 15449, 16016, "Field9", {}, C},
            {"خريدار", "Label12", 13181, 15449, "Field10", "buy_name", R, 13039, 15449},
            {"نام پدر", "Label23", 11906, 13181, "Field11", "buy_father", R, 11764, 13181},
            {"ش شناسنامه", "Label16", 10630, 11906, "Field12", "buy_id_no", C},
            {" تولد", "Label20", 9921, 10630, "Field13", "buy_reg_date", C},
            {"محل صدور", "Label24", 8646, 9921, "Field14", "buy_sodor", C},
            {"نماينده", "Label21", 7795, 8646, "Field15", "kandid_code", C},
            {"شماره موتور", "Label22", 6378, 7795, "Field16", "motor_no", C},
            {"شماره بدنه", "Label25", 4961, 6378, "Field17", "cover_no", C},
            {"سند", "Label26", 3543, 4961, "Field18", "Doc_No", C},
            {"پلاك", "Label27", 2409, 3543, "Field19", "pelak", C},
            {"سريال", "Label28", 1134, 2409, "Field20", "pelak_serial", C},
            {"سفارش", "Label29", 0, 1134, "Field21", "order_No", C},
        },
        567, 850, 283, 8.5);
    // All headings start at 567 here, so a single line closes the top.
    rule(PageHeader(), 0, 567, 16016, 567);
    // A whole date is wider than its cell at 8.5 points in our font; a smaller cut keeps it on
    // its one line instead of cutting its day.
    field(QStringLiteral("Field13")).setFont(6);
}

// The same name is written as text in the constructor and in the report entry of form6Sheet and
// form34Sheet; a rename must reach them all.
VELMAR_REPORT(ActiveReport41);
VELMAR_REPORT(ActiveReport42);

} // namespace worksheets
