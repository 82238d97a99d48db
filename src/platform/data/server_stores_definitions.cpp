/*
 * Rewrites SQLite definitions for PostgreSQL token by token, and gives the mark a set of
 * definitions hashes to. serverStatements() cuts up a script read by resource();
 * serverTableDefinition() takes one statement, hands a search table to trigramIndex() and an index
 * to nullsFirstIndex(), and returns an empty string for what has no counterpart. Its result is not
 * final, as runScript() still passes it through adaptSql(). definitions() runs build() without a
 * session to gather the hash; storesMark() reads the text kept as the main schema's comment.
 */
#include "platform/core/failure.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "platform/data/server_stores_build.h"

#include <QFile>

// db/ in the server's words, and the mark of stores made from this version's definitions.
namespace platform::data {

using namespace sql;
using namespace server_stores;
using namespace Qt::StringLiterals;

namespace server_stores {

QString resource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Failure(u"The store definition %1 is missing."_s.arg(path));
    return QString::fromUtf8(f.readAll());
}

// Looks for IF as the third word only: CREATE VIEW IF NOT EXISTS v loses the clause, which
// PostgreSQL does not know for views, while CREATE UNIQUE INDEX comes back unchanged.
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

// Cuts at semicolon tokens, so one inside a quoted token ends nothing. Each piece keeps its
// semicolon; the last may lack one.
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

// In lower case, as runScript() lowers a name before looking it up here.
QSet<QString> ownNames(const QString& path)
{
    QSet<QString> names;
    for (const QString& st : serverStatements(resource(path)))
        if (const Created c = createdObject(st); !c.name.isEmpty())
            names << c.name.toLower();
    return names;
}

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
    // Without a content table there is nothing to index, and runScript() skips the empty result.
    // With fts5(body, content='notes') the index is made on notes over body::text.
    if (table.isEmpty())
        return {};
    return u"CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin ((%3::text) gin_trgm_ops);"_s.arg(name, table, column);
}

// SQLite sorts nulls below all values, PostgreSQL above them, so each term gets its order spelled
// out: (a, b DESC) becomes (a NULLS FIRST, b DESC NULLS LAST, rowid).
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
        // A comma within an expression's own parentheses, as in coalesce(a, b), does not end a
        // term.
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
            // A last term of rowid puts rows of equal values in key order. A unique index goes
            // without it: with a distinct key in each entry it would refuse no duplicate.
            out += term + (i == close && !unique ? u", rowid"_s : QString()) + t[i].text;
            from = i + 1;
            named = false;
        }
    }
    return out + join(t, close + 1);
}

const Round& definitions()
{
    static Round gathered;
    // A static's initialiser runs once, even when several threads arrive together, so later calls
    // share the one gathered round.
    static const bool built = (build(gathered), true);
    Q_UNUSED(built);
    return gathered;
}

QString markOf(const Round& round) { return QString::fromLatin1(round.made.result().toHex()); }

// Empty where the schema is absent or has no comment, as to_regnamespace() gives null instead of
// failing.
QString storesMark(ServerSession& s)
{
    return s.scalar(u"SELECT obj_description(to_regnamespace($1), 'pg_namespace')"_s,
                    {QString::fromLatin1(kMainServerSchema)})
        .toString();
}

} // namespace server_stores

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
    int depth = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token& tok = t[i];
        depth += tok.isPunct(u"(") ? 1 : tok.isPunct(u")") ? -1 : 0;
        // The key column goes before the list's closing parenthesis, even after table constraints,
        // which PostgreSQL allows. Blanks are cut first so that the comma follows the last entry.
        if (i == lastClose) {
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            out += u",\n    rowid bigint GENERATED ALWAYS AS IDENTITY\n"_s;
        }
        const auto nocaseAt = [&](qsizetype at) {
            const qsizetype n = at < 0 ? -1 : nextSignificant(t, at);
            return n >= 0 && t[n].isWord(u"nocase") ? n : -1;
        };
        // Depth 1 is the column list itself; a TEXT deeper in, such as a cast within a CHECK,
        // stays as written.
        if (table && depth == 1 && tok.isWord(u"text")) {
            // A column's texts compare and sort letter by letter, as SQLite compares them,
            // whatever the database's own locale; COLLATE NOCASE: the type itself ignores case.
            const qsizetype collate = nextSignificant(t, i + 1);
            const qsizetype nocase = collate >= 0 && t[collate].isWord(u"collate") ? nocaseAt(collate + 1) : -1;
            out += (nocase >= 0 ? u"citext"_s : tok.text) + u" COLLATE \"C\""_s;
            if (nocase >= 0)
                i = nocase;
            continue;
        }
        if (tok.isWord(u"collate")) {
            if (const qsizetype n = nocaseAt(i + 1); n >= 0) {
                // An index term's NOCASE: the column's type has it on the server.
                i = n;
                continue;
            }
        }
        // SQLite's integers reach 64 bits, PostgreSQL's integer only 32.
        out += tok.isWord(u"integer") && table ? u"bigint"_s : tok.text;
    }
    return index ? nullsFirstIndex(tokenize(out), word(1, u"unique")) : out;
}

} // namespace platform::data
