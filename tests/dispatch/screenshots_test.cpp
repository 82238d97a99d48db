#include "dispatch_fixture.h"

#include "dispatch/return_window.h"
#include "dispatch/transfer_window.h"
#include "dispatch/waybill_window.h"
#include "shell/demo_data.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QSqlDatabase>

using namespace dispatch_test;

namespace {

// The three windows filled from the demo data, written to PNG files for a look by eye.
class Screenshots : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        QSqlDatabase main = stores.sql().database();
        QSqlDatabase side = stores.mdb().database();
        shell::seedDemo(main, side);
    }

    void save(platform::toolkit::Form& w, const QString& name)
    {
        closePopups();
        EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
        const QString path = QDir::temp().filePath(name);
        EXPECT_TRUE((w.frame() ? static_cast<QWidget*>(w.frame()) : &w)->grab().save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
    }
};

TEST_F(Screenshots, DispatchWindows)
{
    const QString order = stores.scalar("SELECT order_no FROM order_bar ORDER BY rowid LIMIT 1").toString();
    auto& waybills = open<dispatch::Form12>();
    ui::type(waybills.controls().Text3, order + "\r");
    ASSERT_GT(waybills.controls().DataGrid1->model()->rowCount(), 0);
    save(waybills, "velmar_waybill.png");
    waybills.Unload();

    const QString moved = stores.scalar("SELECT motor_no FROM fidback WHERE state='1'").toString();
    auto& transfer = open<dispatch::Form26>();
    ui::type(transfer.controls().Text1, moved + "\r");
    ui::type(transfer.controls().Text6, "1002\r");
    save(transfer, "velmar_transfer.png");
    transfer.Unload();

    const QString engine = stores.scalar("SELECT motor_No FROM daily_make WHERE Sailled=1 ORDER BY rowid DESC LIMIT 1").toString();
    auto& back = open<dispatch::Form27>();
    ui::type(back.controls().Text1, engine + "\r");
    save(back, "velmar_return.png");
}

} // namespace
