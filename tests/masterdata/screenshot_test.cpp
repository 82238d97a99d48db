/*
 * Types a seeded demo dealer's code into the dealer window and saves a picture of the filled
 * window to the temporary folder.
 */
#include "support/scripted_prompter.h"
#include "support/ui.h"
#include "support/window_fixture.h"

#include "masterdata/dealer_window.h"
#include "platform/toolkit/forms.h"
#include "shell/demo_data.h"

#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace {

// The dealer window showing a demo dealer, written to a PNG file for a look by eye.
class Screenshot : public velmar_test::WindowTest {};

TEST_F(Screenshot, DealerWindowFilled)
{
    shell::seedDemo(stores.sql(), stores.mdb());
    const QString code = stores.scalar("SELECT kandid_code FROM kandid ORDER BY rowid LIMIT 1").toString();
    auto& w = forms::get<masterdata::Form2>();
    w.Show();
    ui::activate(&w);
    // The carriage return commits the code; Text3 must have text afterwards, or the picture would
    // show an empty dealer.
    ui::type(ui::find<QLineEdit>(&w, QStringLiteral("Text1")), code + "\r");
    closePopups();
    EXPECT_FALSE(ui::find<QLineEdit>(&w, QStringLiteral("Text3"))->text().isEmpty());
    const QString path = QDir::temp().filePath("velmar_dealer.png");
    // Inside a frame, the frame is grabbed, title bar included. The casts give both branches one
    // type.
    EXPECT_TRUE((w.frame() ? static_cast<QWidget*>(w.frame()) : static_cast<QWidget*>(&w))->grab().save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

} // namespace
