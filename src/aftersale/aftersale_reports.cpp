/*
 * Builds three printed reports: the guarantee or smart-card list, the insurance list and the sales
 * invoice. Each constructor lays out named labels and fields in sections, and the start event then
 * adjusts them by those same names, opens the data and resets the numbering, so a control renamed
 * in one place must be renamed in the other. The two lists share the helpers for titles, date and
 * page, and the ruled table. The invoice also carries a running sum, net_, from its group header
 * through the lines to the footer, where tax, levy and total are worked out.
 */
#include "aftersale/aftersale_reports.h"
#include "platform/core/typed_number.h"
#include "aftersale/aftersale_kit.h"

#include "platform/data/sql_text.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <tuple>

namespace aftersale {

using namespace platform::report;
namespace tk = platform::toolkit;
using platform::data::sqlText;

namespace {

// A boxed cell of a ruled table: its heading label over its Detail control.
struct Cell {
    // label is the control name a start event finds the heading by; heading is the text it shows
    // at first.
    QString label, heading;
    QString field, dataField; // field empty: the cell holds a control made apart (a tick box)
    double left, width;
};

// Headings in `header` from headTop, the cells' controls in Detail, every cell boxed by lines
// that run on through the heading row. Unlike Report_Base::addTable, every heading keeps the
// label name its report start switches by (Label10, Label9), and a cell may hold a tick box.
void ruledTable(Section& header, double headTop, double headHeight, Section& detail, double rowHeight,
                const QList<Cell>& cells, double pointSize)
{
    // One counter runs through both sections, so line names do not repeat within a table: seven
    // cells make 5 outer lines and 7 x 2 left edges, Line1 to Line19. A second table in the same
    // report would start at Line1 again.
    int lines = 0;
    auto line = [&](Section& s, double x1, double y1, double x2, double y2) {
        s.addLine(QStringLiteral("Line%1").arg(++lines), x1, y1, x2, y2);
    };
    // cells must hold at least one cell. The outer edges are searched for, so the cells may come
    // in any order; the reports here list them from right to left, as the table is read.
    double left = cells.first().left, right = left;
    for (const Cell& c : cells) {
        left = std::min(left, c.left);
        right = std::max(right, c.left + c.width);
    }
    line(header, left, headTop, right, headTop);
    line(header, left, headTop + headHeight, right, headTop + headHeight);
    // A row draws only its bottom rule. Its top is the rule of the row before, or the heading's
    // bottom rule for the first row, which is why the header section has to end exactly at headTop
    // + headHeight.
    line(detail, left, rowHeight, right, rowHeight);
    line(header, right, headTop, right, headTop + headHeight);
    line(detail, right, 0, right, rowHeight);
    for (const Cell& c : cells) {
        auto& h = header.addLabel(c.label, c.left, headTop, c.width, headHeight, c.heading);
        h.setFont(10, true).setAlignment(Align::Center);
        h.verticalAlignment = VAlign::Middle;
        if (!c.field.isEmpty()) {
            auto& f = detail.addField(c.field, c.left, 0, c.width, rowHeight, c.dataField);
            // Engine and frame numbers are long: a smaller size keeps them whole in their cells
            // (a value longer still wraps, as every field does).
            f.setFont(pointSize).setAlignment(Align::Center);
            f.verticalAlignment = VAlign::Middle;
        }
        // Each cell draws its left edge only, and its right edge is the left edge of its neighbour
        // or the outer line drawn above. Cells must therefore meet without a gap.
        line(header, c.left, headTop, c.left, headTop + headHeight);
        line(detail, c.left, 0, c.left, rowHeight);
    }
}

// The company's name over the report's title, which the viewer and the PDF carry too.
void titles(Report& r, Section& s, double companyLeft, double companyWidth, const QString& title, double titleLeft,
            double titleTop, double titleWidth)
{
    // Label1 is made without a text here; the title goes both to the report itself and to Label2.
    r.setTitle(title);
    s.addLabel(QStringLiteral("Label1"), companyLeft, 0, companyWidth, 425).setFont(14, true).setAlignment(Align::Center);
    s.addLabel(QStringLiteral("Label2"), titleLeft, titleTop, titleWidth, 425, title).setFont(12, true).setAlignment(Align::Center);
}

// "تاريخ گزارش" over "صفحه" at the page's left edge, their fields `width` wide and the captions as wide again.
void dateAndPage(Section& s, double width, double dateTop, double pageTop, double pointSize)
{
    // Both tuples must have the same element types, since the braced list takes one type from
    // them. The captions are Persian and need fromUtf8, while the field names are plain ASCII.
    for (const auto& [top, label, caption, field] :
         {std::tuple{dateTop, "Label4", "تاريخ گزارش", "Field7"}, std::tuple{pageTop, "Label3", "صفحه", "Field8"}})
        shell::Report_Base::captioned(s, width + 1276, top, 283, QString::fromUtf8(label), QString::fromUtf8(caption), 1276,
                                      QString::fromLatin1(field), {}, width)
            .setFont(pointSize)
            .setAlignment(Align::Center);
}

} // namespace

// ---- guarantee and smart card -----------------------------------------------------------

const QString ActiveReport11::kSql = QStringLiteral(" SELECT * FROM Garanti2_Q ORDER BY Pelak");

ActiveReport11::ActiveReport11() : Report_Base(QStringLiteral("ActiveReport11"))
{
    // Field8 is the page field made by dateAndPage and Field14 the row-number cell of the table,
    // which is why that cell has no data column.
    setCounterFields(QStringLiteral("Field8"), QStringLiteral("Field14"));
    pageSettings() = {.leftMargin = 600, .rightMargin = 100, .topMargin = 400, .bottomMargin = 400};
    // 1290 is where the table's heading ends, 850 + 440, so the heading's bottom rule lies
    // directly on the first row. The Detail height likewise equals the table's row height of 450.
    PageHeader().setHeight(1290);
    Detail().setHeight(450);
    PageFooter().setHeight(360);
    titles(*this, PageHeader(), 5244, 5386, QStringLiteral("گزارش گارانتي"), 7795, 425, 2835);
    dateAndPage(PageHeader(), 1559, 142, 425, 10);
    // Each cell's left plus its width gives the left of the cell listed before it, as 8646 + 1275
    // = 9921. Changing one width means moving its neighbours too.
    ruledTable(PageHeader(), 850, 440, Detail(), 450,
               {
                   {QStringLiteral("Label11"), QStringLiteral("رديف"), QStringLiteral("Field14"), {}, 9921, 709},
                   {QStringLiteral("Label5"), QStringLiteral("شماره پلاك"), QStringLiteral("Field9"), QStringLiteral("Pelak"), 8646, 1275},
                   {QStringLiteral("Label6"), QStringLiteral("شماره موتور"), QStringLiteral("Field10"), QStringLiteral("Motor_No"), 7370, 1276},
                   {QStringLiteral("Label7"), QStringLiteral("شماره بدنه"), QStringLiteral("Field11"), QStringLiteral("Cover_No"), 6236, 1134},
                   {QStringLiteral("Label8"), QStringLiteral("نمايندگي"), QStringLiteral("Field12"), QStringLiteral("Kandid_Name"), 3402, 2834},
                   {QStringLiteral("Label10"), QStringLiteral("استفاده از گارانتي"), {}, {}, 1843, 1559},
                   {QStringLiteral("Label9"), QStringLiteral("تاريخ استفاده از گارانتي"), QStringLiteral("Field13"), QStringLiteral("Date"), 0, 1843},
               },
               7);
    // Fills the cell of Label10, which was given no field. The box is centred in it: 2409 + 426 /
    // 2 = 2622, and the cell's middle is 1843 + 1559 / 2 = 2622.5.
    Detail().addCheckBox(QStringLiteral("CheckBox1"), 2409, 0, 426, 450, QStringLiteral("Garanty"));
}

void ActiveReport11::ActiveReport_ReportStart()
{
    tk::silent({
        [this] { pageSettings().orientation = 1; },
        [this] { setCompanyTitle(); },
        // Guarantee use (33) or smart-card receipt (35); any other code keeps the layout's.
        [this] {
            if (shell::Report_Code != 33 && shell::Report_Code != 35)
                return;
            const bool card = shell::Report_Code == 35;
            // Picks the text by report code; it serves captions and column names alike, as the
            // column names are ASCII and so valid UTF-8.
            auto either = [card](const char* guarantee, const char* smartCard) {
                return QString::fromUtf8(card ? smartCard : guarantee);
            };
            const QString title = either("گزارش گارانتي", "گزارش کارت هوشمند");
            label(QStringLiteral("Label2")).setCaption(title);
            setTitle(title);
            label(QStringLiteral("Label10")).setCaption(either("استفاده گارانتي", "دريافت کارت هوشمند"));
            label(QStringLiteral("Label9")).setCaption(either("تاريخ استفاده", "تاريخ دريافت"));
            // Both variants read the same query, kSql, and differ only in the columns bound here:
            // Garanty and Date for guarantee use, sharp_card and sharp_date for the smart card.
            checkBox(QStringLiteral("CheckBox1")).dataField = either("Garanty", "sharp_card");
            field(QStringLiteral("Field13")).dataField = either("Date", "sharp_date");
        },
        [this] { openDataOrThrow(kSql); },
        [this] { setPrintDate(); },
        // Rows are numbered from 1 in every run, pages too.
        [this] { resetCounters(); },
    });
}

// ---- insurance --------------------------------------------------------------------------

namespace {
// Ends without a blank; the pieces that may follow it each begin with their own, because
// insuranceSql joins them as they are.
const QString kInsuranceSelect = QStringLiteral(
    "SELECT daily_make.doc_no, daily_make.pelak, daily_make.pelak_serial, daily_make.cover_no, daily_make.motor_no, "
    "buy_daily_Q.Buy_Name, buy_daily_Q.kandid_code, kandid.kandid_name, bime.bime, bime.bime_date,bime.row");
// Starts from bime with left joins, so an insurance row stays in the list even when its document
// has no production or purchase row; the columns of the missing side are then null.
const QString kInsuranceFrom = QStringLiteral(
    " FROM (bime LEFT JOIN daily_make ON bime.doc_no = daily_make.doc_no) LEFT JOIN (buy_daily_Q LEFT JOIN kandid ON "
    "buy_daily_Q.kandid_code = kandid.kandid_code) ON daily_make.doc_no = buy_daily_Q.doc_no");
// Ends with the insurance row's key: rows of equal keys come in the order they were entered.
const QString kInsuranceOrder = QStringLiteral(" ORDER BY buy_daily_Q.kandid_code,daily_make.doc_no,bime.row,bime.rowid");
} // namespace

ActiveReport48::ActiveReport48() : Report_Base(QStringLiteral("ActiveReport48"))
{
    setCounterFields(QStringLiteral("Field8"), QStringLiteral("Field9"));
    pageSettings() = {.leftMargin = 400, .rightMargin = 200, .topMargin = 500, .bottomMargin = 400};
    PageHeader().setHeight(0);
    // The titles and the table's heading sit in this group header, with the page header at height
    // 0. Unlike the invoice's group, this one is given no column. The height is again the
    // heading's end, 992 + 298 = 1290.
    Section& head = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    head.setHeight(1290);
    GroupFooter(1).setHeight(360);
    Detail().setHeight(300);
    PageFooter().setHeight(360);
    titles(*this, head, 5102, 5953, QStringLiteral("گزارش اسناد ثبت بيمه نامه"), 7937, 283, 3118);
    dateAndPage(head, 992, 0, 283, 8);
    captioned(head, 11055, 709, 283, QStringLiteral("Label21"), QStringLiteral("نماينده"), 1134, QStringLiteral("Field15"),
              QStringLiteral("kandid_code"), 850)
        .setAlignment(Align::Center);
    // In the box's 283 twips a name's tails in 10 points would reach into the table's top rule.
    head.addField(QStringLiteral("Field21"), 4535, 709, 4536, 283, QStringLiteral("kandid_name")).setFont(9);
    ruledTable(head, 992, 298, Detail(), 300,
               {
                   {QStringLiteral("Label11"), QStringLiteral("رديف"), QStringLiteral("Field9"), {}, 10488, 567},
                   {QStringLiteral("Label22"), QStringLiteral("شماره موتور"), QStringLiteral("Field16"), QStringLiteral("motor_no"), 9213, 1275},
                   {QStringLiteral("Label25"), QStringLiteral("شماره بدنه"), QStringLiteral("Field17"), QStringLiteral("cover_no"), 7937, 1276},
                   {QStringLiteral("Label26"), QStringLiteral("سند"), QStringLiteral("Field18"), QStringLiteral("Doc_No"), 6661, 1276},
                   {QStringLiteral("Label27"), QStringLiteral("پلاك"), QStringLiteral("Field19"), QStringLiteral("pelak"), 5811, 850},
                   {QStringLiteral("Label28"), QStringLiteral("سريال"), QStringLiteral("Field20"), QStringLiteral("pelak_serial"), 4819, 992},
                   {QStringLiteral("Label29"), QStringLiteral("خريدار"), QStringLiteral("Field22"), QStringLiteral("buy_name"), 992, 3827},
                   {QStringLiteral("Label31"), QStringLiteral("تاريخ ارسال"), QStringLiteral("Field23"), QStringLiteral("bime_date"), 0, 992},
               },
               6);
}

QString ActiveReport48::insuranceSql(const QString& dealerCode)
{
    // An empty code leaves the condition out and lists every dealer, rows without a purchase
    // included. With a code those rows drop out, because their null kandid_code equals nothing.
    // Only a zero-length answer lifts the filter; a single blank still adds the condition.
    const QString where =
        dealerCode.isEmpty() ? QString() : QStringLiteral(" Where buy_daily_Q.kandid_code=") + sqlText(dealerCode);
    return kInsuranceSelect + kInsuranceFrom + where + kInsuranceOrder;
}

void ActiveReport48::ActiveReport_ReportStart()
{
    // Declared outside the steps because one step asks for it and a later one builds the query
    // from it; both capture it by reference.
    QString answer;
    tk::silent({
        [this] { pageSettings().orientation = 1; },
        [&] {
            answer = tk::inputBox(QStringLiteral("براي گرفتن اطلاعات يك نماينده كد آن را وارد نمائيد"),
                                  QStringLiteral("فيلتر گزارش"), QString());
        },
        [&] { openDataOrThrow(insuranceSql(answer)); },
        [this] { field(QStringLiteral("Field7")).setText(shell::Today_Date); },
        [this] { resetCounters(); },
        [this] { setCompanyTitle(); },
    });
}

// ---- sales invoice ----------------------------------------------------------------------

ActiveReport28::ActiveReport28() : Report_Base(QStringLiteral("ActiveReport28"))
{
    // No page field is named for the invoice; Field5 numbers its lines.
    setCounterFields(QString(), QStringLiteral("Field5"));
    // Pre-printed paper has no title of its own: the viewer takes the invoice window's caption.
    setTitle(QStringLiteral("چاپ فاكتور"));
    pageSettings() = {.paperSize = PaperCustom, .paperWidth = 8100, .paperHeight = 12000,
                      .leftMargin = 400, .rightMargin = 100, .topMargin = 400, .bottomMargin = 0};
    PageHeader().setHeight(0);
    // Grouped by doc_no, so each document gets its own header, sum and footer. With one line the
    // heights come to 4650 + 420 + 5970 + 360 = 11400 twips, within the 11600 that the 12000 paper
    // leaves under its top margin. Keep to that 200 of slack when changing a height.
    Section& head = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("doc_no"));
    head.setHeight(4650);
    head.addField(QStringLiteral("Field17"), 283, 142, 1418, 283).setAlignment(Align::Center);
    head.addField(QStringLiteral("Field1"), 1843, 2551, 3826, 284, QStringLiteral("buy_name"));
    head.addField(QStringLiteral("Field3"), 142, 3260, 5952, 425, QStringLiteral("buy_address"));
    head.addField(QStringLiteral("Field4"), 3685, 3685, 2409, 284, QStringLiteral("buy_tel"));

    Section& d = Detail();
    d.setHeight(420);
    d.addField(QStringLiteral("Field5"), 6803, 0, 567, 425).setAlignment(Align::Center);
    d.addField(QStringLiteral("Field6"), 5811, 0, 992, 425, QStringLiteral("pro_code")).setAlignment(Align::Center);
    d.addField(QStringLiteral("Field7"), 3260, 0, 2551, 425);
    d.addField(QStringLiteral("Field8"), 2835, 0, 708, 425).setAlignment(Align::Center);
    // The quantity is fixed at 1, one motorcycle a line, so unit price and line amount below both
    // show price_unit_sabt.
    field(QStringLiteral("Field8")).setText(QStringLiteral("1"));
    d.addField(QStringLiteral("Field9"), 1701, 0, 1134, 425, QStringLiteral("price_unit_sabt")).setAlignment(Align::Center);
    d.addField(QStringLiteral("Field10"), 425, 0, 1276, 425, QStringLiteral("price_unit_sabt")).setAlignment(Align::Center);

    Section& foot = GroupFooter(1);
    // The amounts in this footer share the left edge 425 and width 1276 of the line amount in
    // Detail, which keeps them in one column; Field16, the total, stands apart lower down.
    foot.setHeight(5970);
    // The sum is kept in whole rials by the line event, so tax and levy round from the exact sum.
    foot.addField(QStringLiteral("Field11"), 425, 3402, 1276, 283).setAlignment(Align::Center);
    foot.addField(QStringLiteral("Field12"), 1843, 3685, 1417, 284);
    field(QStringLiteral("Field12")).setText(QStringLiteral("%ماليات2"));
    foot.addField(QStringLiteral("Field14"), 425, 3685, 1276, 284).setAlignment(Align::Center);
    foot.addField(QStringLiteral("Field13"), 1843, 4110, 1417, 284);
    field(QStringLiteral("Field13")).setText(QStringLiteral("%شهرداري1"));
    foot.addField(QStringLiteral("Field15"), 425, 4110, 1276, 284).setAlignment(Align::Center);
    foot.addField(QStringLiteral("Field16"), 283, 5528, 1418, 425).setAlignment(Align::Center);
    PageFooter().setHeight(360);
}

QString ActiveReport28::invoiceSql(const QString& orderNo, const QString& docNo)
{
    return QStringLiteral("select * from factor_spc_Q where order_no=") + sqlText(orderNo) + QStringLiteral(" and doc_no=")
           + sqlText(docNo);
}

// Joins colour and description with one blank only when both have text, so a line lacking either
// shows no stray blank at its start or end.
QString ActiveReport28::description(const QVariant& colour, const QVariant& desc)
{
    const QString c = platform::toolkit::textOrEmpty(colour);
    const QString d = platform::toolkit::textOrEmpty(desc);
    if (c.isEmpty())
        return d;
    if (d.isEmpty())
        return c;
    return c + QLatin1Char(' ') + d;
}

void ActiveReport28::ActiveReport_ReportStart()
{
    // The query text must already stand in Data1 when the report starts, as nothing here sets it.
    // Field5 begins at 0 because Detail_Format raises it before the line is printed.
    tk::silent({
        [this] {
            auto& page = pageSettings();
            page.orientation = 1;
            page.paperHeight = 12000;
            page.paperWidth = 8100;
        },
        // The rows are the ones the invoice window chose.
        [this] { openDataOrThrow(Data1.RecordSource()); },
        [this] { field(QStringLiteral("Field5")).setText(QStringLiteral("0")); },
    });
}

// Starts the sum of each document at zero. Detail_Format adds to it on every call and
// GroupFooter1_Format reads it, so the sum is right only if the header comes first and each line
// is formatted once.
void ActiveReport28::GroupHeader1_Format() { net_ = 0; }

void ActiveReport28::Detail_Format()
{
    // Raised first, so the first line of a document shows 1.
    bump(field(QStringLiteral("Field5")));
    auto& rs = Data1.Recordset();
    field(QStringLiteral("Field7")).setText(
        description(rs.Fields(QStringLiteral("color_name")).Value(), rs.Fields(QStringLiteral("Desc")).Value()));
    // A price that does not read as a whole number adds nothing to the sum, though the line itself
    // is still printed.
    qint64 price = 0;
    if (platform::wholeNumber(rs.Fields(QStringLiteral("price_unit_sabt")).Value().toString(), &price))
        net_ += price;
}

void ActiveReport28::GroupFooter1_Format()
{
    // Set back for the next document, whose lines then count from 1 again.
    field(QStringLiteral("Field5")).setText(QStringLiteral("0"));
    // Worked out once from the whole sum, not line by line: two lines of 150 would each round a
    // levy of 1.5 to 2, making 4, while their sum of 300 gives 3.
    const InvoiceSums s = invoiceSums(net_);
    field(QStringLiteral("Field11")).setText(QString::number(net_));
    field(QStringLiteral("Field14")).setText(QString::number(s.tax));
    field(QStringLiteral("Field15")).setText(QString::number(s.levy));
    field(QStringLiteral("Field16")).setText(QString::number(s.total));
}

VELMAR_REPORT(ActiveReport11);
VELMAR_REPORT(ActiveReport48);
VELMAR_REPORT(ActiveReport28);

} // namespace aftersale
