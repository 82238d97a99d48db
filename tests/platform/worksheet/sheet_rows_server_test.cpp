// The worksheet's rows over the office's server: counted there, the pages read as the grid
// asks for them, in the query's own order.
#include "platform/data/connection.h"
#include "platform/worksheet/sheet_rows.h"
#include "support/server_fixture.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

using namespace platform::worksheet;

namespace {

class SheetRowsOnServer : public velmar_test::ServerStoresTest {
protected:
    void SetUp() override
    {
        ServerStoresTest::SetUp();
        if (IsSkipped())
            return;
        server().exec(QStringLiteral("CREATE TABLE velmar_sana.t (n integer, tie text)"));
        server().exec(QStringLiteral("INSERT INTO velmar_sana.t SELECT i, 'b' || (i % 3) FROM generate_series(1, 1000) AS i"));
        platform::data::setServerConnection(serverText());
        conn.Open(velmar_test::texts::SqlConnStr);
        rows.setConnection(&conn);
    }
    void TearDown() override { platform::data::setServerConnection({}); }
    platform::data::Connection conn;
    SheetRows rows;
};

} // namespace

TEST_F(SheetRowsOnServer, CountsEveryRowAndReadsAnyRowInTheQueryOrder)
{
    struct Case {
        const char* sql;
        const char* unordered;
        int count;
    };
    for (const Case& c : {Case{"SELECT n, tie FROM dbo.t WHERE tie <> N'b0' ORDER BY n DESC", "", 667},
                          Case{"SELECT TOP 900 n, tie FROM t ORDER BY n DESC;", "", 900},
                          Case{"SELECT n, tie FROM t WHERE n > 500 ORDER BY n DESC", "SELECT n FROM t WHERE n > 500", 500},
                          Case{"SELECT n, tie FROM t WHERE n > 990 ORDER BY n DESC", "", 10}}) {
        SCOPED_TRACE(c.sql);
        rows.Open(QString::fromUtf8(c.sql), QString::fromUtf8(c.unordered));
        ASSERT_EQ(rows.RecordCount(), c.count);
        EXPECT_EQ(rows.FieldCount(), 2);
        EXPECT_EQ(rows.fieldName(1), QStringLiteral("tie"));
        // Every row, read back to front so pages come and go, is the query's row at that place.
        QList<int> seen;
        for (int r = rows.RecordCount() - 1; r >= 0; --r)
            seen.prepend(rows.value(r, 0).toInt());
        EXPECT_EQ(seen.first(), 1000);
        for (int r = 1; r < seen.size(); ++r)
            ASSERT_GT(seen[r - 1], seen[r]) << r;
        EXPECT_FALSE(rows.value(rows.RecordCount(), 0).isValid());
    }
}
