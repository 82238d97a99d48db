#pragma once
#include <QString>
#include <functional>

// The two SQLite stores that stand in for the SQL Server database (main) and the Access file
// (side), and the resolver that maps the program's connection texts onto them.
namespace platform::data {

enum class Store { Main, Side };

// What a clerk reads when the store is held by another program past the wait: SQLite's own
// "database is locked" says nothing to the office.
inline const QString kStoreBusyText =
    QStringLiteral("بانك اطلاعات در دست برنامه ديگري است. چند لحظه بعد دوباره سعي كنيد.");

inline constexpr auto kMainStoreFile = "velmar_sana.sqlite";
inline constexpr auto kSideStoreFile = "reror_varek.sqlite";

// --data, else $VELMAR_DATA, else $XDG_DATA_HOME/velmar (~/.local/share/velmar). The command
// line is the shell's business: it passes --data to setDataFolder().
QString defaultDataFolder();
void setDataFolder(const QString& folder);
QString dataFolder(); // the folder set, else defaultDataFolder()

QString storePath(Store store, const QString& folder = dataFolder());

// Maps a connection text (ADO provider text, DAO connect text, a file name) to a store;
// throws platform::Failure for a text that names neither.
Store resolveConnectionText(const QString& text);

// Creates a missing store from the definitions in db/ (tables, views, fixed rows). An existing
// store is never dropped or rewritten: only objects it lacks by name (a table, view, index or
// trigger added by a later version) are created. Throws platform::Failure when a store is not
// an SQLite database, cannot be written, or is damaged in its schema or the first pages of a
// table or index (damagedStoreNotice); such a file is left exactly as it was.
void ensureStores(const QString& folder = dataFolder());

// Told while ensureStores fills a search index that an older store gains, when that takes
// long (a register of many years): the notice to show and the share done (0 to 1); a last
// call with 1 says it is over. The function may let the screen update; it must not touch
// the stores.
using UpgradeProgress = std::function<void(const QString& notice, double done)>;
void setUpgradeProgress(UpgradeProgress progress);
// How long an upgrade runs before it is told: 300 ms unless set; kUpgradeNeverTold keeps it
// untold. Returns the delay it replaces.
inline constexpr int kUpgradeNeverTold = -1;
int setUpgradeNoticeDelay(int milliseconds);
inline const QString kUpgradeNotice = QStringLiteral("در حال آماده كردن جستجوي شماره ها؛ لطفا صبر كنيد...");

// Throws platform::Failure when the file exists but is not a writable SQLite database.
void checkStoreFile(const QString& path);

// The folder in the data folder where the program leaves its backup at every exit.
inline constexpr auto kExitBackupFolder = "backup_reror";

// What the clerk reads when SQLite finds a store damaged: which file, and the newest backup
// archive of the exit backups to restore it from.
QString damagedStoreNotice(const QString& path);

} // namespace platform::data
