/*
 * Runs two stored procedures over one date range and shows the rows of the first in a grid and the
 * totals of the second in two boxes below it. The run button fills empty date boxes, builds a
 * single parameter text for both calls, binds the grid, writes its headings and then sets the
 * totals. The print button hands the grid to a replaceable print function, which by default goes
 * through the system print dialog. The grid stays bound to Rs1, so the totals are read through
 * Rs2.
 */
#include "reports/filters/plate_stats.h"
#include "reports/filters/filter_kit.h"
#include "reports/filters/filter_layout.h"

#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "platform/toolkit/flex_grid.h"
#include "shell/module1.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace filters {

using namespace platform::toolkit;
using platform::data::sqlText;

namespace {

// Draws the grid widget itself on the page, so the print shows what the widget shows at that
// moment. A cancelled dialog returns true, which keeps Command2_Click from reporting a failure for
// it.
bool printOnPrinter(QWidget* grid)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, grid);
    if (dialog.exec() != QDialog::Accepted)
        return true; // the user chose not to print
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    // The grid is shrunk to the page width but never enlarged: a page 4800 wide and a grid 9600
    // wide give 0.5, while a grid 2400 wide stays at 1.0. The inner max keeps a grid of zero width
    // from dividing by zero.
    const double scale = std::min(1.0, double(page.width()) / std::max(1, grid->width()));
    painter.scale(scale, scale);
    grid->render(&painter);
    return painter.end();
}

// Holds the one print function shared by the whole program. It is returned by reference so that
// setGridPrinter can assign to it.
GridPrinter& gridPrinter()
{
    static GridPrinter printer = printOnPrinter;
    return printer;
}

} // namespace

// An empty function puts the default back, so the stored one can be called without a check.
void setGridPrinter(GridPrinter printer) { gridPrinter() = printer ? std::move(printer) : GridPrinter(printOnPrinter); }

void Form33::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("آمار ميزان تعيين خريدار"));
    setClientTwips(7200, 6000);
    setFont(uiFont(8.25));
    // The top row from the right: from-date, to-date, "اجرا", "چاپ".
    caption(body, QStringLiteral("Label1"), QStringLiteral("از تاريخ:"), 6120, 240, 960);
    c_.Mask1 = boundDateBox(body, QStringLiteral("Mask1"), 4740, 240, 1320);
    caption(body, QStringLiteral("Label2"), QStringLiteral("تا تاريخ:"), 3720, 240, 960);
    c_.Mask2 = boundDateBox(body, QStringLiteral("Mask2"), 2340, 240, 1320);
    c_.Command1 = filterButton(body, QStringLiteral("Command1"), QStringLiteral("اجرا"), 1260, 200, 960, 395);
    c_.Command2 = filterButton(body, QStringLiteral("Command2"), QStringLiteral("چاپ"), 180, 200, 960, 395);

    c_.Flex1 = new platform::toolkit::FlexGrid(body);
    c_.Flex1->setObjectName(QStringLiteral("Flex1"));
    c_.Flex1->verticalHeader()->hide(); // no fixed column
    c_.Flex1->verticalHeader()->setDefaultSectionSize(twips(350));
    c_.Flex1->horizontalHeader()->setFixedHeight(twips(600));
    c_.Flex1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    place(c_.Flex1, 180, 780, 6840, 4380);

    // The bottom row from the right: plates installed, then those with a buyer.
    caption(body, QStringLiteral("Label3"), QStringLiteral("تعداد کل پلاک شده:"), 5400, 5400, 1680);
    // Text2 stands on the right with the installed count and takes expr2; Text1 stands on the left
    // with the count that have a buyer and takes expr1.
    c_.Text2 = control<QLineEdit>(body, QStringLiteral("Text2"));
    place(c_.Text2, 4200, 5400, 1140, 315);
    caption(body, QStringLiteral("Label4"), QStringLiteral("تعداد کل داراي خريدار:"), 1980, 5400, 1920);
    c_.Text1 = control<QLineEdit>(body, QStringLiteral("Text1"));
    place(c_.Text1, 780, 5400, 1140, 315);

    onKeyPress(c_.Mask1, [this](int& k) { shell::Enter_Select(k, c_.Mask2); });
    onKeyPress(c_.Mask2, [this](int& k) { shell::Enter_Select(k, c_.Command1); });
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClick(c_.Command2, [this] { Command2_Click(); });
}

void Form33::Form_Load()
{
    silent({[this] { prepareSkippingFailures(Rs1, shell::Sql_Conn()); },
            [this] { prepareSkippingFailures(Rs2, shell::Sql_Conn()); }});
}

void Form33::Form_Activate() { shell::Enter_Select(13, c_.Mask1); }

// Column 0 is left alone, hence the index col - 1: column 2 takes widths[1], 2000. The test
// against Cols() stops the loops early on a grid with fewer columns. The first heading quotes the
// date boxes, so this has to run after empty boxes have been filled.
void Form33::caption1()
{
    platform::toolkit::FlexGrid& g = *c_.Flex1;
    const int widths[] = {2500, 2000, 2000};
    for (int col = 1; col <= 3 && col < g.Cols(); ++col) {
        g.setColWidth(col, widths[col - 1]);
        g.setColAlignment(col, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
    const QString headers[] = {QStringLiteral("تاريخ نصب از") + c_.Mask1->Text() + QStringLiteral(" تا ") + c_.Mask2->Text(),
                               QStringLiteral("تعداد پلاک نصب شده"), QStringLiteral("تعداد پلاک ثبت خريدار")};
    for (int col = 1; col <= 3 && col < g.Cols(); ++col)
        g.setTextMatrix(0, col, headers[col - 1]);
}

void Form33::Command1_Click()
{
    // Empty boxes ask for every date: a blank bound would compare below every date and find nothing.
    openEmptyBoxes({c_.Mask1, c_.Mask2}, {kLowDate, kHighDate});
    // The leading space lets the text follow a procedure name directly, and both calls use the
    // same text, so grid and totals cover the same dates.
    const QString params = QStringLiteral(" @date1=") + sqlText(c_.Mask1->Text()) + QStringLiteral(",@date2=") +
                           sqlText(c_.Mask2->Text());
    // Stays false unless the call below gets as far as assigning its result.
    bool rows = false;
    attempt([&] { rows = foundOrThrow(Rs1, QStringLiteral("sp_pelak_buy") + params); });
    attempt([this] { c_.Flex1->bind(Rs1); });
    attempt([this] { caption1(); });
    // Cleared before the totals are fetched, so a search without rows leaves the boxes empty
    // instead of showing the previous range's totals.
    c_.Text1->clear();
    c_.Text2->clear();
    attempt([&] { foundOrThrow(Rs2, QStringLiteral("sp_pelak_buy_sum") + params); });
    if (!rows)
        return;
    attempt([this] { c_.Text1->setText(textOrEmpty(Rs2, QStringLiteral("expr1"))); });
    attempt([this] { c_.Text2->setText(textOrEmpty(Rs2, QStringLiteral("expr2"))); });
}

void Form33::Command2_Click()
{
    if (!gridPrinter()(c_.Flex1))
        msgBox(QStringLiteral("چاپ جدول انجام نشد"), 0, QString());
}

VELMAR_FORM(Form33);

} // namespace filters
