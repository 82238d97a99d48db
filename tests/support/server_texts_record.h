#pragma once
#include <QString>

namespace velmar_test {

// The files' run keeps every text the program sent, as the server would be sent it, with the
// test that sent it, in a file of its own in `folder` (VELMAR_SERVER_TEXTS, set by the test
// registration): the server texts test has the test servers prepare them all.
void recordServerTexts(const QString& folder, const QString& program);

// The running test is one of the store files alone (their bytes, locks, the write-ahead log):
// what it sends is never sent to the server. Until the next test starts.
void markFilesOnlyTest();

// While this lives, what the test itself sends to the files (a value only the files' column can
// hold, a look into the files' own catalog) is no text of the program's: it is not kept.
class FilesOnlyStatements {
public:
    FilesOnlyStatements();
    ~FilesOnlyStatements();
    FilesOnlyStatements(const FilesOnlyStatements&) = delete;
    FilesOnlyStatements& operator=(const FilesOnlyStatements&) = delete;
};

} // namespace velmar_test
