// The count beside a worksheet's rows comes after them: the first page shows and the window
// answers while the count is held back from the store, then the count comes and is exact; a newer
// filter lets go of a count still on its way. On either store (the server run too).
#include "worksheet_fixture.h"

#include "platform/data/connection.h"
#include "platform/worksheet/sheet_count.h"
#include "support/waits.h"
#include "worksheets/worksheet_windows.h"

#include <QTest>

#include <condition_variable>
#include <limits>
#include <mutex>

using namespace worksheets_test;
using platform::worksheet::RowCount;
using platform::worksheet::SheetRows;

namespace {

const QString kCount = QStringLiteral("كاربرگ توليد - تعداد : ");

// Holds the first `held` counts before they reach the store, until opened.
class CountGate {
public:
    explicit CountGate(int held = std::numeric_limits<int>::max()) : left_(held)
    {
        platform::worksheet::setCountGate([this] {
            std::unique_lock lock(m_);
            ++reached_;
            if (left_ == 0)
                return;
            --left_;
            ++waiting_;
            cv_.wait(lock, [this] { return open_; });
            --waiting_;
            cv_.notify_all();
        });
    }
    ~CountGate()
    {
        open();
        std::unique_lock lock(m_);
        cv_.wait(lock, [this] { return waiting_ == 0; });
        platform::worksheet::setCountGate({});
    }
    void open()
    {
        std::lock_guard lock(m_);
        open_ = true;
        cv_.notify_all();
    }
    int waiting()
    {
        std::lock_guard lock(m_);
        return waiting_;
    }
    int reached()
    {
        std::lock_guard lock(m_);
        return reached_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    int left_;
    int waiting_ = 0, reached_ = 0;
    bool open_ = false;
};

// 600 motorcycles more, engine numbers CNT10001 to CNT10600, every second frame number "K1-…".
class WorksheetCount : public WorksheetTest {
protected:
    void SetUp() override
    {
        WorksheetTest::SetUp();
        stores.sql().execute(
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 600) "
            "INSERT INTO daily_make (doc_no, DocInt, make_date, pro_code, motor_No, Cover_No, Color, design, Model) "
            "SELECT 1000 + i, 1000 + i, '1387/01/01', '1101', 'CNT' || (10000 + i), 'K' || (i % 2) || '-' || i, "
            "'01', '10', '1387' FROM c");
    }
    static int rows(const Worksheet& w) { return w.grid()->model()->rowCount(); }
    // Once every count let through has ended, what it left has reached the window.
    static void countsEnded()
    {
        platform::worksheet::waitForCountsToEnd();
        QCoreApplication::sendPostedEvents();
    }
};

} // namespace

TEST_F(WorksheetCount, TheRowsShowBeforeTheirCountWhichThenComesExact)
{
    CountGate gate;
    auto& w = show<worksheets::Form6>("Form6");
    filter(w, "txtMotor_No", "CNT");
    ASSERT_TRUE(velmar_test::waitUntil([&] { return gate.waiting() == 1; }));
    // The count cannot reach the store, and the first page is in the grid already; the caption
    // shows no number rather than an earlier one.
    EXPECT_EQ(rows(w), SheetRows::kPageRows);
    QStringList motors = column(w, "motor_no");
    EXPECT_EQ(motors.first(), "CNT10001");
    EXPECT_EQ(motors.last(), "CNT10128");
    EXPECT_EQ(w.Caption(), kCount);
    EXPECT_EQ(w.countText, "");

    // The window answers meanwhile: a sort button shows the same rows the other way round, and
    // waits for the count already on its way rather than asking for another.
    ui::click(button(w, "cmdMotor_No"));
    EXPECT_EQ(column(w, "motor_no").first(), "CNT10600");
    EXPECT_EQ(gate.reached(), 1);
    ui::type(box(w, "txtCover_NO"), "K1");
    EXPECT_EQ(box(w, "txtCover_NO")->text(), "K1");

    gate.open();
    ASSERT_TRUE(velmar_test::waitUntil([&] { return w.Caption() == kCount + "600"; }));
    EXPECT_EQ(w.countText, "600");
    EXPECT_EQ(rows(w), 600);
    motors = column(w, "motor_no");
    EXPECT_EQ(motors.last(), "CNT10001");
    EXPECT_EQ(motors.size(), 600);
    EXPECT_EQ(motors.removeDuplicates(), 0);
    EXPECT_EQ(gate.reached(), 1);
}

TEST_F(WorksheetCount, ANewerFilterLetsGoOfTheOlderCount)
{
    CountGate gate(1); // the first count only
    auto& w = show<worksheets::Form6>("Form6");
    filter(w, "txtMotor_No", "CNT");
    ASSERT_TRUE(velmar_test::waitUntil([&] { return gate.waiting() == 1; }));
    const std::weak_ptr<RowCount> older = w.Rs1.pendingCount();
    ASSERT_FALSE(older.expired());

    filter(w, "txtCover_NO", "K1-");
    // Nothing holds the older count any more: it never runs, and cannot reach the window.
    EXPECT_TRUE(older.expired());
    EXPECT_EQ(w.Caption(), kCount);
    ASSERT_TRUE(velmar_test::waitUntil([&] { return w.Caption() == kCount + "300"; }));
    EXPECT_EQ(rows(w), 300);
    const QStringList frames = column(w, "cover_no");
    EXPECT_TRUE(std::all_of(frames.begin(), frames.end(), [](const QString& f) { return f.startsWith("K1-"); }));

    gate.open();
    countsEnded();
    EXPECT_EQ(w.Caption(), kCount + "300");
    EXPECT_EQ(rows(w), 300);
}

// The caption tells the count of the rows the grid shows whenever that count comes: after a
// filter, and after a reset or a sort button too, even while an earlier filter's count is held
// back from the store (it never reaches the caption then).
TEST_F(WorksheetCount, TheCaptionShowsTheCountOfWhatTheGridShows)
{
    struct Case {
        const char* what;
        const char* window;
        std::function<void(Worksheet&)> act;
        const char* count;
        int held; // the first counts held back from the store
    };
    const Case cases[] = {
        {"a reset after a filter", "Form6",
         [this](Worksheet& w) {
             filter(w, "txtMotor_No", "CNT");
             filter(w, "txtDoc_No", "");
         },
         "605", 1},
        {"a sort before any search", "Form6", [this](Worksheet& w) { ui::click(button(w, "cmdMotor_No")); },
         "605", 0},
        {"a sort after a filter", "Form6",
         [this](Worksheet& w) {
             filter(w, "txtCover_NO", "K1-");
             ui::click(button(w, "cmdMotor_No"));
         },
         "300", 0},
        {"a reset after a filter", "Form34",
         [this](Worksheet& w) {
             filter(w, "txtMotor_No", "CNT");
             filter(w, "txtPro_Name", "");
         },
         "605", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + ": " + c.what);
        CountGate gate(c.held);
        auto& w = show(QString::fromLatin1(c.window));
        c.act(w);
        EXPECT_TRUE(velmar_test::waitUntil([&] { return w.Caption() == kCount + QString::fromLatin1(c.count); }))
            << w.Caption().toStdString();
        EXPECT_EQ(w.countText, QString::fromLatin1(c.count));
        gate.open();
        countsEnded();
        EXPECT_EQ(w.Caption(), kCount + QString::fromLatin1(c.count));
        w.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Before its count comes the grid is not held to its first page: scrolled to its last row, it
// reads on from there, up to the end of the rows, in their order.
TEST_F(WorksheetCount, TheGridReadsOnBeforeItsCountComes)
{
    CountGate gate;
    auto& w = show<worksheets::Form6>("Form6");
    filter(w, "txtMotor_No", "CNT");
    ASSERT_TRUE(velmar_test::waitUntil([&] { return gate.waiting() == 1; }));
    ASSERT_EQ(rows(w), SheetRows::kPageRows);
    w.grid()->scrollToBottom();
    ASSERT_TRUE(velmar_test::waitUntil([&] { return rows(w) == 600; }));
    const QStringList motors = column(w, "motor_no");
    for (int r = 0; r < motors.size(); ++r)
        ASSERT_EQ(motors[r], QStringLiteral("CNT%1").arg(10001 + r)) << r;
    EXPECT_EQ(w.Caption(), kCount);
    EXPECT_FALSE(w.grid()->model()->canFetchMore({}));
    gate.open();
    ASSERT_TRUE(velmar_test::waitUntil([&] { return w.Caption() == kCount + "600"; }));
    EXPECT_EQ(rows(w), 600);
}

// The program's end closes every store: a count still on its way stops there rather than
// reaching its store afterwards through a connection of its own.
TEST_F(WorksheetCount, TheProgramsEndStopsACountOnItsWay)
{
    CountGate gate;
    auto& w = show<worksheets::Form6>("Form6");
    filter(w, "txtMotor_No", "CNT");
    ASSERT_TRUE(velmar_test::waitUntil([&] { return gate.waiting() == 1; }));
    const std::shared_ptr<RowCount> held = w.Rs1.pendingCount();
    ASSERT_TRUE(held);

    // The end does not wait for the held count past its bound; let through afterwards, the count
    // finds its store closed.
    platform::data::closeAllConnections();
    gate.open();
    held->wait();
    EXPECT_EQ(held->count(), 0);
    EXPECT_EQ(gate.reached(), 1);
}
