#pragma once
#include <QString>
#include <QStringList>

// The backup archive: the tables of the office's business data, taken from the live main store
// as one consistent snapshot and packed into "Reror" + yyyymmdd + ".zip".
namespace backup {

// The tables every backup carries, in the order they are copied.
const QStringList& backedUpTables();

// The eight digits of a Persian date text "yyyy/mm/dd": characters 1 to 4, 6 and 7, 9 and 10.
QString dateDigits(const QString& persianDate);

// folder + "Reror" + the date digits + ".zip"; a separator is added unless the folder ends
// with one.
QString archivePath(const QString& folder, const QString& persianDate);

// Today's Persian date text, as the archives and the filed transfer files are named by it.
QString todayPersian();

// Writes the archive at `path` from the main store of the data folder. The snapshot is one read
// of the store, so the program may hold the store open and keep writing. The
// archive is written under a temporary name beside `path` and renamed over it when whole, so a
// failed backup leaves an earlier archive of that name as it was, and no partial file; what a
// backup killed on the way left there is removed by the next one. Throws platform::Failure with
// the cause in Persian and the folder.
// `compressionLevel` is the deflate level of the archive's entry (0 stores it as it is).
inline constexpr int kArchiveCompression = 1;
void writeArchive(const QString& path, int compressionLevel = kArchiveCompression);

// Writes the folder's archive for the date, making the folder first when `makeFolder` (the exit
// backup's own folder) and not otherwise (a folder the user chose). A failure is told in one
// notice ("تهيه نسخه پشتيبان انجام نشد", the cause and the folder); returns whether it was written.
bool backUpInto(const QString& folder, const QString& persianDate, bool makeFolder = true);

// The backup the program makes every time it ends.
void BackUp_Reror();

} // namespace backup
