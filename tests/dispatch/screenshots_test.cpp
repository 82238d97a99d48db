/*
 * Opens the dispatch windows on the demo data, types into them and saves their pictures as PNG
 * files in the temporary folder. One test also measures: widest finds the longest stored value of
 * a column in the box's font, room gives the pixels the box leaves for text, and the value must
 * fit. The other picks its records out of the demo data by query and, beyond a filled grid and the
 * checks in save, leaves the judging to the eye.
 */
#include "dispatch_fixture.h"

#include "dispatch/return_window.h"
#include "dispatch/transfer_window.h"
#include "dispatch/waybill_window.h"
#include "shell/demo_data.h"

#include <QDir>
#include <QFontMetrics>
#include <QStyle>
#include <QMdiSubWindow>

using namespace dispatch_test;

namespace {

// The three windows filled from the demo data, written to PNG files for a look by eye.
class Screenshots : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The class derives from WindowTest, not DispatchTest, so that fixture's orders and
        // dealers do not mix with the demo rows.
        shell::seedDemo(stores.sql(), stores.mdb());
    }

    void save(platform::toolkit::Form& w, const QString& name)
    {
        closePopups();
        EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
        const QString path = QDir::temp().filePath(name);
        // With a frame around the form, the frame is grabbed, so the picture shows the window's
        // border and title too; without one, the form alone. A later run overwrites the file of
        // the same name.
        EXPECT_TRUE((w.frame() ? static_cast<QWidget*>(w.frame()) : &w)->grab().save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
    }
};

// The longest of a column's values in the demo data, as the box's font draws them.
QString widest(platform::data::Connection& conn, const QString& column, const QFontMetrics& metrics)
{
    platform::data::Recordset rs;
    // A column name cannot be a bound parameter, so it goes into the SQL text; arg fills both
    // places marked %1.
    rs.Open(QStringLiteral("SELECT DISTINCT %1 FROM daily_make WHERE %1 IS NOT NULL").arg(column), conn);
    QString out;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const QString v = rs.value(r, 0).toString();
        // Compares drawn width, not character count, since letters differ in width. Of equally
        // wide values the first stays, and a column without values gives an empty string, which
        // the caller must check.
        if (metrics.horizontalAdvance(v) > metrics.horizontalAdvance(out))
            out = v;
    }
    return out;
}

// Room for text in a box: its width less the frame and the 2-pixel margins a line edit keeps.
int room(QWidget* box)
{
    auto* combo = qobject_cast<QComboBox*>(box);
    QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(box);
    // Neither a line edit nor an editable combo box: 0 makes any visible text count as too wide.
    if (!edit)
        return 0;
    const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const QMargins margins = edit->textMargins();
    // For example, a box 100 wide with a frame of 1 and no text margins leaves 100 - 2 - 4 = 94
    // pixels.
    return edit->width() - 2 * frame - margins.left() - margins.right() - 4;
}

// The engine, frame and plate boxes show the demo's longest numbers whole, typed in as a user does.
TEST_F(Screenshots, NumberBoxesShowTheDemosLongestValuesWhole)
{
    auto typeLongest = [this](const QList<std::pair<QWidget*, const char*>>& boxes) {
        for (const auto& [box, column] : boxes) {
            const QString value = widest(stores.sql(), QLatin1String(column), box->fontMetrics());
            // A failed ASSERT leaves only this lambda: the remaining boxes are skipped, but the
            // test goes on to its picture.
            ASSERT_FALSE(value.isEmpty()) << column;
            retypeInto(box, value);
            auto* combo = qobject_cast<QComboBox*>(box);
            // Whatever is not a combo box is cast to QLineEdit unchecked, so the lists below may
            // name only these two kinds.
            EXPECT_EQ(combo ? combo->currentText() : static_cast<QLineEdit*>(box)->text(), value);
            EXPECT_LE(box->fontMetrics().horizontalAdvance(value), room(box)) << box->objectName().toStdString() << " cuts "
                                                                               << value.toStdString();
        }
    };
    auto& waybills = open<dispatch::Form12>();
    const auto& c12 = waybills.controls();
    typeLongest({{c12.Text20, "motor_No"}, {c12.Text21, "Cover_No"}, {c12.Text22, "Pelak"}, {c12.Text23, "Pelak_serial"}});
    save(waybills, "velmar_waybill_longest.png");
    waybills.Unload();

    auto& transfer = open<dispatch::Form26>();
    const auto& c26 = transfer.controls();
    typeLongest({{c26.Text1, "motor_No"}, {c26.Text2, "doc_no"}, {c26.Text3, "Cover_No"}});
    save(transfer, "velmar_transfer_longest.png");
}

TEST_F(Screenshots, DispatchWindows)
{
    const QString order = stores.scalar("SELECT order_no FROM order_bar ORDER BY rowid LIMIT 1").toString();
    auto& waybills = open<dispatch::Form12>();
    ui::type(waybills.controls().Text3, order + "\r");
    // Stops the test before it saves a picture of an empty grid.
    ASSERT_GT(waybills.controls().DataGrid1->model()->rowCount(), 0);
    save(waybills, "velmar_waybill.png");
    waybills.Unload();

    // State 1 marks a transfer's row, so this motorcycle has already been moved once.
    const QString moved = stores.scalar("SELECT motor_no FROM fidback WHERE state='1'").toString();
    auto& transfer = open<dispatch::Form26>();
    ui::type(transfer.controls().Text1, moved + "\r");
    ui::type(transfer.controls().Text6, "1002\r");
    save(transfer, "velmar_transfer.png");
    transfer.Unload();

    // A return starts from a motorcycle that was sent, hence Sailled=1; the descending order takes
    // the one last added.
    const QString engine = stores.scalar("SELECT motor_No FROM daily_make WHERE Sailled=1 ORDER BY rowid DESC LIMIT 1").toString();
    auto& back = open<dispatch::Form27>();
    ui::type(back.controls().Text1, engine + "\r");
    save(back, "velmar_return.png");
}

} // namespace
