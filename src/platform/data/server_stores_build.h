#pragma once
#include "platform/data/sql_tokens.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>

// What the start over the server's stores (server_stores.cpp), db/ in the server's words and the
// mark (server_stores_definitions.cpp), making (server_stores_make.cpp) and upgrading
// (server_stores_upgrade.cpp) share.
namespace platform::data {
class ServerSession;
}

namespace platform::data::server_stores {

QString resource(const QString& path);

enum class Script { Tables, Rows, Views, ServerOwn };

// CREATE VIEW IF NOT EXISTS ...: the server does not know IF NOT EXISTS (a view is made when
// its name is missing).
QString withoutIfNotExists(const QString& statement);


// The server's own files end each statement with ';' outside a literal (a function body is one).
QStringList serverStatements(const QString& script);

// The names of the objects a file of the server's own (db/pg) makes, in lower case.
QSet<QString> ownNames(const QString& path);

// CREATE VIRTUAL TABLE [IF NOT EXISTS] name USING fts5(column, content='table', ...): a GIN
// trigram index of the same name on the column as text, which is how the adapter hands the
// server a LIKE on a column (citext's own LIKE cannot use one).
QString trigramIndex(const sql::Tokens& t, const QList<qsizetype>& sig);

// CREATE INDEX ... ON t (a, b): each term sorts its NULLs first, as every ORDER BY the adapter
// hands the server does going up (and going down it reads the index backwards), so the index
// serves the sort; a term that names its own NULL place is left alone. An index that need not
// be unique ends with the row key, as the files' indexes do: rows of equal keys lie in key
// order, which a worksheet's pages sort them by (`unique`: left as written).
QString nullsFirstIndex(const sql::Tokens& t, bool unique);

bool exists(ServerSession& s, const QString& name);

// A table of an earlier version gains the row key it lacks; its rows are numbered as they lie.
void addRowKey(ServerSession& s, const QString& table);

// A copy of what a CREATE INDEX or CREATE VIEW statement makes, named `name`, a view as a
// temporary one and an index over `table` (an empty copy of its table): made only to be set
// beside what exists, in the server's own words. Empty when the statement is neither.
QString probeCopy(const QString& statement, const QString& name, const QString& table = {});

// Whether two relations (regclass texts) are made alike, as the server writes them, their names
// and tables aside.
bool madeAlike(ServerSession& s, const QString& kind, const QString& existing, const QString& probe);

// An index an earlier version made in another shape (its NULLs last, or without the columns a
// reader now finds in it) holds nothing of its own: it is made again under its name; kept beside
// a new one it would cost every write twice. The shape db/ gives now is read off a copy over an
// empty copy of the table. True when the existing one is made alike.
bool indexMadeAlike(ServerSession& s, const QString& name, const QString& definition);

// An ALTER TABLE [IF EXISTS] t ADD [COLUMN] [IF NOT EXISTS] c ..., ADD ... of the server's own
// files with only the columns t lacks, read from the catalog, which locks no table; empty when it
// lacks none, or there is no t. Any other statement as it is.
QString onlyMissingColumns(ServerSession& s, const QString& statement);

// Undoes a setting of the session's own: a session that is gone took it with it.
void undoing(ServerSession& s, const QString& sql, const QVariantList& params = {});

struct Aside {
    QString name, definition, searchPath;
};

// An index an upgrade makes over a table that has its rows: built beside the table while the
// other workstations go on reading and writing it (CONCURRENTLY, outside a transaction), then
// put in place of the old one under its name. One a stopped upgrade left half built goes first.
void buildAside(ServerSession& s, const Aside& a);

inline constexpr auto kLockWaitRanOut = "55P03";

// Runs `step` within a savepoint: a failure takes back only what it did, and says why.
bool attempt(ServerSession& s, const std::function<void()>& step, QString* why = nullptr);

// A view an earlier version made from another definition is made again; it holds no rows. One
// that only gains columns at its end is replaced in place, and what reads it stays; another goes
// with what reads it (`dropped`), which the start then makes again.
void renewOlderView(ServerSession& s, const QString& name, const QString& definition, bool& dropped);

// Gives the text columns of both stores' tables an earlier version made in the database's own
// collation the files' order, COLLATE "C", within the start's transaction; what reads them and
// keeps the server from changing them (views, triggers, indexes) goes, for the start to make
// again from db/. True when any was changed.
bool textsInFilesOrder(ServerSession& s);

// One round over db/. `renew` sets what exists beside db/'s definitions, which costs a copy of
// each; `made` gathers every definition, so a store made from the same ones is known by its mark.
// A round with no session only gathers them: the mark a start compares without touching a table.
struct Round {
    ServerSession* s = nullptr;
    bool renew = false;
    bool recollated = false; // an earlier store's texts were given the files' order
    QCryptographicHash made{QCryptographicHash::Sha1};
    QString searchPath;
    QList<Aside> aside;
    // The clerk hears of a long upgrade as of the files'; `total` is a gathering round's `steps`,
    // with an upgrade's every index that may be built aside (`indexes`) counted from the start.
    int steps = 0;
    int total = 1;
    int indexes = 0;
    double shown = 0; // the bar never goes back: a round that makes more than it counted holds it
    bool told = false;
    QElapsedTimer clock;

    void stepDone();
    void setPath(const QString& path);
};

// Runs a script of db/. Objects named in `own` are the server's own (db/pg): the script's
// definitions of those names are left out. True where a view was dropped with what reads it.
bool runScript(Round& round, const QString& path, Script kind, const QSet<QString>& own = {});

QString schemaPath(const char* first, const char* second = nullptr);

// The whole of db/ once more, in the server's words: the schemas, their tables and functions, the
// fixed rows, the views. `round` without a session only gathers them.
void build(Round& round);

// The mark of stores made from this version's definitions, and how many steps making them takes.
const Round& definitions();
QString markOf(const Round& round);
// The mark the main schema carries: empty on a server that has no stores yet.
QString storesMark(ServerSession& s);

} // namespace platform::data::server_stores
