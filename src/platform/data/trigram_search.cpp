#include "platform/data/trigram_search.h"
#include "platform/core/failure.h"
#include "platform/data/sqlite_calls.h"
#include "platform/data/like_terms.h"
#include "platform/data/sql_text.h"
#include "platform/data/sql_tokens.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>

#include <sqlite3.h>

namespace platform::data {

using namespace Qt::StringLiterals;

namespace {

using sql::Tok;
using sql::Token;
using sql::Tokens;

bool isCompoundWord(const Token& t)
{
    return t.isWord(u"union") || t.isWord(u"intersect") || t.isWord(u"except");
}

// Every view definition of every schema the connection sees, by lower-case name.
QMultiHash<QString, QString> viewDefinitions(sqlite3* db)
{
    QMultiHash<QString, QString> views;
    QStringList masters{u"sqlite_temp_master"_s};
    {
        detail::Statement list(db, u"PRAGMA database_list"_s);
        while (list.step())
            if (list.value(1).toString() != u"temp")
                masters << quotedName(list.value(1).toString()) + u".sqlite_master"_s;
    }
    for (const QString& m : masters) {
        detail::Statement q(db, u"SELECT name, sql FROM "_s + m + u" WHERE type = 'view'"_s);
        while (q.step())
            views.insert(q.value(0).toString().toLower(), q.value(1).toString());
    }
    return views;
}

// True when no view reached from the text combines queries: the origin SQLite gives for a
// column of such a view speaks for one of its arms only.
bool singleArm(const QString& text, const QMultiHash<QString, QString>& views, QSet<QString>& seen, int depth = 0)
{
    if (depth > 16)
        return false;
    const Tokens t = sql::tokenize(text);
    for (const Token& tok : t) {
        if (isCompoundWord(tok))
            return false;
        if (!tok.is(Tok::Name) && !tok.is(Tok::Quoted))
            continue;
        const QString name = tok.name().toLower();
        if (seen.contains(name))
            continue;
        seen.insert(name);
        for (const QString& def : views.values(name))
            if (!singleArm(def, views, seen, depth + 1))
                return false;
    }
    return true;
}

struct Origin {
    QString schema, table, column, index;
    QString values; // a view of the few values the column can hold, in its column v
};

// Where `columnRef` of the FROM clause comes from, its trigram index and the view of its values;
// empty when it has neither.
Origin indexedOrigin(sqlite3* db, const QString& columnRef, const QString& fromText)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray probe = (u"SELECT "_s + columnRef + u" FROM "_s + fromText + u" LIMIT 0"_s).toUtf8();
    if (sqlite3_prepare_v2(db, probe.constData(), int(probe.size()), &st, nullptr) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return {};
    }
    Origin o;
    if (const char* s = sqlite3_column_database_name(st, 0))
        o.schema = QString::fromUtf8(s);
    if (const char* s = sqlite3_column_table_name(st, 0))
        o.table = QString::fromUtf8(s);
    if (const char* s = sqlite3_column_origin_name(st, 0))
        o.column = QString::fromUtf8(s);
    sqlite3_finalize(st);
    if (o.schema.isEmpty() || o.table.isEmpty() || o.column.isEmpty())
        return {};
    const QString master = o.schema.compare(u"temp", Qt::CaseInsensitive) == 0 ? u"sqlite_temp_master"_s
                                                                                 : quotedName(o.schema) + u".sqlite_master"_s;
    auto named = [&](const char* type, const QString& name) {
        try {
            return detail::scalar(db, u"SELECT name FROM "_s + master + u" WHERE type = ?1 AND name = ?2 COLLATE NOCASE"_s,
                                  {QString::fromLatin1(type), name})
                .toString();
        } catch (const Failure&) {
            return QString();
        }
    };
    o.index = named("table", o.table + u"_trigram_"_s + o.column.toLower());
    o.values = named("view", o.table + u"_values_"_s + o.column.toLower());
    if (o.index.isEmpty() && o.values.isEmpty())
        return {};
    return o;
}

// Every trigram of the runs of three or more literal characters of a LIKE pattern that starts
// and ends with an unescaped %, as an FTS5 query (the indexes keep no positions, so the trigrams
// are asked for one by one): every text the pattern matches holds them all. Empty when the
// pattern has no such run.
QString trigramQuery(const QString& pattern, const QString& escape)
{
    const QList<uint> chars = pattern.toUcs4();
    const uint esc = escape.isEmpty() ? 0xFFFFFFFFu : escape.toUcs4().value(0);
    if (chars.size() < 2 || chars.first() != u'%' || chars.first() == esc)
        return {};
    // A few trigrams name few rows; a long pattern's every trigram would only make a long query.
    constexpr qsizetype kEnough = 16;
    QStringList trigrams;
    QSet<QString> seen;
    QList<uint> run;
    bool endsWithPercent = false;
    auto flush = [&] {
        for (qsizetype i = 0; i + 3 <= run.size() && trigrams.size() < kEnough; ++i) {
            const QString t = u'"' + QString::fromUcs4(reinterpret_cast<const char32_t*>(run.constData() + i), 3).replace(u'"', u"\"\""_s) + u'"';
            if (!seen.contains(t)) {
                seen.insert(t);
                trigrams << t;
            }
        }
        run.clear();
    };
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const uint c = chars[i];
        endsWithPercent = false;
        if (c == esc) {
            if (i + 1 >= chars.size())
                return {}; // a pattern ending in its escape character matches nothing: leave it be
            run << chars[++i];
        } else if (c == u'%' || c == u'_') {
            flush();
            endsWithPercent = c == u'%';
        } else {
            run << c;
        }
    }
    flush();
    if (!endsWithPercent || trigrams.isEmpty())
        return {};
    return trigrams.join(u" AND "_s);
}

// What a FROM clause and column resolve to is fixed by the store's schema, which db/ fixes for a
// version of the program: read once per store file, FROM clause and column.
struct Resolved {
    Origin origin;
    bool singleArm = false;
};
QMutex& resolvedMutex()
{
    static QMutex m;
    return m;
}
QHash<QString, Resolved>& resolvedCache()
{
    static QHash<QString, Resolved> cache;
    return cache;
}

Resolved resolve(sqlite3* db, const QString& columnRef, const QString& fromText)
{
    const QString key = QString::fromUtf8(sqlite3_db_filename(db, "main")) + u'\x1f' + fromText + u'\x1f' + columnRef;
    {
        QMutexLocker lock(&resolvedMutex());
        const auto it = resolvedCache().constFind(key);
        if (it != resolvedCache().constEnd())
            return *it;
    }
    Resolved r;
    r.origin = indexedOrigin(db, columnRef, fromText);
    if (!r.origin.index.isEmpty() || !r.origin.values.isEmpty()) {
        QSet<QString> seen;
        r.singleArm = singleArm(fromText, viewDefinitions(db), seen);
    }
    QMutexLocker lock(&resolvedMutex());
    if (resolvedCache().size() >= 1024)
        resolvedCache().clear();
    resolvedCache().insert(key, r);
    return r;
}

// A pattern that a good part of the register holds is found sooner by reading the register
// itself (in the order asked, or for the count) than through the list of rows the index names,
// which the database must then look up one by one and sort. The index is asked how many rows it
// names only up to the point where the scan wins, so the question stays cheap.
constexpr qint64 kFewRowsAtLeast = 256;
constexpr qint64 kScanShare = 32; // the index serves a pattern held by at most 1/32 of the table

bool namesFewRows(sqlite3* db, const Origin& o, const QString& query)
{
    const QString schema = quotedName(o.schema) + u'.';
    try {
        const qint64 rows = detail::scalar(db, u"SELECT max(rowid) FROM "_s + schema + quotedName(o.table)).toLongLong();
        const qint64 enough = std::max(kFewRowsAtLeast, rows / kScanShare);
        const qint64 named = detail::scalar(db, u"SELECT count(*) FROM (SELECT 1 FROM "_s + schema + quotedName(o.index)
                                                    + u"(?1) LIMIT ?2)"_s,
                                            {query, enough + 1})
                                 .toLongLong();
        return named <= enough;
    } catch (const Failure&) {
        return false; // the scan gives the same rows
    }
}

} // namespace

QString narrowWithTrigramIndex(sqlite3* db, const QString& sqlText_)
{
    if (!db || !sqlText_.contains(u"like"_s, Qt::CaseInsensitive))
        return sqlText_;
    const Tokens t = sql::tokenize(sqlText_);
    const detail::LikeTerms found = detail::likeTerms(t);
    QList<detail::LikeTerm> narrowed;
    QStringList texts;
    for (const detail::LikeTerm& term : found.terms) {
        // A pattern longer than the store accepts fails as written, as the scan would.
        if (term.value.toUtf8().size() > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
            continue;
        const QString query = trigramQuery(term.value, term.escape);
        const Resolved r = resolve(db, term.columnRef, found.fromText);
        const Origin& o = r.origin;
        if (o.index.isEmpty() && o.values.isEmpty())
            continue;
        if (!r.singleArm)
            return sqlText_;
        if (!o.values.isEmpty()) {
            // A column that only holds values of a short list (a name copied from a code table)
            // matches where its value does: the pattern is tried on the list, and the rows of the
            // values it matches are read from the column's index.
            narrowed << term;
            texts << u"("_s + term.like + u" AND "_s + term.columnRef + u" IN (SELECT v FROM "_s + quotedName(o.schema)
                         + u'.' + quotedName(o.values) + u" WHERE v LIKE "_s + term.pattern + u"))"_s;
            continue;
        }
        if (query.isEmpty())
            continue;
        if (!namesFewRows(db, o, query))
            continue;
        const QString schema = quotedName(o.schema) + u'.';
        narrowed << term;
        texts << u"("_s + term.like + u" AND "_s + term.columnRef + u" IN (SELECT "_s + quotedName(o.column) + u" FROM "_s
                     + schema + quotedName(o.table) + u" WHERE rowid IN (SELECT rowid FROM "_s + schema
                     + quotedName(o.index) + u"("_s + sqlText(query) + u")))"_s + u")"_s;
    }
    if (narrowed.isEmpty())
        return sqlText_;
    qsizetype k = 0;
    const QString out = detail::withTermsReplaced(t, narrowed, [&](const detail::LikeTerm&) { return texts[k++]; });
    // An index the store cannot open (damaged, or made by a build without FTS5) costs the
    // search its speed, never its rows.
    sqlite3_stmt* check = nullptr;
    const QByteArray text = out.toUtf8();
    const bool usable = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &check, nullptr) == SQLITE_OK;
    sqlite3_finalize(check);
    return usable ? out : sqlText_;
}

} // namespace platform::data
