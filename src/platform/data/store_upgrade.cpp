#include "platform/core/failure.h"
#include "platform/data/dialect.h"
#include "platform/data/sqlite_calls.h"
#include "platform/data/sql_tokens.h"
#include "platform/data/sqlite_file.h"
#include "platform/data/store_build.h"

#include <QElapsedTimer>
#include <QMap>

#include <algorithm>
#include <functional>
#include <utility>

#include <sqlite3.h>

// Bringing an older store up to this version: the objects it lacks added, a view defined
// otherwise made again, new search indexes filled with the clerk told when that takes long.
namespace platform::data {

using namespace Qt::StringLiterals;

namespace {

using sql::Created;
using sql::createdObject;

UpgradeProgress& upgradeProgress()
{
    static UpgradeProgress p;
    return p;
}

int& noticeDelay()
{
    static int ms = 300;
    return ms;
}

// Runs the work of making an index over rows that were there before it. The user hears of it
// only when the upgrade (`clock`, from its start) takes long (a register of many years): then
// the notice follows the work.
bool watched(sqlite3* db, const QElapsedTimer& clock, int index, int count, bool told,
             const std::function<void()>& work)
{
    struct Watch {
        const QElapsedTimer& clock;
        double done;
        bool told = false;
    } watch{clock, double(index) / count, told};
    sqlite3_progress_handler(
        db, 20000,
        [](void* w) {
            auto* watch = static_cast<Watch*>(w);
            if (upgradeProgress() && (watch->told || detail::upgradeLongEnough(watch->clock.elapsed()))) {
                watch->told = true;
                detail::tellUpgrade(watch->done);
            }
            return 0;
        },
        &watch);
    try {
        work();
    } catch (...) {
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        throw;
    }
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    // An index filled between two of SQLite's progress calls moves the bar on too.
    if (upgradeProgress() && (watch.told || detail::upgradeLongEnough(clock.elapsed()))) {
        watch.told = true;
        detail::tellUpgrade(std::min(0.99, double(index + 1) / count));
    }
    return watch.told;
}

bool readsAnotherTable(const QString& statement)
{
    const sql::Tokens t = sql::tokenize(statement);
    for (const sql::Token& tok : t)
        if (tok.isWord(u"content"))
            return true;
    return false;
}

bool mentions(const QString& statement, const QString& name)
{
    const sql::Tokens t = sql::tokenize(statement);
    for (const sql::Token& tok : t)
        if ((tok.is(sql::Tok::Name) || tok.is(sql::Tok::Quoted)) && tok.name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A view's or an index's definition as words, from its name on: SQLite keeps "CREATE VIEW
// name ..." without IF NOT EXISTS and the closing ";", and blanks and comments do not count.
QStringList definitionOf(const QString& statement, QStringView kind)
{
    QStringList words;
    qsizetype from = -1;
    const sql::Tokens t = sql::tokenize(statement);
    for (const sql::Token& tok : t) {
        if (!tok.significant() || tok.isPunct(u";"))
            continue;
        if (from < 0 && tok.isWord(kind))
            from = words.size() + 1;
        words << tok.text;
    }
    if (from > 0 && from + 2 < words.size() && words[from].compare(u"if"_s, Qt::CaseInsensitive) == 0)
        from += 3;
    return words.mid(std::max<qsizetype>(from, 0));
}

// The column definitions of a CREATE TABLE statement, each as its significant words.
QList<QStringList> columnDefinitions(const QString& statement)
{
    const sql::Tokens t = sql::tokenize(statement);
    QList<QStringList> out;
    QStringList current;
    int depth = 0;
    for (const sql::Token& tok : t) {
        if (!tok.significant())
            continue;
        if (tok.isPunct(u"(") && depth++ == 0)
            continue;
        if (tok.isPunct(u")") && --depth == 0)
            break;
        if (depth == 1 && tok.isPunct(u",")) {
            out << current;
            current.clear();
        } else if (depth > 0) {
            current << tok.text;
        }
    }
    if (!current.isEmpty())
        out << current;
    return out;
}

// What a trigger keeps: each table and column it writes with UPDATE table SET column = ....
QList<QPair<QString, QString>> keptColumns(const QString& trigger)
{
    const sql::Tokens t = sql::tokenize(trigger);
    QList<QPair<QString, QString>> out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!t[i].isWord(u"update"))
            continue;
        const qsizetype table = sql::nextSignificant(t, i + 1);
        const qsizetype set = table < 0 ? -1 : sql::nextSignificant(t, table + 1);
        if (set < 0 || !t[set].isWord(u"set"))
            continue; // the trigger's own AFTER UPDATE OF
        int depth = 0;
        bool expectColumn = true;
        for (qsizetype k = set + 1; k < t.size(); ++k) {
            const sql::Token& tok = t[k];
            if (!tok.significant())
                continue;
            if (tok.isPunct(u"("))
                ++depth;
            else if (tok.isPunct(u")"))
                --depth;
            if (depth == 0 && (tok.isWord(u"where") || tok.isPunct(u";")))
                break;
            if (depth == 0 && tok.isPunct(u",")) {
                expectColumn = true;
            } else if (expectColumn && depth == 0 && (tok.is(sql::Tok::Name) || tok.is(sql::Tok::Quoted))) {
                out << qMakePair(t[table].name(), tok.name());
                expectColumn = false;
            } else {
                expectColumn = false;
            }
        }
    }
    return out;
}

} // namespace

namespace detail {

// A later version may bring objects an older store lacks: those are added, and a view this
// version defines otherwise is made again; nothing else changes. A search index is added
// together with its triggers and filled from the rows already there, in one transaction, so no
// write can fall between them. One that cannot be filled (its table lacks the column) is not
// added, nor its triggers: a failing trigger would stop every write.
void addMissingObjects(Store store, const QString& path)
{
    const Scripts scripts = scriptsOf(store);
    SqliteFile db(path, SQLITE_OPEN_READWRITE, true);
    auto missing = [&](const Created& c) {
        return detail::scalar(db.get(),
                              u"SELECT 1 FROM sqlite_master WHERE type = ?1 AND name = ?2 COLLATE NOCASE"_s,
                              {c.type, c.name})
            .isNull();
    };
    QStringList todo;
    QList<QStringList> replaced; // each dropped and made again in one transaction
    QList<QPair<QString, QString>> remade; // an index this version defines otherwise: its name, its definition
    // Columns a table of this version has and the store's lacks: table, then each definition.
    QList<QPair<QString, QList<QStringList>>> newColumns;
    for (const QString& st : sql::splitStatements(scripts.tables)) {
        const Created c = createdObject(st);
        if (!c.type.isEmpty() && missing(c)) {
            todo << st;
        } else if (c.type == u"index") {
            // An index holds nothing of its own: one an earlier version made otherwise is made
            // again, so the sorts it serves read it.
            const QVariant stored = detail::scalar(
                db.get(), u"SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?1 COLLATE NOCASE"_s, {c.name});
            if (!stored.isNull() && definitionOf(stored.toString(), u"index") != definitionOf(st, u"index"))
                remade << qMakePair(c.name, st);
        } else if (c.type == u"table" && !st.contains(u"VIRTUAL"_s, Qt::CaseInsensitive)) {
            QList<QStringList> lacking;
            for (const QStringList& column : columnDefinitions(st))
                if (!column.isEmpty()
                    && detail::scalar(db.get(), u"SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE"_s,
                                      {c.name, sql::tokenize(column[0]).value(0).name()})
                           .isNull())
                    lacking << column;
            if (!lacking.isEmpty())
                newColumns << qMakePair(c.name, lacking);
        }
    }
    for (const QString& st : sql::splitStatements(scripts.views)) {
        const Created c = createdObject(st);
        if (c.type.isEmpty())
            continue;
        const QString adapted = fileView(st);
        const QVariant stored = detail::scalar(
            db.get(), u"SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE"_s, {c.name});
        if (stored.isNull()) {
            if (missing(c))
                todo << adapted;
        } else if (definitionOf(stored.toString(), u"view") != definitionOf(adapted, u"view")) {
            // A view holds no rows: one this version defines otherwise is made again, so an
            // older store shows the figures as this version computes them.
            replaced << QStringList{u"DROP VIEW \""_s + c.name + u"\""_s, adapted};
        }
    }
    // Groups that stand or fall together: an index with the triggers that write to it.
    struct Group {
        QStringList statements;
        QString index; // to fill, when the group is a search index
        QString fill = {}; // to run after the statements, over the rows there are
        bool built = false; // an index built over the rows there are
        QString drop = {}; // run first: the index's earlier make
    };
    QList<Group> groups;
    QList<bool> taken(todo.size(), false);
    // A column added to an older table comes with the triggers that keep it. Triggers that keep
    // a table's columns, added to a store whose rows are there already (an older store, or an
    // archive that was written without them), touch those columns once: the triggers then write
    // them from the rows as they are.
    struct Kept {
        QStringList alter, columns;
        QList<qsizetype> triggers;
    };
    QMap<QString, Kept> kept;
    for (const auto& [table, columns] : newColumns)
        for (const QStringList& column : columns)
            kept[table.toLower()].alter << u"ALTER TABLE \""_s + table + u"\" ADD COLUMN "_s + column.join(u' ');
    for (qsizetype j = 0; j < todo.size(); ++j) {
        if (createdObject(todo[j]).type != u"trigger")
            continue;
        for (const auto& [table, column] : keptColumns(todo[j]))
            if (!missing(Created{u"table"_s, table})) {
                Kept& k = kept[table.toLower()];
                if (!k.triggers.contains(j))
                    k.triggers << j;
                if (!k.columns.contains(column, Qt::CaseInsensitive))
                    k.columns << column;
            }
    }
    // Every table gains its columns before any trigger is made: a trigger that keeps one table's
    // columns may read another's new ones.
    for (const Kept& k : kept)
        if (!k.alter.isEmpty())
            groups << Group{k.alter, {}, {}, false};
    // The indexes the fills below do not write are built before them: a trigger that fills a
    // key looks up another table's row through them, and over a store that has none (an
    // archive) each look-up would read that whole table, for every row filled.
    for (qsizetype i = 0; i < todo.size(); ++i) {
        if (taken[i] || createdObject(todo[i]).type != u"index")
            continue;
        const QStringList written = kept.value(sql::indexedTable(todo[i]).toLower()).columns;
        if (std::none_of(written.begin(), written.end(), [&](const QString& column) { return mentions(todo[i], column); })) {
            groups << Group{{todo[i]}, {}, {}, true};
            taken[i] = true;
        }
    }
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        Group g{{}, {}, {}, false};
        for (const qsizetype j : it->triggers) {
            g.statements << todo[j];
            taken[j] = true;
        }
        if (!it->columns.isEmpty())
            g.fill = u"UPDATE \""_s + it.key() + u"\" SET "_s + it->columns[0] + u" = "_s + it->columns[0];
        if (!g.statements.isEmpty())
            groups << g;
    }
    for (qsizetype i = 0; i < todo.size(); ++i) {
        if (taken[i])
            continue;
        const Created c = createdObject(todo[i]);
        Group g{{todo[i]}, {}, {}, c.type == u"index"};
        if (c.type == u"table" && todo[i].contains(u"VIRTUAL"_s, Qt::CaseInsensitive) && readsAnotherTable(todo[i])) {
            g.index = c.name;
            for (qsizetype j = i + 1; j < todo.size(); ++j)
                if (!taken[j] && createdObject(todo[j]).type == u"trigger" && mentions(todo[j], c.name)) {
                    g.statements << todo[j];
                    taken[j] = true;
                }
        }
        groups << g;
    }
    for (const QStringList& r : replaced)
        groups << Group{r, {}, {}, false};
    for (const auto& [name, definition] : remade)
        groups << Group{{definition}, {}, {}, true, u"DROP INDEX \""_s + name + u"\""_s};
    // New tables first: the triggers that keep another table's columns may be on them.
    std::stable_partition(groups.begin(), groups.end(), [](const Group& g) {
        return createdObject(g.statements[0]).type == u"table" && !g.statements[0].contains(u"VIRTUAL"_s, Qt::CaseInsensitive);
    });
    const int toFill = int(std::count_if(groups.cbegin(), groups.cend(), [](const Group& g) {
        return !g.index.isEmpty() || !g.fill.isEmpty() || g.built;
    }));
    bool told = false;
    int filled = 0;
    QElapsedTimer clock;
    clock.start();
    for (const Group& g : groups) {
        try {
            detail::exec(db.get(), u"BEGIN IMMEDIATE"_s);
            if (!g.drop.isEmpty())
                detail::exec(db.get(), g.drop);
            if (g.built) {
                told = watched(db.get(), clock, filled++, toFill, told, [&] { detail::exec(db.get(), g.statements[0]); });
            } else {
                for (const QString& st : g.statements)
                    detail::exec(db.get(), st);
            }
            if (!g.fill.isEmpty())
                told = watched(db.get(), clock, filled++, toFill, told, [&] { detail::exec(db.get(), g.fill); });
            if (!g.index.isEmpty()) {
                const QString fill = u"INSERT INTO \""_s + g.index + u"\" (\""_s + g.index + u"\") VALUES ('rebuild')"_s;
                told = watched(db.get(), clock, filled++, toFill, told, [&] { detail::exec(db.get(), fill); });
            }
            detail::exec(db.get(), u"COMMIT"_s);
        } catch (const Failure& f) {
            if (!sqlite3_get_autocommit(db.get()))
                sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            // e.g. an index on a column the old table does not have: the store still works.
            const Created c = createdObject(g.statements[0]);
            qWarning("%s: could not add %s: %s", qPrintable(path),
                     qPrintable(c.name.isEmpty() ? createdObject(g.statements.back()).name : c.name), f.what());
        }
    }
    if (told)
        tellUpgrade(1.0);
}

bool upgradeLongEnough(qint64 elapsedMs) { return noticeDelay() != kUpgradeNeverTold && elapsedMs >= noticeDelay(); }

void tellUpgrade(double done)
{
    if (upgradeProgress())
        upgradeProgress()(kUpgradeNotice, done);
}

} // namespace detail

void setUpgradeProgress(UpgradeProgress progress) { upgradeProgress() = std::move(progress); }
int setUpgradeNoticeDelay(int milliseconds) { return std::exchange(noticeDelay(), milliseconds); }

} // namespace platform::data
