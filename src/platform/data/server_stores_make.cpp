#include "platform/data/dialect.h"
#include "platform/data/select_shape.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "platform/data/server_stores_build.h"
#include "platform/data/store_build.h"

#include <algorithm>

// Making the stores: one round over db/, which an upgrade runs as well.
namespace platform::data::server_stores {

using namespace sql;
using namespace Qt::StringLiterals;

bool exists(ServerSession& s, const QString& name)
{
    return !s.scalar(u"SELECT to_regclass(quote_ident(current_schema()) || '.' || $1) IS NULL"_s, {name.toLower()})
                .toLongLong();
}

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


void Round::stepDone()
{
    ++steps;
    if (s && (told || detail::upgradeLongEnough(clock.elapsed()))) {
        told = true;
        shown = std::max(shown, std::min(0.99, double(steps) / total));
        detail::tellUpgrade(shown);
    }
}

void Round::setPath(const QString& path)
{
    searchPath = path;
    if (s)
        s->exec(u"SET LOCAL search_path TO "_s + path);
}

// definitions of those names are left out. True where a view was dropped with what reads it.
bool runScript(Round& round, const QString& path, Script kind, const QSet<QString>& own)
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
            round.made.addData((detail::withLeadingRowid(adapted) + adapted).toUtf8());
            round.stepDone();
            if (!round.s)
                continue;
            ServerSession& s = *round.s;
            // The catalog says whether the leading source carries a row key: a definition that
            // reads one it lacks would fail, and every failure is an error in the server's log.
            const QString keyed = detail::withLeadingRowid(adapted, [&s](const QString& source) {
                return s.scalar(u"SELECT EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass($1) "
                                u"AND attname = 'rowid' AND NOT attisdropped)"_s,
                                {source.toLower()})
                    .toBool();
            });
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
        const bool index = createdObject(adapted).type == u"index";
        if (!round.s) {
            round.indexes += index;
            continue;
        }
        ServerSession& s = *round.s;
        // An upgrade builds an index over a register's rows beside it, after its transaction,
        // not under a lock that stops every write for the length of the build.
        // (A search table is an index here; one made already keeps its shape.)
        if (round.renew && index) {
            if (!exists(s, created.name)
                || (created.type == u"index" && !indexMadeAlike(s, created.name, adapted)))
                round.aside << Aside{created.name, adapted, round.searchPath};
            else
                round.stepDone(); // counted among those built aside: none to build
            continue;
        }
        if (kind == Script::ServerOwn) {
            // ALTER TABLE takes its table whole before it finds a column there already.
            const QString missing = onlyMissingColumns(s, adapted);
            if (!missing.isEmpty())
                s.exec(missing);
            continue;
        }
        s.exec(adapted);
        if (kind == Script::Tables && createdObject(text).type == u"table") // not a search table made an index
            addRowKey(s, created.name);
    }
    return dropped;
}

QString schemaPath(const char* first, const char* second)
{
    QString path = QString::fromLatin1(first);
    if (second)
        path += u", "_s + QString::fromLatin1(second);
    return path + u", public"_s;
}

void build(Round& round)
{
    ServerSession* s = round.s;
    const QString main = QString::fromLatin1(kMainServerSchema);
    round.setPath(schemaPath(kMainServerSchema));
    if (s && round.renew)
        round.recollated = textsInFilesOrder(*s);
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

} // namespace platform::data::server_stores
