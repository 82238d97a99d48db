#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace platform::toolkit;

namespace {

// A grid as a window makes it, in the program's font, with `captions` over `rows` rows.
struct Grid {
    QWidget window;
    QStandardItemModel model;
    QTableView* view = nullptr;

    Grid(const QStringList& captions, int rows, double pointSize = 9)
    {
        window.setFont(QFont(QStringLiteral("Noto Sans Arabic"), 9));
        view = control<QTableView>(&window, QStringLiteral("DataGrid1"));
        view->setFont(uiFont(pointSize));
        model.setHorizontalHeaderLabels(captions);
        model.setRowCount(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < captions.size(); ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("كاربر %1").arg(r)));
        view->setModel(&model);
    }
    // Rows shown whole between the header and the bottom edge.
    int wholeRows() const { return view->viewport()->height() / view->rowHeight(0); }
    // The caption on one line, or wrapped at its blanks with every word whole.
    bool captionWhole(int column) const
    {
        const QHeaderView* h = view->horizontalHeader();
        const QFontMetrics fm(h->font());
        const int room = h->sectionSize(column) - 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const QString caption = model.headerData(column, Qt::Horizontal).toString();
        if (fm.horizontalAdvance(caption) <= room)
            return true;
        for (const QString& word : caption.split(u' '))
            if (fm.horizontalAdvance(word) > room)
                return false;
        return true;
    }
};

// The users list of the administration window: drawn for several users in its small box.
TEST(GridRows, RowsAreOneLineOfTheFontSoTheBoxShowsTheRowsItWasDrawnFor)
{
    Grid g({QStringLiteral("نام كاربر"), QStringLiteral("رمز عبور"), QStringLiteral("وضعيت")}, 6);
    place(g.view, 240, 240, 2655, 1335);
    g.window.show();
    // The letters, not the font's roomy line, decide the height: the text still fits its row.
    const QFontMetrics fm(g.view->font());
    EXPECT_GE(g.view->rowHeight(0), fm.tightBoundingRect(QStringLiteral("آگكژچيپ")).height());
    EXPECT_LT(g.view->rowHeight(0), fm.height());
    EXPECT_GE(g.wholeRows(), 2); // one and a half with the roomy line
    EXPECT_LT(g.view->horizontalHeader()->height(), 2 * QFontMetrics(g.view->font()).lineSpacing());

    // A larger font makes the rows taller again; a window's own taller rows stand.
    g.view->setFont(uiFont(14));
    EXPECT_GE(g.view->rowHeight(0), QFontMetrics(g.view->font()).tightBoundingRect(QStringLiteral("آگكژچيپ")).height());
    g.view->verticalHeader()->setDefaultSectionSize(60);
    EXPECT_EQ(g.view->rowHeight(0), 60);
}

// A caption wider than its narrow column wraps at its blank and the header grows to show it
// whole; the captions stay whole when a column is narrowed afterwards.
TEST(GridRows, ACaptionWiderThanItsColumnWrapsAndTheHeaderGrows)
{
    Grid g({QStringLiteral("تاريخ توليد"), QStringLiteral("كد سيستم"), QStringLiteral("نام سيستم")}, 3);
    place(g.view, 120, 2160, 14535, 6375);
    g.window.show();
    g.view->horizontalHeader()->setMinimumSectionSize(twips(150));
    g.view->horizontalHeader()->resizeSection(0, twips(1000));
    g.view->horizontalHeader()->resizeSection(2, twips(1900));
    const int oneLine = g.view->horizontalHeader()->height();
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(g.captionWhole(c)) << c;

    g.view->horizontalHeader()->resizeSection(1, twips(650));
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(g.captionWhole(c)) << c;
    EXPECT_GE(g.view->horizontalHeader()->height(), oneLine + QFontMetrics(g.view->font()).lineSpacing());
    // The rows start below the grown header, none hidden under it.
    EXPECT_GT(g.view->viewport()->y(), g.view->horizontalHeader()->geometry().bottom());
}

} // namespace
