#include "shell_fixture.h"

#include "shell/first_user.h"
#include "shell/startup.h"

#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "platform/data/stores.h"
#include "support/server_fixture.h"

#include <QDir>
#include <QFile>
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
        shell_test::closeProgram();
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
        ASSERT_NE(shell_test::signIn(QStringLiteral("مدير"), QStringLiteral("o'k")), nullptr);
        EXPECT_EQ(prompter.boxes().size(), 2) << prompter.texts().join(u'\n').toStdString();
        EXPECT_TRUE(shell::Sql_ConnStr.endsWith(QStringLiteral("Data Source=") + server.text()));

        shell_test::closeProgram();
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
        EXPECT_TRUE(notice.contains(data::kServerRefusedText)) << notice.toStdString();
        EXPECT_TRUE(data::serverConnection().isEmpty());
        EXPECT_FALSE(QFile::exists(data::storePath(data::Store::Main, dir.path())));
        qunsetenv("VELMAR_SERVER");
    }
}

// A start the server refuses says why in Persian and what to do, after the start's own head,
// with the server's words last for whoever keeps it; nothing is made in the server's place.
TEST_F(StoreChoice, AStartTheServerRefusesSaysWhyInPersian)
{
    VELMAR_NEEDS_SERVER();
    const QString head = QStringLiteral("بانک اطلاعات باز نشد:\n");
    const struct {
        const char* what;
        QString server;
        const QString& sentence;
    } cases[] = {
        {"no server there", QStringLiteral("host=%1/no-server dbname=velmar").arg(dir.path()), data::kServerRefusedText},
        {"no such database", velmar_test::testServer() + QStringLiteral(" dbname=velmar_no_such_store"),
         data::kNoDatabaseText},
        {"no such user", velmar_test::testServer() + QStringLiteral(" user=velmar_no_such_clerk"),
         data::kServerSignInText},
        {"a text that is no connection text", QStringLiteral("host='office"), data::kServerSettingWrongText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString notice = shell::prepareData(
            shell::parseArguments({QStringLiteral("velmar"), QStringLiteral("--data"), dir.path(),
                                   QStringLiteral("--server"), c.server}));
        EXPECT_TRUE(notice.startsWith(head + c.sentence + u'\n')) << notice.toStdString();
        EXPECT_GT(notice.size(), head.size() + c.sentence.size() + 1);
        EXPECT_TRUE(data::serverConnection().isEmpty());
        EXPECT_FALSE(QFile::exists(data::storePath(data::Store::Main, dir.path())));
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
