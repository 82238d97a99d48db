// Each worksheet filled, with its pairs over their columns, and the printouts' first pages,
// written to files (paths printed) for a look by eye. The test checks that every Persian letter
// shown has a glyph in its font: a missing font draws boxes without any warning.
#include "worksheet_fixture.h"

#include "platform/report/render.h"
#include "worksheets/worksheet_windows.h"

#include <QDir>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QScrollBar>

namespace worksheets_test {

namespace {

// Gathers the characters without a glyph from the buttons' captions, the boxes' texts and the
// grid's cells, each checked against the font of the widget that shows it, and fails once with the
// whole list, repeats included. Blanks are skipped, as they draw nothing. An empty grid adds
// nothing to check, so fill it before the call.
void expectGlyphs(const Worksheet& w)
{
    QStringList missing;
    auto check = [&](const QFont& font, const QString& text) {
        const QFontMetrics metrics(font);
        for (QChar ch : text)
            if (!ch.isSpace() && !metrics.inFont(ch))
                missing << QString(ch);
    };
    for (const QPushButton* b : w.body()->findChildren<QPushButton*>())
        check(b->font(), b->text());
    for (const QLineEdit* e : w.body()->findChildren<QLineEdit*>())
        check(e->font(), e->text());
    const QAbstractItemModel* m = w.grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            check(w.grid()->font(), m->index(r, c).data().toString());
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

// Renders the widget into a pixmap; the suffix of the name picks the image format.
void save(QWidget* window, const QString& name)
{
    const QString path = QDir::temp().filePath(name);
    EXPECT_TRUE(window->grab().save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

// A null report ends only this helper, and the test goes on with the next window. Run the report
// first, since the PDF is written from its page model.
void savePdf(platform::report::Report* r, const QString& name)
{
    ASSERT_NE(r, nullptr);
    const QString path = QDir::temp().filePath(name);
    EXPECT_TRUE(platform::report::writePdf(r->pageModel(), path));
    std::printf("printout: %s\n", qPrintable(path));
}

} // namespace

TEST_F(WorksheetTest, Screenshots)
{
    host->resize(1400, 900);
    auto& form6 = show<worksheets::Form6>("Form6");
    filter(form6, "txtMotor_No", "VM");
    ui::type(box(form6, "txtCover_NO"), "NVM");
    expectGlyphs(form6);
    save(&form6, "worksheet_form6.png");
    // Scrolled to the far end, the second picture shows whether the pairs followed their columns.
    form6.grid()->horizontalScrollBar()->setValue(form6.grid()->horizontalScrollBar()->maximum());
    save(&form6, "worksheet_form6_scrolled.png");
    ui::click(button(form6, "Command3"));
    savePdf(reports::get("ActiveReport41"), "worksheet_report41.pdf");

    auto& form34 = show<worksheets::Form34>("Form34");
    expectGlyphs(form34);
    save(&form34, "worksheet_form34.png");

    auto& form15 = show<worksheets::Form15>("Form15");
    filter(form15, "Text13", "ولمار");
    expectGlyphs(form15);
    save(&form15, "worksheet_form15.png");

    auto& form30 = show<worksheets::Form30>("Form30");
    // This window opens with an empty grid, so a filter has to bring rows before the glyph check
    // and the picture.
    filter(form30, "Text12", "ر");
    expectGlyphs(form30);
    save(&form30, "worksheet_form30.png");
    ui::click(button(form30, "Command16"));
    savePdf(reports::get("ActiveReport42"), "worksheet_report42.pdf");
}

} // namespace worksheets_test
