#include "shell/first_user.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/module1.h"
#include "shell/program.h"
#include "shell/startup.h"

#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "platform/data/stores.h"
#include "platform/report/report.h"
#include "platform/toolkit/forms.h"
#include "support/scripted_prompter.h"
#include "support/server_fixture.h"
#include "support/ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace data = platform::data;

// The three places an installation names its server, from the strongest.
enum class Way { Argument, Environment, SettingsFile };

// A program started in a fresh data folder, as `velmar` starts: its arguments read, the store
// prepared, the first user asked for, then the sign-in. The choice of store is undone at the end.
class StoreChoice : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QString previousFolder = data::dataFolder();

    void SetUp() override
    {
        shell::setEndHandler([] {});
        shell::MDIForm1::setBackupRoutine([] {});
    }
    void TearDown() override
    {
        forms::destroyAll();
        platform::report::reports::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::setEndHandler({});
        shell::MDIForm1::setBackupRoutine({});
        shell::Sql_Conn().Close();
        shell::Mdb_Conn().Close();
        data::closeAllConnections();
        data::setServerConnection({});
        qunsetenv("VELMAR_SERVER");
        data::setDataFolder(previousFolder);
    }

    void writeSettings(const QString& server)
    {
        QFile file(QDir(dir.path()).filePath(shell::kServerSettingsFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# the office's database server\nserver = " + server.toUtf8() + "\n");
    }

    // Names `server` the way given; each weaker way names a server that does not exist, so only
    // the strongest way can be the one taken.
    QStringList name(Way way, const QString& server)
    {
        const QString wrong = QStringLiteral("host=%1/no-server dbname=velmar").arg(dir.path());
        QStringList args{QStringLiteral("velmar"), QStringLiteral("--data"), dir.path()};
        writeSettings(way == Way::SettingsFile ? server : wrong);
        if (way != Way::SettingsFile)
            qputenv("VELMAR_SERVER", (way == Way::Environment ? server : wrong).toUtf8());
        if (way == Way::Argument)
            args << QStringLiteral("--server=") + server;
        return args;
    }

    shell::MDIForm1* signIn(const QString& user, const QString& password)
    {
        auto& login = forms::get<shell::Form10>();
        login.Show();
        ui::activate(&login);
        ui::type(ui::find<QLineEdit>(&login, QStringLiteral("Text1")), user + QStringLiteral("\r"));
        ui::type(password + QStringLiteral("\r"));
        auto* main = forms::peek<shell::MDIForm1>();
        return main && main->isLoaded() && main->isVisible() ? main : nullptr;
    }
};

TEST_F(StoreChoice, TheServerNamedAnyOfThreeWaysHoldsTheStoresAndTheSignIn)
{
    VELMAR_NEEDS_SERVER();
    for (Way way : {Way::Argument, Way::Environment, Way::SettingsFile}) {
        SCOPED_TRACE(int(way));
        velmar_test::ScratchDatabase server;
        const auto options = shell::parseArguments(name(way, server.text()));
        ASSERT_EQ(shell::prepareData(options), QString());
        EXPECT_EQ(data::serverConnection(), server.text());

        // The stores are the server's schemas, made at start; the folder gets no store files.
        data::ServerSession admin(server.text());
        EXPECT_EQ(admin.scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'velmar_sana'"
                                              " AND table_name IN ('daily_make', 'password')")).toInt(), 2);
        EXPECT_EQ(admin.scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'reror_varek'"
                                              " AND table_name = 'password_'")).toInt(), 1);
        EXPECT_FALSE(QFile::exists(data::storePath(data::Store::Main, dir.path())));
        EXPECT_FALSE(QFile::exists(data::storePath(data::Store::Side, dir.path())));

        // The first user goes to the server, and signs in there.
        prompter.answerInput(QStringLiteral("مدير")).answerInput(QStringLiteral("o'k"));
        ASSERT_TRUE(shell::ensureFirstUser());
        EXPECT_EQ(admin.scalar(QStringLiteral("SELECT count(*) FROM velmar_sana.password WHERE username = 'مدير'")).toInt(), 1);
        EXPECT_EQ(admin.scalar(QStringLiteral("SELECT count(*) FROM reror_varek.password_ WHERE username = 'مدير'")).toInt(), 1);
        ASSERT_NE(signIn(QStringLiteral("مدير"), QStringLiteral("o'k")), nullptr);
        EXPECT_TRUE(prompter.boxes().size() == 2) << prompter.texts().join(u'\n').toStdString();
        EXPECT_TRUE(shell::Sql_ConnStr.endsWith(QStringLiteral("Data Source=") + server.text()));

        forms::destroyAll();
        shell::Sql_Conn().Close();
        shell::Mdb_Conn().Close();
        data::setServerConnection({});
        qunsetenv("VELMAR_SERVER");
        prompter.clear();
    }
}

// A server that cannot be reached stops the start with the notice that says so, and nothing
// is made in its place: neither the files nor a half choice of the server.
TEST_F(StoreChoice, AServerThatDoesNotAnswerIsToldAndRefused)
{
    const QString wrong = QStringLiteral("host=%1/no-server dbname=velmar").arg(dir.path());
    for (Way way : {Way::Argument, Way::Environment, Way::SettingsFile}) {
        SCOPED_TRACE(int(way));
        const QString notice = shell::prepareData(shell::parseArguments(name(way, wrong)));
        EXPECT_TRUE(notice.contains(data::kServerUnreachableText)) << notice.toStdString();
        EXPECT_TRUE(data::serverConnection().isEmpty());
        EXPECT_FALSE(QFile::exists(data::storePath(data::Store::Main, dir.path())));
        qunsetenv("VELMAR_SERVER");
    }
}

TEST(StoreChoiceArguments, ServerTextInEitherForm)
{
    const QString text = QStringLiteral("host=office-db dbname=velmar user=clerk");
    EXPECT_EQ(shell::parseArguments({"velmar", "--server", text, "--demo"}).server, text);
    EXPECT_EQ(shell::parseArguments({"velmar", "--server=" + text}).server, text);
    EXPECT_TRUE(shell::parseArguments({"velmar", "--data", "/x"}).server.isEmpty());
}

} // namespace
