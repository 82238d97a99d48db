#include "support/scripted_prompter.h"
#include "support/ui.h"
#include "support/window_fixture.h"

#include "buyers/buyer_window.h"
#include "platform/toolkit/forms.h"
#include "shell/demo_data.h"

#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace {

// The buyer window filled from the demo data, written to a PNG file for a look by eye.
class Screenshot : public velmar_test::WindowTest {};

TEST_F(Screenshot, BuyerWindowFilled)
{
    shell::seedDemo(stores.sql(), stores.mdb());
    const QString doc = stores.scalar("SELECT doc_no FROM buy ORDER BY rowid DESC LIMIT 1").toString();
    prompter.answerInput({});
    auto& w = forms::get<buyers::Form18>();
    w.Show();
    ui::activate(&w);
    ui::type(w.controls().txtDoc_No, doc + "\r");
    closePopups();
    EXPECT_FALSE(w.controls().txtBuy_Name->text().isEmpty());
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
    const QString path = QDir::temp().filePath("velmar_buyer.png");
    EXPECT_TRUE((w.frame() ? static_cast<QWidget*>(w.frame()) : static_cast<QWidget*>(&w))->grab().save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

} // namespace
