// The production worksheets Form6 and Form34 driven as a user does: typing into the filter
// boxes, Enter, the sort buttons, the date range and the report button.
#include "worksheet_fixture.h"

#include "platform/data/server_session.h"
#include "platform/toolkit/masked_box.h"
#include "support/box_roads.h"
#include "support/fit.h"
#include "worksheets/worksheet_windows.h"

#include <QScrollBar>

namespace worksheets_test {

using worksheets::Form34;
using worksheets::Form6;

namespace {
const QString kCount = QStringLiteral("كاربرگ توليد - تعداد : ");
}

TEST_F(WorksheetTest, MenuItemsOpenTheWorksheetsAndReportsAreRegistered)
{
    for (const char* name : {"Form6", "Form34", "Form15", "Form30"}) {
        shell::openWindow(name);
        EXPECT_NE(dynamic_cast<Worksheet*>(&forms::get(name)), nullptr) << name;
        EXPECT_FALSE(shell::isPlaceholder(&forms::get(name))) << name;
    }
    EXPECT_NE(reports::get("ActiveReport41"), nullptr);
    EXPECT_NE(reports::get("ActiveReport42"), nullptr);
}

// Once the grid is laid out, every sort button shows its caption whole, the six-point ones over
// the narrow flag columns ("ارسال سند") too, and still stands exactly over its column.
TEST_F(WorksheetTest, Form6SortButtonsShowTheirCaptionsWhole)
{
    Form6& w = show<Form6>("Form6");
    filter(w, "txtMotor_No", "VM");
    for (int i = 0; i < 19; ++i) {
        const QPushButton* b = w.sortButton(i);
        EXPECT_LE(fit::width(b->font(), b->text()), fit::room(b)) << b->text().toStdString();
        expectOver(w, i, b->objectName(), w.filterBox(i)->objectName());
    }
}

TEST_F(WorksheetTest, Form6FiltersJoinInOrderAndCountInTheCaption)
{
    Form6& w = show<Form6>("Form6");
    EXPECT_EQ(w.Caption(), "كاربرگ توليد");
    EXPECT_EQ(w.grid()->model()->rowCount(), 0) << "nothing is opened at load";

    filter(w, "txtMotor_No", "12");
    EXPECT_EQ(column(w, "motor_no"), (QStringList{"VM125E0812", "VM125E1200", "VM125E3412"})) << "ordered by motor_no";
    EXPECT_EQ(w.Caption(), kCount + "3");
    EXPECT_EQ(w.grid()->model()->columnCount(), 19);

    filter(w, "txtCover_NO", "A");
    EXPECT_EQ(w.Rs1.Source(), "SELECT pro_code,pro_name,motor_no,cover_no,color_name,design_name,doc_no,order_no,"
                              "barname,kandid_name,pelak,pelak_serial,completed_sanad,completed_sanad_empty,sodor_kart,"
                              "kart_kandid,bime_kandid,kart_oil,make_date FROM Daily_Make_Q WHERE motor_no like "
                              "N'%12%' And cover_no like N'%A%' ORDER BY cover_no");
    EXPECT_EQ(column(w, "doc_no"), (QStringList{"9"}));
    EXPECT_EQ(w.Caption(), kCount + "1");
    EXPECT_EQ(column(w, "kandid_name"), (QStringList{"نمايندگي تهران"}));

    // Product code: an exact match, joined after every like condition.
    filter(w, "Text10", "1101");
    EXPECT_TRUE(w.query().Sql_Cur.endsWith("cover_no like N'%A%' And Pro_Code =N'1101'")) << w.query().Sql_Cur.toStdString();

    // A typed quote stays inside its literal: no row, and no failure.
    filter(w, "TxtKandid", "O'");
    EXPECT_EQ(w.Caption(), kCount + "0");
    EXPECT_TRUE(prompter.boxes().isEmpty());

    // The pairs stand over their columns, buttons above boxes.
    for (int col : {0, 2, 9, 18})
        expectOver(w, col, w.sheet().pairs[col].button, w.sheet().pairs[col].box);
    EXPECT_LT(button(w, "cmdMotor_No")->mapTo(w.body(), QPoint()).y(), box(w, "txtMotor_No")->mapTo(w.body(), QPoint()).y());
    EXPECT_GT(button(w, "Command12")->mapTo(w.body(), QPoint()).x(), button(w, "Command1")->mapTo(w.body(), QPoint()).x())
        << "column 0 is the rightmost";
}

TEST_F(WorksheetTest, Form6EmptyBoxResetsToTheCountedViewAndSortsToggleAcrossButtons)
{
    Form6& w = show<Form6>("Form6");
    filter(w, "txtMotor_No", "VM125");
    ASSERT_EQ(w.Caption(), kCount + "3");

    // Enter in an empty box: the whole view in 18 columns, counted in the caption.
    filter(w, "txtPro_Name", "");
    EXPECT_EQ(w.grid()->model()->rowCount(), 5);
    EXPECT_EQ(w.grid()->model()->columnCount(), 18);
    EXPECT_EQ(w.Caption(), kCount + "5");

    // One toggle, first click descending; documents sort as numbers.
    ui::click(button(w, "cmdDoc_No"));
    EXPECT_EQ(column(w, "doc_no"), (QStringList{"100", "12", "11", "10", "9"}));
    ui::click(button(w, "cmdDoc_No"));
    EXPECT_EQ(column(w, "doc_no"), (QStringList{"9", "10", "11", "12", "100"}));
    ui::click(button(w, "cmdMotor_No"));
    EXPECT_EQ(column(w, "motor_no").first(), "VM150E5500") << "the next button goes on descending";
    EXPECT_EQ(w.Caption(), kCount + "5") << "a sort counts what it shows";
    // The date button still sorts the 18-column reset by make_date.
    ui::click(button(w, "Command1"));
    EXPECT_EQ(column(w, "doc_no"), (QStringList{"9", "12", "10", "11", "100"}));

    // A filter after a sort re-sorts ascending on its column and leaves the toggle.
    filter(w, "txtMotor_No", "VM1");
    EXPECT_EQ(column(w, "motor_no").first(), "VM125E0812");
    ui::click(button(w, "cmdMotor_No"));
    EXPECT_EQ(column(w, "motor_no").first(), "VM150E5500");
}

TEST_F(WorksheetTest, Form6DateRangeAndItsConditionEndsWithTheWindow)
{
    Form6& w = show<Form6>("Form6");
    auto* run = button(w, "Command2");
    // Both masks empty: every row, by date and then document number.
    ui::click(run);
    EXPECT_EQ(column(w, "doc_no"), (QStringList{"9", "12", "10", "11", "100"}));
    EXPECT_EQ(w.Caption(), kCount + "5");

    ui::type(ui::find<QLineEdit>(w.body(), "Mask2"), "13870301");
    ui::type(ui::find<QLineEdit>(w.body(), "Mask3"), "13871230");
    ui::click(run);
    EXPECT_EQ(column(w, "doc_no"), (QStringList{"12", "10", "11"}));
    // The range stays in force under later filters, though no box shows it.
    filter(w, "txtMotor_No", "VM125");
    EXPECT_EQ(column(w, "doc_no"), (QStringList{"12", "10"}));

    // Closed and opened again, the boxes are empty and so is the range: nothing filters unseen.
    w.Unload();
    Form6& again = show<Form6>("Form6");
    EXPECT_EQ(again.Caption(), "كاربرگ توليد");
    filter(again, "txtMotor_No", "VM125");
    EXPECT_EQ(again.Caption(), kCount + "3");
}

// Clicked into (or reached by Tab) before anything was typed, each date box takes the digits from
// its first place, and the range runs over the date typed, not over an open bound.
TEST_F(WorksheetTest, Form6DateBoxesTakeTheDateHoweverTheyAreReached)
{
    auto run = [this](platform::toolkit::Form& w) {
        ui::click(button(static_cast<Form6&>(w), "Command2"));
        return column(static_cast<Form6&>(w), "doc_no");
    };
    const QList<velmar_test::BoxRoad> roads = {
        {"Form6", "Mask2", nullptr, {},
         [&](platform::toolkit::Form& w, const QString&) { EXPECT_EQ(run(w), QStringList()) << "all were made before"; }},
        {"Form6", "Mask3", nullptr, {},
         [&](platform::toolkit::Form& w, const QString&) { EXPECT_EQ(run(w).size(), 5); }},
    };
    velmar_test::typeIntoEachBox(roads, [this](const QString& name) -> platform::toolkit::Form& { return show(name); });
}

namespace {
// While it lives, the server ends every connection to the store's database (the program's and
// the test's own, which reconnect afterwards) and takes no new one, as a server that went away does.
class ServerAway {
public:
    explicit ServerAway(platform::data::ServerSession& store)
        : database_(store.scalar(QStringLiteral("SELECT current_database()")).toString())
    {
        admin_.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(database_));
        QVariantList pids;
        admin_.stream(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = $1"), {database_},
                      [&](const QVariantList& row) { pids << row[0]; });
        for (const QVariant& pid : pids)
            velmar_test::endBackend(admin_, pid);
    }
    ~ServerAway() { admin_.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(database_)); }
    ServerAway(const ServerAway&) = delete;
    ServerAway& operator=(const ServerAway&) = delete;

private:
    platform::data::ServerSession admin_{velmar_test::testServer()};
    QString database_;
};
} // namespace

TEST_F(WorksheetTest, FailingConditionDoesNotStickAndLeavesRowsAndCount)
{
    Form6& w = show<Form6>("Form6");
    filter(w, "txtMotor_No", "VM125");
    const QStringList before = column(w, "doc_no");
    const QString source = w.Rs1.Source();

    // A search the store cannot answer: on the files a pattern longer than SQLite accepts (a
    // box holds 32767 letters, two bytes each here); the server takes any pattern, so there it
    // is the server that stops answering for this one search.
    QLineEdit* cover = box(w, "txtCover_NO");
    std::unique_ptr<ServerAway> away;
    if (stores.onServer()) {
        away = std::make_unique<ServerAway>(*stores.server());
        cover->setText(QStringLiteral("A12"));
    } else {
        cover->setText(QString(30000, u'ب'));
    }
    prompter.answer(1);
    ui::enter(cover);
    away.reset();
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains(stores.onServer() ? platform::data::kServerStoppingText
                                                                    : QStringLiteral("LIKE or GLOB pattern too complex")))
        << prompter.texts().join("|").toStdString();
    EXPECT_EQ(column(w, "doc_no"), before);
    EXPECT_EQ(w.Caption(), kCount + "3");
    EXPECT_EQ(w.Rs1.Source(), source);
    EXPECT_TRUE(w.query().condition(3).isEmpty());

    // The next search from another box runs without it.
    filter(w, "txtPro_Name", "150");
    EXPECT_EQ(w.Caption(), kCount + "0") << "VM125 and 150 together match nothing";
    filter(w, "txtMotor_No", "VM");
    EXPECT_EQ(w.Caption(), kCount + "2");
}

TEST_F(WorksheetTest, Form6ReportPrintsWhatTheGridShows)
{
    Form6& w = show<Form6>("Form6");
    auto* print = button(w, "Command3");

    // Before any query the grid shows nothing, and neither does the report; it still runs.
    ui::click(print);
    auto* r = reports::get("ActiveReport41");
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->Data1.Recordset().isOpen()) << r->Data1.RecordSource().toStdString();
    EXPECT_EQ(r->Data1.Recordset().RecordCount(), 0);
    EXPECT_EQ(r->Data1.Recordset().FieldCount(), 19) << "the select's columns";
    ASSERT_EQ(r->pageModel().pageCount(), 1);
    EXPECT_TRUE(r->pageModel().texts("Field13").isEmpty());
    EXPECT_EQ(r->pageModel().pages[0].text("Label1"), "شركت نمونه موتور");
    EXPECT_EQ(r->pageModel().pages[0].text("Field7"), "1403/07/16");
    EXPECT_EQ(r->pageModel().pages[0].text("Field8"), "1");

    // After a filter and a sort: the same rows in the same order, and the same text to export.
    filter(w, "txtMotor_No", "VM1");
    ui::click(button(w, "cmdDoc_No"));
    ui::click(print);
    EXPECT_EQ(r->Data1.RecordSource(), w.Rs1.Source());
    EXPECT_TRUE(w.Rs1.Source().endsWith(" ORDER BY convert(integer,doc_no) DESC"));
    EXPECT_EQ(r->pageModel().texts("Field18"), (QStringList{"100", "12", "11", "10", "9"}));
    EXPECT_EQ(r->pageModel().texts("Field20").first(), "نمايندگي كرج");
    r->toolbarClick("To Excell");
    EXPECT_EQ(exported, QStringList{w.Rs1.Source()});
}

TEST_F(WorksheetTest, Form34ReloadsAtActivationAndResetsOnItsOwnView)
{
    Form34& w = show<Form34>("Form34");
    EXPECT_EQ(w.Caption(), kCount + "5");
    EXPECT_EQ(focusName(), "Flex1");
    EXPECT_EQ(w.grid()->model()->headerData(0, Qt::Horizontal).toString(), "pro_name");
    for (int col : {0, 5, 10})
        expectOver(w, col, w.sheet().pairs[col].button, w.sheet().pairs[col].box);

    // Report right after opening: the whole view.
    ui::click(button(w, "Command3"));
    EXPECT_EQ(reports::get("ActiveReport41")->Data1.RecordSource(), "SELECT * FROM Daily_Make2_Q");

    filter(w, "txtDoc_No", "1");
    EXPECT_EQ(column(w, "doc_no"), (QStringList{"10", "100", "11", "12"})) << "documents sort as text here";
    EXPECT_EQ(w.Caption(), kCount + "4");

    // An empty box shows its own view's reset, 17 columns, counted.
    filter(w, "txtPro_Name", "");
    EXPECT_EQ(w.Rs1.Source(), "SELECT pro_name,motor_no,cover_no,color_name,design_name,doc_no,order_no,barname,"
                              "kandid_name,pelak,pelak_serial,completed_sanad,completed_sanad_empty,sodor_kart,"
                              "kart_kandid,bime_kandid,kart_oil FROM Daily_Make2_Q");
    EXPECT_EQ(w.grid()->model()->columnCount(), 17);
    EXPECT_EQ(w.Caption(), kCount + "5");

    // Away and back: the whole view again, counted, the boxes keeping their texts.
    filter(w, "txtDoc_No", "10");
    auto& other = show<Worksheet>("Form6");
    Q_UNUSED(other);
    show<Form34>("Form34");
    EXPECT_EQ(w.Caption(), kCount + "5");
    EXPECT_EQ(w.grid()->model()->rowCount(), 5);
    EXPECT_EQ(box(w, "txtDoc_No")->text(), "10");
    ui::click(button(w, "cmdDoc_No"));
    EXPECT_EQ(w.grid()->model()->rowCount(), 5) << "a sort after activation sorts the whole view";
}

TEST_F(WorksheetTest, PairsFollowTheirColumnsOnScrollAndResize)
{
    Form6& w = show<Form6>("Form6");
    filter(w, "txtMotor_No", "VM");
    w.grid()->horizontalScrollBar()->setValue(200);
    QCoreApplication::processEvents();
    expectOver(w, 3, "cmdCover_NO", "txtCover_NO");
    w.grid()->setColumnWidth(14, 120); // a column the user may widen
    QCoreApplication::processEvents();
    expectOver(w, 14, "Command8", "Text5");
    expectOver(w, 18, "Command1", "Text9");
}

} // namespace worksheets_test

#include "platform/report/viewer.h"
#include "support/waits.h"

#include <QProcess>
#include <QTemporaryDir>

namespace worksheets_test {

// The printouts carry the name of the worksheet that prints them, without its row count: on
// the viewer and in the PDF's name and title, never the report's class name.
TEST_F(WorksheetTest, PrintoutsAreNamedAfterTheirWorksheet)
{
    const struct {
        const char *window, *button, *report;
        QString title;
    } cases[] = {
        {"Form6", "Command3", "ActiveReport41", QStringLiteral("كاربرگ توليد")},
        {"Form34", "Command3", "ActiveReport41", QStringLiteral("كاربرگ توليد")},
        {"Form30", "Command16", "ActiveReport42", QStringLiteral("کاربرگ خريدار")},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        Worksheet& w = show(c.window);
        ui::click(button(w, c.button));
        auto* r = reports::get(c.report);
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->viewer(), nullptr) << c.window;
        EXPECT_EQ(r->viewer()->Caption(), c.title) << c.window;
        const QString pdf = dir.filePath(r->title() + ".pdf");
        ASSERT_TRUE(r->viewer()->savePdf(pdf)) << c.window;
        const QString out = QString::fromUtf8(velmar_test::outputOf("pdfinfo", {pdf}));
        EXPECT_EQ(out.section("Title:", 1).section('\n', 0, 0).trimmed(), c.title) << c.window;
        r->viewer()->Unload();
    }
}

} // namespace worksheets_test
