/*
 * Exports the rows of the query in shell::Export_Sql to xlsx files by two routes and reads the
 * files back to compare their cells. Form36 writes a new workbook and passes its path to the
 * workbook opener; Form35 lets the user pick the folder and name and passes nothing on. The base
 * fixture seeds the rows, sets the query and swaps the opener for one that records paths in
 * opened, from which TearDown removes the files. Message boxes go to a scripted prompter, whose
 * answers have to be queued before the step that shows the box.
 */
#include "shell/excel_export.h"
#include "shell/module1.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/prompter.h"
#include "support/scripted_prompter.h"
#include "support/store_fixture.h"
#include "support/ui.h"
#include "support/xlsx_reader.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace velmar_test;
namespace tk = platform::toolkit;

namespace {

using Rows = QVector<QVector<QVariant>>;

class ExcelExport : public StoreTest {
protected:
    void SetUp() override
    {
        // The provider is changed while the connection is closed, so the Open() that follows is
        // the one that uses it.
        shell::Sql_Conn().Close();
        shell::Sql_Conn().setProvider(texts::SqlConnStr);
        shell::Sql_Conn().Open();
        // The lambda holds this fixture's address, which is why TearDown puts an empty opener in
        // its place before the fixture is gone.
        shell::setWorkbookOpener([this](const QString& path) { opened << path; });
        stores.insert(QStringLiteral("color"), {{QStringLiteral("color_code"), QStringLiteral("0101")},
                                                {QStringLiteral("color_name"), QStringLiteral("قرمز")}});
        // The null name is expected back as an invalid QVariant, as colours has it.
        stores.insert(QStringLiteral("color"), {{QStringLiteral("color_code"), QStringLiteral("14")},
                                                {QStringLiteral("color_name"), QVariant()}});
        shell::Export_Sql = QStringLiteral("select color_code, color_name, len(color_code) as n from color");
    }
    void TearDown() override
    {
        forms::destroyAll();
        // An object given to deleteLater dies only when its event is delivered, so the events are
        // flushed here while the opener and the connection are still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::setWorkbookOpener({});
        shell::Sql_Conn().Close();
        // Only paths in opened are removed. A test with an opener of its own has to add its path
        // by hand.
        for (const QString& path : opened)
            QFile::remove(path);
    }

    // The "To Excell" tool: Export_Sql is set, Form36 shown; it closes itself once the load is over.
    QString pressToExcel()
    {
        forms::get(QStringLiteral("Form36")).Show();
        QCoreApplication::processEvents();
        // When a later press opens nothing this is still the path of the earlier one, so the tests
        // check opened.size() as well.
        return opened.isEmpty() ? QString() : opened.last();
    }

    // The header row comes first, then the two seeded rows. Codes stay text, so 0101 keeps its
    // leading zero, while the computed length comes back as a number: 4.0 for 0101 and 2.0 for 14.
    const Rows colours{
        {QStringLiteral("color_code"), QStringLiteral("color_name"), QStringLiteral("n")},
        {QStringLiteral("0101"), QStringLiteral("قرمز"), 4.0},
        {QStringLiteral("14"), QVariant(), 2.0},
    };
    QStringList opened;
    ScriptedPrompter prompter;
};

TEST_F(ExcelExport, ToExcellOpensANewWorkbookOfTheQueryRows)
{
    const QString first = pressToExcel();
    ASSERT_EQ(opened.size(), 1);
    const testsupport::Sheet sheet = testsupport::readXlsx(first);
    EXPECT_EQ(sheet.rows, colours);
    EXPECT_TRUE(sheet.rightToLeft);
    EXPECT_FALSE(forms::peek<shell::Form36>()->isLoaded());

    // Each press is its own export, of whatever Export_Sql holds by then.
    shell::Export_Sql = QStringLiteral("select color_code from color where color_code = 'none'");
    const QString second = pressToExcel();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(first, second);
    // A query that runs but finds nothing still writes its header row. This tells it apart from a
    // query that fails, which leaves a sheet with no rows at all.
    EXPECT_EQ(testsupport::readXlsx(second).rows, Rows{{QStringLiteral("color_code")}});
}

// The failure is silent: the workbook is still written and opened, but without even a header, and
// no box is shown.
TEST_F(ExcelExport, AQueryThatDoesNotRunGivesAnEmptyWorkbook)
{
    shell::Export_Sql = QStringLiteral("select * from no_such_table");
    const QString path = pressToExcel();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(testsupport::readXlsx(path).rows.isEmpty());
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

TEST_F(ExcelExport, NoSpreadsheetProgramTellsWhereTheWorkbookIs)
{
    QString written;
    shell::setWorkbookOpener([&](const QString& path) {
        written = path;
        throw platform::Failure(QStringLiteral("no program opens ") + path);
    });
    // The box comes up inside pressToExcel(), so its answer is queued first.
    prompter.answer(1);
    pressToExcel();
    ASSERT_FALSE(written.isEmpty());
    // The opener of this test does not fill opened, so the path is added here for TearDown to
    // remove the file.
    opened << written;
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.texts().first().contains(written));
    EXPECT_EQ(testsupport::readXlsx(written).rows, colours);
}

TEST_F(ExcelExport, RowsAreWrittenAsTheyComeAndAStopHalfwayLeavesNoPartOfThem)
{
    // A stored procedure's rows, its values bound; a register search through the number index.
    for (const auto& [doc, engine] : {std::pair{"1", "AB-1001"}, {"2", "AB-2002"}, {"3", "XY-1001"}})
        stores.insert(QStringLiteral("daily_make"), {{QStringLiteral("doc_no"), doc},
                                                     {QStringLiteral("motor_No"), engine},
                                                     {QStringLiteral("make_date"), QStringLiteral("1403/01/05")}});
    shell::Export_Sql = QStringLiteral("Sp_Daily_Make @Date='1403/01/05'");
    Rows rows = testsupport::readXlsx(pressToExcel()).rows;
    ASSERT_EQ(rows.size(), 4);
    // value() gives an invalid QVariant for a column past the end, so a row that is too short
    // fails the comparison instead of stopping the run.
    EXPECT_EQ(rows[0].value(3), QStringLiteral("motor_No"));
    EXPECT_EQ(rows[3].value(3), QStringLiteral("XY-1001"));
    EXPECT_EQ(rows[3].value(26), 3.0); // doc, a number

    // The pattern matches AB-1001 and XY-1001 but not AB-2002, which leaves documents 1 and 3.
    shell::Export_Sql = QStringLiteral("SELECT doc_no, motor_No FROM Daily_Make_Date_V WHERE motor_no like '%1001%'");
    EXPECT_EQ(testsupport::readXlsx(pressToExcel()).rows,
              (Rows{{QStringLiteral("doc_no"), QStringLiteral("motor_No")},
                    {QStringLiteral("1"), QStringLiteral("AB-1001")},
                    {QStringLiteral("3"), QStringLiteral("XY-1001")}}));

    // The second row stops the statement after the first was written.
    shell::Export_Sql = QStringLiteral(
        "select color_code, case when color_code = '14' then json('{') end as broken from color");
    // json('{') is malformed and is evaluated for code 14 alone; for 0101 the case yields null.
    // What was written before the stop has to go too, header included.
    const QString path = pressToExcel();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(testsupport::readXlsx(path).rows.isEmpty());
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

// Opens Form35 on the base fixture's rows and query. Its files land below target and are deleted
// with that folder, so they need no place in opened.
class NamedWorkbook : public ExcelExport {
protected:
    void SetUp() override
    {
        ExcelExport::SetUp();
        QDir(target.path()).mkdir(QStringLiteral("out"));
        form = &forms::get<shell::Form35>();
        form->Show();
        ui::activate(form);
    }
    // Chooses a folder in the folder list as a click does.
    void chooseFolder(const QString& path)
    {
        auto* dir = ui::find<QTreeView>(form, QStringLiteral("Dir1"));
        auto* model = static_cast<QFileSystemModel*>(dir->model());
        const QModelIndex index = model->index(path);
        // scrollTo() expands the parents and brings the row into the viewport. visualRect() is
        // asked after that, because the click is aimed at where the row then lies.
        dir->scrollTo(index);
        QTest::mouseClick(dir->viewport(), Qt::LeftButton, {}, dir->visualRect(index).center());
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_EQ(model->filePath(dir->currentIndex()), path);
    }
    void exportAs(const QString& name)
    {
        auto* box = ui::find<QLineEdit>(form, QStringLiteral("Text1"));
        // The box keeps the name of the last export, so without this a second name would be typed
        // onto the first.
        box->clear();
        ui::type(box, name);
        ui::click(ui::find<QPushButton>(form, QStringLiteral("Command1")));
    }
    QTemporaryDir target;
    shell::Form35* form = nullptr;
};

TEST_F(NamedWorkbook, WritesTheChosenFileAndStaysOpen)
{
    const QString folder = target.filePath(QStringLiteral("out"));
    chooseFolder(folder);
    // The name is typed without an extension, and the file is expected with .xlsx added.
    exportAs(QStringLiteral("فروش"));
    const QString file = folder + QStringLiteral("/فروش.xlsx");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(testsupport::readXlsx(file).rows, colours);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(form->isLoaded());
    EXPECT_TRUE(ui::find<QProgressBar>(form, QStringLiteral("Bar1"))->isHidden());
    EXPECT_EQ(ui::find<QLineEdit>(form, QStringLiteral("Text1"))->text(), QStringLiteral("فروش"));

    // The same name again: the file is replaced without a question, by the new query's rows.
    shell::Export_Sql = QStringLiteral("select color_name from color where color_code = '0101'");
    exportAs(QStringLiteral("فروش"));
    EXPECT_EQ(testsupport::readXlsx(file).rows, (Rows{{QStringLiteral("color_name")}, {QStringLiteral("قرمز")}}));
    EXPECT_TRUE(prompter.boxes().isEmpty());

    ui::click(ui::find<QPushButton>(form, QStringLiteral("Command2")));
    EXPECT_FALSE(form->isLoaded());
}

TEST_F(NamedWorkbook, ADriveThatIsNotReadyGoesBackToTheFirstDrive)
{
    auto* drives = ui::find<QComboBox>(form, QStringLiteral("Drive1"));
    auto* dir = ui::find<QTreeView>(form, QStringLiteral("Dir1"));
    auto* model = static_cast<QFileSystemModel*>(dir->model());
    drives->addItem(target.filePath(QStringLiteral("unplugged"))); // a removable drive, not ready
    prompter.answer(tk::vbOK);
    // End selects the last entry, the one just added. Its folder was never created, so it cannot
    // be opened.
    ui::key(drives, Qt::Key_End);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("درايو مورد نظر در دسترس نميباشد")});
    EXPECT_EQ(prompter.boxes()[0].flags, 0);
    // After the box is closed both controls move: the drive list to entry 0 and the folder list to
    // the root path.
    EXPECT_EQ(drives->currentIndex(), 0);
    EXPECT_EQ(model->filePath(dir->currentIndex()), QDir::rootPath());
}

} // namespace
