// The "To Excell" tool over the office's server: the workbook holds the server's rows.
#include "shell/excel_export.h"
#include "shell/module1.h"

#include "platform/data/connection.h"
#include "platform/toolkit/forms.h"
#include "support/scripted_prompter.h"
#include "support/server_fixture.h"
#include "support/store_fixture.h"
#include "support/xlsx_reader.h"

#include <QCoreApplication>
#include <QFile>

using namespace velmar_test;

namespace {

using Rows = QVector<QVector<QVariant>>;

// Runs the export form with the program's shared connection switched to the server. Workbooks are
// not opened: their paths are collected, so that a test can read the files and TearDown can delete
// them.
class ExcelExportOnServer : public ServerStoresTest {
protected:
    void SetUp() override
    {
        ServerStoresTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the server is used.
        if (IsSkipped())
            return;
        platform::data::setServerConnection(serverText());
        // Closed and reopened so that the connection is made anew under the server setting.
        shell::Sql_Conn().Close();
        shell::Sql_Conn().setProvider(texts::SqlConnStr);
        shell::Sql_Conn().Open();
        shell::setWorkbookOpener([this](const QString& path) { opened << path; });
        server().exec(QStringLiteral("INSERT INTO color (color_code, color_name) VALUES ('0101', 'قرمز'), ('14', NULL)"));
    }
    void TearDown() override
    {
        forms::destroyAll();
        // No event loop runs here, so deletions the forms have put off are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::setWorkbookOpener({});
        shell::Sql_Conn().Close();
        platform::data::setServerConnection({});
        for (const QString& path : opened)
            QFile::remove(path);
    }

    // Gives the path collected last, or an empty text if there is none yet.
    QString pressToExcel(const QString& sql)
    {
        shell::Export_Sql = sql;
        forms::get(QStringLiteral("Form36")).Show();
        QCoreApplication::processEvents();
        return opened.isEmpty() ? QString() : opened.last();
    }

    QStringList opened;
    ScriptedPrompter prompter;
};

} // namespace

TEST_F(ExcelExportOnServer, WorkbookHoldsTheServersRowsAndAFailedQueryNoneOfThem)
{
    const Rows colours{
        {QStringLiteral("color_code"), QStringLiteral("color_name"), QStringLiteral("n")},
        {QStringLiteral("0101"), QStringLiteral("قرمز"), 4.0},
        {QStringLiteral("14"), QVariant(), 2.0},
    };
    // len gives 4 for '0101' and 2 for '14'; the numbers are compared as doubles and the null name
    // as an empty value.
    EXPECT_EQ(testsupport::readXlsx(pressToExcel(QStringLiteral("select color_code, color_name, len(color_code) as n from color")))
                  .rows,
              colours);
    // The server stops the statement at its second row.
    const QString failed = pressToExcel(
        QStringLiteral("select color_code, 1 / (case when color_code = '14' then 0 else 1 end) as broken from color"));
    // Two paths show that the failed query produced a workbook of its own, and that the first one
    // is not being read again.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(testsupport::readXlsx(failed).rows.isEmpty());
    EXPECT_TRUE(prompter.boxes().isEmpty());
    // The export's reading left nothing open on the connection.
    EXPECT_EQ(shell::Sql_Conn().execute(QStringLiteral("delete from color where color_code = '14'")), 1);
}
