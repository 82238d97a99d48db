#include "production_fixture.h"

#include "production/plate_entry.h"
#include "production/production_entry.h"
#include "shell/demo_data.h"
#include "support/glyphs.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMdiSubWindow>

using namespace production_test;

namespace {

// Both windows filled from the demo data, written to PNG files (the path is printed) for a
// look by eye. The test itself checks that every Persian letter shown has a glyph in the font
// it is drawn with: a missing font draws boxes without any warning.
class Screenshots : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        shell::seedDemo(stores.sql(), stores.mdb());
    }

    static void expectGlyphs(const QWidget* window)
    {
        const QStringList missing = velmar_test::missingGlyphs(window);
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    }

    static void save(QWidget* window, const QString& name)
    {
        const QString path = QDir::temp().filePath(name);
        EXPECT_TRUE(window->grab().save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
    }
};

TEST_F(Screenshots, ProductionEntryWithTheDaysGrid)
{
    const QString day = stores.scalar(QStringLiteral("SELECT max(make_date) FROM daily_make")).toString();
    auto& w = open<production::Form3>();
    const auto& c = w.controls();
    ui::type(c.Text9, QString(day).remove(u'/') + QStringLiteral("\r"));
    closePopups();
    ASSERT_GT(c.DataGrid2->model()->rowCount(), 0);
    ui::type(c.Text11, QStringLiteral("\r"));
    closePopups();
    expectGlyphs(&w);
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
    save(w.frame() ? static_cast<QWidget*>(w.frame()) : &w, QStringLiteral("velmar_production_entry.png"));
}

TEST_F(Screenshots, PlateEntryWithAPlatedMotorcycle)
{
    const QString engine =
        stores.scalar(QStringLiteral("SELECT motor_No FROM daily_make WHERE Pelak IS NOT NULL ORDER BY rowid LIMIT 1")).toString();
    auto& w = open<production::Form4>();
    closePopups();
    ui::type(w.controls().Text7, engine + QStringLiteral("\r"));
    closePopups();
    ASSERT_FALSE(w.controls().Text2->text().isEmpty());
    expectGlyphs(&w);
    save(w.frame() ? static_cast<QWidget*>(w.frame()) : &w, QStringLiteral("velmar_plate_entry.png"));
}

} // namespace
