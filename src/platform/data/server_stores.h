#pragma once
#include <QString>

// The two stores on the office's database server: one PostgreSQL database, the main store and
// the side store as two schemas, made from the same definitions in db/ as the files.
namespace platform::data {

class ServerSession;

inline constexpr auto kMainServerSchema = "velmar_sana";
inline constexpr auto kSideServerSchema = "reror_varek";

// What a clerk's role reads when it starts over stores it may not make or bring up to this
// version: only the owner of the stores may (%1: the owner's role).
inline const QString kServerStoresUnmadeText = QStringLiteral(
    "بانك اطلاعات روي سرور هنوز ساخته نشده است و كاربر اين برنامه نمي تواند آن را بسازد. "
    "برنامه را يك بار با كاربر مالك بانك اطلاعات باز كنيد تا ساخته شود.");
inline const QString kServerStoresOutdatedText = QStringLiteral(
    "بانك اطلاعات روي سرور براي نسخه پيشين برنامه است و كاربر اين برنامه نمي تواند آن را به روز كند. "
    "برنامه را يك بار با كاربر مالك بانك اطلاعات (%1) باز كنيد تا به روز شود.");
// An upgrade that could not take a table from the workstations using it in time.
inline const QString kServerUpgradeLockedText = QStringLiteral(
    "به روز كردن بانك اطلاعات روي سرور ممكن نشد، چون برنامه هاي ديگري با جدولهاي آن كار مي كنند. "
    "بانك اطلاعات همان گونه كه بود مانده است؛ وقتي برنامه هاي ديگر بسته شدند، دوباره باز كنيد.");
// How long making or upgrading the stores waits for a table lock (ms); the workstations'
// statements on that table queue behind the wait.
inline constexpr int kUpgradeLockWaitMs = 2000;

// Makes sure the stores on the server are this version's. Over stores marked as made from this
// version's definitions it only reads the mark: no lock, no change. Otherwise, as the owner of
// the stores (else it fails with the texts above), it creates what the server's database lacks
// of the two stores, by name: the schemas, the tables (each with a row key "rowid", as the
// files' tables have one), their indexes, the functions of VB's meaning and the fixed rows. No
// table or row that exists is dropped or rewritten. Runs in one transaction under a lock, so two
// programs starting at once do not trip over each other, and with a bounded wait for each table
// lock (kServerUpgradeLockedText, nothing changed). An index or a view an earlier version made
// otherwise than db/ defines it now (they hold no rows of their own) is made again under its
// name, and the text columns it left in the database's own collation are given the files'
// order, with what reads them; an upgrade builds its indexes beside the tables after the
// transaction, while the office works on. The clerk sees the upgrade notice when it takes long.
// Throws platform::Failure.
void ensureServerStores(ServerSession& session);

// Has the server look at the stores' rows again, after a start or a fill that made many, so its
// plans fit them from the first window on.
void analyzeServerStores(ServerSession& session);

// A statement of db/'s table files as the server takes it: codes that ignore case become
// citext, every text column compares and sorts as the files' texts do whatever the database's
// locale (COLLATE "C": by the letters' numbers, SQLite's order of UTF-8), whole numbers 64-bit,
// a table gains its row key; a search table (FTS5, kept by triggers) becomes a trigram index of
// its column, and the triggers nothing. Exposed for tests.
QString serverTableDefinition(const QString& statement);

} // namespace platform::data
