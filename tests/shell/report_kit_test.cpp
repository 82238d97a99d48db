// The report kit: a column table draws the detail row and the sums under it.
#include "shell/report_base.h"

#include "platform/report/row_source.h"

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Buys per dealer, summed per dealer and in all, from one column table.
class DealerBuys : public shell::Report_Base {
public:
    const QList<Column> columns{
        {QStringLiteral("نماينده"), "Field2", "dealer", 2000, Align::Right},
        {QStringLiteral("تعداد"), "Field3", "count", 1000, Align::Center, {}, "Field13"},
        {QStringLiteral("مبلغ"), "Field4", "price", 2000, Align::Left, "#,##0", "Field14"},
    };
    DealerBuys() : Report_Base(QStringLiteral("DealerBuys"))
    {
        Section& header = addGroup("GroupHeader1", "GroupFooter1", "dealer");
        header.setHeight(425);
        addTable(header, 0, 5000, 425, columns);
        GroupFooter(1).setHeight(425);
        addSums(GroupFooter(1), 0, 5000, 425, columns, SummaryType::SubTotal);
        ReportFooter().setHeight(425);
        addSums(ReportFooter(), 0, 5000, 425, columns, SummaryType::GrandTotal);
    }
    void ActiveReport_ReportStart() override {}
};

} // namespace

TEST(ReportKit, SumsStandUnderTheirColumnsAndAddUpTheirGroup)
{
    DealerBuys r;
    r.setRows(std::make_shared<TableRowSource>(
        QStringList{"dealer", "count", "price"},
        QVector<QVector<QVariant>>{{"a", 1, 1500000}, {"a", 2, 2500000}, {"b", 4, 1000}}));
    const Page& p = r.run().pages.front();
    const auto place = [&](const char* name) { return p.find(name).front(); };
    for (auto [sum, detail] : {std::pair{"Field13", "Field3"}, std::pair{"Field14", "Field4"}}) {
        EXPECT_DOUBLE_EQ(place(sum)->rect.left(), place(detail)->rect.left()) << sum;
        EXPECT_DOUBLE_EQ(place(sum)->rect.width(), place(detail)->rect.width()) << sum;
        EXPECT_EQ(place(sum)->align, place(detail)->align) << sum;
    }
    EXPECT_TRUE(p.find("Field12").isEmpty()) << "a column without a sum field has none";
    // Two dealers' footers, then the report's.
    EXPECT_EQ(p.texts("Field13"), QStringList({"3", "4", "7"}));
    EXPECT_EQ(p.texts("Field14"), QStringList({"4,000,000", "1,000", "4,001,000"}));
    EXPECT_EQ(p.texts("Field4"), QStringList({"1,500,000", "2,500,000", "1,000"})) << "the detail's format";
}
