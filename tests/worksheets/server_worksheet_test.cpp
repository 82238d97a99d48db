// A worksheet window over the office's server: its grid shows the server's rows, filtered and
// counted there.
#include "worksheet_fixture.h"

#include "support/server_fixture.h"
#include "worksheets/worksheet_windows.h"

using namespace worksheets_test;

const QString kCount = QStringLiteral("كاربرگ توليد - تعداد : ");

namespace {

class WorksheetOnServer : public WorksheetTest {
protected:
    void SetUp() override
    {
        VELMAR_NEEDS_SERVER();
        onServer_ = std::make_unique<velmar_test::ProgramOnServer>();
        server_ = &onServer_->session();
        WorksheetTest::SetUp(); // its register goes to the files, which the window no longer reads
        server_->exec(QStringLiteral("INSERT INTO produce (pro_code, pro_name) VALUES ('1101', 'ولمار 125')"));
        server_->exec(QStringLiteral("INSERT INTO color (color_code, color_name) VALUES ('01', 'سفيد')"));
        server_->exec(QStringLiteral(
            "INSERT INTO daily_make (doc_no, docint, pro_code, motor_no, cover_no, color, make_date) "
            "SELECT n::text, n, '1101', 'SRV' || lpad(n::text, 4, '0'), 'C' || n, '01', '1403/07/16' "
            "FROM generate_series(1, 400) AS n"));
    }
    void TearDown() override
    {
        if (onServer_)
            WorksheetTest::TearDown();
        onServer_.reset();
    }
    std::unique_ptr<velmar_test::ProgramOnServer> onServer_;
    platform::data::ServerSession* server_ = nullptr;
};

} // namespace

TEST_F(WorksheetOnServer, Form6ShowsAndCountsTheServersRows)
{
    auto& w = show<worksheets::Form6>("Form6");
    filter(w, "txtMotor_No", "SRV0"); // every one, over several pages of the grid
    const QStringList motors = column(w, "motor_no");
    ASSERT_EQ(motors.size(), 400);
    EXPECT_EQ(motors.first(), "SRV0001");
    EXPECT_EQ(motors.last(), "SRV0400");
    EXPECT_TRUE(std::is_sorted(motors.begin(), motors.end()));
    EXPECT_EQ(w.Caption(), kCount + "400");

    filter(w, "txtMotor_No", "SRV03");
    EXPECT_EQ(column(w, "motor_no").size(), 100);
    EXPECT_EQ(w.Caption(), kCount + "100");
    EXPECT_EQ(column(w, "color_name").first(), "سفيد");
    EXPECT_TRUE(prompter.boxes().isEmpty());

    filter(w, "txtMotor_No", "VM125"); // the files' motorcycles are not the server's
    EXPECT_EQ(w.Caption(), kCount + "0");
}
