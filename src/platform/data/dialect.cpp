/*
 * Turns a statement into the target store's SQL and remembers the result. adaptStatement looks in
 * the cache, and on a miss adapt decides whether the text is a procedure call: if so, the
 * procedure's body is fetched and its parameters replaced; if not, the text itself is used. Either
 * way the tokens then pass through Rewriter. adaptSql goes the same way but returns one text with
 * the values written in. The cache is shared by all threads under one mutex, and a change of the
 * procedure source or of the common-forms setting empties it.
 */
#include "platform/data/dialect.h"
#include "platform/core/failure.h"
#include "platform/data/dialect_rewrite.h"
#include "platform/data/sql_text.h"
#include "platform/data/sql_tokens.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <atomic>
#include <optional>

// The dialect's entry points and their cache, and a procedure call made into its body. The
// rewriting is in dialect_rewrite.cpp (the server's own rules in dialect_postgres.cpp), the
// crosstab in dialect_crosstab.cpp.
namespace platform::data {

using namespace sql;
using namespace Qt::StringLiterals;
using detail::Rewriter;

namespace {

// ---- procedure bodies ---------------------------------------------------------------------

QString defaultProcedure(const QString& name)
{
    // Resources never change while the program runs: index the folder once.
    static const QHash<QString, QString> files = [] {
        // Keyed by the lower-case base name, which is what makes the lookup below ignore case.
        QHash<QString, QString> map;
        const QDir dir(QStringLiteral(":/db/procedures"));
        for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files))
            map.insert(QFileInfo(f).completeBaseName().toLower(), dir.filePath(f));
        return map;
    }();
    const QString path = files.value(name.toLower());
    return path.isEmpty() ? QString() : fileText(path);
}

// The shared objects are static locals, made at first use, so code that runs during static
// initialisation can already call in here.
QMutex& cacheMutex()
{
    static QMutex m;
    return m;
}
ProcedureSource& procedureSource()
{
    static ProcedureSource source;
    return source;
}
QHash<QString, AdaptedStatement>& cache() // keyed by the target's letter and the text
{
    static QHash<QString, AdaptedStatement> c;
    return c;
}
constexpr int kCacheLimit = 1024;

#ifdef NDEBUG
// Atomic because adapt reads it while the cache mutex is not held.
std::atomic<bool> commonOnly{false};
#else
std::atomic<bool> commonOnly{true};
#endif

} // namespace

namespace detail {

QString literal(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        // 17 significant digits are enough for a double to read back as exactly the same value.
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return sqlText(v.toString());
    }
}

// The server folds unquoted names to lower case, and the schema's names are made unquoted.
QString quoteIdent(const QString& name, SqlTarget target)
{
    return quotedName(target == SqlTarget::Postgres ? name.toLower() : name);
}

} // namespace detail

namespace {

// ---- procedure calls ----------------------------------------------------------------------

struct ProcCall {
    QString name;
    QList<QPair<QString, QVariant>> args; // name without '@', value
};

// Without this list a lone "COMMIT" or "BEGIN" would parse as a call of a procedure with that name
// and no arguments. After EXEC the list is not consulted.
bool isStatementKeyword(const Token& t)
{
    static const QSet<QString> words = {
        u"select"_s, u"insert"_s,  u"update"_s,   u"delete"_s,  u"with"_s,     u"create"_s,
        u"drop"_s,   u"alter"_s,   u"pragma"_s,   u"begin"_s,   u"commit"_s,   u"rollback"_s,
        u"end"_s,    u"savepoint"_s, u"release"_s, u"attach"_s, u"detach"_s,   u"vacuum"_s,
        u"analyze"_s, u"reindex"_s, u"replace"_s, u"explain"_s, u"values"_s,   u"transform"_s};
    return t.kind == Tok::Name && words.contains(t.text.toLower());
}

// "name @p='v',@q=2", "EXEC name ...", "dbo.name ..."; anything else is not a call.
std::optional<ProcCall> parseProcCall(const Tokens& all)
{
    // Comments and blanks are left out here, so the parser can look at neighbouring tokens by
    // index alone.
    QList<const Token*> s;
    for (const Token& t : all)
        if (t.significant())
            s << &t;
    while (!s.isEmpty() && s.last()->isPunct(u";"))
        s.removeLast();
    if (s.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    const bool exec = s[0]->isWord(u"exec") || s[0]->isWord(u"execute");
    if (exec)
        ++i;
    if (i >= s.size() || !(s[i]->kind == Tok::Name || s[i]->kind == Tok::Quoted))
        return std::nullopt;
    if (!exec && isStatementKeyword(*s[i]))
        return std::nullopt;
    ProcCall call;
    call.name = s[i]->name();
    ++i;
    // Each further dotted part replaces the name, so "dbo.name" ends as "name".
    while (i + 1 < s.size() && s[i]->isPunct(u".")
           && (s[i + 1]->kind == Tok::Name || s[i + 1]->kind == Tok::Quoted)) {
        call.name = s[i + 1]->name(); // schema prefixes (dbo.) name nothing here
        i += 2;
    }
    while (i < s.size()) {
        if (!call.args.isEmpty()) {
            if (!s[i]->isPunct(u","))
                return std::nullopt;
            ++i;
        }
        // An argument takes at least three tokens: the parameter, "=" and a value. A trailing
        // comma also ends here, and the text is then treated as an ordinary statement.
        if (i + 2 >= s.size())
            return std::nullopt;
        const Token* p = s[i];
        if (p->kind != Tok::Param || !p->text.startsWith(u'@') || !s[i + 1]->isPunct(u"="))
            return std::nullopt;
        i += 2;
        bool negative = false;
        if (s[i]->isPunct(u"-") || s[i]->isPunct(u"+")) {
            negative = s[i]->isPunct(u"-");
            // A sign is accepted only before a number; i now stands on that number.
            if (++i >= s.size() || s[i]->kind != Tok::Number)
                return std::nullopt;
        }
        const Token* v = s[i++];
        QVariant value;
        if (v->kind == Tok::String) {
            value = v->stringValue();
        } else if (v->kind == Tok::Number) {
            bool ok = false;
            const qlonglong n = v->text.toLongLong(&ok);
            // "5" becomes the integer 5 and "2.5" a double; whole digits too large for 64 bits
            // also fall back to a double. The sign was read apart and is applied here.
            value = ok ? QVariant(negative ? -n : n)
                       : QVariant(negative ? -v->text.toDouble() : v->text.toDouble());
        } else if (v->kind == Tok::Name && v->isWord(u"null")) {
            value = QVariant();
        } else if (v->kind == Tok::Name || v->kind == Tok::Quoted) {
            value = v->name(); // T-SQL takes an unquoted word as text
        } else {
            return std::nullopt;
        }
        call.args.append({p->text.mid(1), value});
    }
    return call;
}

// Replaces the body's :name and @name parameters by the call's values, as literals when
// inlineValues is set, otherwise as numbered placeholders with the values in out.params. Throws
// when the body is empty or uses a parameter the call did not give; an argument the body does not
// use is ignored.
AdaptedStatement callProcedure(const ProcCall& call, bool inlineValues, SqlTarget target)
{
    const ProcedureSource& source = procedureSource();
    const QString body = source ? source(call.name) : defaultProcedure(call.name);
    if (body.trimmed().isEmpty())
        throw Failure(QStringLiteral("Could not find stored procedure '%1'.").arg(call.name));

    Tokens t = tokenize(body);
    // The body is checked here because adapt returns from a call before reaching its own check.
    if (commonFormsOnly())
        detail::checkCommonForms(t);
    while (!t.isEmpty() && (!t.last().significant() || t.last().isPunct(u";")))
        t.removeLast();
    AdaptedStatement out;
    QStringList bound; // lower-case names in binding order
    for (Token& tok : t) {
        // Placeholders of another form, such as ?1, are left as they stand.
        if (tok.kind != Tok::Param || tok.text.size() < 2
            || !(tok.text.startsWith(u':') || tok.text.startsWith(u'@')))
            continue;
        const QString name = tok.text.mid(1);
        qsizetype found = -1;
        // The search runs on after a match, so if a call gives the same parameter twice the last
        // value counts.
        for (qsizetype a = 0; a < call.args.size(); ++a)
            if (call.args[a].first.compare(name, Qt::CaseInsensitive) == 0)
                found = a;
        if (found < 0)
            throw Failure(QStringLiteral("Procedure '%1' expects parameter '@%2', which was not supplied.")
                              .arg(call.name, name));
        if (inlineValues) {
            tok.text = detail::literal(call.args[found].second);
        } else {
            // A parameter used again takes its first number: a body with :a, :b, :a becomes ?1,
            // ?2, ?1 and binds two values, not three.
            qsizetype slot = bound.indexOf(name.toLower());
            if (slot < 0) {
                bound << name.toLower();
                out.params << call.args[found].second;
                slot = bound.size() - 1;
            }
            tok.text = (target == SqlTarget::Postgres ? u'$' : u'?') + QString::number(slot + 1);
        }
        tok.kind = Tok::Param;
    }
    out.sql = Rewriter(t, target).all().trimmed();
    return out;
}

AdaptedStatement adapt(const QString& sql, bool inlineValues, SqlTarget target)
{
    const Tokens t = tokenize(sql);
    if (const auto call = parseProcCall(t))
        return callProcedure(*call, inlineValues, target);
    if (commonFormsOnly())
        detail::checkCommonForms(t);
    return {Rewriter(t, target).all(), {}};
}

} // namespace

// Returns a copy, so the caller's statement stays valid when the cache is emptied.
AdaptedStatement adaptStatement(const QString& sql, SqlTarget target)
{
    // The same text adapts differently for each store, so the target's letter is part of the key.
    const QString key = (target == SqlTarget::Postgres ? u'P' : u'S') + sql;
    {
        QMutexLocker lock(&cacheMutex());
        const auto it = cache().constFind(key);
        if (it != cache().constEnd())
            return *it;
    }
    // Adapted with the mutex released: a procedure source that adapts SQL itself would otherwise
    // deadlock, as QMutex is not recursive. Two threads may adapt the same text at once, and the
    // later insert simply replaces the earlier. A text that throws is not cached.
    AdaptedStatement out = adapt(sql, false, target);
    QMutexLocker lock(&cacheMutex());
    // A full cache is emptied whole instead of tracking which entries are old; statements still in
    // use are adapted again at their next call.
    if (cache().size() >= kCacheLimit)
        cache().clear();
    cache().insert(key, out);
    return out;
}

QString adaptSql(const QString& sql, SqlTarget target)
{
    const AdaptedStatement s = adaptStatement(sql, target);
    // No parameters means the cached text is already complete, as for an ordinary statement or a
    // body without parameters.
    if (s.params.isEmpty())
        return s.sql;
    // The cached text holds placeholders, so the call is adapted a second time with its values as
    // literals; this form is not cached.
    return adapt(sql, true, target).sql;
}

void setCommonFormsOnly(bool on)
{
    // Lookups take the same mutex, so none can find an entry from before the change once the new
    // setting is in place.
    QMutexLocker lock(&cacheMutex());
    commonOnly = on;
    cache().clear(); // texts adapted unchecked
}

bool commonFormsOnly() { return commonOnly; }

void setProcedureSource(ProcedureSource source)
{
    QMutexLocker lock(&cacheMutex());
    // With an empty function here, callProcedure goes back to the bodies in the resources.
    procedureSource() = std::move(source);
    cache().clear(); // calls adapted with the old bodies
}

} // namespace platform::data
