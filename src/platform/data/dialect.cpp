#include "platform/data/dialect.h"
#include "platform/core/failure.h"
#include "platform/data/sql_text.h"
#include "platform/data/sql_tokens.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <optional>

namespace platform::data {

using namespace sql;
using namespace Qt::StringLiterals;

namespace {

// ---- procedure bodies ---------------------------------------------------------------------

QString defaultProcedure(const QString& name)
{
    // Resources never change while the program runs: index the folder once.
    static const QHash<QString, QString> files = [] {
        QHash<QString, QString> map;
        const QDir dir(QStringLiteral(":/db/procedures"));
        for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files))
            map.insert(QFileInfo(f).completeBaseName().toLower(), dir.filePath(f));
        return map;
    }();
    const QString path = files.value(name.toLower());
    if (path.isEmpty())
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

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
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return sqlText(v.toString());
    }
}

// The server folds unquoted names to lower case, and the schema's names are made unquoted.
QString quoteIdent(const QString& name, SqlTarget target = SqlTarget::Sqlite)
{
    QString q = target == SqlTarget::Postgres ? name.toLower() : name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// SQLite's GLOB pattern as the server's anchored regular expression: * and ? as .* and ., a
// bracket set as it is, everything else literal.
QString globPattern(const QString& glob)
{
    QString re = u"^"_s;
    for (qsizetype i = 0; i < glob.size(); ++i) {
        const QChar c = glob[i];
        if (c == u'*') {
            re += u".*"_s;
        } else if (c == u'?') {
            re += u'.';
        } else if (c == u'[') {
            const qsizetype close = glob.indexOf(u']', i + (i + 2 < glob.size() && glob[i + 1] == u'^' ? 3 : 2));
            if (close < 0) {
                re += u"\\["_s;
                continue;
            }
            re += glob.mid(i, close - i + 1);
            i = close;
        } else {
            if (QStringView(u".+()|{}^$\\]").contains(c))
                re += u'\\';
            re += c;
        }
    }
    return re + u'$';
}

// ---- procedure calls ----------------------------------------------------------------------

struct ProcCall {
    QString name;
    QList<QPair<QString, QVariant>> args; // name without '@', value
};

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
        if (i + 2 >= s.size())
            return std::nullopt;
        const Token* p = s[i];
        if (p->kind != Tok::Param || !p->text.startsWith(u'@') || !s[i + 1]->isPunct(u"="))
            return std::nullopt;
        i += 2;
        bool negative = false;
        if (s[i]->isPunct(u"-") || s[i]->isPunct(u"+")) {
            negative = s[i]->isPunct(u"-");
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

// ---- the rewriter -------------------------------------------------------------------------

class Rewriter {
public:
    Rewriter(const Tokens& t, SqlTarget target) : t_(t), pg_(target == SqlTarget::Postgres) {}

    QString all() { return scope(0, t_.size()); }
    QString range(qsizetype b, qsizetype e) { return scope(b, e); }

private:
    const Tokens& t_;
    const bool pg_;
    int derived_ = 0; // names given to subqueries in FROM
    qsizetype lastName_ = -1; // the last name written as it is, and where it ends in its scope's text
    qsizetype lastNameEnd_ = -1;

    static bool isKeyword(const Token& t)
    {
        static const QSet<QString> words = {u"end"_s, u"null"_s, u"then"_s, u"else"_s, u"and"_s, u"or"_s,
                                            u"not"_s, u"when"_s, u"where"_s, u"on"_s, u"having"_s};
        return words.contains(t.text.toLower());
    }

    qsizetype nextSig(qsizetype i, qsizetype e) const
    {
        for (; i < e; ++i)
            if (t_[i].significant())
                return i;
        return -1;
    }
    qsizetype prevSig(qsizetype i, qsizetype b) const
    {
        for (; i >= b; --i)
            if (t_[i].significant())
                return i;
        return -1;
    }

    // Top-level commas of the argument list between open and close.
    QList<QPair<qsizetype, qsizetype>> args(qsizetype open, qsizetype close) const
    {
        QList<QPair<qsizetype, qsizetype>> out;
        int depth = 0;
        qsizetype start = open + 1;
        for (qsizetype i = open + 1; i < close; ++i) {
            if (t_[i].isPunct(u"("))
                ++depth;
            else if (t_[i].isPunct(u")"))
                --depth;
            else if (depth == 0 && t_[i].isPunct(u",")) {
                out.append({start, i});
                start = i + 1;
            }
        }
        if (nextSig(start, close) >= 0 || !out.isEmpty())
            out.append({start, close});
        return out;
    }

    // The ORDER BY of this scope's SELECT, or end.
    qsizetype orderBy(qsizetype from, qsizetype end) const
    {
        int depth = 0;
        for (qsizetype i = from; i < end; ++i) {
            if (t_[i].isPunct(u"("))
                ++depth;
            else if (t_[i].isPunct(u")"))
                --depth;
            else if (depth == 0 && t_[i].isWord(u"order")) {
                const qsizetype by = nextSig(i + 1, end);
                if (by >= 0 && t_[by].isWord(u"by"))
                    return i;
            }
        }
        return end;
    }

    // One parenthesis level (or the whole statement): TOP becomes a LIMIT at its end.
    QString scope(qsizetype b, qsizetype e)
    {
        // A trailing ';' and blanks stay after any LIMIT.
        qsizetype end = e;
        {
            const qsizetype last = prevSig(e - 1, b);
            if (last >= 0 && t_[last].isPunct(u";"))
                end = last;
        }
        QString out;
        QString limit;
        qsizetype orderTerm = -1; // where the current ORDER BY term starts, on the server
        for (qsizetype i = b; i < end; ++i) {
            const Token& tok = t_[i];
            if (pg_ && orderTerm >= 0
                && (tok.isPunct(u",") || tok.isPunct(u";") || tok.isWord(u"limit") || tok.isWord(u"offset")
                    || tok.isWord(u"for"))) {
                beforeBlanks(out, nullsPlace(orderTerm, i));
                orderTerm = tok.isPunct(u",") ? i + 1 : -1;
            }
            if (pg_ && tok.isWord(u"by")) {
                const qsizetype o = prevSig(i - 1, b);
                if (o >= 0 && t_[o].isWord(u"order"))
                    orderTerm = i + 1;
            }
            switch (tok.kind) {
            case Tok::Name: {
                if (tok.isWord(u"dbo") && i + 1 < end && t_[i + 1].isPunct(u".")) {
                    ++i;
                    break;
                }
                if ((tok.isWord(u"true") || tok.isWord(u"false")) && !(i > b && t_[i - 1].isPunct(u"."))
                    && !(i + 1 < end && t_[i + 1].isPunct(u"."))) {
                    const qsizetype n = nextSig(i + 1, end);
                    if (n < 0 || !t_[n].isPunct(u"(")) {
                        if (pg_ && wholeCondition(i, b, end))
                            out += tok.isWord(u"true") ? u"TRUE"_s : u"FALSE"_s;
                        else
                            out += tok.isWord(u"true") ? u"1"_s : u"0"_s;
                        break;
                    }
                }
                if (const qsizetype open = nextSig(i + 1, end);
                    pg_ && tok.isWord(u"cast") && open >= 0 && t_[open].isPunct(u"(")) {
                    // CAST(x AS type): the last AS at the top level of the parenthesis.
                    const qsizetype close = matchingParen(t_, open);
                    qsizetype as = -1;
                    int depth = 0;
                    for (qsizetype k = open + 1; close >= 0 && k < close; ++k) {
                        depth += t_[k].isPunct(u"(") ? 1 : t_[k].isPunct(u")") ? -1 : 0;
                        if (depth == 0 && t_[k].isWord(u"as"))
                            as = k;
                    }
                    if (close >= 0 && close < end && as >= 0) {
                        out += cast(scope(open + 1, as).trimmed(), join(t_, as + 1, close).trimmed());
                        i = close;
                        break;
                    }
                }
                if (tok.isWord(u"select")) {
                    const qsizetype top = topClause(i, end, out, limit);
                    if (top >= 0) {
                        i = top;
                        break;
                    }
                }
                const qsizetype open = nextSig(i + 1, end);
                if (open >= 0 && t_[open].isPunct(u"(")
                    && (tok.isWord(u"convert") || tok.isWord(u"isnull"))) {
                    const qsizetype close = matchingParen(t_, open);
                    if (close >= 0 && close < end) {
                        const auto a = args(open, close);
                        if (tok.isWord(u"convert") && a.size() >= 2) {
                            out += cast(scope(a[1].first, a[1].second).trimmed(),
                                        scope(a[0].first, a[0].second).trimmed());
                            i = close;
                            break;
                        }
                        if (tok.isWord(u"isnull") && a.size() == 2) {
                            out += (pg_ ? u"COALESCE("_s : u"ifnull("_s) + scope(a[0].first, a[0].second) + u','
                                   + scope(a[1].first, a[1].second) + u')';
                            i = close;
                            break;
                        }
                        if (tok.isWord(u"isnull") && a.size() == 1) {
                            out += u'(' + scope(a[0].first, a[0].second).trimmed() + u" IS NULL)"_s;
                            i = close;
                            break;
                        }
                    }
                }
                // SQLite's group_concat(x [, separator]) is the server's string_agg of texts.
                if (pg_ && open >= 0 && t_[open].isPunct(u"(") && tok.isWord(u"group_concat")) {
                    const qsizetype close = matchingParen(t_, open);
                    if (close >= 0 && close < end) {
                        const auto a = args(open, close);
                        if (a.size() == 1 || a.size() == 2) {
                            out += u"string_agg(("_s + scope(a[0].first, a[0].second).trimmed() + u")::text, "_s
                                   + (a.size() == 2 ? scope(a[1].first, a[1].second).trimmed() : u"','"_s) + u')';
                            i = close;
                            break;
                        }
                    }
                }
                // LEFT and RIGHT are join keywords to SQLite: the calls go to our functions.
                if (open >= 0 && t_[open].isPunct(u"(") && (tok.isWord(u"left") || tok.isWord(u"right"))) {
                    out += u"vb_"_s + tok.text.toLower();
                    break;
                }
                if (pg_ && tok.isWord(u"like")) {
                    // A column compared as text: the trigram indexes are on the text, and a
                    // number column takes LIKE as the files' store does.
                    qsizetype operand = prevSig(i - 1, b);
                    if (operand >= 0 && t_[operand].isWord(u"not"))
                        operand = prevSig(operand - 1, b);
                    if (operand >= 0 && operand == lastName_)
                        out.insert(lastNameEnd_, u"::text"_s);
                    // A pattern without a letter of two cases (digits, a plate's letters) matches
                    // alike either way, and the server's plain match costs a third of the other.
                    const qsizetype p = nextSig(i + 1, end);
                    const QString v = p >= 0 && t_[p].kind == Tok::String ? t_[p].stringValue() : u"A"_s;
                    out += v.toLower() == v.toUpper() ? u"LIKE"_s : u"ILIKE"_s;
                    break;
                }
                if (pg_ && (tok.isWord(u"glob") || tok.isWord(u"not"))) {
                    const qsizetype g = tok.isWord(u"not") ? nextSig(i + 1, end) : i;
                    const qsizetype p = g >= 0 ? nextSig(g + 1, end) : -1;
                    if (g >= 0 && t_[g].isWord(u"glob") && p >= 0 && t_[p].kind == Tok::String) {
                        out += (g == i ? u"~ "_s : u"!~ "_s) + sqlText(globPattern(t_[p].stringValue()));
                        i = p;
                        break;
                    }
                }
                out += tok.text;
                if (!isKeyword(tok)) {
                    lastName_ = i;
                    lastNameEnd_ = out.size();
                }
                break;
            }
            case Tok::Quoted:
                if (tok.name().compare(u"dbo", Qt::CaseInsensitive) == 0 && i + 1 < end
                    && t_[i + 1].isPunct(u".")) {
                    ++i;
                    break;
                }
                out += pg_ ? quoteIdent(tok.name(), SqlTarget::Postgres) : tok.text;
                lastName_ = i;
                lastNameEnd_ = out.size();
                break;
            case Tok::Punct:
                if (tok.isPunct(u"(")) {
                    const qsizetype close = matchingParen(t_, i);
                    if (close >= 0 && close < end) {
                        out += u'(' + scope(i + 1, close) + u')';
                        if (pg_ && unnamedSource(i, close, b, end))
                            out += u" AS derived"_s + QString::number(++derived_);
                        i = close;
                        break;
                    }
                } else if (tok.isPunct(u"+") && isConcat(i, b, end)) {
                    out += u"||"_s;
                    break;
                }
                out += tok.text;
                break;
            case Tok::Number:
                // "WHERE 0", "ON 1": the server takes only a truth value as a condition.
                if (pg_ && wholeCondition(i, b, end))
                    out += tok.text.toDouble() != 0 ? u"TRUE"_s : u"FALSE"_s;
                else if (pg_ && comparedWithColumn(i, b, end))
                    out += u'\'' + tok.text + u'\'';
                else
                    out += tok.text;
                break;
            case Tok::Param:
                // A value bound by number: ?N on the files is $N on the server.
                out += pg_ && tok.text.size() > 1 && tok.text.startsWith(u'?') ? u'$' + tok.text.mid(1) : tok.text;
                break;
            default:
                out += tok.text;
                break;
            }
        }
        if (orderTerm >= 0)
            beforeBlanks(out, nullsPlace(orderTerm, end));
        if (!limit.isEmpty())
            beforeBlanks(out, limit);
        for (qsizetype i = end; i < e; ++i)
            out += t_[i].text;
        return out;
    }

    // A subquery in FROM or JOIN (open..close) with no name: the server wants one.
    bool unnamedSource(qsizetype open, qsizetype close, qsizetype b, qsizetype end) const
    {
        static const QSet<QString> after = {u"where"_s, u"order"_s, u"group"_s, u"limit"_s, u"union"_s,
                                            u"except"_s, u"intersect"_s, u"left"_s, u"right"_s, u"inner"_s,
                                            u"join"_s,   u"cross"_s,  u"full"_s,   u"natural"_s, u"having"_s,
                                            u"on"_s,     u"window"_s, u"offset"_s};
        const qsizetype inner = nextSig(open + 1, close);
        const qsizetype p = prevSig(open - 1, b);
        if (inner < 0 || !t_[inner].isWord(u"select") || p < 0 || !(t_[p].isWord(u"from") || t_[p].isWord(u"join")))
            return false;
        const qsizetype n = nextSig(close + 1, end);
        return n < 0 || t_[n].isPunct(u")") || t_[n].isPunct(u";") || t_[n].isPunct(u",")
               || (t_[n].kind == Tok::Name && after.contains(t_[n].text.toLower()));
    }

    // Adds words to a text before the blanks it ends with.
    static void beforeBlanks(QString& out, const QString& words)
    {
        qsizetype keep = out.size();
        while (keep > 0 && out[keep - 1].isSpace())
            --keep;
        out.insert(keep, words);
    }

    // SQLite sorts NULL below every value, the server above: an ORDER BY term on the server
    // says where its NULLs go, so both stores list the rows in one order.
    QString nullsPlace(qsizetype b, qsizetype e) const
    {
        const qsizetype last = prevSig(e - 1, b);
        if (last < 0)
            return {};
        for (qsizetype k = b; k < e; ++k)
            if (t_[k].isWord(u"nulls"))
                return {};
        // A row key is never NULL: its term stays as written, so the key's own index serves it.
        QStringList words;
        for (qsizetype k = b; k < e; ++k)
            if (t_[k].significant())
                words << t_[k].text.toLower();
        if (!words.isEmpty() && (words.last() == u"asc" || words.last() == u"desc"))
            words.removeLast();
        if (words == QStringList{u"rowid"_s} || (words.size() == 3 && words[1] == u"." && words[2] == u"rowid"))
            return {};
        return t_[last].isWord(u"desc") ? u" NULLS LAST"_s : u" NULLS FIRST"_s;
    }

    // The token at i is the whole condition of a WHERE, ON or HAVING.
    bool wholeCondition(qsizetype i, qsizetype b, qsizetype end) const
    {
        static const QSet<QString> after = {u"and"_s,  u"or"_s,       u"order"_s,     u"group"_s, u"limit"_s,
                                            u"union"_s, u"except"_s,  u"intersect"_s, u"left"_s,  u"right"_s,
                                            u"inner"_s, u"join"_s,    u"cross"_s,     u"full"_s,  u"where"_s,
                                            u"having"_s, u"natural"_s};
        const qsizetype p = prevSig(i - 1, b);
        if (p < 0 || !(t_[p].isWord(u"where") || t_[p].isWord(u"on") || t_[p].isWord(u"having")))
            return false;
        const qsizetype n = nextSig(i + 1, end);
        return n < 0 || t_[n].isPunct(u")") || t_[n].isPunct(u";")
               || (t_[n].kind == Tok::Name && after.contains(t_[n].text.toLower()));
    }

    // A whole number compared with a column ("kandid_code = 11"): the files' store reads it in
    // the column's own type (a code column takes it as the text "11"); on the server an untyped
    // literal does the same, where a number would meet a text column and fail.
    bool comparedWithColumn(qsizetype i, qsizetype b, qsizetype end) const
    {
        static const QSet<QString> comparisons = {u"="_s, u"=="_s, u"<>"_s, u"!="_s,
                                                  u"<"_s, u">"_s,  u"<="_s, u">="_s};
        const auto column = [&](qsizetype k) {
            return k >= 0 && (t_[k].kind == Tok::Quoted || (t_[k].kind == Tok::Name && !isKeyword(t_[k])));
        };
        for (const QChar c : t_[i].text)
            if (!c.isDigit())
                return false;
        const auto isComparison = [&](qsizetype k) {
            return k >= 0 && t_[k].kind == Tok::Punct && comparisons.contains(t_[k].text);
        };
        if (const qsizetype p = prevSig(i - 1, b); isComparison(p) && column(prevSig(p - 1, b)))
            return true;
        const qsizetype n = nextSig(i + 1, end);
        if (!isComparison(n))
            return false;
        const qsizetype m = nextSig(n + 1, end);
        const qsizetype after = m >= 0 ? nextSig(m + 1, end) : -1;
        return column(m) && !(after >= 0 && t_[after].isPunct(u"("));
    }

    // A cast as the files' store makes it: to a whole number, SQLite takes a text's leading
    // number or 0 and cuts a fraction, where the server fails or rounds; the server's schemas
    // hold sqlite_int for it.
    QString cast(const QString& value, const QString& type) const
    {
        static const QSet<QString> whole = {u"integer"_s, u"int"_s, u"bigint"_s};
        if (pg_ && whole.contains(type.toLower()))
            return u"sqlite_int("_s + value + u')';
        return u"CAST("_s + value + u" AS "_s + type + u')';
    }

    // '+' joins texts when a string literal stands on either side and no number does: T-SQL
    // reads 'a' + x as text, and a number beside it would make it arithmetic there as well.
    bool isConcat(qsizetype i, qsizetype b, qsizetype end) const
    {
        const qsizetype p = prevSig(i - 1, b);
        const qsizetype n = nextSig(i + 1, end);
        if (p < 0 || n < 0)
            return false;
        const bool textSide = t_[p].kind == Tok::String || t_[n].kind == Tok::String;
        const bool numberSide = t_[p].kind == Tok::Number || t_[n].kind == Tok::Number;
        return textSide && !numberSide;
    }

    // SELECT [DISTINCT|ALL] TOP n [PERCENT] [WITH TIES]: writes "SELECT [DISTINCT]" to out,
    // sets the LIMIT for the scope's end and returns the last token index of the clause.
    qsizetype topClause(qsizetype select, qsizetype end, QString& out, QString& limit)
    {
        qsizetype k = nextSig(select + 1, end);
        if (k < 0)
            return -1;
        qsizetype quantifier = -1;
        if (t_[k].isWord(u"distinct") || t_[k].isWord(u"all")) {
            quantifier = k;
            k = nextSig(k + 1, end);
        }
        if (k < 0 || !t_[k].isWord(u"top"))
            return -1;
        qsizetype m = nextSig(k + 1, end);
        qsizetype last = m;
        bool paren = false;
        if (m >= 0 && t_[m].isPunct(u"(")) {
            paren = true;
            m = nextSig(m + 1, end);
        }
        if (m < 0 || t_[m].kind != Tok::Number)
            return -1;
        const QString count = t_[m].text;
        last = m;
        if (paren) {
            last = nextSig(m + 1, end);
            if (last < 0 || !t_[last].isPunct(u")"))
                return -1;
        }
        bool percent = false;
        if (const qsizetype p = nextSig(last + 1, end); p >= 0 && t_[p].isWord(u"percent")) {
            percent = true;
            last = p;
        }
        if (const qsizetype w = nextSig(last + 1, end); w >= 0 && t_[w].isWord(u"with")) {
            const qsizetype ties = nextSig(w + 1, end);
            if (ties >= 0 && t_[ties].isWord(u"ties"))
                last = ties;
        }
        out += t_[select].text;
        if (quantifier >= 0)
            out += u' ' + t_[quantifier].text;
        if (!percent) {
            limit = u" LIMIT "_s + count;
        } else if (count.toDouble() < 100) {
            // A share of the rows, rounded up as T-SQL does: count the same SELECT first.
            const qsizetype order = orderBy(last + 1, end);
            limit = u" LIMIT (SELECT "_s + cast(u"COUNT(*) * "_s + count + u" / 100.0 + 0.999999999"_s, u"INTEGER"_s)
                    + u" FROM (SELECT "_s
                    + (quantifier >= 0 ? t_[quantifier].text + u' ' : QString())
                    + scope(last + 1, order).trimmed() + (pg_ ? u") AS top_share)"_s : u"))"_s);
        }
        return last;
    }
};

AdaptedStatement callProcedure(const ProcCall& call, bool inlineValues, SqlTarget target)
{
    const ProcedureSource& source = procedureSource();
    const QString body = source ? source(call.name) : defaultProcedure(call.name);
    if (body.trimmed().isEmpty())
        throw Failure(QStringLiteral("Could not find stored procedure '%1'.").arg(call.name));

    Tokens t = tokenize(body);
    while (!t.isEmpty() && (!t.last().significant() || t.last().isPunct(u";")))
        t.removeLast();
    AdaptedStatement out;
    QStringList bound; // lower-case names in binding order
    for (Token& tok : t) {
        if (tok.kind != Tok::Param || tok.text.size() < 2
            || !(tok.text.startsWith(u':') || tok.text.startsWith(u'@')))
            continue;
        const QString name = tok.text.mid(1);
        qsizetype found = -1;
        for (qsizetype a = 0; a < call.args.size(); ++a)
            if (call.args[a].first.compare(name, Qt::CaseInsensitive) == 0)
                found = a;
        if (found < 0)
            throw Failure(QStringLiteral("Procedure '%1' expects parameter '@%2', which was not supplied.")
                              .arg(call.name, name));
        if (inlineValues) {
            tok.text = literal(call.args[found].second);
        } else {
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
    return {Rewriter(t, target).all(), {}};
}

} // namespace

AdaptedStatement adaptStatement(const QString& sql, SqlTarget target)
{
    const QString key = (target == SqlTarget::Postgres ? u'P' : u'S') + sql;
    {
        QMutexLocker lock(&cacheMutex());
        const auto it = cache().constFind(key);
        if (it != cache().constEnd())
            return *it;
    }
    AdaptedStatement out = adapt(sql, false, target);
    QMutexLocker lock(&cacheMutex());
    if (cache().size() >= kCacheLimit)
        cache().clear();
    cache().insert(key, out);
    return out;
}

QString adaptSql(const QString& sql, SqlTarget target)
{
    const AdaptedStatement s = adaptStatement(sql, target);
    if (s.params.isEmpty())
        return s.sql;
    return adapt(sql, true, target).sql;
}

void setProcedureSource(ProcedureSource source)
{
    QMutexLocker lock(&cacheMutex());
    procedureSource() = std::move(source);
    cache().clear(); // calls adapted with the old bodies
}

QString adaptCrosstab(const QString& sql,
                      const std::function<QVariantList(const QString& adaptedSql)>& distinctValues,
                      SqlTarget target)
{
    // Every Open asks; only a text that begins with TRANSFORM is worth taking apart.
    if (!QStringView(sql).trimmed().startsWith(u"transform", Qt::CaseInsensitive))
        return {};
    const Tokens t = tokenize(sql);
    const qsizetype first = nextSignificant(t, 0);
    if (first < 0 || !t[first].isWord(u"transform"))
        return {};

    // Top-level positions of SELECT, FROM, GROUP BY / ORDER BY and PIVOT.
    qsizetype select = -1, from = -1, tail = -1, pivot = -1;
    int depth = 0;
    for (qsizetype i = first + 1; i < t.size(); ++i) {
        const Token& tok = t[i];
        if (tok.isPunct(u"("))
            ++depth;
        else if (tok.isPunct(u")"))
            --depth;
        else if (depth != 0)
            continue;
        else if (select < 0 && tok.isWord(u"select"))
            select = i;
        else if (select >= 0 && from < 0 && tok.isWord(u"from"))
            from = i;
        else if (from >= 0 && tail < 0 && (tok.isWord(u"group") || tok.isWord(u"order")))
            tail = i;
        else if (tok.isWord(u"pivot"))
            pivot = i;
    }
    if (select < 0 || from < 0 || pivot < 0)
        throw Failure(QStringLiteral("Syntax error in TRANSFORM statement."));
    if (tail < 0 || tail > pivot)
        tail = pivot;

    // The aggregate: name ( argument ) [AS alias]
    const qsizetype aggName = nextSignificant(t, first + 1);
    const qsizetype aggOpen = nextSignificant(t, aggName + 1);
    if (aggName < 0 || aggOpen < 0 || !t[aggOpen].isPunct(u"(") || aggOpen > select)
        throw Failure(QStringLiteral("Syntax error in TRANSFORM statement."));
    const qsizetype aggClose = matchingParen(t, aggOpen);
    if (aggClose < 0 || aggClose > select)
        throw Failure(QStringLiteral("Syntax error in TRANSFORM statement."));
    const QString aggregate = t[aggName].text;
    const QString argument = join(t, aggOpen + 1, aggClose).trimmed();

    // The pivot expression, with an optional fixed IN (...) list of column values.
    qsizetype pivotEnd = t.size();
    while (pivotEnd > pivot + 1 && (!t[pivotEnd - 1].significant() || t[pivotEnd - 1].isPunct(u";")))
        --pivotEnd;
    QVariantList values;
    bool fixedValues = false;
    depth = 0;
    for (qsizetype i = pivot + 1; i < pivotEnd; ++i) {
        if (t[i].isPunct(u"("))
            ++depth;
        else if (t[i].isPunct(u")"))
            --depth;
        else if (depth == 0 && t[i].isWord(u"in")) {
            const qsizetype open = nextSignificant(t, i + 1);
            const qsizetype close = open >= 0 ? matchingParen(t, open) : -1;
            if (close < 0)
                break;
            for (qsizetype k = open + 1; k < close; ++k) {
                if (t[k].kind == Tok::String)
                    values << t[k].stringValue();
                else if (t[k].kind == Tok::Number)
                    values << t[k].text.toDouble();
            }
            fixedValues = true;
            pivotEnd = i;
            break;
        }
    }
    const QString pivotExpr = join(t, pivot + 1, pivotEnd).trimmed();
    const QString fromWhere = join(t, from, tail);

    if (!fixedValues)
        values = distinctValues(adaptSql(u"SELECT DISTINCT "_s + pivotExpr + u' ' + fromWhere.trimmed()
                                         + u" ORDER BY 1"_s, target));

    // One column per pivot value; a cell without rows stays empty (NULL), as Jet leaves it.
    QStringList cells;
    for (const QVariant& v : values) {
        // IS compares with NULL as well; the server spells it out.
        const QString cond = u"("_s + pivotExpr
                             + (target == SqlTarget::Postgres ? u") IS NOT DISTINCT FROM "_s : u") IS "_s) + literal(v);
        const QString inner = argument == u"*" ? u"1"_s : u"("_s + argument + u')';
        const QString name = v.isNull() ? u"<>"_s : v.toString();
        cells << u"CASE WHEN SUM(CASE WHEN "_s + cond + u" THEN 1 ELSE 0 END) > 0 THEN "_s
                     + aggregate + u"(CASE WHEN "_s + cond + u" THEN "_s + inner
                     + u" END) END AS "_s + quoteIdent(name, target);
    }
    QString selectList = join(t, select + 1, from).trimmed();
    if (!cells.isEmpty())
        selectList += u", "_s + cells.join(u", "_s);
    return adaptSql(u"SELECT "_s + selectList + u' ' + join(t, from, pivot).trimmed(), target);
}

} // namespace platform::data
