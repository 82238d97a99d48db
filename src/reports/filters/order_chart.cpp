/*
 * Charts orders by month for dealers, on screen in Form31 and on paper in ActiveReport46. Both go
 * through openChart, which reads the months in range and then builds a crosstab with a column per
 * month, and through fillChart, which turns one crosstab row into chart rows. The dates never
 * enter the SQL text: it joins the Filter row, so Form31 stores them there before it charts or
 * opens the report. The dealer travels separately, read back from Form31 by ChartReader.
 */
#include "reports/filters/order_chart.h"
#include "reports/filters/filter_kit.h"
#include "reports/filters/filter_layout.h"

#include "platform/data/connection.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QLineEdit>

namespace filters {

using namespace platform::toolkit;
using platform::data::Recordset;
using platform::data::sqlText;

namespace {

// Year and month of a date text: "1402/05/17" gives "1402/05".
const QString kMonth = QStringLiteral("mid(o.order_date, 1, 7)");
// Both ends are inclusive. An empty Filter table yields no orders, and a second row in it could
// count an order twice.
const QString kOrdersInRange = QStringLiteral(
    " FROM orderr o JOIN Filter f ON f.date1 <= o.order_date AND f.date2 >= o.order_date");

// No value means all dealers; a value is compared as it stands, even an empty text.
QString dealerCondition(const std::optional<QString>& dealer)
{
    return dealer ? QStringLiteral(" WHERE o.kandid_code = ") + sqlText(*dealer) : QString();
}

// Month names contain a slash, so they work as column names only in double quotes; a quote inside
// is doubled.
QString quotedName(QString name) { return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// The months of the range, then the crosstab with one column for each, both opened through
// `open`; false when the crosstab could not be opened.
bool openChart(const std::optional<QString>& dealer, const std::function<Recordset&(const QString& sql)>& open)
{
    // The months are copied out before the second statement opens, because callers reuse one
    // record set for both. If this step fails with no months read, the crosstab still opens with
    // just the code and name columns.
    QStringList months;
    attempt([&] {
        Recordset& rs = open(chartMonthsSql(dealer));
        for (int r = 0; r < rs.RecordCount(); ++r)
            months << rs.value(r, 0).toString();
    });
    return attempt([&] { open(chartSql(dealer, months)); });
}

} // namespace

// Sorting as text is also sorting by time, since the year comes first and the widths are fixed.
// This order becomes the order of the crosstab columns and of the chart.
QString chartMonthsSql(const std::optional<QString>& dealer)
{
    return QStringLiteral("SELECT DISTINCT ") + kMonth + QStringLiteral(" AS month") + kOrdersInRange +
           dealerCondition(dealer) + QStringLiteral(" ORDER BY 1");
}

QString chartSql(const std::optional<QString>& dealer, const QStringList& months)
{
    QString sql = QStringLiteral("SELECT o.kandid_code AS kandid_code, k.kandid_name AS kandid_name");
    for (const QString& m : months) {
        const QString inMonth = kMonth + QStringLiteral(" = ") + sqlText(m);
        // A cell is NULL when the dealer has no orders in the month, otherwise the number of
        // non-empty doc_no values. Three orders with two documents give 2; three orders without
        // documents give 0. The left join on daily_make keeps orders that have no document, which
        // is what separates 0 from NULL.
        sql += QStringLiteral(", CASE WHEN SUM(CASE WHEN %1 THEN 1 ELSE 0 END) > 0 THEN COUNT(CASE WHEN %1 THEN NULLIF(d.doc_no, '') END) END AS %2")
                   .arg(inMonth, quotedName(m));
    }
    sql += kOrdersInRange;
    sql += QStringLiteral(" LEFT JOIN daily_make d ON d.order_no = o.order_no");
    // The first kandid row of a code, so a code stored twice never doubles a dealer's counts.
    sql += QStringLiteral(" LEFT JOIN kandid k ON k.rowid = (SELECT x.rowid FROM kandid x"
                          " WHERE x.kandid_code = o.kandid_code ORDER BY x.rowid LIMIT 1)");
    // This must follow the joins, as the condition brings its own WHERE.
    sql += dealerCondition(dealer);
    // With at most one kandid row joined per code, grouping by the name as well does not split a
    // dealer into several rows.
    sql += QStringLiteral(" GROUP BY o.kandid_code, k.kandid_name ORDER BY o.kandid_code");
    return sql;
}

// One dealer serves as both ends of the range. The dates are not set here, as the queries take
// them from the Filter row.
shell::Bounds ChartReader::read() const
{
    const QString dealer = forms::get<Form31>().controls().Text1->text();
    return {.kandid1 = dealer, .kandid2 = dealer};
}

ChartBox::ChartBox(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    // Without a small explicit minimum, the label would take its minimum from the pixmap and the
    // box could not shrink again.
    setMinimumSize(1, 1);
}

// New chart data shows only after this call. A box of 648 by 336 pixels is drawn at 9720 by 5040
// twips.
void ChartBox::Refresh()
{
    if (width() < 2 || height() < 2)
        return;
    // Drawn at the box's size in twips (15 to a pixel at 96 dpi), shown at the box's size.
    const QImage image = chart_.render(width() * 15.0, height() * 15.0);
    setPixmap(QPixmap::fromImage(image).scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Draws the chart anew for the new size rather than leaving the old picture in it.
void ChartBox::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Refresh();
}

// Reads only the record set's current row, so the caller positions it first. Columns 0 and 1 are
// the dealer's code and name; months start at 2. Five columns give three chart rows, the first
// taken from column 2.
void fillChart(platform::report::Chart& chart, platform::data::Recordset& rs)
{
    int n = 0;
    attempt([&] { n = rs.FieldCount() - 2; });
    attempt([&] { chart.setRowCount(n); });
    for (int i = 1; i <= n; ++i) {
        attempt([&] { chart.setRow(i); });
        attempt([&] { chart.setRowLabel(rs.fieldName(i + 1)); });
        // Zero goes in first so that a value that cannot be read leaves 0, not the figure of the
        // dealer charted before.
        attempt([&] { chart.setData(QStringLiteral("0")); });
        attempt([&] { chart.setData(textOrThrow(rs, rs.fieldName(i + 1))); });
    }
}

// ---- Form31 ----

void Form31::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("نمودار"));
    setClientTwips(10200, 6600);
    setFont(uiFont(8.25));
    // The top row from the right: dealer code, from-date, to-date, each after its label.
    caption(body, QStringLiteral("Label1"), QStringLiteral(":كد نماينده"), 9000, 240, 1080);
    c_.Text1 = control<QLineEdit>(body, QStringLiteral("Text1"));
    place(c_.Text1, 7680, 240, 1260, 315);
    caption(body, QStringLiteral("Label2"), QStringLiteral(":از تاريخ"), 6480, 240, 1080);
    c_.Mask1 = boundDateBox(body, QStringLiteral("Mask1"), 5100, 240, 1320);
    caption(body, QStringLiteral("Label3"), QStringLiteral(":تا تاريخ"), 3900, 240, 1080);
    c_.Mask2 = boundDateBox(body, QStringLiteral("Mask2"), 2520, 240, 1320);

    c_.Chart1 = new ChartBox(body);
    c_.Chart1->setObjectName(QStringLiteral("Chart1"));
    place(c_.Chart1, 240, 720, 9720, 5040);

    // The bottom row: "نمودار" and "بعدي" on the right, "گزارش" on the left.
    c_.Command1 = filterButton(body, QStringLiteral("Command1"), QStringLiteral("نمودار"), 8520, 5940);
    c_.Command3 = filterButton(body, QStringLiteral("Command3"), QStringLiteral("بعدي"), 6960, 5940);
    c_.Command2 = filterButton(body, QStringLiteral("Command2"), QStringLiteral("گزارش"), 240, 5940);

    shell::enterMovesOn({{c_.Text1, c_.Mask1}, {c_.Mask1, c_.Mask2}, {c_.Mask2, c_.Command1}});
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClick(c_.Command2, [this] { Command2_Click(); });
    onClick(c_.Command3, [this] { Command3_Click(); });
}

void Form31::Form_Load()
{
    // Rs1 carries the chart's queries, Rs2 the Filter write and the search for the next dealer, so
    // neither of those disturbs the chart's rows.
    silent({[this] { prepareSkippingFailures(Rs1, shell::Mdb_Conn()); },
            [this] { prepareSkippingFailures(Rs2, shell::Mdb_Conn()); }});
}

void Form31::Form_Activate()
{
    attempt([this] { setFocusTo(c_.Text1); });
}

// Has to run before the chart or the report opens, since their SQL takes the range from the Filter
// row. Empty boxes are filled visibly with the open bounds, so the window shows the range in use.
void Form31::storeDates()
{
    openEmptyBoxes({c_.Mask1, c_.Mask2}, {kLowDate, kHighDate});
    writeFilter(Rs2, {{QStringLiteral("date1"), c_.Mask1->Text()}, {QStringLiteral("date2"), c_.Mask2->Text()}}, 1);
}

void Form31::Command1_Click()
{
    storeDates();
    const QString dealer = c_.Text1->text();
    const auto reopen = [this](const QString& sql) -> Recordset& {
        // The found result is ignored on purpose: a query without rows is no failure, and only a
        // throw makes openChart stop.
        foundOrThrow(Rs1, sql);
        return Rs1;
    };
    if (!openChart(dealer, reopen))
        return; // the chart keeps what it showed
    attempt([this] { Rs1.MoveFirst(); });
    fillChart(c_.Chart1->chart(), Rs1);
    c_.Chart1->Refresh();
}

// Steps to the next higher dealer code and wraps round. With codes 12 and 15, the box goes from 12
// to 15, then to "0", and the next click starts at 12 again. If the query fails, the box keeps its
// code.
void Form31::Command3_Click()
{
    if (c_.Text1->text().isEmpty())
        c_.Text1->setText(QStringLiteral("0"));
    attempt([this] {
        const bool found = foundOrThrow(Rs2, QStringLiteral("select * from kandid where kandid_code>") +
                                                 sqlText(c_.Text1->text()) + QStringLiteral(" order by kandid_code"));
        c_.Text1->setText(found ? textOrEmpty(Rs2, QStringLiteral("kandid_code")) : QStringLiteral("0"));
    });
}

void Form31::Command2_Click()
{
    storeDates();
    // Only the dates are handed over as texts; the report fetches the dealer itself when it
    // starts.
    openReport({QStringLiteral("ActiveReport46"),
                {{QStringLiteral("Field8"), c_.Mask1->Text()}, {QStringLiteral("Field9"), c_.Mask2->Text()}},
                {},
                {},
                {}});
}

// ---- ActiveReport46 ----

ActiveReport46::ActiveReport46() : Report_Base(QStringLiteral("ActiveReport46"))
{
    setTitle(QStringLiteral("نمودار سفارشات"));
    setCounterFields(QString(), QString());
    using platform::report::Align;
    constexpr double right = 10800;
    auto& ph = PageHeader();
    ph.setHeight(1700);
    ph.addLabel(QStringLiteral("Label1"), right - 5000, 0, 5000, 567).setFont(14, true).setAlignment(Align::Center);
    ph.addLabel(QStringLiteral("Label2"), right - 5000, 567, 5000, 425).setFont(12, true).setAlignment(Align::Center);
    captioned(ph, 2835, 142, 425, QStringLiteral("Label4"), QStringLiteral("تاريخ گزارش"), 1276, QStringLiteral("Field7"), {}, 1559)
        .setAlignment(Align::Center);
    // Field8 and Field9 have no data column; Form31 sets their texts as it opens the report.
    captioned(ph, right, 1134, 425, QStringLiteral("Label5"), QStringLiteral(":از تاريخ"), 1200, QStringLiteral("Field8"), {}, 1500)
        .setAlignment(Align::Center);
    captioned(ph, right - 2800, 1134, 425, QStringLiteral("Label6"), QStringLiteral(":تا تاريخ"), 1200, QStringLiteral("Field9"), {},
              1500)
        .setAlignment(Align::Center);

    // Grouping relies on the crosstab being ordered by kandid_code, which keeps a dealer's rows
    // together under one header.
    auto& gh = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("kandid_code"));
    gh.setHeight(500);
    captioned(gh, right, 40, 425, QStringLiteral("Label7"), QStringLiteral(":نماينده"), 1200, QStringLiteral("Field10"),
              QStringLiteral("kandid_code"), 1200)
        .setAlignment(Align::Center);
    gh.addField(QStringLiteral("Field11"), right - 6400, 40, 4000, 425, QStringLiteral("kandid_name")).setAlignment(Align::Right);
    GroupFooter(1).setHeight(0);

    // A crosstab row is one dealer, so each detail section carries that dealer's chart.
    Detail().setHeight(4000);
    Detail().addChart(QStringLiteral("Chart1"), 300, 100, right - 600, 3800);
    PageFooter().setHeight(0);
}

void ActiveReport46::ActiveReport_ReportStart()
{
    using platform::toolkit::attempt;
    attempt([this] { setPrintDate(); });
    attempt([this] { setCompanyTitle(); });
    attempt([this] { pageSettings().orientation = 1; });
    // The connection must be set before openChart below refreshes Data1.
    attempt([this] { Data1.setConnectionString(shell::Mdb_Conn().Provider()); });
    const QString text = ChartReader().read().kandid1;
    // An empty dealer box becomes no value, which drops the condition and reports all dealers.
    const std::optional<QString> dealer = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    // Data1 runs the month query first and the crosstab second. The crosstab has to come last,
    // because the report then prints the rows Data1 is left with.
    openChart(dealer, [this](const QString& sql) -> Recordset& {
        Data1.setRecordSource(sql);
        Data1.Refresh();
        return Data1.Recordset();
    });
}

// The same chart is filled again for each detail. fillChart resets the row count and overwrites
// the labels and values, and the refresh must follow it.
void ActiveReport46::Detail_Format()
{
    auto& chart = this->chart(QStringLiteral("Chart1"));
    fillChart(chart, Data1.Recordset());
    chart.refresh();
}

VELMAR_FORM(Form31);
VELMAR_REPORT(ActiveReport46);

} // namespace filters
