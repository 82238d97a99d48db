/*
 * Lays out and fills the printed release permit, with one group for an order number. The
 * constructor places the sections leftwards from a fixed right edge and reads no data. When the
 * report starts, PermitFilter supplies six bounds and permitSql turns them into the query that is
 * opened. The bounds come from the first source that has them: a filter window that handed them
 * over, the boxes of a loaded Form19, or the stored filter row.
 */
#include "orders/permit_report.h"
#include "shell/filter_row.h"
#include "reports/filters/report_filter.h"

#include "platform/data/recordset.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QLineEdit>

namespace orders {

using platform::data::sqlText;
using platform::report::Align;
using platform::report::Section;

namespace {

constexpr double kRight = 11180;
// The detail columns right to left.
const QList<shell::Report_Base::Column> kColumns = {
    {QStringLiteral("تعداد"), QStringLiteral("Field10"), QStringLiteral("amount"), 709},
    {QStringLiteral("طرح"), QStringLiteral("Field11"), QStringLiteral("design_name"), 992},
    {QStringLiteral("مدل"), QStringLiteral("Field12"), QStringLiteral("pro_name"), 3401},
    {QStringLiteral("رنگ"), QStringLiteral("Field13"), QStringLiteral("color_name"), 1559},
    {QStringLiteral("تعداد ارسالي"), QStringLiteral("Field14"), {}, 1134},
    {QStringLiteral("توضيحات"), QStringLiteral("Field15"), QStringLiteral("note"), 3260},
};

// The widths add up to 11055, so with the right edge at 11180 the table begins at 125. Widening
// the columns by more than 125 in total would push it past the left side of the page area.
double tableWidth()
{
    double w = 0;
    for (const auto& c : kColumns)
        w += c.width;
    return w;
}

// Four boxes side by side over the table's width, each headed, left empty for hands and stamps.
void approvalBoxes(Section& s, const QString& prefix, const QStringList& headings, double top, double height)
{
    // A quarter of 11055 is 2763.75. x moves before a box is placed, so the first heading stands
    // rightmost, at 8416.25. The divisor is fixed, so a fifth heading would fall outside the
    // table.
    const double width = tableWidth() / 4;
    double x = kRight;
    int n = 0;
    for (const QString& h : headings) {
        x -= width;
        ++n;
        s.addShape(QStringLiteral("%1Box%2").arg(prefix).arg(n), x, top, width, height);
        s.addLabel(QStringLiteral("%1Label%2").arg(prefix).arg(n), x, top + 30, width, 330, h)
            .setFont(10, true)
            .setAlignment(Align::Center);
    }
}

} // namespace

ActiveReport1::ActiveReport1() : Report_Base(QStringLiteral("ActiveReport1"))
{
    // Viewer and PDF take the name of the menu item that prints the permit.
    setTitle(QStringLiteral("مجوز ترخيص"));
    setCounterFields({}, {});
    setDateField({});
    const double left = kRight - tableWidth();

    Section& ph = PageHeader();
    ph.setHeight(1300);
    ph.addLabel(QStringLiteral("Label1"), left, 0, tableWidth(), 500).setFont(14, true).setAlignment(Align::Center);
    ph.addLabel(QStringLiteral("Label2"), left, 560, tableWidth(), 450,
                QStringLiteral("مجوز ترخيص موتور سيكلت و قطعات از كارخانه"))
        .setFont(13, true)
        .setAlignment(Align::Center);
    ph.addLine(QStringLiteral("TitleLine1"), left, 1080, kRight, 1080);
    ph.addLine(QStringLiteral("TitleLine2"), left, 1120, kRight, 1120);
    ph.addLine(QStringLiteral("TitleLine3"), left, 1160, kRight, 1160);

    // A new group starts when order_no changes, so the query has to deliver an order's rows
    // together; its ORDER BY sees to that.
    Section& gh = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("order_no"));
    gh.setHeight(2050);
    // Label and field pairs, three to a row, each label at the right of its field.
    struct Pair {
        QString caption, column;
        double width;
    };
    const QList<QList<Pair>> rows = {
        {{QStringLiteral(":شماره سفارش"), QStringLiteral("order_no"), 1500},
         {QStringLiteral(":تاريخ"), QStringLiteral("order_date"), 1500},
         {QStringLiteral(":عطف"), QStringLiteral("atf"), 1500}},
        {{QStringLiteral(":كد نمايندگي"), QStringLiteral("kandid_code"), 1500},
         {QStringLiteral(":نام نمايندگي"), QStringLiteral("kandid_name"), 3000},
         {QStringLiteral(":شهر"), QStringLiteral("city"), 1500}},
        {{QStringLiteral(":تلفن"), QStringLiteral("tel"), 1500},
         {QStringLiteral(":نشاني "), QStringLiteral("address"), 4200},
         {QStringLiteral(":كل سفارش"), QStringLiteral("sumamount"), 900}},
    };
    // Label1 and Label2 are in the page header, so the labels go on from 3. The nine pairs take
    // Label3 to Label11 and Field1 to Field9; kColumns starts at Field10, so a tenth pair would
    // clash with it.
    int label = 3, field = 1;
    double top = 60;
    for (const auto& row : rows) {
        double x = kRight;
        for (const Pair& p : row) {
            captioned(gh, x, top, 380, QStringLiteral("Label%1").arg(label++), p.caption, 1300,
                      QStringLiteral("Field%1").arg(field++), p.column, p.width);
            // A pair takes its label's 1300, its field and a gap of 200: after a 1500 field x goes
            // from 11180 to 8180. The third row is the widest and its last field ends at 280,
            // still inside the table's left edge.
            x -= 1300 + p.width + 200;
        }
        top += 450;
    }
    // The ruled headings, and one ruled row per line.
    Detail().setHeight(420);
    // The last caption row starts at 960, so 1600 lies clear below it. label has reached 12 by
    // now, and the headings carry on from there.
    addTable(gh, 1600, kRight, 420, kColumns, label);

    GroupFooter(1).setHeight(1500);
    approvalBoxes(GroupFooter(1), QStringLiteral("Approval"),
                  {QStringLiteral("فروش"), QStringLiteral("مالي"), QStringLiteral("مديريت"), QStringLiteral("كارخانه")}, 150,
                  1250);
    ReportFooter().setHeight(1300);
    approvalBoxes(ReportFooter(), QStringLiteral("Receipt"),
                  {QStringLiteral("كل سفارش"), QStringLiteral("شماره رسيد وجه"), QStringLiteral("تاريخ رسيد وجه"),
                   QStringLiteral("وضعيت حساب")},
                  150, 1050);
}

// Both ends of a range belong to it, so equal bounds pick a single order, dealer or date. All six
// conditions are written each time: an empty bound is compared as it is, not left out.
QString ActiveReport1::permitSql(const PermitBounds& b)
{
    return QStringLiteral("SELECT * FROM order_Permision_Q where order_no>=") + sqlText(b.order1)
           + QStringLiteral(" and order_no<=") + sqlText(b.order2) + QStringLiteral(" and kandid_code>=")
           + sqlText(b.kandid1) + QStringLiteral(" and kandid_code<=") + sqlText(b.kandid2)
           + QStringLiteral(" and order_date>=") + sqlText(b.date1) + QStringLiteral(" and order_date<=")
           + sqlText(b.date2) + QStringLiteral(" ORDER BY Order_No ,Kandid_Code");
}

PermitBounds PermitFilter::read() const
{
    // The Access-file filter window prints the permit for the ranges typed in it.
    if (const std::optional<PermitBounds> h = filters::handedPermitBounds())
        return *h;
    PermitBounds b;
    // The order here must match Text1 to Text6 on Form19 and the column names read from the filter
    // row below, since both loops fill by index.
    QString* bound[] = {&b.date1, &b.date2, &b.kandid1, &b.kandid2, &b.order1, &b.order2};
    platform::toolkit::Form* filter = forms::peek(QStringLiteral("Form19"));
    // A loaded Form19 goes before the stored row, so what is typed in its boxes counts even if it
    // differs from what was stored.
    if (filter && filter->isLoaded() && filter->findChild<QLineEdit*>(QStringLiteral("Text5"))) {
        for (int i = 0; i < 6; ++i) {
            auto* box = filter->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(i + 1));
            *bound[i] = platform::toolkit::boxValue(box).toString();
        }
        return b;
    }
    // The order window stores these columns before it opens Form19, giving both ends of a range
    // the same value: order1 and order2 are the one order number.
    const QStringList t = shell::filter_row::read(shell::Sql_Conn(), {QStringLiteral("date1"), QStringLiteral("date2"),
                                                                       QStringLiteral("kandid1"), QStringLiteral("kandid2"),
                                                                       QStringLiteral("order1"), QStringLiteral("order2")});
    for (int i = 0; i < 6; ++i)
        *bound[i] = t[i];
    return b;
}

// The bounds are read here and not in the constructor, so a run uses the filter as it stands when
// the report starts.
void ActiveReport1::ActiveReport_ReportStart()
{
    platform::toolkit::silent({
        [this] { pageSettings().orientation = 1; },
        [this] { setCompanyTitle(); },
        [this] { openDataOrThrow(permitSql(PermitFilter().read())); },
    });
}

VELMAR_REPORT(ActiveReport1);

} // namespace orders
