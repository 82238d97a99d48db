// A worksheet window over the office's server: its grid shows the server's rows, filtered and
// counted there.
#include "worksheet_fixture.h"

#include "platform/data/server_stores.h"
#include "support/server_fixture.h"
#include "support/server_plans.h"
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


// Each motorcycle's looked-up names and flags as the production worksheets' view shows them,
// and as looking each one up in its own table gives them.
QString keysShown(platform::data::ServerSession& s)
{
    return s.scalar(QStringLiteral(
        "SELECT string_agg(concat_ws('|', doc_no, pro_name, color_name, design_name, kandid_name, kandid_code, "
        "completed_sanad, sodor_kart, kart_oil), ';' ORDER BY doc_no) FROM daily_make_q")).toString();
}
QString keysLookedUp(platform::data::ServerSession& s)
{
    return s.scalar(QStringLiteral(
        "SELECT string_agg(concat_ws('|', d.doc_no, "
        "(SELECT x.pro_name FROM produce x WHERE x.pro_code = d.pro_code ORDER BY x.rowid LIMIT 1), "
        "(SELECT x.color_name FROM color x WHERE x.color_code = d.color ORDER BY x.rowid LIMIT 1), "
        "(SELECT x.design_name FROM design x WHERE x.design_code = d.design ORDER BY x.rowid LIMIT 1), "
        "(SELECT k.kandid_name FROM kandid k WHERE k.kandid_code = (SELECT o.kandid_code FROM orderr o "
        "  WHERE o.order_no = d.order_no ORDER BY o.rowid LIMIT 1) ORDER BY k.rowid LIMIT 1), "
        "(SELECT o.kandid_code FROM orderr o WHERE o.order_no = d.order_no ORDER BY o.rowid LIMIT 1), "
        "coalesce((SELECT x.completed_sanad FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0), "
        "coalesce((SELECT x.sodor_kart FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0), "
        "coalesce((SELECT x.kart_oil FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0)), "
        "';' ORDER BY d.doc_no) FROM daily_make d")).toString();
}

} // namespace

TEST_F(WorksheetOnServer, Form6ShowsAndCountsTheServersRows)
{
    auto& w = show<worksheets::Form6>("Form6");
    filter(w, "txtMotor_No", "SRV0"); // every one, over several pages of the grid
    ASSERT_TRUE(counted(w));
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

// The names and flags the production worksheets look up are kept on the server too: after each
// kind of change to the tables they come from they are what a look-up gives, and a sort on one
// shows the rows in its order.
TEST_F(WorksheetOnServer, LookedUpNamesAndFlagsFollowEveryChangeAndSort)
{
    for (const char* st : {
             "INSERT INTO produce (pro_code, pro_name) VALUES ('1102', 'ولمار 150'), ('1101', 'دوم')",
             "UPDATE daily_make SET pro_code = '1102' WHERE docint <= 100",
             "UPDATE produce SET pro_name = 'ولمار 150 اس' WHERE pro_code = '1102'",
             "INSERT INTO kandid (kandid_code, kandid_name) VALUES ('0012', 'نمايندگي تهران')",
             "INSERT INTO orderr (order_no, kandid_code) VALUES ('58', '0012')",
             "UPDATE daily_make SET order_no = '58' WHERE docint % 3 = 0",
             "UPDATE kandid SET kandid_name = 'نمايندگي شيراز'",
             "INSERT INTO buy (doc_no, sodor_kart, kart_oil) VALUES ('5', 1, 0), ('7', 1, 1)",
             "DELETE FROM buy WHERE doc_no = '7'",
             "DELETE FROM color WHERE color_code = '01'",
             "INSERT INTO color (color_code, color_name) VALUES ('01', 'قرمز')",
             "INSERT INTO design (design_code, design_name) VALUES ('10', 'ساده')",
             "UPDATE daily_make SET design = '10' WHERE docint > 390",
         })
        server_->exec(QString::fromUtf8(st));
    const QString shown = keysShown(*server_);
    const QString lookedUp = keysLookedUp(*server_);
    EXPECT_FALSE(lookedUp.isEmpty());
    EXPECT_EQ(shown, lookedUp);

    auto& w = show<worksheets::Form6>("Form6");
    filter(w, "txtMotor_No", "SRV0");
    ui::click(button(w, "cmdPro_Name"));
    ASSERT_TRUE(counted(w));
    const QStringList names = column(w, "pro_name");
    ASSERT_EQ(names.size(), 400);
    EXPECT_EQ(names.count(QStringLiteral("ولمار 150 اس")), 100);
    EXPECT_EQ(names.count(QStringLiteral("ولمار 125")), 300);
    EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend())); // the button sorts from the last first here
    ui::click(button(w, "Command8"));
    ASSERT_TRUE(counted(w));
    const QStringList cards = column(w, "sodor_kart");
    EXPECT_TRUE(std::is_sorted(cards.begin(), cards.end()));
    EXPECT_EQ(cards.count(QStringLiteral("1")), 1);
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

// A server store the earlier version made has no sort keys: the program's start adds them with
// their triggers, filled from the rows there are.
TEST_F(WorksheetOnServer, AnEarlierServerStoreGainsTheSortKeysFilledFromItsRows)
{
    server_->exec(QStringLiteral("DROP TRIGGER daily_make_sort_keys ON daily_make"));
    for (const char* t : {"produce", "color", "design", "orderr", "kandid", "buy"})
        server_->exec(QStringLiteral("DROP TRIGGER %1_sort_keys ON %1").arg(QLatin1String(t)));
    server_->exec(QStringLiteral("DROP TRIGGER buy_motor_sort_keys ON buy"));
    server_->exec(QStringLiteral("DROP TRIGGER daily_make_buy_sort_keys ON daily_make"));
    server_->exec(QStringLiteral("DROP TRIGGER buy_sort_keys_added ON buy"));
    server_->exec(QStringLiteral("DROP TRIGGER daily_make_buy_sort_keys_added ON daily_make"));
    server_->exec(QStringLiteral(
        "ALTER TABLE buy DROP COLUMN sort_order_no CASCADE, DROP COLUMN sort_pelak_serial CASCADE, "
        "DROP COLUMN sort_pelak CASCADE, DROP COLUMN sort_cover_no CASCADE, DROP COLUMN sort_motor_no CASCADE, "
        "DROP COLUMN sort_kandid_code CASCADE"));
    // The views that read the keys go with them, as an earlier store never had them.
    server_->exec(QStringLiteral(
        "ALTER TABLE daily_make DROP COLUMN sort_pro_name CASCADE, DROP COLUMN sort_color_name CASCADE, "
        "DROP COLUMN sort_design_name CASCADE, DROP COLUMN sort_kandid_code CASCADE, DROP COLUMN sort_kandid_name CASCADE, "
        "DROP COLUMN sort_completed_sanad CASCADE, DROP COLUMN sort_completed_sanad_empty CASCADE, "
        "DROP COLUMN sort_sodor_kart CASCADE, DROP COLUMN sort_kart_kandid CASCADE, DROP COLUMN sort_bime_kandid CASCADE, "
        "DROP COLUMN sort_kart_oil CASCADE"));
    for (const char* st : {
             "INSERT INTO kandid (kandid_code, kandid_name) VALUES ('0012', 'نمايندگي تهران')",
             "INSERT INTO orderr (order_no, kandid_code) VALUES ('58', '0012')",
             "UPDATE daily_make SET order_no = '58' WHERE docint % 3 = 0",
             "INSERT INTO buy (doc_no, sodor_kart, kart_oil) VALUES ('5', 1, 1)",
         })
        server_->exec(QString::fromUtf8(st));
    // Marked as an earlier version did, so the start upgrades it.
    server_->exec(QStringLiteral("COMMENT ON SCHEMA velmar_sana IS 'an earlier version'"));
    platform::data::ensureServerStores(*server_);
    const QString shown = keysShown(*server_);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown, keysLookedUp(*server_));
    // The buyer's motorcycle and dealer, from its keys, as the register gives them.
    const QString buyer = QStringLiteral("SELECT motor_no || '/' || coalesce(kandid_code, '-') FROM buy_daily_Q WHERE doc_no = '5'");
    EXPECT_EQ(server_->scalar(buyer).toString(),
              server_->scalar(QStringLiteral("SELECT d.motor_no || '/' || coalesce((SELECT o.kandid_code FROM orderr o "
                                             "WHERE o.order_no = d.order_no LIMIT 1), '-') FROM daily_make d "
                                             "WHERE d.doc_no = '5' ORDER BY d.rowid LIMIT 1")).toString());
    EXPECT_FALSE(server_->scalar(buyer).isNull());
    server_->exec(QStringLiteral("UPDATE produce SET pro_name = 'ولمار نو'"));
    EXPECT_EQ(shown.count(QStringLiteral("ولمار 125")), 400);
    EXPECT_EQ(keysShown(*server_).count(QStringLiteral("ولمار نو")), 400);
}

// A filter on a product's name, sorted on the name as the box sorts it, reads the rows of the
// products whose names match from the name's index in its order: the first screen takes none of
// the rows of the products that sort before them.
TEST_F(WorksheetOnServer, AProductNameFilterReadsOnlyTheMatchingProductsRows)
{
    server_->exec(QStringLiteral("INSERT INTO produce (pro_code, pro_name) VALUES ('1102', 'ولمار 150'), "
                                 "('1103', 'ولمار سه چرخ')"));
    server_->exec(QStringLiteral(
        "INSERT INTO daily_make (doc_no, docint, pro_code, motor_no, make_date) SELECT (1000 + n)::text, 1000 + n, "
        "CASE n % 3 WHEN 0 THEN '1101' WHEN 1 THEN '1102' ELSE '1103' END, 'P' || n, '1403/07/16' "
        "FROM generate_series(1, 3000) AS n"));
    server_->exec(QStringLiteral("VACUUM ANALYZE daily_make"));
    auto& w = show<worksheets::Form6>("Form6");
    filter(w, "txtPro_Name", QStringLiteral("سه چرخ"));
    const QList<platform::data::AdaptedStatement> firstScreen = w.Rs1.sent();
    ASSERT_TRUE(counted(w));
    const QStringList names = column(w, "pro_name");
    EXPECT_EQ(names.size(), 1000);
    EXPECT_EQ(names.count(QStringLiteral("ولمار سه چرخ")), 1000);
    ASSERT_FALSE(firstScreen.isEmpty());
    for (const platform::data::AdaptedStatement& st : firstScreen)
        EXPECT_LE(velmar_test::rowsTakenFrom(*server_, st, QStringLiteral("daily_make")),
                  platform::worksheet::SheetRows::kPageRows + 1)
            << st.sql.toStdString();
}
