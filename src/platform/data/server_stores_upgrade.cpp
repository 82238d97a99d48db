/*
 * Brings existing tables, views and indexes into line with their definitions. A definition is made
 * under a probe name and madeAlike() compares the server's text of it with that of the existing
 * object; a differing view is renewed at once, a differing index is queued by runScript() for
 * buildAside(). onlyMissingColumns() and textsInFilesOrder() see to older tables' columns.
 * attempt() and the temporary copies need an open transaction, while buildAside() must run outside
 * one, as PostgreSQL refuses CONCURRENTLY there.
 */
#include "platform/core/failure.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "platform/data/server_stores_build.h"

#include <QScopeGuard>

// Upgrading: what exists set beside db/'s definitions, and indexes built beside their tables.
namespace platform::data::server_stores {

using namespace sql;
using namespace Qt::StringLiterals;

// Renames what a statement makes, and for an index its table too: CREATE INDEX i ON t (a) with p
// and c gives CREATE INDEX p ON c (a). A view becomes a temporary one and ignores the table. Empty
// when the expected words are not found.
QString probeCopy(const QString& statement, const QString& name, const QString& table)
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

// Compares the server's own rendering, so spacing in db/ makes no difference. An index text loses
// its name and table, which differ on purpose: CREATE UNIQUE INDEX i ON m.t USING btree (a) is
// compared as CREATE UNIQUE INDEX USING btree (a).
bool madeAlike(ServerSession& s, const QString& kind, const QString& existing, const QString& probe)
{
    const QString read = kind == u"view" ? u"pg_get_viewdef(to_regclass(%1))"_s
                                         : u"regexp_replace(pg_get_indexdef(to_regclass(%1)), "
                                           u"'^(CREATE (UNIQUE )?INDEX) \\S+ ON \\S+ ', '\\1 ')"_s;
    return s.scalar(u"SELECT "_s + read.arg(u"$1"_s) + u" IS NOT DISTINCT FROM "_s + read.arg(u"$2"_s),
                    {existing, probe})
        .toBool();
}

bool indexMadeAlike(ServerSession& s, const QString& name, const QString& definition)
{
    // The copies go with the start's transaction.
    const QString emptyCopy = u"velmar_empty_"_s + indexedTable(definition).toLower();
    // An empty table with the same columns lets the probe index be made without reading the real
    // rows. IF NOT EXISTS lets several indexes of one table share the copy.
    s.exec(u"CREATE TEMP TABLE IF NOT EXISTS %1 (LIKE %2) ON COMMIT DROP"_s.arg(emptyCopy, indexedTable(definition)));
    const QString probe = u"velmar_probe_index"_s;
    s.exec(probeCopy(definition, probe, emptyCopy));
    const bool alike = madeAlike(s, u"index"_s, name.toLower(), probe);
    s.exec(u"DROP INDEX "_s + probe);
    return alike;
}

// Cuts a statement down to the columns its table lacks: where a exists, ALTER TABLE t ADD COLUMN a
// int, ADD COLUMN b int; becomes ALTER TABLE t ADD COLUMN b int. Empty means nothing to run; a
// statement of another kind comes back whole.
QString onlyMissingColumns(ServerSession& s, const QString& statement)
{
    const Tokens t = tokenize(statement);
    QList<qsizetype> sig;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].significant())
            sig << i;
    if (sig.size() < 3 || !t[sig[0]].isWord(u"alter") || !t[sig[1]].isWord(u"table"))
        return statement;
    int k = 2;
    if (t[sig[k]].isWord(u"if"))
        k += 2;
    if (k >= sig.size())
        return statement;
    const qsizetype table = sig[k];
    // The clauses after the table's name, split at the commas outside parentheses.
    QList<QPair<qsizetype, qsizetype>> clauses;
    qsizetype from = table + 1, depth = 0;
    for (qsizetype i = from; i < t.size(); ++i) {
        if (t[i].isPunct(u"("))
            ++depth;
        else if (t[i].isPunct(u")"))
            --depth;
        else if (depth == 0 && (t[i].isPunct(u",") || t[i].isPunct(u";"))) {
            clauses.append({from, i});
            from = i + 1;
        }
    }
    if (nextSignificant(t, from) >= 0)
        clauses.append({from, t.size()});
    // PostgreSQL stores a name in lower case unless it was quoted, and the lookup among the
    // catalog's names is exact.
    const auto folded = [](const Token& name) { return name.kind == Tok::Quoted ? name.name() : name.name().toLower(); };
    // The column a clause adds; empty for a clause of another kind.
    const auto added = [&](qsizetype at, qsizetype end) -> QString {
        qsizetype i = nextSignificant(t, at);
        if (i < 0 || i >= end || !t[i].isWord(u"add"))
            return {};
        i = nextSignificant(t, i + 1);
        if (i >= 0 && t[i].isWord(u"column"))
            i = nextSignificant(t, i + 1);
        if (i >= 0 && t[i].isWord(u"if"))
            i = nextSignificant(t, nextSignificant(t, nextSignificant(t, i + 1) + 1) + 1);
        return i >= 0 && i < end ? folded(t[i]) : QString();
    };
    QSet<QString> present;
    bool there = false;
    // The left join gives a row even for a table without columns, so no row at all means no table.
    s.stream(u"SELECT a.attname FROM pg_class c LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 "
             u"AND NOT a.attisdropped WHERE c.oid = to_regclass($1)"_s,
             {t[table].kind == Tok::Quoted ? t[table].text : t[table].name().toLower()},
             [&](const QVariantList& row) {
                 there = true;
                 present << row.value(0).toString();
             });
    // build() runs the column script before the table script, so in a new store the table is not
    // there yet.
    if (!there)
        return {};
    QStringList missing;
    for (const auto& [at, end] : clauses) {
        const QString column = added(at, end);
        if (column.isEmpty())
            return statement; // not only columns to add: as it is
        if (!present.contains(column))
            missing << join(t, at, end).trimmed();
    }
    if (missing.isEmpty())
        return {};
    return u"ALTER TABLE "_s + t[table].text + u' ' + missing.join(u", "_s);
}

// buildAside() calls this from a scope guard, where a Failure leaving the destructor would end the
// program; it is logged instead.
void undoing(ServerSession& s, const QString& sql, const QVariantList& params)
{
    try {
        s.exec(sql, params);
    } catch (const Failure& f) {
        qWarning("server store: %s: %s", qPrintable(sql), f.what());
    }
}

// The new index is built under another name while the old one still serves, then takes over its
// name.
void buildAside(ServerSession& s, const Aside& a)
{
    const QVariant before = s.scalar(u"SELECT current_setting('search_path')"_s);
    // The false makes the setting last for the session; a local one would end with its own
    // statement, there being no transaction around it.
    s.exec(u"SELECT set_config('search_path', $1, false)"_s, {a.searchPath});
    const auto reset = qScopeGuard([&] { undoing(s, u"SELECT set_config('search_path', $1, false)"_s, {before}); });
    const QString aside = u"velmar_new_"_s + a.name.toLower();
    // A concurrent build that fails leaves an invalid index behind, which would hold the name.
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

// PostgreSQL refuses further statements after a failure until a rollback; the savepoint lets the
// transaction go on without the failed step. Calls may nest, as renewOlderView() does inside
// runScript()'s: the name can be set again, and the newest savepoint is the one used.
bool attempt(ServerSession& s, const std::function<void()>& step, QString* why)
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

// Tries the gentlest way first: leave a view that matches, replace it in place, or drop it and
// make it again. A definition that fails as a probe throws before the old view is touched.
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
    // OR REPLACE keeps the views that read this one, but PostgreSQL accepts it only if the old
    // columns keep their names, types and order, with new ones at the end.
    if (attempt(s, [&] { s.exec(join(t, 0, create + 1) + u" OR REPLACE"_s + join(t, create + 1)); }))
        return;
    // CASCADE takes dependent views along; dropped, set once the new definition has succeeded,
    // makes build() run the views a second time.
    s.exec(u"DROP VIEW "_s + name + u" CASCADE"_s);
    s.exec(definition);
    dropped = true;
}

// Returns whether columns were changed. build() calls it ahead of its scripts, which then make
// again what is dropped here.
bool textsInFilesOrder(ServerSession& s)
{
    // The tables' text columns of both schemas in a collation other than "C" (an earlier
    // version's: the database's own, whose order is its locale's).
    const QString columns = u"WITH cols AS (SELECT a.attrelid AS rel, a.attnum AS num FROM pg_attribute a "
                            u"JOIN pg_class c ON c.oid = a.attrelid "
                            u"WHERE c.relnamespace IN (to_regnamespace($1), to_regnamespace($2)) AND c.relkind IN ('r', 'p') "
                            u"AND a.attnum > 0 AND NOT a.attisdropped AND a.attcollation NOT IN (0, '\"C\"'::regcollation)), "
                            u"deps AS (SELECT d.classid, d.objid FROM cols JOIN pg_depend d ON d.refclassid = 'pg_class'::regclass "
                            u"AND d.refobjid = cols.rel AND d.refobjsubid = cols.num) "_s;
    const QVariantList schemas = {QString::fromLatin1(kMainServerSchema), QString::fromLatin1(kSideServerSchema)};
    const auto texts = [&](const QString& select) {
        QStringList out;
        s.stream(columns + select, schemas, [&](const QVariantList& row) { out << row[0].toString(); });
        return out;
    };
    // One ALTER per table covers its columns together, and format_type() with the type modifier
    // keeps a declared length.
    const QStringList alter = texts(u"SELECT format('ALTER TABLE %s %s', a.attrelid::regclass, "
                                    u"string_agg(format('ALTER COLUMN %I TYPE %s COLLATE \"C\"', a.attname, "
                                    u"format_type(a.atttypid, a.atttypmod)), ', ' ORDER BY a.attnum)) "
                                    u"FROM cols JOIN pg_attribute a ON a.attrelid = cols.rel AND a.attnum = cols.num "
                                    u"GROUP BY a.attrelid"_s);
    if (alter.isEmpty())
        return false;
    // What reads the columns keeps the server from changing them: views (they hold no rows), the
    // triggers that name them and their indexes, all made again from db/ by this start (the
    // indexes beside their tables, after its transaction).
    if (const QStringList views = texts(u"SELECT DISTINCT v.oid::regclass::text FROM deps JOIN pg_rewrite r "
                                        u"ON deps.classid = 'pg_rewrite'::regclass AND r.oid = deps.objid "
                                        u"JOIN pg_class v ON v.oid = r.ev_class"_s);
        !views.isEmpty())
        s.exec(u"DROP VIEW IF EXISTS "_s + views.join(u", "_s) + u" CASCADE"_s);
    // An object id is unique only within its catalog, hence the test of classid in each join. Both
    // lists are complete before the first drop.
    for (const QString& drop : texts(u"SELECT DISTINCT format('DROP TRIGGER %I ON %s', t.tgname, t.tgrelid::regclass) "
                                     u"FROM deps JOIN pg_trigger t ON deps.classid = 'pg_trigger'::regclass "
                                     u"AND t.oid = deps.objid"_s)
                                   + texts(u"SELECT DISTINCT format('DROP INDEX %s', i.oid::regclass) FROM deps "
                                           u"JOIN pg_class i ON deps.classid = 'pg_class'::regclass "
                                           u"AND i.oid = deps.objid AND i.relkind = 'i'"_s))
        s.exec(drop);
    // Only the collation changes: the rows stay where they lie, unread.
    for (const QString& st : alter)
        s.exec(st);
    return true;
}

} // namespace platform::data::server_stores
