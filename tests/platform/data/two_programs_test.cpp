#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/stores.h"
#include "support/store_fixture.h"
#include "support/waits.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace platform::data;
using namespace Qt::StringLiterals;

namespace {

QProcess* startWriter(const QString& folder, const QString& tag, int first, int count, int delayMs,
                      bool makesStores = false)
{
    auto* p = new QProcess;
    QStringList args{folder, tag, QString::number(first), QString::number(count), QString::number(delayMs)};
    if (makesStores)
        args << u"START"_s;
    p->start(QStringLiteral(VELMAR_STORE_WRITER), args);
    return p;
}

// Saves the writer reported as done.
int finish(QProcess* p)
{
    const bool ended = velmar_test::finished(*p);
    if (!ended)
        p->kill(), p->waitForFinished();
    const QByteArray err = p->readAllStandardError();
    if (!err.isEmpty())
        ADD_FAILURE() << err.constData();
    const int done = ended ? p->readAllStandardOutput().trimmed().toInt() : 0;
    delete p;
    return done;
}

} // namespace

// One program keeps saving while another starts, saves, closes and starts again on the same
// folder: every save either reports is found at the end, by a reader that came afterwards.
TEST(TwoPrograms, EverySaveOfBothIsThereAtTheEnd)
{
    VELMAR_FILES_ONLY(); // the programs' stores are files whichever store the run tests
    QTemporaryDir dir;
    const QString previous = dataFolder();
    setDataFolder(dir.path());
    ensureStores(dir.path());
    {
        Connection c;
        c.Open(u"Initial Catalog=Velmar_Sana"_s);
        c.execute(u"CREATE TABLE probe (tag TEXT, n INTEGER)"_s);
    }

    constexpr int kSteady = 240, kRuns = 4, kPerRun = 30;
    QProcess* steady = startWriter(dir.path(), u"A"_s, 0, kSteady, 8);
    ASSERT_TRUE(steady->waitForStarted());
    int doneB = 0;
    for (int run = 0; run < kRuns; ++run)
        doneB += finish(startWriter(dir.path(), u"B"_s, run * kPerRun, kPerRun, 2));
    const int doneA = finish(steady);

    Connection c;
    c.Open(u"Initial Catalog=Velmar_Sana"_s);
    auto count = [&](const QString& tag) {
        Recordset rs;
        rs.Open(u"SELECT count(DISTINCT n) FROM probe WHERE tag = '"_s + tag + u"'"_s, c);
        return rs.Fields(0).Value().toInt();
    };
    const int foundA = count(u"A"_s), foundB = count(u"B"_s);
    const int tried = kSteady + kRuns * kPerRun;
    const int lost = (doneA - foundA) + (doneB - foundB);
    std::printf("two programs: saves tried %d, reported done %d, lost %d\n", tried, doneA + doneB, lost);
    RecordProperty("saves_tried", tried);
    RecordProperty("saves_lost", lost);

    EXPECT_EQ(doneA, kSteady);
    EXPECT_EQ(doneB, kRuns * kPerRun);
    EXPECT_EQ(foundA, doneA);
    EXPECT_EQ(foundB, doneB);
    Recordset check;
    check.Open(u"PRAGMA integrity_check"_s, c);
    EXPECT_EQ(check.Fields(0).Value().toString(), u"ok"_s);
    c.Close();
    setDataFolder(previous);
}

// Programs started together on an empty folder each find the stores missing and make them; none
// may replace a store another one already works in, and every save reported done is there.
TEST(TwoPrograms, StartingTogetherOnAnEmptyFolderLosesNoSave)
{
    VELMAR_FILES_ONLY();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        constexpr int kPrograms = 4, kSaves = 20;
        std::vector<QProcess*> programs;
        for (int i = 0; i < kPrograms; ++i)
            programs.push_back(startWriter(dir.path(), QString::number(i), 0, kSaves, 3, true));
        int done = 0;
        for (QProcess* p : programs)
            done += finish(p);

        const QString previous = dataFolder();
        setDataFolder(dir.path());
        {
            Connection c;
            c.Open(u"Initial Catalog=Velmar_Sana"_s);
            Recordset rs;
            rs.Open(u"SELECT count(*) FROM probe"_s, c);
            EXPECT_EQ(done, kPrograms * kSaves);
            EXPECT_EQ(rs.Fields(0).Value().toInt(), done);
        }
        setDataFolder(previous);
    }
}
