// The backup at each exit of the program, and what the exit leaves of its connections.
#include "backup_fixture.h"

#include "backup/backup_window.h"
#include "backup/transfer_windows.h"
#include "platform/core/failure.h"
#include "platform/toolkit/menu_array.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include "platform/data/recordset.h"
#include "platform/data/session.h"
#include "support/waits.h"
#include "support/run_day.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>

#include <sqlite3.h>
#include <sys/statvfs.h>

using namespace backup_test;
namespace data = platform::data;

namespace {

// The program itself: sign in, work, leave through the exit item.
class ExitBackup : public ::testing::Test {
protected:
    velmar_test::Stores stores;
    ScriptedPrompter prompter;
    int ends = 0;

    void SetUp() override
    {
        shell::setEndHandler([this] { ++ends; });
        stores.insert(QStringLiteral("password"), {{QStringLiteral("username"), QStringLiteral("demo")},
                                                   {QStringLiteral("password"), QStringLiteral("demo")}});
        fill(stores.sql(), QStringLiteral("daily_make"));
        fill(stores.sql(), QStringLiteral("buy"));
    }
    shell::MDIForm1* signIn()
    {
        auto& login = forms::get<shell::Form10>();
        login.Show();
        ui::activate(&login);
        ui::type(ui::find<QLineEdit>(&login, QStringLiteral("Text1")), QStringLiteral("demo\r"));
        ui::type(QStringLiteral("demo\r"));
        return forms::peek<shell::MDIForm1>();
    }
    void TearDown() override
    {
        forms::destroyAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::setEndHandler({});
        shell::Sql_Conn().Close();
        shell::Mdb_Conn().Close();
    }
};

TEST_F(ExitBackup, EveryExitWritesOneArchiveOfTodayInTheDataFolder)
{
    shell::MDIForm1* main = signIn();
    ASSERT_TRUE(main && main->isVisible());

    const velmar_test::RunDay day;
    platform::toolkit::menuArray(main, QStringLiteral("emkan"))->item(10)->trigger();
    EXPECT_EQ(ends, 1);
    main->MDIForm_Terminate(); // the end that follows backs up no second time
    const QString folder = QDir(stores.folder()).filePath(QStringLiteral("backup_reror"));
    const QStringList archives = filesIn(folder);
    ASSERT_EQ(archives.size(), 1);
    EXPECT_THAT(archives[0], day.is([&](const QDate& d) {
                    return QFileInfo(backup::archivePath(folder, shell::Persian_Date(d))).fileName();
                }));
    const QString archive = QDir(folder).filePath(archives[0]);
    EXPECT_TRUE(prompter.boxes().isEmpty());
    Site restored([&](const QString& f) { unzip(archive, f); });
    EXPECT_EQ(dump(restored.sql(), QStringLiteral("daily_make")), dump(stores.sql(), QStringLiteral("daily_make")));
    EXPECT_EQ(dump(restored.sql(), QStringLiteral("buy")), dump(stores.sql(), QStringLiteral("buy")));
}

// The facilities item "ثبت فايل دريافتي در سيستم" brings up the window that takes a received
// transfer file in.
TEST_F(ExitBackup, TheReceiveItemOpensTheWindowThatTakesATransferFileIn)
{
    shell::MDIForm1* main = signIn();
    ASSERT_TRUE(main && main->isVisible());
    QAction* receive = platform::toolkit::menuArray(main, QStringLiteral("emkan"))->item(9);
    ASSERT_NE(receive, nullptr);
    receive->trigger();
    QMdiSubWindow* active = main->mdiArea()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    auto* receiving = forms::peek<backup::Form24>();
    ASSERT_NE(receiving, nullptr);
    EXPECT_EQ(active->widget(), receiving);
    EXPECT_EQ(receiving->Caption(), QStringLiteral("ثبت فايل دريافتي در سيستم"));
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

// A day of work on the demo data that made a transfer file, ended by the exit item: once the
// program is gone no connection holds either store, so SQLite has folded its log back into the
// store and removed it, and what was saved is in the store file itself. With the default
// logging, the steps the windows skipped on the way left nothing in the terminal.
TEST(ProgramExit, AfterATransferFileNoConnectionOutlivesTheProgram)
{
    QTemporaryDir dir;
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(VELMAR_EXIT_PROBE), {QStringLiteral("--data"), dir.path(), QStringLiteral("--demo")});
    ASSERT_TRUE(velmar_test::finished(probe));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    const QString err = QString::fromUtf8(probe.readAllStandardError());
    ASSERT_EQ(probe.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("box: فايل آماده ميباشد."))) << out.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("velmar.steps"))) << err.toStdString();

    for (const char* store : {platform::data::kMainStoreFile, platform::data::kSideStoreFile}) {
        const QFileInfo wal(QDir(dir.path()).filePath(QLatin1String(store) + QStringLiteral("-wal")));
        EXPECT_TRUE(!wal.exists() || wal.size() == 0) << store << " keeps a log of " << wal.size() << " bytes";
    }
    // Read from the file alone: the log is gone, so the save must be in the store itself.
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(QDir(dir.path()).filePath(QLatin1String(platform::data::kMainStoreFile)));
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(platform::data::detail::scalar(db, QStringLiteral("SELECT color_name FROM color WHERE color_code='77'")).toString(),
              QStringLiteral("probe"));
    sqlite3_close(db);
}

} // namespace
