#include "platform/data/stores.h"
#include "platform/core/failure.h"
#include "platform/data/dialect.h"
#include "platform/data/session.h"
#include "platform/data/sql_tokens.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QCoreApplication>
#include <QStandardPaths>

#include <sqlite3.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <functional>

namespace platform::data {

using namespace Qt::StringLiterals;

namespace {

QString& folderSetting()
{
    static QString folder;
    return folder;
}

QString resourceText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {}; // a definition file not written yet is an empty one
    return QString::fromUtf8(f.readAll());
}

using sql::Created;
using sql::createdObject;

class RawDb {
public:
    RawDb(const QString& path, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) {
            const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : u"out of memory"_s;
            sqlite3_close(db_);
            throw Failure(msg + u"\n"_s + QDir::toNativeSeparators(path));
        }
        sqlite3_busy_timeout(db_, 5000);
        detail::registerFunctions(db_);
    }
    ~RawDb() { sqlite3_close(db_); }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

struct Scripts {
    QString tables, views, rows;
};
Scripts scriptsOf(Store store)
{
    const QString dir = store == Store::Main ? u":/db/main/"_s : u":/db/side/"_s;
    Scripts s;
    s.tables = resourceText(dir + u"tables.sql"_s);
    // The side store's saved queries are TEMP views made by each side connection.
    if (store == Store::Main)
        s.views = resourceText(dir + u"views.sql"_s);
    s.rows = resourceText(dir + u"rows.sql"_s);
    return s;
}

void createStore(Store store, const QString& path)
{
    // Each program builds its own part file: programs starting together never write into one.
    const QString part = path + u".part"_s + QString::number(QCoreApplication::applicationPid());
    QFile::remove(part);
    QFile::remove(part + u"-journal"_s);
    const Scripts scripts = scriptsOf(store);
    try {
        {
            RawDb db(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            detail::exec(db.get(), u"BEGIN"_s);
            for (const QString& st : sql::splitStatements(scripts.tables))
                detail::exec(db.get(), st);
            for (const QString& st : sql::splitStatements(scripts.views))
                detail::exec(db.get(), adaptSql(st));
            for (const QString& st : sql::splitStatements(scripts.rows))
                detail::exec(db.get(), st);
            detail::exec(db.get(), u"COMMIT"_s);
            detail::exec(db.get(), u"PRAGMA journal_mode=WAL"_s);
        }
        // A store appears whole or not at all, and never over one another program made meanwhile
        // and may already be saving in: link() fails when the name is taken.
        if (::link(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0) {
            QFile::remove(part);
        } else if (errno != EEXIST) {
            throw Failure(u"Could not move the new store into place."_s);
        } else if (QFileInfo(path).size() > 0) {
            QFile::remove(part); // another program's store: use it
        } else if (!QFile::remove(path) || !QFile::rename(part, path)) {
            throw Failure(u"Could not replace the empty store file."_s);
        }
    } catch (const Failure& f) {
        QFile::remove(part);
        QFile::remove(part + u"-journal"_s);
        QFile::remove(part + u"-wal"_s);
        QFile::remove(part + u"-shm"_s);
        throw Failure(u"ساختن پرونده داده ممكن نشد:\n"_s + QDir::toNativeSeparators(path) + u"\n"_s
                      + f.message());
    }
}

// A start killed while it built a store leaves its part file and journal behind. Those of a
// program that is gone are removed; a running program's part is its own, whatever it is.
void removeDeadParts(const QString& folder)
{
    const QDir dir(folder);
    for (const char* store : {kMainStoreFile, kSideStoreFile}) {
        const QString prefix = QString::fromLatin1(store) + u".part"_s;
        for (const QString& name : dir.entryList({prefix + u"*"_s}, QDir::Files | QDir::Hidden | QDir::System)) {
            QString digits = name.mid(prefix.size());
            if (const qsizetype dash = digits.indexOf(u'-'); dash >= 0)
                digits.truncate(dash); // -journal, -wal, -shm
            bool number = false;
            const qint64 pid = digits.toLongLong(&number);
            if (!number || pid <= 0 || pid == QCoreApplication::applicationPid())
                continue;
            if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
                continue; // alive, or not ours to ask about
            QFile::remove(dir.filePath(name));
        }
    }
}

UpgradeProgress& upgradeProgress()
{
    static UpgradeProgress p;
    return p;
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
            if (upgradeProgress() && (watch->told || watch->clock.elapsed() > 300)) {
                watch->told = true;
                upgradeProgress()(kUpgradeNotice, watch->done);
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

// A view's definition as words, from its name on: SQLite keeps "CREATE VIEW name ..." without
// IF NOT EXISTS and the closing ";", and blanks and comments do not count.
QStringList viewDefinition(const QString& statement)
{
    QStringList words;
    qsizetype from = -1;
    const sql::Tokens t = sql::tokenize(statement);
    for (const sql::Token& tok : t) {
        if (!tok.significant() || tok.isPunct(u";"))
            continue;
        if (from < 0 && tok.isWord(u"view"))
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

// A later version may bring objects an older store lacks: those are added, and a view this
// version defines otherwise is made again; nothing else changes. A search index is added
// together with its triggers and filled from the rows already there, in one transaction, so no
// write can fall between them. One that cannot be filled (its table lacks the column) is not
// added, nor its triggers: a failing trigger would stop every write.
void addMissingObjects(Store store, const QString& path)
{
    const Scripts scripts = scriptsOf(store);
    RawDb db(path, SQLITE_OPEN_READWRITE);
    auto missing = [&](const Created& c) {
        return detail::scalar(db.get(),
                              u"SELECT 1 FROM sqlite_master WHERE type = ?1 AND name = ?2 COLLATE NOCASE"_s,
                              {c.type, c.name})
            .isNull();
    };
    QStringList todo;
    QList<QStringList> replaced; // each dropped and made again in one transaction
    // Columns a table of this version has and the store's lacks: table, then each definition.
    QList<QPair<QString, QList<QStringList>>> newColumns;
    for (const QString& st : sql::splitStatements(scripts.tables)) {
        const Created c = createdObject(st);
        if (!c.type.isEmpty() && missing(c)) {
            todo << st;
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
        const QString adapted = adaptSql(st);
        const QVariant stored = detail::scalar(
            db.get(), u"SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE"_s, {c.name});
        if (stored.isNull()) {
            if (missing(c))
                todo << adapted;
        } else if (viewDefinition(stored.toString()) != viewDefinition(adapted)) {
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
    if (told && upgradeProgress())
        upgradeProgress()(kUpgradeNotice, 1.0);
}

} // namespace

QString defaultDataFolder()
{
    const QString env = qEnvironmentVariable("VELMAR_DATA");
    if (!env.isEmpty())
        return env;
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + u"/.local/share"_s;
    return base + u"/velmar"_s;
}

void setDataFolder(const QString& folder) { folderSetting() = folder; }

void setUpgradeProgress(UpgradeProgress progress) { upgradeProgress() = std::move(progress); }

QString dataFolder()
{
    return folderSetting().isEmpty() ? defaultDataFolder() : folderSetting();
}

QString storePath(Store store, const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(store == Store::Main ? kMainStoreFile : kSideStoreFile));
}

Store resolveConnectionText(const QString& text)
{
    const QString t = text.toLower();
    // The SQL Server texts name the catalog or the SQL Server provider.
    if (t.contains(u"velmar_sana"_s) || t.contains(u"sqloledb"_s))
        return Store::Main;
    // The Access texts: ODBC (MSDASQL), Jet, a DAO connect text, or the file itself, each naming
    // the program's Access file. Another Access file (the transfer file, the backup's work file)
    // is not the side store: reaching the side store through it would empty the production
    // register where the transfer window empties its own copy.
    if (t.contains(u"reror_varek"_s))
        return Store::Side;
    if (t.contains(u".mdb"_s) || t.contains(u"msdasql"_s) || t.contains(u"microsoft.jet"_s))
        throw Failure(u"The connection text names an Access file that is not the program's: "_s + text);
    throw Failure(u"The connection text names no known database: "_s + text);
}

void checkStoreFile(const QString& path)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists() || !info.isFile())
        throw Failure(u"پرونده داده پيدا نشد:\n"_s + shown);
    // Write bits, not only access(): a file marked read-only stays untouched even for root.
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!info.isWritable() || !(info.permissions() & writeBits))
        throw Failure(u"پرونده داده فقط خواندني است و نمي توان در آن نوشت:\n"_s + shown);
    const QFileInfo dir(info.absolutePath());
    if (!dir.isWritable())
        throw Failure(u"پوشه داده فقط خواندني است و نمي توان در آن نوشت:\n"_s
                      + QDir::toNativeSeparators(info.absolutePath()));
    if (info.size() > 0) {
        // Read through SQLite, never through a descriptor of our own: closing one would drop
        // every lock this process's open connections hold on the file.
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);
            rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
        if (rc == SQLITE_NOTADB)
            throw Failure(u"اين پرونده، پرونده داده اين برنامه نيست (پايگاه داده SQLite نيست):\n"_s + shown);
        if (rc != SQLITE_OK)
            throw Failure(u"پرونده داده را نمي توان خواند:\n"_s + shown);
    }
}

QString damagedStoreNotice(const QString& path)
{
    const QDir backups(QDir(QFileInfo(path).absolutePath()).filePath(QString::fromLatin1(kExitBackupFolder)));
    const QStringList archives = backups.entryList({u"Reror*.zip"_s}, QDir::Files, QDir::Time);
    const QString last = archives.isEmpty()
        ? u"نسخه پشتيباني در اين پوشه پيدا نشد:\n"_s + QDir::toNativeSeparators(backups.absolutePath())
        : u"آخرين نسخه پشتيبان:\n"_s + QDir::toNativeSeparators(backups.absoluteFilePath(archives.first()));
    return u"پرونده داده آسيب ديده است و نمي توان با آن كار كرد:\n"_s + QDir::toNativeSeparators(path)
           + u"\n"_s + last;
}

namespace {

// PRAGMA quick_check, given a few seconds: a store too large to read through in that time is
// not held up at start (a damaged page is then told when a statement meets it).
void checkStoreIntact(const QString& path)
{
    RawDb db(path, SQLITE_OPEN_READWRITE);
    QElapsedTimer clock;
    clock.start();
    sqlite3_progress_handler(
        db.get(), 10000, [](void* c) { return static_cast<QElapsedTimer*>(c)->elapsed() > 3000 ? 1 : 0; }, &clock);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check(1)", -1, &st, nullptr);
    QString verdict = u"ok"_s;
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_progress_handler(db.get(), 0, nullptr, nullptr);
    const int code = rc & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB || verdict != u"ok"_s)
        throw Failure(damagedStoreNotice(path));
}

} // namespace

void ensureStores(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw Failure(u"پوشه داده را نمي توان ساخت:\n"_s + QDir::toNativeSeparators(folder));
    removeDeadParts(folder);
    // Both files are checked before either is touched.
    for (Store store : {Store::Main, Store::Side}) {
        const QString path = storePath(store, folder);
        if (QFileInfo::exists(path)) {
            checkStoreFile(path);
            if (QFileInfo(path).size() > 0)
                checkStoreIntact(path);
        }
    }
    for (Store store : {Store::Main, Store::Side}) {
        const QString path = storePath(store, folder);
        const QFileInfo info(path);
        if (!info.exists() || info.size() == 0)
            createStore(store, path);
        else
            addMissingObjects(store, path);
    }
}

} // namespace platform::data
