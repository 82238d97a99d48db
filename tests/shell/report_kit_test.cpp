// The report kit: a column table draws the detail row and the sums under it; a caption and its field.
#include "shell/report_base.h"

#include "platform/report/row_source.h"

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Buys per dealer, summed per dealer and in all, from one column table.
class DealerBuys : public shell::Report_Base {
public:
    // Each entry gives caption, detail field, data column, width and alignment, then optionally a
    // number format and the sum's field. The widths 2000 + 1000 + 2000 make up the 5000 passed to
    // addTable and addSums, so change them together.
    const QList<Column> columns{
        {QStringLiteral("نماينده"), "Field2", "dealer", 2000, Align::Right},
        {QStringLiteral("تعداد"), "Field3", "count", 1000, Align::Center, {}, "Field13"},
        {QStringLiteral("مبلغ"), "Field4", "price", 2000, Align::Left, "#,##0", "Field14"},
    };
    DealerBuys() : Report_Base(QStringLiteral("DealerBuys"))
    {
        // The group has to be added first, since GroupFooter(1) below is its footer.
        Section& header = addGroup("GroupHeader1", "GroupFooter1", "dealer");
        header.setHeight(425);
        addTable(header, 0, 5000, 425, columns);
        GroupFooter(1).setHeight(425);
        // The table's own columns, left edge and width keep each sum under its column. SubTotal
        // covers one dealer, GrandTotal the whole report; both footers reuse the names Field13 and
        // Field14, so a search by name returns both kinds.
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
    // Dealer a's rows stand together and form one group: 1 + 2 = 3 and 1,500,000 + 2,500,000 =
    // 4,000,000. Dealer b adds 4 and 1,000, which makes 7 and 4,001,000 for the report.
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
    // The sums are written in their column's format; the count column has none and prints plain
    // digits.
    EXPECT_EQ(p.texts("Field14"), QStringList({"4,000,000", "1,000", "4,001,000"}));
    EXPECT_EQ(p.texts("Field4"), QStringList({"1,500,000", "2,500,000", "1,000"})) << "the detail's format";
}

namespace {

// A dealer line: two caption-and-field pairs, the second laid left of the first.
class DealerLine : public shell::Report_Base {
public:
    DealerLine() : Report_Base(QStringLiteral("DealerLine"))
    {
        Detail().setHeight(400);
        // The pair is laid leftwards from 9000: caption from 8100, field from 7000. The chained
        // result is the field, so left is 7000 and the next caption ends at 6800.
        const double left = captioned(Detail(), 9000, 20, 340, QStringLiteral("Label1"), QStringLiteral("نماينده"), 900,
                                      QStringLiteral("Field1"), QStringLiteral("dealer"), 1100, 11)
                                .setAlignment(Align::Center)
                                .left;
        captioned(Detail(), left - 200, 20, 340, QStringLiteral("Label2"), QStringLiteral(":فروشگاه"), 1000,
                  QStringLiteral("Field2"), QStringLiteral("market"), 3000);
    }
    void ActiveReport_ReportStart() override {}
};

} // namespace

TEST(ReportKit, CaptionStandsRightOfItsField)
{
    DealerLine r;
    r.setRows(std::make_shared<TableRowSource>(QStringList{"dealer", "market"},
                                               QVector<QVector<QVariant>>{{"101", "بازار"}}));
    const Page& p = r.run().pages.front();
    const auto item = [&](const char* name) { return p.find(name).front(); };
    // Positions on the page include the margin, those given to the layout do not. Label1 was laid
    // to end at 9000, so the excess is the margin, and Field2 is expected at 2800 plus it.
    const double inset = item("Label1")->rect.right() - 9000; // the page's left margin
    EXPECT_DOUBLE_EQ(item("Label1")->rect.width(), 900);
    EXPECT_DOUBLE_EQ(item("Field1")->rect.right(), item("Label1")->rect.left()) << "the field abuts its caption";
    EXPECT_DOUBLE_EQ(item("Field1")->rect.width(), 1100);
    EXPECT_DOUBLE_EQ(item("Label2")->rect.right(), item("Field1")->rect.left() - 200) << "the next pair starts at the field";
    EXPECT_DOUBLE_EQ(item("Field2")->rect.left(), 9000 - 900 - 1100 - 200 - 1000 - 3000 + inset);
    for (const char* label : {"Label1", "Label2"}) {
        EXPECT_TRUE(item(label)->font.bold) << label;
        EXPECT_DOUBLE_EQ(item(label)->rect.height(), 340) << label;
    }
    EXPECT_DOUBLE_EQ(item("Label1")->font.pointSize, 11);
    // The second pair passes no size, so this is the default.
    EXPECT_DOUBLE_EQ(item("Label2")->font.pointSize, 10);
    EXPECT_FALSE(item("Field1")->font.bold);
    EXPECT_EQ(item("Field1")->align, Qt::AlignHCenter | Qt::AlignTop);
    EXPECT_EQ(p.text("Field2"), QStringLiteral("بازار"));
}
