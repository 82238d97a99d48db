/*
 * Lays out two order reports and builds the stored-procedure calls that feed them. Each
 * constructor places headers, columns and totals; ActiveReport_ReportStart then reads the filter
 * bounds, composes the call as text and opens it as the report's data. The report grouped by
 * product runs a second recordset beside the main one: it is prepared at the start and reopened in
 * the group header for each design of the product, so that the total can stand above the dealer
 * rows.
 */
#include "reports/management/order_sums.h"

#include "platform/core/typed_number.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"

namespace management {

namespace {

// The boxed page header both reports share: titles, date range, print date and page.
void addOrderHeader(ManagementReport& r, Section& ph, const QString& title)
{
    ph.addShape(QStringLiteral("Shape1"), kRight - 11000, 0, 11000, 1150);
    ph.addLabel(QStringLiteral("Label1"), kRight - 5200, 60, 5000, 480).setFont(14, true).setAlignment(Align::Center);
    ph.addLabel(QStringLiteral("Label2"), kRight - 5200, 560, 5000, 425, title).setFont(12, true).setAlignment(Align::Center);
    auto pair = [&](double right, double top, const char* label, const QString& caption, const char* field) {
        r.captioned(ph, right, top, 330, QString::fromLatin1(label), caption, 1200, QString::fromLatin1(field), {}, 1400)
            .setFont(10);
    };
    pair(5900, 200, "Label3", QStringLiteral(":از تاريخ"), "Field9");
    pair(5900, 600, "Label4", QStringLiteral(":تا تاريخ"), "Field10");
    pair(2900, 200, "Label5", QStringLiteral("تاريخ گزارش"), "Field7");
    pair(2900, 600, "Label6", QStringLiteral("صفحه"), "Field8");
    r.setTitle(title);
}

// The sums procedure over the bounds, a product range and a design range.
QString sumSumCall(int flag, const Bounds& b, const QString& pro1, const QString& pro2, const QString& design1,
                   const QString& design2)
{
    // The flag is filled in before the rest is appended, so a percent sign inside a bound is never
    // taken for a place marker. The comma after the flag belongs here because orderBoundsArgs
    // starts without one.
    return QStringLiteral("sp_order_sum_sum @flag=%1,").arg(flag) + orderBoundsArgs(b) + QStringLiteral(",@pro1=")
           + sqlText(pro1) + QStringLiteral(",@pro2=") + sqlText(pro2) + QStringLiteral(",@design1=") + sqlText(design1)
           + QStringLiteral(",@design2=") + sqlText(design2);
}

} // namespace

QString orderBoundsArgs(const Bounds& b)
{
    // The list has no comma at either end, so it can follow the procedure name directly or be
    // placed between other arguments. Only the date, order and kandid ranges go in; a product
    // range has to be added by the caller.
    return QStringLiteral("@Date1=") + sqlText(b.date1) + QStringLiteral(",@Date2=") + sqlText(b.date2)
           + QStringLiteral(",@order1=") + sqlText(b.order1) + QStringLiteral(",@order2=") + sqlText(b.order2)
           + QStringLiteral(",@kandid1=") + sqlText(b.kandid1) + QStringLiteral(",@kandid2=") + sqlText(b.kandid2);
}

// ---- per product and dealer -------------------------------------------------------------

ActiveReport62::ActiveReport62() : ManagementReport(QStringLiteral("ActiveReport62"))
{
    setCounterFields(QStringLiteral("Field8"), QStringLiteral("Field22"));
    PageHeader().setHeight(1250);
    addOrderHeader(*this, PageHeader(), QStringLiteral("گزارش سفارشات"));
    Detail().setHeight(kRow);
    // One list drives both the table and the group's sums, so the two stay aligned. The last name
    // in the quantity column, Field27, is its total box in the group footer.
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field22", {}, 800},
        {QStringLiteral("نماينده"), "Field23", "kandid_code", 1200},
        {QString(), "Field25", "kandid_name", 3400, Align::Right},
        {QStringLiteral("طرح"), "Field13", "design_name", 1800},
        {QStringLiteral("تعداد"), "Field26", "sum_amount", 1400, Align::Center, {}, "Field27"},
    };
    // A group per product; the procedure gives a row per design and dealer, each naming its design.
    Section& product = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("pro_code"));
    product.setHeight(900);
    captioned(product, kRight, 0, 400, QStringLiteral("Label7"), QStringLiteral("سيستم"), 900, QStringLiteral("Field11"),
              QStringLiteral("pro_name"), 2800, 11)
        .setFont(11);
    // The offset 3700 is the product caption (900) plus its name box (2800). This box is 1800
    // wide, so the quantity caption starts at 5500. Field24 after it has no data column because
    // GroupHeader1_Format writes its text.
    product.addField(QStringLiteral("Field12"), kRight - 3700 - 1800, 0, 1800, 400, QStringLiteral("design_name")).setFont(11);
    captioned(product, kRight - 5500, 0, 400, QStringLiteral("Label8"), QStringLiteral("تعداد"), 900, QStringLiteral("Field24"), {},
              1200, 11)
        .setFont(11, true);
    addTable(product, 450, kRight, kRow, columns, 10);
    // The name shares the dealer heading with the code.
    label(QStringLiteral("Label12")).setVisible(false);
    // Starts after the row-number column (800) and covers the code and name columns, 1200 + 3400 =
    // 4600. A change to those widths has to be repeated here.
    label(QStringLiteral("Label11")).setGeometry(kRight - 800 - 4600, 450, 4600, kRow);
    GroupFooter(1).setHeight(kRow + 60);
    addSums(GroupFooter(1), 30, kRight, kRow, columns, SummaryType::SubTotal);
    // Each product's dealers are numbered from 1.
    numberRowsPerGroup(1, QStringLiteral("Field22"));
}

QString ActiveReport62::detailCall(const Bounds& b) { return QStringLiteral("sp_order_detail ") + orderBoundsArgs(b); }

QString ActiveReport62::sumCall(const Bounds& b, const QString& product, const QString& design)
{
    // Passing the same value as both ends of a range narrows the call to that one product and
    // design.
    return sumSumCall(1, b, product, product, design, design);
}

void ActiveReport62::ActiveReport_ReportStart()
{
    openWithToday(detailCall(FilterRowReader().read()));
    // Prepared once on the shared connection; the group header afterwards only closes and reopens
    // it.
    tk::prepareSkippingFailures(groupSum_, shell::Sql_Conn());
}

// The data control stands on the group's first row. Each design of the product's rows is one
// call (the first row's design first), and the product's total is the sum of their first rows,
// so the head shows what the foot sums. The header names the design only when there is one.
void ActiveReport62::GroupHeader1_Format()
{
    QStringList designs;
    QString product;
    tk::attempt([&] {
        platform::data::Recordset& rs = Data1.Recordset();
        const int proCol = tk::columnOrThrow(rs, QStringLiteral("pro_code"));
        const int designCol = tk::columnOrThrow(rs, QStringLiteral("design"));
        // AbsolutePosition counts from 1 and value() takes rows from 0, so position 5 is row 4.
        const int first = rs.AbsolutePosition() - 1;
        product = rs.value(first, proCol).toString();
        // Stops at the first row of another product, so the rows of a product must be adjacent.
        // Rows with designs 3, 3, 7 give the list 3, 7: a repeated design is kept once, otherwise
        // its total would be added twice.
        for (int row = first; row < rs.RecordCount() && rs.value(row, proCol).toString() == product; ++row)
            if (const QString d = rs.value(row, designCol).toString(); !designs.contains(d))
                designs << d;
    });
    // Both settings are made for every group, because the same boxes serve all products: a name
    // hidden for one product must come back for the next, and an old total must not stay when no
    // call returns a row.
    field(QStringLiteral("Field12")).setVisible(designs.size() <= 1);
    field(QStringLiteral("Field24")).setText({});
    // The filter's bounds are read again for the calls.
    const Bounds bounds = FilterRowReader().read();
    // Counted as the whole number it is: a double would print a million in six digits.
    qint64 total = 0;
    // Tells "no row came back" from a total of zero: the first leaves the box blank, the second
    // prints 0.
    bool any = false;
    for (const QString& design : designs) {
        tk::attempt([&] {
            // The one recordset serves every design, so the previous result is closed before the
            // next call. Only the first row of each result is read: designs answering 120 and 30
            // give 150.
            groupSum_.Close();
            groupSum_.Open(sumCall(bounds, product, design));
            if (!groupSum_.Eof()) {
                qint64 amount = 0;
                if (platform::wholeNumber(tk::textOrEmpty(groupSum_, QStringLiteral("sum_amount")), &amount, true))
                    total += amount;
                any = true;
            }
        });
    }
    if (any)
        field(QStringLiteral("Field24")).setText(QString::number(total));
}

// ---- per product and design -------------------------------------------------------------

ActiveReport63::ActiveReport63() : ManagementReport(QStringLiteral("ActiveReport63"))
{
    setCounterFields(QStringLiteral("Field8"), {});
    PageHeader().setHeight(1700);
    addOrderHeader(*this, PageHeader(), QStringLiteral("گزارش کلي سفارشات"));
    Detail().setHeight(kRow);
    const QList<Column> columns{
        {QStringLiteral("سيستم"), "Field11", "pro_code", 1100},
        {QString(), "Field12", "pro_name", 3000, Align::Right},
        {QStringLiteral("طرح"), "Field13", "design_name", 2200},
        {QStringLiteral("تعداد"), "Field14", "sum_amount", 1400, Align::Center, {}, "Field15"},
    };
    addTable(PageHeader(), 1250, kRight, kRow, columns, 10);
    label(QStringLiteral("Label11")).setVisible(false);
    // One heading spans the code and name columns, 1100 + 3000 = 4100, in place of the hidden
    // Label11. The total's caption below starts at the same 4100, under the design column and
    // beside the summed quantity.
    label(QStringLiteral("Label10")).setGeometry(kRight - 4100, 1250, 4100, kRow);
    ReportFooter().setHeight(kRow + 60);
    ReportFooter().addLabel(QStringLiteral("Label20"), kRight - 4100 - 2200, 30, 2200, kRow, QStringLiteral("جمع کل")).setFont(11, true);
    addSums(ReportFooter(), 30, kRight, kRow, columns, SummaryType::GrandTotal);
}

QString ActiveReport63::sumCall(const Bounds& b, const QString& product)
{
    // The widest range is passed where nothing is to be narrowed. An empty answer or "0" uses it
    // for products and designs alike, with flag 2; an answer of "12" gives flag 1, products 12 to
    // 12 and designs 0 to 999.
    const QString anyDesign[] = {QStringLiteral("0"), QStringLiteral("999")};
    if (product.isEmpty() || product == QLatin1String("0"))
        return sumSumCall(2, b, anyDesign[0], anyDesign[1], anyDesign[0], anyDesign[1]);
    return sumSumCall(1, b, product, product, anyDesign[0], anyDesign[1]);
}

void ActiveReport63::ActiveReport_ReportStart()
{
    const QString product =
        tk::inputBox(QStringLiteral("در صورت تمايل کد سيستم را وارد نمائيد"), QStringLiteral("انتخاب کد سيستم"));
    openWithToday(sumCall(FilterRowReader().read(), product));
}

VELMAR_REPORT(ActiveReport62);
VELMAR_REPORT(ActiveReport63);

} // namespace management
