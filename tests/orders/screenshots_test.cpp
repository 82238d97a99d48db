#include "order_fixture.h"

#include "orders/older_orders.h"
#include "orders/order_entry.h"
#include "orders/order_request.h"
#include "orders/payments.h"
#include "orders/unsold_permits.h"
#include "shell/demo_data.h"
#include "support/fit.h"
#include "support/glyphs.h"

#include <QDir>
#include <QMdiSubWindow>

using namespace orders_test;

namespace {

// Each window on the demo data, written to a PNG file (the path is printed) for a look by eye.
// The test checks that every Persian letter shown has a glyph in its font: a missing font draws
// boxes without a warning. The demo data brings its own master rows.
class DemoScreenshots : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        saved_ = {shell::Mdb_Path, shell::Dao_Connect, shell::Jet_ConnStr};
        shell::Mdb_Path = texts::MdbPath;
        shell::Dao_Connect = texts::DaoConnect;
        shell::Jet_ConnStr = texts::JetConnStr;
        shell::Mdb_Conn().Close();
        shell::Mdb_Conn().setProvider(texts::MdbConn);
        shell::Mdb_Conn().Open();
        shell::seedDemo(stores.sql(), stores.mdb());
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        shell::Mdb_Conn().Close();
        shell::Mdb_Path = saved_[0];
        shell::Dao_Connect = saved_[1];
        shell::Jet_ConnStr = saved_[2];
    }
    QString firstOrder() { return stores.scalar("SELECT order_no FROM orderr ORDER BY rowid LIMIT 1").toString(); }
    QString lastOrder() { return stores.scalar("SELECT order_no FROM orderr ORDER BY rowid DESC LIMIT 1").toString(); }
    static void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        ui::type(text);
    }
    void check(QWidget* window, const QString& file)
    {
        closePopups();
        const QStringList missing = velmar_test::missingGlyphs(window);
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
        EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
        auto* form = qobject_cast<platform::toolkit::Form*>(window);
        QWidget* shot = form && form->frame() ? static_cast<QWidget*>(form->frame()) : window;
        const QString path = QDir::temp().filePath(file);
        EXPECT_TRUE(shot->grab().save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
    }

private:
    QStringList saved_;
};

TEST_F(DemoScreenshots, OrderEntryWithAnOrder)
{
    auto& w = open<orders::Form17>();
    retype(w.controls().txtOrder_No, firstOrder() + "\r");
    ASSERT_GT(w.controls().DataGrid1->model()->rowCount(), 0);
    check(&w, "velmar_order_entry.png");
}

TEST_F(DemoScreenshots, OrderRequestWithAnOrdersMotorcycles)
{
    auto& w = open<orders::Form5>();
    retype(w.controls().Text3, firstOrder() + "\r");
    ASSERT_GT(w.controls().DataGrid1->model()->rowCount(), 0);
    check(&w, "velmar_order_request.png");
}

// Every value the demo holds shows whole in its column of the order request grid, in the grid's
// own font: engine and frame numbers, names and notes are neither squeezed nor cut.
TEST_F(DemoScreenshots, OrderRequestGridShowsTheDemosWidestValuesWhole)
{
    auto& w = open<orders::Form5>();
    QTableView* grid = w.controls().DataGrid1;
    ASSERT_GT(grid->model()->rowCount(), 0);
    const QList<QStringList> all = rows("SELECT * FROM Daily_Make_Date_Q", &stores.mdb());
    for (int column = 0; column <= 16; ++column) {
        QStringList values;
        for (const QStringList& row : all)
            if (row.value(column) != QLatin1String("<null>"))
                values << row.value(column);
        const QString widest = fit::widest(grid->font(), values);
        EXPECT_LE(fit::width(grid->font(), widest), fit::cellRoom(grid, column))
            << grid->model()->headerData(column, Qt::Horizontal).toString().toStdString() << ": " << widest.toStdString();
    }
}

TEST_F(DemoScreenshots, PaymentsOfAnOrder)
{
    auto& w = open<orders::Form14>();
    retype(w.controls().Text3, firstOrder() + "\r");
    ASSERT_FALSE(w.controls().Text7->text().isEmpty());
    check(&w, "velmar_payments.png");
}

TEST_F(DemoScreenshots, UnsoldPermitLines)
{
    auto& w = open<orders::Form16>();
    ASSERT_GT(w.controls().DbGrid1->model()->rowCount(), 0);
    check(&w, "velmar_unsold_permits.png");
}

TEST_F(DemoScreenshots, OlderOrderWindow)
{
    auto& w = open<orders::Form11>();
    retype(w.controls().Text3, lastOrder() + "\r");
    check(&w, "velmar_older_orders.png");
}

} // namespace
