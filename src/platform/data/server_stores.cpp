#include "platform/data/server_stores.h"
#include "platform/core/failure.h"
#include "platform/data/dialect.h"
#include "platform/data/select_shape.h"
#include "platform/data/server_session.h"
#include "platform/data/sql_tokens.h"
#include "platform/data/store_build.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <functional>

namespace platform::data {

using namespace sql;
using namespace Qt::StringLiterals;

namespace {

QString resource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Failure(u"The store definition %1 is missing."_s.arg(path));
    return QString::fromUtf8(f.readAll());
}

enum class Script { Tables, Rows, Views, ServerOwn };

// CREATE VIEW IF NOT EXISTS ...: the server does not know IF NOT EXISTS (a view is made when
// its name is missing).
QString withoutIfNotExists(const QString& statement)
{
    const Tokens t = tokenize(statement);
    qsizetype i = nextSignificant(t, 0);
    for (int k = 0; k < 2 && i >= 0; ++k)
        i = nextSignificant(t, i + 1);
    if (i < 0 || !t[i].isWord(u"if"))
        return statement;
    const qsizetype name = nextSignificant(t, nextSignificant(t, nextSignificant(t, i + 1) + 1) + 1);
    return join(t, 0, i) + join(t, name);
}

bool exists(ServerSession& s, const QString& name)
{
    return !s.scalar(u"SELECT to_regclass(quote_ident(current_schema()) || '.' || $1) IS NULL"_s, {name.toLower()})
                .toLongLong();
}

// A table of an earlier version gains the row key it lacks; its rows are numbered as they lie.
void addRowKey(ServerSession& s, const QString& table)
{
    if (s.scalar(u"SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                 u"AND table_name = $1 AND column_name = 'rowid'"_s,
                 {table.toLower()})
            .toLongLong()
        == 0)
        s.exec(u"ALTER TABLE "_s + table + u" ADD COLUMN rowid bigint GENERATED ALWAYS AS IDENTITY"_s);
    // A record set writes a row back by its key, and a view reads its leading table in key order:
    // both find their rows through an index, as the files' rowid is one.
    // (IF NOT EXISTS alone would still wait for the table.)
    if (!exists(s, table + u"_rowid"_s))
        s.exec(u"CREATE UNIQUE INDEX %1_rowid ON %1 (rowid)"_s.arg(table));
}

// A copy of what a CREATE INDEX or CREATE VIEW statement makes, named `name`, a view as a
// temporary one and an index over `table` (an empty copy of its table): made only to be set
// beside what exists, in the server's own words. Empty when the statement is neither.
QString probeCopy(const QString& statement, const QString& name, const QString& table = {})
{
    const Tokens t = tokenize(statement);
    qsizetype kind = nextSignificant(t, 0);
    while (kind >= 0 && !t[kind].isWord(u"index") && !t[kind].isWord(u"view"))
        kind = nextSignificant(t, kind + 1);
    qsizetype at = kind < 0 ? -1 : nextSignificant(t, kind + 1);
    if (at >= 0 && t[at].isWord(u"if"))
        at = nextSignificant(t, nextSignificant(t, nextSignificant(t, at + 1) + 1) + 1);
    if (at < 0)
        return {};
    if (t[kind].isWord(u"view"))
        return u"CREATE TEMP VIEW "_s + name + join(t, at + 1);
    qsizetype on = nextSignificant(t, at + 1);
    if (on < 0 || !t[on].isWord(u"on"))
        return {};
    qsizetype source = nextSignificant(t, on + 1);
    if (source >= 0 && t[source].isWord(u"only"))
        source = nextSignificant(t, source + 1);
    if (source < 0)
        return {};
    return join(t, 0, at) + name + join(t, at + 1, source) + table + join(t, source + 1);
}

// The table an index of db/ is made on.
QString indexedTable(const QString& definition)
{
    const Tokens t = tokenize(definition);
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].isWord(u"on"))
            if (const qsizetype n = nextSignificant(t, i + 1); n >= 0)
                return t[n].name();
    return {};
}

// Whether two relations (regclass texts) are made alike, as the server writes them, their names
// and tables aside.
bool madeAlike(ServerSession& s, const QString& kind, const QString& existing, const QString& probe)
{
    const QString read = kind == u"view" ? u"pg_get_viewdef(to_regclass(%1))"_s
                                         : u"regexp_replace(pg_get_indexdef(to_regclass(%1)), "
                                           u"'^(CREATE (UNIQUE )?INDEX) \\S+ ON \\S+ ', '\\1 ')"_s;
    return s.scalar(u"SELECT "_s + read.arg(u"$1"_s) + u" IS NOT DISTINCT FROM "_s + read.arg(u"$2"_s),
                    {existing, probe})
        .toBool();
}

// An index an earlier version made in another shape (its NULLs last, or without the columns a
// reader now finds in it) holds nothing of its own: it is made again under its name; kept beside
// a new one it would cost every write twice. The shape db/ gives now is read off a copy over an
// empty copy of the table. True when the existing one is made alike.
bool indexMadeAlike(ServerSession& s, const QString& name, const QString& definition)
{
    // The copies go with the start's transaction.
    const QString emptyCopy = u"velmar_empty_"_s + indexedTable(definition).toLower();
    s.exec(u"CREATE TEMP TABLE IF NOT EXISTS %1 (LIKE %2) ON COMMIT DROP"_s.arg(emptyCopy, indexedTable(definition)));
    const QString probe = u"velmar_probe_index"_s;
    s.exec(probeCopy(definition, probe, emptyCopy));
    const bool alike = madeAlike(s, u"index"_s, name.toLower(), probe);
    s.exec(u"DROP INDEX "_s + probe);
    return alike;
}

// An index an upgrade makes over a table that has its rows: built beside the table while the
// other workstations go on reading and writing it (CONCURRENTLY, outside a transaction), then
// put in place of the old one under its name. One a stopped upgrade left half built goes first.
// Undoes a setting of the session's own: a session that is gone took it with it.
void undoing(ServerSession& s, const QString& sql, const QVariantList& params = {})
{
    try {
        s.exec(sql, params);
    } catch (const Failure& f) {
        qWarning("server store: %s: %s", qPrintable(sql), f.what());
    }
}

struct Aside {
    QString name, definition, searchPath;
};

void buildAside(ServerSession& s, const Aside& a)
{
    const QVariant before = s.scalar(u"SELECT current_setting('search_path')"_s);
    s.exec(u"SELECT set_config('search_path', $1, false)"_s, {a.searchPath});
    const auto reset = qScopeGuard([&] { undoing(s, u"SELECT set_config('search_path', $1, false)"_s, {before}); });
    const QString aside = u"velmar_new_"_s + a.name.toLower();
    s.exec(u"DROP INDEX CONCURRENTLY IF EXISTS "_s + aside);
    const Tokens t = tokenize(probeCopy(a.definition, aside, indexedTable(a.definition)));
    qsizetype index = 0;
    while (index < t.size() && !t[index].isWord(u"index"))
        ++index;
    s.exec(join(t, 0, index + 1) + u" CONCURRENTLY"_s + join(t, index + 1));
    if (exists(s, a.name))
        s.exec(u"DROP INDEX CONCURRENTLY "_s + a.name);
    s.exec(u"ALTER INDEX %1 RENAME TO %2"_s.arg(aside, a.name));
}

constexpr auto kLockWaitRanOut = "55P03";

// Runs `step` within a savepoint: a failure takes back only what it did, and says why.
bool attempt(ServerSession& s, const std::function<void()>& step, QString* why = nullptr)
{
    s.exec(u"SAVEPOINT attempt"_s);
    try {
        step();
        s.exec(u"RELEASE attempt"_s);
        return true;
    } catch (const Failure& f) {
        const bool locked = s.failedState() == kLockWaitRanOut;
        s.exec(u"ROLLBACK TO attempt"_s);
        if (locked)
            throw; // no step of an upgrade is skipped for a lock it could not take
        if (why)
            *why = QString::fromUtf8(f.what());
        return false;
    }
}

// A view an earlier version made from another definition is made again; it holds no rows. One
// that only gains columns at its end is replaced in place, and what reads it stays; another goes
// with what reads it (`dropped`), which the start then makes again.
void renewOlderView(ServerSession& s, const QString& name, const QString& definition, bool& dropped)
{
    const QString probe = u"velmar_probe_view"_s;
    s.exec(probeCopy(definition, probe));
    const bool alike = madeAlike(s, u"view"_s, name.toLower(), probe);
    s.exec(u"DROP VIEW "_s + probe);
    if (alike)
        return;
    const Tokens t = tokenize(definition);
    const qsizetype create = nextSignificant(t, 0);
    if (attempt(s, [&] { s.exec(join(t, 0, create + 1) + u" OR REPLACE"_s + join(t, create + 1)); }))
        return;
    s.exec(u"DROP VIEW "_s + name + u" CASCADE"_s);
    s.exec(definition);
    dropped = true;
}

// The server's own files end each statement with ';' outside a literal (a function body is one).
QStringList serverStatements(const QString& script)
{
    QStringList out;
    const Tokens t = tokenize(script);
    qsizetype from = 0;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].isPunct(u";") || i + 1 == t.size()) {
            const QString st = join(t, from, i + 1).trimmed();
            if (nextSignificant(t, from) >= 0 && nextSignificant(t, from) <= i && st != u";")
                out << st;
            from = i + 1;
        }
    return out;
}

// The names of the objects a file of the server's own (db/pg) makes, in lower case.
QSet<QString> ownNames(const QString& path)
{
    QSet<QString> names;
    for (const QString& st : serverStatements(resource(path)))
        if (const Created c = createdObject(st); !c.name.isEmpty())
            names << c.name.toLower();
    return names;
}

// One round over db/. `renew` sets what exists beside db/'s definitions, which costs a copy of
// each; `made` gathers every definition, so a store made from the same ones is known by its mark.
// A round with no session only gathers them: the mark a start compares without touching a table.
struct Round {
    ServerSession* s = nullptr;
    bool renew = false;
    QCryptographicHash made{QCryptographicHash::Sha1};
    QString searchPath;
    QList<Aside> aside;
    // The clerk hears of a long upgrade as of the files'; `total` is a gathering round's `steps`.
    int steps = 0;
    int total = 1;
    bool told = false;
    QElapsedTimer clock;

    void stepDone()
    {
        ++steps;
        if (s && (told || clock.elapsed() > detail::kUpgradeNoticeAfterMs)) {
            told = true;
            detail::tellUpgrade(std::min(0.99, double(steps) / total));
        }
    }
    void setPath(const QString& path)
    {
        searchPath = path;
        if (s)
            s->exec(u"SET LOCAL search_path TO "_s + path);
    }
};

// Runs a script of db/. Objects named in `own` are the server's own (db/pg): the script's
// definitions of those names are left out. True where a view was dropped with what reads it.
bool runScript(Round& round, const QString& path, Script kind, const QSet<QString>& own = {})
{
    bool dropped = false;
    const QString script = resource(path);
    for (const QString& st : kind == Script::ServerOwn ? serverStatements(script) : splitStatements(script)) {
        const Created created = createdObject(st);
        if (own.contains(created.name.toLower()))
            continue;
        if (kind == Script::Views) {
            if (created.type != u"view")
                continue; // the files' triggers on their views: the server's are its own
            const QString adapted = adaptSql(withoutIfNotExists(st), SqlTarget::Postgres);
            const QString keyed = detail::withLeadingRowid(adapted);
            round.made.addData((keyed + adapted).toUtf8());
            round.stepDone();
            if (!round.s)
                continue;
            ServerSession& s = *round.s;
            const bool present = exists(s, created.name);
            if (present && !round.renew)
                continue;
            QString why;
            for (const QString& definition : {keyed, adapted}) {
                if (!definition.isEmpty() && attempt(s, [&] {
                        if (present)
                            renewOlderView(s, created.name, definition, dropped);
                        else
                            s.exec(definition);
                    }, &why)) {
                    why.clear();
                    break;
                }
            }
            if (!why.isEmpty() && !present)
                qWarning("server store: could not add view %s: %s", qPrintable(created.name), qPrintable(why));
            continue;
        }
        const QString text = kind == Script::Tables ? serverTableDefinition(st) : st;
        if (text.isEmpty())
            continue;
        // The server's own files are written for it: nothing to adapt, and function bodies must stay.
        const QString adapted = kind == Script::ServerOwn ? text : adaptSql(text, SqlTarget::Postgres);
        round.made.addData(adapted.toUtf8());
        round.stepDone();
        if (!round.s)
            continue;
        ServerSession& s = *round.s;
        // An upgrade builds an index over a register's rows beside it, after its transaction,
        // not under a lock that stops every write for the length of the build.
        // (A search table is an index here; one made already keeps its shape.)
        if (round.renew && createdObject(adapted).type == u"index") {
            if (!exists(s, created.name)
                || (created.type == u"index" && !indexMadeAlike(s, created.name, adapted)))
                round.aside << Aside{created.name, adapted, round.searchPath};
            continue;
        }
        s.exec(adapted);
        if (kind == Script::Tables && createdObject(text).type == u"table") // not a search table made an index
            addRowKey(s, created.name);
    }
    return dropped;
}

QString schemaPath(const char* first, const char* second = nullptr)
{
    QString path = QString::fromLatin1(first);
    if (second)
        path += u", "_s + QString::fromLatin1(second);
    return path + u", public"_s;
}

// CREATE VIRTUAL TABLE [IF NOT EXISTS] name USING fts5(column, content='table', ...): a GIN
// trigram index of the same name on the column as text, which is how the adapter hands the
// server a LIKE on a column (citext's own LIKE cannot use one).
QString trigramIndex(const Tokens& t, const QList<qsizetype>& sig)
{
    qsizetype k = 3; // CREATE VIRTUAL TABLE
    if (k < sig.size() && t[sig[k]].isWord(u"if"))
        k += 3;
    if (k + 4 >= sig.size() || !t[sig[k + 1]].isWord(u"using") || !t[sig[k + 2]].isWord(u"fts5"))
        return {};
    const QString name = t[sig[k]].name();
    const QString column = t[sig[k + 4]].name();
    QString table;
    for (qsizetype i = k + 5; i + 2 < sig.size(); ++i)
        if (t[sig[i]].isWord(u"content") && t[sig[i + 1]].isPunct(u"=") && t[sig[i + 2]].kind == Tok::String)
            table = t[sig[i + 2]].stringValue();
    if (table.isEmpty())
        return {};
    return u"CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin ((%3::text) gin_trgm_ops);"_s.arg(name, table, column);
}

// CREATE INDEX ... ON t (a, b): each term sorts its NULLs first, as every ORDER BY the adapter
// hands the server does going up (and going down it reads the index backwards), so the index
// serves the sort; a term that names its own NULL place is left alone. An index that need not
// be unique ends with the row key, as the files' indexes do: rows of equal keys lie in key
// order, which a worksheet's pages sort them by (`unique`: left as written).
QString nullsFirstIndex(const Tokens& t, bool unique)
{
    qsizetype open = -1;
    for (qsizetype i = 0; i < t.size() && open < 0; ++i)
        if (t[i].isWord(u"on"))
            for (qsizetype k = i + 1; k < t.size() && open < 0; ++k)
                if (t[k].isPunct(u"("))
                    open = k;
    const qsizetype close = open < 0 ? -1 : matchingParen(t, open);
    if (close < 0)
        return join(t, 0);
    QString out = join(t, 0, open + 1);
    qsizetype from = open + 1;
    bool named = false;
    int depth = 0;
    for (qsizetype i = open + 1; i <= close; ++i) {
        depth += t[i].isPunct(u"(") ? 1 : t[i].isPunct(u")") && i != close ? -1 : 0;
        named = named || t[i].isWord(u"nulls");
        if (i == close || (depth == 0 && t[i].isPunct(u","))) {
            QString term = join(t, from, i);
            const qsizetype last = prevSignificant(t, i - 1);
            if (!named && last >= from) {
                while (!term.isEmpty() && term.back().isSpace())
                    term.chop(1);
                term += t[last].isWord(u"desc") ? u" NULLS LAST"_s : u" NULLS FIRST"_s;
            }
            out += term + (i == close && !unique ? u", rowid"_s : QString()) + t[i].text;
            from = i + 1;
            named = false;
        }
    }
    return out + join(t, close + 1);
}

} // namespace

QString serverTableDefinition(const QString& statement)
{
    const Tokens t = tokenize(statement);
    QList<qsizetype> sig;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].significant())
            sig << i;
    const auto word = [&](qsizetype k, QStringView w) { return k < sig.size() && t[sig[k]].isWord(w); };
    // The files' substring search: an FTS5 table over one column, kept by triggers. The server
    // has a trigram index of the column instead, which keeps itself.
    if (word(0, u"create") && word(1, u"trigger"))
        return {};
    if (word(0, u"create") && word(1, u"virtual"))
        return trigramIndex(t, sig);
    const bool table = word(0, u"create") && word(1, u"table");
    const bool index = word(0, u"create") && (word(1, u"index") || (word(1, u"unique") && word(2, u"index")));

    QString out;
    qsizetype lastClose = -1;
    if (table)
        for (qsizetype i = t.size() - 1; i >= 0; --i)
            if (t[i].isPunct(u")")) {
                lastClose = i;
                break;
            }
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token& tok = t[i];
        if (i == lastClose) {
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            out += u",\n    rowid bigint GENERATED ALWAYS AS IDENTITY\n"_s;
        }
        if (tok.isWord(u"collate")) {
            const qsizetype n = nextSignificant(t, i + 1);
            if (n >= 0 && t[n].isWord(u"nocase")) {
                // TEXT COLLATE NOCASE: the type itself ignores case.
                const qsizetype p = prevSignificant(t, i - 1);
                if (p >= 0 && t[p].isWord(u"text")) {
                    const qsizetype at = out.lastIndexOf(t[p].text);
                    out = out.left(at) + u"citext"_s;
                }
                i = n;
                continue;
            }
        }
        out += tok.isWord(u"integer") && table ? u"bigint"_s : tok.text;
    }
    return index ? nullsFirstIndex(tokenize(out), word(1, u"unique")) : out;
}

namespace {

// The whole of db/ once more, in the server's words: the schemas, their tables and functions, the
// fixed rows, the views. `round` without a session only gathers them.
void build(Round& round)
{
    ServerSession* s = round.s;
    const QString main = QString::fromLatin1(kMainServerSchema);
    round.setPath(schemaPath(kMainServerSchema));
    runScript(round, u":/db/pg/functions.sql"_s, Script::ServerOwn);
    const auto columns = [&] {
        return s->scalar(u"SELECT count(*) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                         u"WHERE c.relnamespace = to_regnamespace($1) AND a.attnum > 0 AND NOT a.attisdropped"_s,
                         {main})
            .toLongLong();
    };
    const qlonglong columnsBefore = s ? columns() : 0;
    runScript(round, u":/db/pg/main_columns.sql"_s, Script::ServerOwn);
    // Only the start that gives an earlier store's tables their new columns fills them.
    const bool columnsAdded = s && columnsBefore > 0 && columns() != columnsBefore;
    runScript(round, u":/db/main/tables.sql"_s, Script::Tables, ownNames(u":/db/pg/main_indexes.sql"_s));
    runScript(round, u":/db/pg/main_indexes.sql"_s, Script::ServerOwn);
    runScript(round, u":/db/pg/main_triggers.sql"_s, Script::ServerOwn);
    if (columnsAdded)
        runScript(round, u":/db/pg/main_fills.sql"_s, Script::ServerOwn);
    runScript(round, u":/db/main/rows.sql"_s, Script::Rows);
    round.setPath(schemaPath(kSideServerSchema, kMainServerSchema));
    runScript(round, u":/db/side/tables.sql"_s, Script::Tables);
    runScript(round, u":/db/side/rows.sql"_s, Script::Rows);
    // The views of both stores, the main store's first, as the side store's read them; a view
    // dropped with what reads it has those made again on a second round.
    const auto views = [&] {
        round.setPath(schemaPath(kMainServerSchema));
        bool dropped = runScript(round, u":/db/main/views.sql"_s, Script::Views, ownNames(u":/db/pg/main_views.sql"_s));
        dropped = runScript(round, u":/db/pg/main_views.sql"_s, Script::Views) || dropped;
        round.setPath(schemaPath(kSideServerSchema, kMainServerSchema));
        dropped = runScript(round, u":/db/side/views.sql"_s, Script::Views) || dropped;
        runScript(round, u":/db/pg/side_views.sql"_s, Script::ServerOwn);
        return dropped;
    };
    if (views())
        views();
}

// The mark of stores made from this version's definitions, and how many steps making them takes.
const Round& definitions()
{
    static Round gathered;
    static const bool built = (build(gathered), true);
    Q_UNUSED(built);
    return gathered;
}

QString markOf(const Round& round) { return QString::fromLatin1(round.made.result().toHex()); }

QString storesMark(ServerSession& s)
{
    return s.scalar(u"SELECT obj_description(to_regnamespace($1), 'pg_namespace')"_s,
                    {QString::fromLatin1(kMainServerSchema)})
        .toString();
}

// A clerk's role only reads and writes: making or changing the stores is their owner's (or a
// role that may make schemas, before there are any). Tells the clerk whom to ask.
void requireOwner(ServerSession& s, bool made)
{
    const QVariantList owner = [&] {
        QVariantList row;
        s.stream(u"SELECT coalesce((SELECT pg_has_role(nspowner, 'USAGE') FROM pg_namespace WHERE nspname = $1), "
                 u"has_database_privilege(current_database(), 'CREATE')), "
                 u"(SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = $1)"_s,
                 {QString::fromLatin1(kMainServerSchema)}, [&](const QVariantList& r) { row = r; });
        return row;
    }();
    if (owner.value(0).toBool())
        return;
    if (!made)
        throw Failure(kServerStoresUnmadeText);
    throw Failure(kServerStoresOutdatedText.arg(owner.value(1).toString()));
}

} // namespace

void ensureServerStores(ServerSession& s)
{
    // A start over stores this version made reads their mark and goes on: it takes no lock and
    // changes nothing, so a workstation reading a register never holds it up, nor it the others.
    const QString made = markOf(definitions());
    const QString mark = storesMark(s);
    if (mark == made)
        return;
    requireOwner(s, !mark.isEmpty());

    const QString main = QString::fromLatin1(kMainServerSchema);
    const QString side = QString::fromLatin1(kSideServerSchema);
    // What this start makes or fills over a register (an upgrade's new columns and indexes), the
    // planner has not seen yet; over empty tables it would only learn they are empty.
    const auto objects = [&] {
        return s.scalar(u"SELECT count(*) FROM pg_class WHERE relnamespace IN (to_regnamespace($1), to_regnamespace($2))"_s,
                        {main, side})
            .toLongLong();
    };
    const qlonglong before = objects();
    Round round;
    round.s = &s;
    round.total = definitions().steps;
    round.clock.start();
    const auto over = [&] {
        if (round.told)
            detail::tellUpgrade(1.0);
    };
    // Two programs starting on an empty server: the second waits, then finds it all made. The
    // lock is the session's, held until the mark is written after the indexes built aside.
    s.exec(u"SELECT pg_advisory_lock(hashtext('velmar stores'))"_s);
    const auto unlock = qScopeGuard([&] { undoing(s, u"SELECT pg_advisory_unlock(hashtext('velmar stores'))"_s); });
    if (storesMark(s) == made)
        return;
    s.exec(u"BEGIN"_s);
    try {
        // A lock the upgrade waits for queues every workstation's statements on that table
        // behind it: past a short wait it gives up, and the store stays as it was.
        s.exec(u"SET LOCAL lock_timeout = %1"_s.arg(kUpgradeLockWaitMs));
        s.exec(u"CREATE EXTENSION IF NOT EXISTS citext"_s);
        s.exec(u"CREATE EXTENSION IF NOT EXISTS pg_trgm"_s);
        round.renew = !s.scalar(u"SELECT to_regnamespace($1) IS NULL"_s, {main}).toBool();
        s.exec(u"CREATE SCHEMA IF NOT EXISTS "_s + main);
        s.exec(u"CREATE SCHEMA IF NOT EXISTS "_s + side);
        build(round);
        s.commit();
    } catch (const Failure&) {
        const bool locked = s.failedState() == kLockWaitRanOut;
        s.rollback();
        over();
        if (locked)
            throw Failure(kServerUpgradeLockedText);
        throw;
    }
    try {
        round.total += int(round.aside.size());
        for (const Aside& a : round.aside) {
            buildAside(s, a);
            round.stepDone();
        }
        s.exec(u"COMMENT ON SCHEMA %1 IS '%2'"_s.arg(main, made));
    } catch (const Failure&) {
        over();
        throw;
    }
    over();
    if (objects() != before
        && s.scalar(u"SELECT EXISTS (SELECT 1 FROM %1.daily_make)"_s.arg(main)).toBool())
        analyzeServerStores(s);
}

void analyzeServerStores(ServerSession& s)
{
    s.exec(u"ANALYZE"_s);
}

} // namespace platform::data
