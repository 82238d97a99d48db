/*
 * Writes the distinct statements the data layer reports to a file of JSON lines, each with its
 * store, its kinds and the test that first sent it. recordServerTexts installs the recorder, and
 * two atomics tell it when to keep nothing: a flag that lasts until the next test starts, and a
 * count of the live FilesOnlyStatements.
 */
#include "support/server_texts_record.h"
#include "platform/data/server_texts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace velmar_test {

namespace {

std::atomic<bool> filesOnly{false};
// A count, not a flag, so that scopes may nest: recording resumes when the last one ends.
std::atomic<int> filesOnlyScopes{0};

class TestStarts final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { filesOnly = false; }
};

QString runningTest()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString::fromUtf8(info->test_suite_name()) + u'.' + QString::fromUtf8(info->name()) : QString();
}

} // namespace

void markFilesOnlyTest() { filesOnly = true; }

FilesOnlyStatements::FilesOnlyStatements() { ++filesOnlyScopes; }
FilesOnlyStatements::~FilesOnlyStatements() { --filesOnlyScopes; }

void recordServerTexts(const QString& folder, const QString& program)
{
    QDir().mkpath(folder);
    auto file = std::make_shared<QFile>(QDir(folder).filePath(program + QStringLiteral(".jsonl")));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestStarts);
    auto seen = std::make_shared<QSet<QString>>();
    // Called one at a time (the data layer holds its lock meanwhile).
    platform::data::setServerTextRecorder([file, seen](const platform::data::ServerText& t) {
        // Checked before the text is marked as seen, so one first sent here is still kept when
        // another test sends it.
        if (filesOnly || filesOnlyScopes > 0)
            return;
        const QString store = t.store == platform::data::Store::Main ? QStringLiteral("main") : QStringLiteral("side");
        // The same SQL with other kinds, or for the other store, gets a line of its own.
        const QString key = store + u'\n' + t.kinds.join(u',') + u'\n' + t.sql;
        if (seen->contains(key))
            return;
        seen->insert(key);
        const QJsonObject line{{QStringLiteral("sql"), t.sql},
                               {QStringLiteral("store"), store},
                               {QStringLiteral("kinds"), QJsonArray::fromStringList(t.kinds)},
                               {QStringLiteral("test"), runningTest()}};
        file->write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        // Flushed line by line, so a later crash does not lose the lines before it.
        file->flush();
    });
}

} // namespace velmar_test
