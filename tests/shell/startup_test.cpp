/*
 * Exercises the start-up step that needs no window: command-line words become start options, and
 * prepareData makes the stores in the options' folder or returns a notice. An empty notice means
 * success. The store cases run in temporary directories that vanish with their scope.
 */
#include "platform/data/stores.h"
#include "shell/startup.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Covers contents alone, so a change of permissions between two calls does not alter the result.
QByteArray hashOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST(Startup, ArgumentsNameTheDataFolderAndDemo)
{
    const auto o = shell::parseArguments({"velmar", "--data", "/x/y", "--demo"});
    EXPECT_EQ(o.dataFolder, QStringLiteral("/x/y"));
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(shell::parseArguments({"velmar", "--data=/z"}).dataFolder, QStringLiteral("/z"));
    EXPECT_FALSE(shell::parseArguments({"velmar"}).demo);
}

TEST(Startup, FreshFolderGetsBothStores)
{
    QTemporaryDir dir;
    shell::StartOptions o;
    // Neither level of "new/data" exists yet, so the folders have to be created along with the
    // stores.
    o.dataFolder = dir.filePath(QStringLiteral("new/data"));
    EXPECT_TRUE(shell::prepareData(o).isEmpty());
    EXPECT_TRUE(QFile::exists(platform::data::storePath(platform::data::Store::Main, o.dataFolder)));
    EXPECT_TRUE(QFile::exists(platform::data::storePath(platform::data::Store::Side, o.dataFolder)));
}

TEST(Startup, BadStoreIsReportedAndLeftUntouched)
{
    enum class Bad { NotSqlite, ReadOnly };
    for (Bad bad : {Bad::NotSqlite, Bad::ReadOnly}) {
        QTemporaryDir dir;
        shell::StartOptions o;
        o.dataFolder = dir.path();
        const QString main = platform::data::storePath(platform::data::Store::Main, dir.path());
        if (bad == Bad::NotSqlite) {
            // Its destructor closes the file at the end of this block, flushing the text before
            // the hash below is taken.
            QFile f(main);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("this is a spreadsheet, not a store");
        } else {
            // Builds a valid store first, leaving the permissions as the only reason for refusal.
            ASSERT_TRUE(shell::prepareData(o).isEmpty());
            // Marked read-only: refused even where the user (root) could still write it.
            QFile::setPermissions(main, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        const QByteArray before = hashOf(main);
        const QString notice = shell::prepareData(o);
        EXPECT_FALSE(notice.isEmpty());
        EXPECT_TRUE(notice.contains(QStringLiteral("بانک اطلاعات"))) << notice.toStdString();
        EXPECT_EQ(hashOf(main), before);
        // Restores writing so the directory's cleanup can delete the file where read-only files
        // resist removal.
        QFile::setPermissions(main, QFile::ReadOwner | QFile::WriteOwner);
    }
}
