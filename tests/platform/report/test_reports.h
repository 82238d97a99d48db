/*
 * Two report definitions and their sample rows, for tests that run the engine and look at what it
 * prints and logs. A report's constructor lays out its sections and names the data column of each
 * bound field. The event handlers then find fields again by name, so a name in a constructor and
 * in a handler must change together. Counters live in the text of unbound fields: a start handler
 * sets them to "0" and bump raises them as sections are formatted. The column names built by
 * groupedRows are the ones GroupedReport binds to.
 */
#pragma once
// Small reports of our own that exercise the engine the way the system's reports do.
#include "platform/core/vb.h"
#include "platform/report/report.h"

#include <QStringList>

namespace rt {

using namespace platform::report;

// Cells are matched to cols by position, so each inner vector must list its values in the same
// order as the names.
inline std::shared_ptr<TableRowSource> table(const QStringList& cols, const QVector<QVector<QVariant>>& rows)
{
    return std::make_shared<TableRowSource>(cols, rows);
}

// Report counters: a field's text read as a number plus one.
inline void bump(Field& f) { f.setText(vb::CStr(vb::Val(f.text()) + 1)); }

// A plain list: page header with title and page counter, one ruled row per record.
class ListReport : public Report {
public:
    ListReport() : Report(QStringLiteral("ListReport"))
    {
        PageHeader().setHeight(1000);
        PageHeader().addLabel("Label1", 3000, 0, 6000, 500, QStringLiteral("گزارش محصول"));
        PageHeader().addLabel("Label3", 1559, 500, 1276, 425, QStringLiteral("صفحه"));
        // Field8 names no data column; its text comes from PageHeader_Format alone, as Field1's
        // does from Detail_Format.
        PageHeader().addField("Field8", 0, 500, 1559, 425);
        Detail().setHeight(425);
        Detail().addField("Field1", 8000, 0, 708, 425).setBorder(BorderAll);
        Detail().addField("Field2", 4000, 0, 4000, 425, "name").setBorder(BorderAll);
        Detail().addField("Field3", 2000, 0, 2000, 425, "amount").setFormat("#,##0");
        PageFooter().setHeight(360);
        // PageNo and PageCount share the summary type and differ in the running mode: the first
        // runs over the whole report, the second keeps the default.
        PageFooter().addField("PageNo", 0, 0, 1000, 360).setSummary(SummaryType::PageCount, SummaryFunc::Count,
                                                                    SummaryRunning::All);
        PageFooter().addField("PageCount", 1000, 0, 1000, 360).setSummary(SummaryType::PageCount);
        PageFooter().addField("PageSum", 2000, 0, 2000, 360, "amount").setSummary(SummaryType::PageTotal);
    }
    void ActiveReport_ReportStart() override
    {
        // Both counters start at "0" because bump adds one before the section is printed, so the
        // first page and the first row show 1.
        field("Field8").setText("0");
        field("Field1").setText("0");
    }
    void PageHeader_Format() override { bump(field("Field8")); }
    void Detail_Format() override { bump(field("Field1")); }
};

// Dealer > order > motorcycle, each dealer from a new page, with the engine's sums and the
// handlers' own counts; every event is logged.
class GroupedReport : public Report {
public:
    // Entries stand in the order in which the engine called the handlers; some carry a field's
    // text after a colon, which shows the data the engine had in place at that moment.
    QStringList log;

    GroupedReport() : Report(QStringLiteral("GroupedReport"))
    {
        PageHeader().setHeight(1300);
        PageHeader().addLabel("Label1", 2000, 0, 7000, 500, QStringLiteral("گزارش تحویل موتور به تفکیک نماینده"))
            .setFont(14, true)
            .setAlignment(Align::Center);
        PageHeader().addLabel("Label4", 1559, 500, 1276, 400, QStringLiteral("صفحه"));
        PageHeader().addField("Field8", 0, 500, 1559, 400).setAlignment(Align::Left);
        // Ruled column headings, right to left.
        PageHeader().addLabel("H1", 8300, 900, 700, 400, QStringLiteral("ردیف")).setBorder(BorderAll).setAlignment(Align::Center);
        PageHeader().addLabel("H2", 5000, 900, 3300, 400, QStringLiteral("شماره موتور")).setBorder(BorderAll).setAlignment(Align::Center);
        PageHeader().addLabel("H3", 2500, 900, 2500, 400, QStringLiteral("قیمت فروش")).setBorder(BorderAll).setAlignment(Align::Center);
        PageHeader().addLabel("H4", 0, 900, 2500, 400, QStringLiteral("جمع سفارش")).setBorder(BorderAll).setAlignment(Align::Center);

        // The dealer group is added first and is therefore the outer one, number 1; the order
        // group added below is number 2. GroupFooter(1) and GroupFooter(2) use these numbers.
        Section& g1 = addGroup("GroupHeader1", "GroupFooter1", "kandid_code");
        g1.setHeight(500).setNewPage(NewPage::Before);
        g1.addLabel("L11", 7500, 50, 1500, 400, QStringLiteral("نمایندگی:"));
        g1.addField("GH1Code", 6500, 50, 1000, 400, "kandid_code");
        g1.addField("GH1Name", 3000, 50, 3500, 400, "kandid_name");
        // Counts pages within one dealer's group, not over the report, because it is tied to
        // GroupHeader1.
        g1.addField("CardPages", 0, 50, 1000, 400)
            .setSummary(SummaryType::PageCount, SummaryFunc::Count, SummaryRunning::None, "GroupHeader1");

        Section& g2 = addGroup("GroupHeader2", "GroupFooter2", "order_no");
        g2.setHeight(450);
        g2.addLabel("L21", 7500, 0, 1500, 400, QStringLiteral("شماره سفارش:"));
        g2.addField("GH2Order", 6000, 0, 1500, 400, "order_no");
        // The order's header and footer both bind seq, so the log tells which record each was
        // filled from. Order 501 holds seq 1 to 3.
        g2.addField("GH2FirstSeq", 5000, 0, 1000, 400, "seq");

        Detail().setHeight(400);
        Detail().addField("Field1", 8300, 0, 700, 400).setBorder(BorderLeft | BorderRight | BorderBottom).setAlignment(Align::Center);
        Detail().addField("Engine", 5000, 0, 3300, 400, "motor_no").setBorder(BorderBottom).setAlignment(Align::Center);
        Detail().addField("Price", 2500, 0, 2500, 400, "price").setFormat("#,##0").setBorder(BorderLeft | BorderRight | BorderBottom);
        // Runs within an order and starts again at the next GroupHeader2. For order 501 the rows
        // give 1,250,000, then 2,500,000, then 3,800,000.
        Detail().addField("RunSum", 0, 0, 2500, 400, "price")
            .setFormat("#,##0")
            .setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::Group, "GroupHeader2");
        Detail().addLine("Rule", 0, 0, 0, 400);

        Section& f2 = GroupFooter(2);
        f2.setHeight(450);
        f2.addLabel("L22", 7000, 0, 2000, 400, QStringLiteral("تعداد"));
        // Unbound: GroupFooter2_Format copies the row count of the order into it.
        f2.addField("Field21", 6000, 0, 1000, 400);
        f2.addField("GF2LastSeq", 5000, 0, 1000, 400, "seq");
        // The same price column is summed at three levels. With the default rows, order 501 gives
        // 3,800,000 and order 502 gives 2,000,000, dealer 0101 gives 5,800,000, and the report
        // gives 6,100,000 over 8 rows.
        f2.addField("Field16", 2500, 0, 2500, 400, "price").setFormat("#,##0").setSummary(SummaryType::SubTotal);

        Section& f1 = GroupFooter(1);
        f1.setHeight(450);
        f1.addLabel("L12", 5000, 0, 4000, 400, QStringLiteral("جمع سفارشات نمایندگی"));
        f1.addField("Field17", 2500, 0, 2500, 400, "price").setFormat("#,##0").setSummary(SummaryType::SubTotal);
        f1.addLine("F1Rule", 0, 420, 9000, 420);

        ReportFooter().setHeight(450);
        ReportFooter().addLabel("L31", 5000, 0, 4000, 400, QStringLiteral("جمع کل سفارشات"));
        ReportFooter().addField("Field18", 2500, 0, 2500, 400, "price").setFormat("#,##0").setSummary(SummaryType::GrandTotal);
        ReportFooter().addField("Field22", 0, 0, 2500, 400, "price")
            .setSummary(SummaryType::GrandTotal, SummaryFunc::Count);
        PageFooter().setHeight(300);
        PageFooter().addField("PFDealer", 6000, 0, 1500, 300, "kandid_code");
        // Has no caption here; GroupHeader1_Format writes it.
        PageFooter().addLabel("PFNote", 0, 0, 6000, 300);
    }
    void ActiveReport_ReportStart() override
    {
        log << "ReportStart";
        field("Field8").setText("0");
        field("Field1").setText("0");
    }
    void ActiveReport_DataInitialize() override { log << "DataInitialize"; }
    void ReportHeader_Format() override { log << "ReportHeader"; }
    void PageHeader_Format() override
    {
        bump(field("Field8"));
        log << "PageHeader";
    }
    void GroupHeader1_Format() override
    {
        log << "GH1:" + field("GH1Code").text();
        // Each dealer starts a new page, so the note set here names the dealer of the page. No
        // other handler changes it, so it also stands on the further pages of a long dealer.
        label("PFNote").caption = QStringLiteral("تحویل به ") + field("GH1Name").text();
    }
    void GroupHeader2_Format() override { log << "GH2:" + field("GH2FirstSeq").text(); }
    void Detail_Format() override
    {
        bump(field("Field1"));
        log << "Detail";
    }
    void GroupFooter2_Format() override
    {
        // Logs the sum through value(), without the field's number format, whereas
        // GroupFooter1_Format logs the formatted text of its sum.
        log << "GF2:" + field("GF2LastSeq").text() + ":" + vb::CStr(field("Field16").value());
        // The count must be copied before the reset below. After order 501 Field1 reads "3", which
        // goes to Field21, and order 502 then counts from 1 again.
        field("Field21").setText(field("Field1").text());
        field("Field1").setText("0");
    }
    void GroupFooter1_Format() override { log << "GF1:" + field("Field17").text(); }
    void PageFooter_Format() override { log << "PageFooter"; }
    void ReportFooter_Format() override { log << "ReportFooter"; }
    void ActiveReport_ReportEnd() override { log << "ReportEnd"; }
};

// One row per motorcycle: kandid_code, kandid_name, order_no, seq, motor_no, price.
inline std::shared_ptr<TableRowSource> groupedRows(int longOrderRows = 3)
{
    const QStringList cols{"kandid_code", "kandid_name", "order_no", "seq", "motor_no", "price"};
    QVector<QVector<QVariant>> rows;
    // Runs on across orders and dealers, unlike the Field1 counter, so a seq identifies one row of
    // the whole table.
    int seq = 0;
    auto add = [&](const char* dealer, const QString& name, const char* order, int price) {
        // Raised before use: the first row gets seq 1 and motor_no "ABC 1001".
        ++seq;
        rows.push_back({dealer, name, order, seq, QStringLiteral("ABC %1").arg(1000 + seq), price});
    };
    const QString tehran = QStringLiteral("فروشگاه تهران");
    const QString varkan = QStringLiteral("نمایندگی ورکان");
    // Rows are added already gathered by dealer and order; nothing here sorts them, so a new row
    // belongs next to those of its own order.
    add("0101", tehran, "501", 1250000);
    add("0101", tehran, "501", 1250000);
    add("0101", tehran, "501", 1300000);
    add("0101", tehran, "502", 990000);
    add("0101", tehran, "502", 1010000);
    // The length of order 601 is up to the caller, so that it can be made to run over a page. With
    // zero or less, dealer 0102 has no rows at all.
    for (int i = 0; i < longOrderRows; ++i)
        add("0102", varkan, "601", 100000);
    return table(cols, rows);
}

} // namespace rt
