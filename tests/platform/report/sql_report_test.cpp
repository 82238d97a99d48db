// Reports that read their rows through Data1 from a store.
#include "support/store_fixture.h"
#include "test_reports.h"

#include "platform/data/recordset.h"

#include <gtest/gtest.h>

using namespace rt;
using velmar_test::texts::SqlConnStr;

namespace {

// A product list built as every list report is: connection text, SQL text, refresh, counters;
// not in the silent mode, so a failing refresh leaves the counters unset.
struct ProductList : Report {
    // Read when the run starts, so a test that wants another query assigns it before run().
    QString sql = "SELECT * FROM Produce ORDER BY Pro_Code";
    ProductList() : Report("ProductList")
    {
        PageHeader().setHeight(600);
        PageHeader().addField("Field8", 0, 0, 1000, 400);
        Detail().setHeight(400);
        Detail().addField("Field1", 8000, 0, 700, 400);
        Detail().addField("Code", 6000, 0, 2000, 400, "pro_code");
        // Bound to no column: Detail_Format fills it from the record set, beside Code, which is
        // filled through its binding.
        Detail().addField("FromRecordset", 2000, 0, 4000, 400);
    }
    void ActiveReport_ReportStart() override
    {
        Data1.setConnectionString(SqlConnStr);
        Data1.setRecordSource(sql);
        // Refresh uses the connection and query set just above, so it comes after both.
        Data1.Refresh();
        field("Field8").setText("0");
        field("Field1").setText("0");
    }
    void PageHeader_Format() override { bump(field("Field8")); }
    void Detail_Format() override
    {
        bump(field("Field1"));
        field("FromRecordset").setText(Data1.Recordset().Fields("Pro_Name").Value().toString());
    }
};

class SqlReport : public velmar_test::StoreTest {
protected:
    void TearDown() override { reports::unloadAll(); }
};

} // namespace

TEST_F(SqlReport, RowsComeFromTheStoreInTheTextsOrder)
{
    // The codes are inserted out of order, and their text order differs from their numeric one: as
    // text "0007", "100", "14", as numbers 7, 14, 100.
    for (const char* code : {"14", "0007", "100"})
        stores.insert("produce", {{"pro_code", code}, {"Pro_Name", QStringLiteral("محصول %1").arg(code)}});
    auto& r = reports::get<ProductList>();
    const PageModel& m = r.run();
    EXPECT_EQ(m.texts("Code"), QStringList({"0007", "100", "14"}));
    EXPECT_EQ(m.texts("Field1"), QStringList({"1", "2", "3"}));
    // Handlers reading Data1's record set see the row being laid out.
    EXPECT_EQ(m.texts("FromRecordset"),
              QStringList({QStringLiteral("محصول 0007"), QStringLiteral("محصول 100"), QStringLiteral("محصول 14")}));
}

TEST_F(SqlReport, AFailingQueryGivesNoRowsAndNoCrash)
{
    QStringList exported;
    setExportHook([&](const QString& sql) { exported << sql; });
    // A stored row makes sure that an empty result comes from the failing query and not from an
    // empty table.
    stores.insert("produce", {{"pro_code", "1"}});
    struct Case { QString conn, sql; };
    // Three ways to fail: a table that does not exist, a string that its inner quote ends after
    // the O, and an unknown provider.
    const Case cases[] = {
        {SqlConnStr, "SELECT * FROM no_such_table"},
        {SqlConnStr, "SELECT * FROM Produce WHERE pro_code='O'Neil'"},
        {"Provider=Nowhere", "SELECT * FROM Produce"},
    };
    for (const Case& c : cases) {
        // Declared and built inside the loop, so every case starts with a fresh report.
        struct Broken : ProductList {
            QString conn;
            void ActiveReport_ReportStart() override
            {
                Data1.setConnectionString(conn);
                Data1.setRecordSource(sql);
                Data1.Refresh();
                field("Field8").setText("0");
            }
        } r;
        r.sql = c.sql;
        r.conn = c.conn;
        const PageModel& m = r.run();
        // A run without rows still gives one page, and its header handler bumps Field8 from 0 to
        // 1.
        EXPECT_EQ(m.pageCount(), 1) << c.sql.toStdString();
        EXPECT_TRUE(m.texts("Code").isEmpty());
        EXPECT_EQ(m.texts("Field8"), QStringList({"1"})); // the page still has its header
        // The export passes on the query text even though that query gave no rows.
        r.toolbarClick("To Excell");
        EXPECT_EQ(exported.last(), c.sql);
    }
    // The hook captures a local list, and this fixture's TearDown does not remove it.
    setExportHook({});
}
