// The list reports of the master tables: rows from the store in code order, the skeleton's
// titles, date and counters, the ruled table, and "To Excell".
#include "report_fixture.h"

#include "shell/excel_export.h"
#include "shell/report_base.h"
#include "support/xlsx_reader.h"
#include "support/run_day.h"

#include <QDate>
#include <QFile>

using namespace report_test;

namespace {

// One list report and the table it reads. The column names are used to insert store rows, while
// codeField and nameField name the page items where those columns must turn up. The sql text is
// compared character by character with Export_Sql and reportSql(), so its letter case counts.
struct ListCase {
    QString report, table, codeColumn, nameColumn, sql, title;
    QString codeField, nameField;
    // Parallel lists in reading order from right to left: expectRuledColumns() sorts the headings
    // by falling left edge and then expects fields[i] to share the edges of headings[i]. Both need
    // the same length.
    QStringList headings, fields;
};

const QString kRow = QStringLiteral("رديف");

// The list is built at the first call and handed out by reference, so the tests that loop over it
// work on the same cases.
const QList<ListCase>& listCases()
{
    static const QList<ListCase> cases{
        {"ActiveReport5", "produce", "pro_code", "Pro_Name", "SELECT * FROM Produce ORDER BY Pro_Code",
         QStringLiteral("گزارش محصول"), "Field3", "Field2",
         {kRow, QStringLiteral("نام محصول"), QStringLiteral("كد محصول"), QStringLiteral("حساب تفصيلي"),
          QStringLiteral("كد شماره گزاري")},
         {"Field1", "Field2", "Field3", "Field4", "Field5"}},
        {"ActiveReport7", "design", "design_code", "Design_Name", "SELECT * FROM Design ORDER BY Design_Code",
         QStringLiteral("گزارش طرح ها"), "Field3", "Field2", {kRow, QStringLiteral("طرح"), QStringLiteral("كدطرح")},
         {"Field1", "Field2", "Field3"}},
        {"ActiveReport8", "rahvar", "rahvar_code", "rahvar_name", "SELECT * FROM Rahvar ORDER BY Rahvar_Code",
         QStringLiteral("گزارش راهنمايي و رانندگي"), "Field3", "Field2",
         {kRow, QStringLiteral("نام راهور"), QStringLiteral("كد راهور")}, {"Field1", "Field2", "Field3"}},
        {"ActiveReport14", "serial", "serial_code", "serial_Name", "SELECT * FROM serial ORDER BY serial_Code",
         QStringLiteral("گزارش سريال پلاكها"), "Field3", "Field2",
         {kRow, QStringLiteral("سريال"), QStringLiteral("كد سريال"), QStringLiteral("استان"), QStringLiteral("شهر"),
          QStringLiteral("رئيس شماره گذاري")},
         {"Field1", "Field2", "Field3", "Field4", "Field5", "Field6"}},
    };
    return cases;
}

// Derives the name from the code, so a printed name tells which row it belongs to: nameOf("14")
// ends in 14. A name printed beside another row's code therefore shows up.
QString nameOf(const QString& code) { return QStringLiteral("نام ") + code; }

// Both ends are included: numbers(1, 4) gives "1", "2", "3", "4". The texts have no padding, as
// the row and page counters print them.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

class ListReports : public ReportTest {};

} // namespace

TEST_F(ListReports, EachListsItsTableInCodeOrderNumberingRowsAcrossPages)
{
    // Enough rows for several pages; "0007" must sort before "1" and "100" before "14".
    constexpr int kRows = 75;
    const velmar_test::RunDay day;
    for (const ListCase& c : listCases()) {
        SCOPED_TRACE(c.report.toStdString());
        QStringList codes;
        for (int i = 1; i <= kRows; ++i) {
            // The seventh code is "0007" in place of "7". Sorted as a number it would stand
            // between 6 and 8; sorted as text it comes first.
            const QString code = i == 7 ? QStringLiteral("0007") : QString::number(i);
            codes << code;
            stores.insert(c.table, {{c.codeColumn, code}, {c.nameColumn, nameOf(code)}});
        }
        // QString compares by character code, so the expected order is "0007", "1", "10", "11" and
        // so on, with "2" only after "19". The rows went in by rising number, so this order has to
        // come from the report.
        std::sort(codes.begin(), codes.end());

        // The model is held by reference and stays with the report, so everything is read from it
        // before the report could run again.
        const PageModel& m = reports::get(c.report)->run();
        const int pages = m.pageCount();
        // With a single page the checks for running row numbers and repeated headings would prove
        // nothing, so the test stops here.
        ASSERT_GE(pages, 2);
        EXPECT_EQ(m.texts(c.codeField), codes);
        QStringList names;
        for (const QString& code : codes)
            names << nameOf(code);
        EXPECT_EQ(m.texts(c.nameField), names); // each name on its code's row
        // The row number goes on over the page break, up to 75, and does not start again at 1 on
        // each page.
        EXPECT_EQ(m.texts("Field1"), numbers(1, kRows));
        EXPECT_EQ(m.texts("Field8"), numbers(1, pages));
        for (const Page& p : m.pages) {
            EXPECT_EQ(p.text("Label1"), kCompany);
            EXPECT_EQ(p.text("Label2"), c.title);
            EXPECT_THAT(p.text("Field7"), day.is([](const QDate& d) { return shell::Persian_Date(d); }));
            expectRuledColumns(p, c.headings, c.fields); // headings repeat on every page
        }

        reports::get(c.report)->toolbarClick("To Excell");
        EXPECT_EQ(shell::Export_Sql, c.sql);
        // The hook installed by SetUp() adds each SQL text it gets to exported, so this also
        // proves that one click exports once.
        EXPECT_EQ(exported, QStringList{c.sql});
        // The next report compares the whole list with its one text, so this report's entry has to
        // go first.
        exported.clear();
    }
}

TEST_F(ListReports, ViewerToolsAndAShowingAgain)
{
    for (const char* code : {"10", "2", "3"})
        stores.insert("produce", {{"pro_code", code}, {"Pro_Name", nameOf(code)}});
    Report& r = show("ActiveReport5");
    ASSERT_NE(r.viewer(), nullptr);

    // Only the exact caption exports; the viewer's own tools keep to themselves.
    shell::Export_Sql = "untouched";
    press(r, "Last");
    r.toolbarClick("to excell");
    EXPECT_EQ(shell::Export_Sql, "untouched");
    EXPECT_TRUE(exported.isEmpty());
    press(r, "To Excell");
    EXPECT_EQ(shell::Export_Sql, "SELECT * FROM Produce ORDER BY Pro_Code");
    EXPECT_EQ(exported.size(), 1);

    // Closing the viewer keeps the instance; the next showing reads the rows and counts afresh.
    r.viewer()->Unload();
    // Runs pending events before the check, so a deletion posted to the event loop has been
    // carried out by then.
    QApplication::processEvents();
    EXPECT_EQ(r.viewer(), nullptr);
    // The same address must come back, since the lines below go on using r after the second
    // showing.
    ASSERT_EQ(reports::get("ActiveReport5"), &r);
    // "1" sorts before "10", so the new row must come first and push the other row numbers up by
    // one.
    stores.insert("produce", {{"pro_code", "1"}, {"Pro_Name", nameOf("1")}});
    show("ActiveReport5");
    EXPECT_EQ(r.pageModel().texts("Field3"), QStringList({"1", "10", "2", "3"}));
    EXPECT_EQ(r.pageModel().texts("Field1"), numbers(1, 4));
    // Four rows fill one page, and the page counter starts again at 1 instead of going on from the
    // first showing.
    EXPECT_EQ(r.pageModel().texts("Field8"), QStringList{"1"});
    // Counts the toolbar actions that carry the export caption. A second showing must not leave
    // two of them.
    int tools = 0;
    for (QAction* a : r.viewer()->toolBar()->actions())
        tools += a->data().toString() == QLatin1String("To Excell");
    EXPECT_EQ(tools, 1);
    press(r, "To Excell");
    // The list was not cleared since the first export, so one more press takes it from 1 to 2.
    EXPECT_EQ(exported.size(), 2);
}

TEST_F(ListReports, AStoreThatCannotBeReachedLeavesDateAndCountersUnset)
{
    // Only the shared text is changed here. SetUp() saved the old value and TearDown() puts it
    // back, so later tests are not affected.
    shell::Sql_ConnStr = "Provider=Nowhere";
    Report& r = *reports::get("ActiveReport7");
    const PageModel& m = r.run();
    // A failed refresh still gives one page without rows. The check has to stop the test, because
    // pages[0] is read next.
    ASSERT_EQ(m.pageCount(), 1);
    EXPECT_EQ(m.pages[0].text("Label1"), kCompany); // done before the refresh failed
    EXPECT_EQ(m.pages[0].text("Field7"), "");
    EXPECT_TRUE(m.texts("Field1").isEmpty());
    // The SQL text was set before the refresh, so the export still gets it.
    r.toolbarClick("To Excell");
    EXPECT_EQ(shell::Export_Sql, "SELECT * FROM Design ORDER BY Design_Code");
}

TEST_F(ListReports, ToExcellRunsTheReportsSqlThroughTheExportWindow)
{
    // No stand-in this time: the tool shows the real export window, which runs Export_Sql again.
    setExportHook({});
    shell::Sql_Conn().Close();
    // The provider is set between Close() and Open(), so the shared connection opens with the new
    // setting.
    shell::Sql_Conn().setProvider(velmar_test::texts::SqlConnStr);
    shell::Sql_Conn().Open();
    QStringList opened;
    // Records the path in place of opening the workbook. The lambda refers to the local list, so
    // the opener is reset further down, before that list goes out of scope.
    shell::setWorkbookOpener([&](const QString& path) { opened << path; });
    // "14" goes in first, so finding "0007" above it in the sheet shows that the SQL's ORDER BY
    // took effect.
    for (const char* code : {"14", "0007"})
        stores.insert("serial", {{"serial_code", code}, {"serial_Name", nameOf(code)}});

    Report& r = show("ActiveReport14");
    press(r, "To Excell");
    QApplication::processEvents();
    shell::setWorkbookOpener({});
    shell::Sql_Conn().Close();

    EXPECT_EQ(shell::Export_Sql, "SELECT * FROM serial ORDER BY serial_Code");
    ASSERT_EQ(opened.size(), 1);
    const auto sheet = testsupport::readXlsx(opened.first());
    QFile::remove(opened.first());
    // One heading row and the two series.
    ASSERT_EQ(sheet.rows.size(), 3);
    // The column is looked up by its heading, so the test does not depend on where SELECT * puts
    // it. A missing heading gives -1, which the next line catches before it is used as an index.
    const int col = sheet.rows[0].indexOf(QVariant(QStringLiteral("serial_code")));
    ASSERT_GE(col, 0);
    EXPECT_EQ(sheet.rows[1][col].toString(), "0007"); // text stays text, in the report's order
    EXPECT_EQ(sheet.rows[2][col].toString(), "14");
}

// A long name prints whole on more lines: its row grows and the ruled lines close around it;
// the viewer carries the report's title.
TEST_F(ListReports, LongNamesWrapInsideTheirRowAndTheViewerShowsTheTitle)
{
    const struct {
        QString report, table, codeColumn, nameColumn, name;
    } cases[] = {
        {"ActiveReport5", "produce", "pro_code", "Pro_Name", QStringLiteral("ولمار سه چرخ باري 200")},
        {"ActiveReport8", "rahvar", "rahvar_code", "rahvar_name", QStringLiteral("راهور خراسان رضوي")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report.toStdString());
        stores.insert(c.table, {{c.codeColumn, "1"}, {c.nameColumn, c.name}});
        // The short second name serves as the measure: its row keeps the designed height, and its
        // top marks where the first row ends.
        stores.insert(c.table, {{c.codeColumn, "2"}, {c.nameColumn, QStringLiteral("كوتاه")}});
        const Page& p = reports::get(c.report)->run().pages.front();
        const auto names = p.find("Field2");
        ASSERT_EQ(names.size(), 2);
        EXPECT_EQ(names[0]->text, c.name);
        const QRectF first = names[0]->rect;
        EXPECT_GT(first.height(), 425);
        EXPECT_DOUBLE_EQ(names[1]->rect.height(), 425) << "a short name keeps the designed row";
        // Every rule of the first row reaches from its top to its grown bottom.
        int rules = 0;
        for (const PageItem& it : p.items) {
            // Keeps the detail lines that start within the first row. The slack of 1 absorbs
            // rounding: a rule starting 0.5 above first.top() still counts, and one starting 0.5
            // above the second row's top is left to that row.
            if (it.section != "Detail" || it.kind != PageItem::Kind::Line || it.rect.top() < first.top() - 1
                || it.rect.top() >= names[1]->rect.top() - 1)
                continue;
            if (it.line.dx() == 0) {
                ++rules;
                EXPECT_DOUBLE_EQ(it.rect.bottom(), first.bottom());
            }
        }
        // Without a minimum, the loop would also pass if it had found no vertical rule at all.
        EXPECT_GE(rules, 3);
        EXPECT_EQ(p.find("Field3").front()->rect.height(), first.height()) << "the code box follows its row";

        // Copied as text, because the showing below replaces the page that p refers to.
        const QString title = p.text("Label2");
        Report& r = show(c.report); // runs again: `p` is gone
        EXPECT_EQ(r.viewer()->windowTitle(), title);
        r.viewer()->Unload();
        QApplication::processEvents();
    }
}

// Each list's SQL text, read without running the report.
TEST_F(ListReports, SqlTextsWithoutARun)
{
    for (const ListCase& c : listCases()) {
        // reports::get() hands out the general report type, while reportSql() belongs to
        // Report_Base, hence the cast. It gives null for a report of another kind, and the next
        // line stops on that.
        auto* r = dynamic_cast<shell::Report_Base*>(reports::get(c.report));
        ASSERT_NE(r, nullptr) << c.report.toStdString();
        EXPECT_EQ(r->reportSql(), c.sql);
        EXPECT_TRUE(r->pageModel().pages.isEmpty()) << "nothing ran";
    }
}
