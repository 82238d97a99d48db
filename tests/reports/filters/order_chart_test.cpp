// The monthly order chart: the crosstab, the window's chart and dealer stepping, the report.
#include "filters_fixture.h"

#include "platform/report/viewer.h"
#include "reports/filters/filter_kit.h"
#include "reports/filters/order_chart.h"

using namespace filters_test;
using namespace filters;

namespace {

// Three dealers' orders around the turn of 1402/1403; 0099 is missing from the dealer table.
class OrderChart : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        for (auto [code, name] : {std::pair{"0007", "نمايندگي رشت"}, std::pair{"0012", "نمايندگي تبريز"}})
            stores.insert(QStringLiteral("kandid"), {{"kandid_code", code}, {"Kandid_Name", QString::fromUtf8(name)}});
        const struct {
            const char* no;
            const char* date;
            const char* dealer;
            QStringList docs;
        } orders[] = {
            {"501", "1403/01/10", "0007", {"9001", "9002"}},
            {"502", "1403/03/05", "0007", {}},
            {"503", "1403/02/01", "0012", {"9003", ""}},
            {"504", "1403/01/20", "0099", {"9004"}},
            {"505", "1402/12/01", "0007", {"9005"}},
        };
        for (const auto& o : orders) {
            stores.insert(QStringLiteral("orderr"), {{"order_no", o.no}, {"order_date", o.date}, {"kandid_code", o.dealer}});
            for (const QString& doc : o.docs)
                stores.insert(QStringLiteral("daily_make"), {{"doc_no", doc}, {"order_no", o.no}});
        }
        choose("allreports2", 150);
        c = &forms::get<Form31>().controls();
    }

    QStringList chartRows(const platform::report::Chart& chart)
    {
        QStringList out;
        for (int r = 1; r <= chart.rowCount(); ++r)
            out << chart.rowLabel(r) + QStringLiteral("=") + QString::number(chart.data(r));
        return out;
    }

    const Form31::Controls* c = nullptr;
};

} // namespace

TEST_F(OrderChart, TheChartCountsTheDealersMotorcyclesPerOrderMonth)
{
    EXPECT_EQ(ui::focused(), c->Text1);
    ui::type(c->Text1, QStringLiteral("0007\r"));
    EXPECT_EQ(ui::focused(), c->Mask1);
    ui::type(QStringLiteral("14030101\r"));
    EXPECT_EQ(ui::focused(), c->Mask2);
    ui::enter();
    EXPECT_EQ(ui::focused(), c->Command1);
    ui::click(c->Command1);
    EXPECT_EQ(chartRows(c->Chart1->chart()), QStringList({"1403/01=2", "1403/03=0"}))
        << "an order without motorcycles counts 0; 1402/12 is before the range";
    EXPECT_EQ(c->Mask2->Text(), kHighDate);
    EXPECT_EQ(filterRow().mid(0, 2), QStringList({"1403/01/01", "99/99/99"}));
    EXPECT_FALSE(c->Chart1->pixmap().isNull());

    // Dates the wrong way round, or no dealer: no month at all.
    for (auto [dealer, to] : {std::pair{"0007", "14021230"}, std::pair{"", "14031229"}}) {
        retype("Form31", "Text1", QString::fromLatin1(dealer));
        retype("Form31", "Mask2", QString::fromLatin1(to));
        ui::click(c->Command1);
        EXPECT_EQ(c->Chart1->chart().rowCount(), 0) << dealer << " " << to;
    }

    // A quote typed in the dealer box is a dealer code like any other: nobody has it.
    retype("Form31", "Text1", QStringLiteral("0007' OR '1'='1"));
    ui::click(c->Command1);
    EXPECT_EQ(c->Chart1->chart().rowCount(), 0);
}

// "بعدي" steps the code to the next dealer in code order and leaves the chart as it was;
// "نمودار" then draws the new dealer's chart. The window names no dealer beside its code.
TEST_F(OrderChart, NextStepsThroughTheDealersInCodeOrder)
{
    const struct Step {
        const char* code;
        QStringList chart;
    } steps[] = {
        {"0007", {"1402/12=1", "1403/01=2", "1403/03=0"}},
        {"0012", {"1403/02=1"}},
        {"0", {}}, // past the last dealer: the first comes next
    };
    QStringList shown = chartRows(c->Chart1->chart());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        ui::click(c->Command3);
        EXPECT_EQ(c->Text1->text(), QString::fromLatin1(step.code));
        EXPECT_EQ(chartRows(c->Chart1->chart()), shown) << "the chart waits for its button";
        ui::click(c->Command1);
        EXPECT_EQ(chartRows(c->Chart1->chart()), step.chart);
        shown = step.chart;
    }
    QStringList labels;
    for (const QLabel* label : window("Form31").findChildren<QLabel*>()) {
        if (label->objectName().startsWith(QStringLiteral("Label")))
            labels << label->objectName() + u'=' + label->text();
    }
    labels.sort();
    EXPECT_EQ(labels, QStringList({QStringLiteral("Label1=:كد نماينده"), QStringLiteral("Label2=:از تاريخ"),
                                   QStringLiteral("Label3=:تا تاريخ")}));
    EXPECT_EQ(filterRow().mid(0, 2), QStringList({"00/00/00", "99/99/99"}));
    stores.insert(QStringLiteral("kandid"), {{"kandid_code", "9"}});
    stores.insert(QStringLiteral("kandid"), {{"kandid_code", "10"}});
    retype("Form31", "Text1", QStringLiteral("0012"));
    ui::click(c->Command3);
    EXPECT_EQ(c->Text1->text(), QStringLiteral("10")) << "codes compare as texts";
    retype("Form31", "Text1", QStringLiteral("0007'"));
    ui::click(c->Command3);
    EXPECT_EQ(c->Text1->text(), QStringLiteral("0012")) << "a typed quote is part of the code";
}

// The crosstab over every dealer: a month without an order of the dealer has no value, and
// the dealer's chart shows 0 for it.
TEST_F(OrderChart, TheCrosstabLeavesMonthsWithoutOrdersEmpty)
{
    stores.sql().execute(QStringLiteral("UPDATE Filter SET date1 = '1403/01/01', date2 = '99/99/99'"));
    QList<QStringList> table;
    platform::data::Recordset rs;
    rs.Open(chartMonthsSql(std::nullopt), shell::Mdb_Conn());
    QStringList months;
    for (int r = 0; r < rs.RecordCount(); ++r)
        months << rs.value(r, 0).toString();
    EXPECT_EQ(months, QStringList({"1403/01", "1403/02", "1403/03"}));
    rs.Open(chartSql(std::nullopt, months), shell::Mdb_Conn());
    QStringList header;
    for (int col = 0; col < rs.FieldCount(); ++col)
        header << rs.fieldName(col);
    EXPECT_EQ(header, QStringList({"kandid_code", "kandid_name", "1403/01", "1403/02", "1403/03"}));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        QStringList row;
        for (int col = 0; col < rs.FieldCount(); ++col)
            row << (rs.value(r, col).isNull() ? QStringLiteral("-") : rs.value(r, col).toString());
        table << row;
    }
    EXPECT_EQ(table, (QList<QStringList>{{"0007", QString::fromUtf8("نمايندگي رشت"), "2", "-", "0"},
                                         {"0012", QString::fromUtf8("نمايندگي تبريز"), "-", "1", "-"},
                                         {"0099", "-", "1", "-", "-"}}));
    platform::report::Chart chart(QStringLiteral("Chart1"));
    rs.MoveFirst();
    rs.MoveNext();
    fillChart(chart, rs);
    EXPECT_EQ(chartRows(chart), QStringList({"1403/01=0", "1403/02=1", "1403/03=0"}));
}

// "گزارش": one heading and one chart per dealer, the printed dates as the window handed them.
TEST_F(OrderChart, TheReportPrintsOneChartPerDealer)
{
    shell::setOpenHook({});
    ui::click(c->Command2);
    auto* report = platform::report::reports::get(QStringLiteral("ActiveReport46"));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->viewer(), nullptr) << "shown in its viewer";
    const auto& pages = report->pageModel().pages;
    ASSERT_FALSE(pages.isEmpty());
    QStringList dealers, dates;
    int charts = 0;
    for (const auto& page : pages) {
        dealers << page.texts("Field10");
        charts += int(page.find("Chart1").size());
    }
    dates << pages.front().texts("Field8") << pages.front().texts("Field9");
    EXPECT_EQ(dealers, QStringList({"0007", "0012", "0099"}));
    EXPECT_EQ(charts, 3);
    EXPECT_EQ(dates, QStringList({"00/00/00", "99/99/99"}));
    EXPECT_EQ(pages.front().texts("Label1"), QStringList{shell::Company_Title});

    // "To Excell" hands over a text the export window can run on the main connection.
    QStringList exported;
    platform::report::setExportHook([&](const QString& sql) { exported << sql; });
    report->toolbarClick(platform::report::kToExcell);
    platform::report::setExportHook({});
    ASSERT_EQ(exported.size(), 1);
    EXPECT_EQ(shell::Export_Sql, exported.front());
    platform::data::Recordset rs;
    rs.Open(exported.front(), shell::Sql_Conn());
    EXPECT_EQ(rs.RecordCount(), 3);

    // One dealer typed: only that dealer.
    retype("Form31", "Text1", QStringLiteral("0012"));
    ui::click(c->Command2);
    QStringList one;
    for (const auto& page : report->pageModel().pages)
        one << page.texts("Field10");
    EXPECT_EQ(one, QStringList{"0012"});
}
