#include "platform/data/stores.h"
#include "platform/data/sqlite_calls.h"
#include "platform/data/sqlite_file.h"
#include "platform/data/store_build.h"
#include "platform/core/failure.h"
#include "platform/data/dialect.h"
#include "platform/data/select_shape.h"
#include "platform/data/sql_text.h"
#include "platform/data/sql_tokens.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

// The store files made from db/ where they are missing, and checked before the first
// connection opens.
namespace platform::data {

using namespace Qt::StringLiterals;

namespace detail {

Scripts scriptsOf(Store store)
{
    const QString dir = store == Store::Main ? u":/db/main/"_s : u":/db/side/"_s;
    Scripts s;
    s.tables = fileText(dir + u"tables.sql"_s);
    // The side store's saved queries are TEMP views made by each side connection.
    if (store == Store::Main)
        s.views = fileText(dir + u"views.sql"_s);
    s.rows = fileText(dir + u"rows.sql"_s);
    return s;
}

QString fileView(const QString& statement)
{
    // The views of both scripts, in the order they are made (each reads only those before it),
    // and whether each carries its leading source's rowid; any other source is a table.
    static const QHash<QString, bool> carried = [] {
        QHash<QString, bool> views;
        for (const QString& script : {fileText(u":/db/main/views.sql"_s), fileText(u":/db/side/views.sql"_s)})
            for (const QString& st : sql::splitStatements(script))
                if (const sql::Created c = sql::createdObject(st); c.type == u"view")
                    views.insert(c.name.toLower(), !withLeadingRowid(adaptSql(st), [&views](const QString& source) {
                                                        return views.value(source.toLower(), true);
                                                    }).isEmpty());
        return views;
    }();
    const QString adapted = adaptSql(statement);
    if (sql::createdObject(statement).type != u"view")
        return adapted;
    const QString keyed =
        withLeadingRowid(adapted, [](const QString& source) { return carried.value(source.toLower(), true); });
    return keyed.isEmpty() ? adapted : keyed;
}

} // namespace detail

namespace {

using detail::Scripts;
using detail::scriptsOf;

void createStore(Store store, const QString& path)
{
    // Each program builds its own part file: programs starting together never write into one.
    const QString part = path + u".part"_s + QString::number(QCoreApplication::applicationPid());
    QFile::remove(part);
    QFile::remove(part + u"-journal"_s);
    const Scripts scripts = scriptsOf(store);
    try {
        {
            SqliteFile db(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true);
            detail::exec(db.get(), u"BEGIN"_s);
            for (const QString& st : sql::splitStatements(scripts.tables))
                detail::exec(db.get(), st);
            for (const QString& st : sql::splitStatements(scripts.views))
                detail::exec(db.get(), detail::fileView(st));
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

} // namespace

namespace {

// The schema and the first pages of every table and index: the root and the leftmost path down
// to a leaf, a few pages a tree whatever the store's size. A whole check reads every page, too
// long for a start on a register of many years; damage deeper in is told by the first statement
// that meets it, and by the backup, which checks the whole store.
void checkStoreIntact(const QString& path)
{
    SqliteFile db(path, SQLITE_OPEN_READWRITE, true);
    const auto damaged = [&](int rc) {
        const int code = rc & 0xff;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            throw Failure(damagedStoreNotice(path));
    };
    QList<QByteArray> reads;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db.get(),
                                "SELECT type, name, tbl_name FROM sqlite_master WHERE rootpage > 0 ORDER BY rootpage",
                                -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(st)) != SQLITE_ROW)
            break;
        const auto text = [st](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        };
        const QString name = quotedName(text(1));
        reads << (text(0) == u"index"_s ? u"SELECT 1 FROM %1 INDEXED BY %2 LIMIT 1"_s.arg(quotedName(text(2)), name)
                                        : u"SELECT * FROM %1 NOT INDEXED LIMIT 1"_s.arg(name))
                     .toUtf8();
    }
    sqlite3_finalize(st);
    damaged(rc);
    for (const QByteArray& sql : reads) {
        st = nullptr;
        rc = sqlite3_prepare_v2(db.get(), sql.constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        sqlite3_finalize(st);
        // Anything else (an index the planner will not scan) is no damage.
        damaged(rc);
    }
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
            detail::addMissingObjects(store, path);
    }
}

} // namespace platform::data
