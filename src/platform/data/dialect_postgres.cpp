#include "platform/data/defined_columns.h"
#include "platform/data/dialect_rewrite.h"

#include <QSet>

// What the rewriter does only for the server: GLOB as a regular expression, a name for an
// unnamed subquery, where NULLs sort, a truth value as a condition, a number as a column's text.
namespace platform::data::detail {

using namespace sql;
using namespace Qt::StringLiterals;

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

// A subquery in FROM or JOIN (open..close) with no name: the server wants one.
bool Rewriter::unnamedSource(qsizetype open, qsizetype close, qsizetype b, qsizetype end) const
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

// SQLite sorts NULL below every value, the server above: an ORDER BY term on the server
// says where its NULLs go, so both stores list the rows in one order.
QString Rewriter::nullsPlace(qsizetype b, qsizetype e) const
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

// The token at i stands alone as a condition (of a WHERE, ON, HAVING, a searched WHEN, or
// beside AND, OR, NOT).
bool Rewriter::wholeCondition(qsizetype i, qsizetype, qsizetype) const
{
    qsizetype p = prevSignificant(t_, i - 1);
    qsizetype n = nextSignificant(t_, i + 1);
    // "(x)" stands where x would.
    while (p >= 0 && n >= 0 && t_[p].isPunct(u"(") && t_[n].isPunct(u")")) {
        p = prevSignificant(t_, p - 1);
        n = nextSignificant(t_, n + 1);
    }
    return conditionBefore(p) && conditionAfter(n);
}

bool Rewriter::conditionBefore(qsizetype p) const
{
    if (p < 0)
        return false;
    const Token& t = t_[p];
    if (t.isWord(u"where") || t.isWord(u"on") || t.isWord(u"having") || t.isWord(u"or"))
        return true;
    if (t.isWord(u"and"))
        return !betweenAnd(p);
    if (t.isWord(u"when"))
        return searchedWhen(p);
    if (t.isWord(u"not") || t.isPunct(u"(")) {
        const qsizetype q = prevSignificant(t_, p - 1);
        return q >= 0 && !t_[q].isWord(u"is") && conditionBefore(q);
    }
    return false;
}

bool Rewriter::conditionAfter(qsizetype n) const
{
    static const QSet<QString> after = {u"and"_s,  u"or"_s,       u"then"_s,      u"order"_s, u"group"_s,
                                        u"limit"_s, u"union"_s,   u"except"_s,    u"intersect"_s, u"left"_s,
                                        u"right"_s, u"inner"_s,   u"join"_s,      u"cross"_s, u"full"_s,
                                        u"where"_s, u"having"_s,  u"natural"_s,   u"window"_s, u"offset"_s};
    return n < 0 || t_[n].isPunct(u")") || t_[n].isPunct(u";")
           || (t_[n].kind == Tok::Name && after.contains(t_[n].text.toLower()));
}

// The AND at andAt is the second half of a BETWEEN.
bool Rewriter::betweenAnd(qsizetype andAt) const
{
    static const QSet<QString> stops = {u"and"_s, u"or"_s,     u"where"_s, u"on"_s,   u"when"_s, u"then"_s,
                                        u"else"_s, u"having"_s, u"select"_s, u"case"_s, u"set"_s};
    int depth = 0;
    for (qsizetype k = andAt - 1; k >= 0; --k) {
        const Token& t = t_[k];
        if (t.isPunct(u")"))
            ++depth;
        else if (t.isPunct(u"(") && --depth < 0)
            return false;
        else if (depth == 0 && t.isWord(u"between"))
            return true;
        else if (depth == 0 && (t.isPunct(u",") || (t.kind == Tok::Name && stops.contains(t.text.toLower()))))
            return false;
    }
    return false;
}

// The WHEN at when belongs to a CASE with no operand of its own ("CASE WHEN cond THEN").
bool Rewriter::searchedWhen(qsizetype when) const
{
    int depth = 0, ends = 0;
    for (qsizetype k = when - 1; k >= 0; --k) {
        const Token& t = t_[k];
        if (t.isPunct(u")"))
            ++depth;
        else if (t.isPunct(u"(") && --depth < 0)
            return false;
        else if (depth == 0 && t.isWord(u"end"))
            ++ends;
        else if (depth == 0 && t.isWord(u"case") && ends-- == 0) {
            const qsizetype n = nextSignificant(t_, k + 1);
            return n >= 0 && t_[n].isWord(u"when");
        }
    }
    return false;
}

// A column (name or table.name) starting at i that stands alone as a condition: the last token
// of it, or -1.
qsizetype Rewriter::bareName(qsizetype i, qsizetype end) const
{
    if (!column(i) || (i > 0 && t_[i - 1].isPunct(u".")))
        return -1;
    qsizetype last = i;
    if (const qsizetype dot = nextSig(i + 1, end); dot >= 0 && t_[dot].isPunct(u".")) {
        last = nextSig(dot + 1, end);
        if (last < 0 || !column(last))
            return -1;
    }
    if (const qsizetype n = nextSig(last + 1, end); n >= 0 && t_[n].isPunct(u"("))
        return -1;
    qsizetype p = prevSignificant(t_, i - 1);
    qsizetype n = nextSignificant(t_, last + 1);
    while (p >= 0 && n >= 0 && t_[p].isPunct(u"(") && t_[n].isPunct(u")")) {
        p = prevSignificant(t_, p - 1);
        n = nextSignificant(t_, n + 1);
    }
    return conditionBefore(p) && conditionAfter(n) ? last : -1;
}

bool Rewriter::column(qsizetype k) const
{
    static const QSet<QString> words = {u"select"_s, u"case"_s, u"exists"_s, u"distinct"_s, u"all"_s,
                                        u"true"_s,   u"false"_s, u"current_date"_s, u"current_timestamp"_s};
    return k >= 0
           && (t_[k].kind == Tok::Quoted
               || (t_[k].kind == Tok::Name && !isKeyword(t_[k]) && !words.contains(t_[k].text.toLower())));
}

// A whole number compared with a column ("kandid_code = 11", "doc_no BETWEEN 1 AND 20"): the
// files' store reads it in the column's own type (a code column takes it as the text "11"); on
// the server an untyped literal does the same, where a number would meet a text column and fail.
bool Rewriter::comparedWithColumn(qsizetype i, qsizetype b, qsizetype end) const
{
    static const QSet<QString> comparisons = {u"="_s, u"=="_s, u"<>"_s, u"!="_s,
                                              u"<"_s, u">"_s,  u"<="_s, u">="_s};
    for (const QChar c : t_[i].text)
        if (!c.isDigit())
            return false;
    const auto isComparison = [&](qsizetype k) {
        return k >= 0 && t_[k].kind == Tok::Punct && comparisons.contains(t_[k].text);
    };
    const qsizetype p = prevSig(i - 1, b);
    if (isComparison(p) && column(prevSig(p - 1, b)))
        return true;
    // A bound of BETWEEN: the column is the operand before it.
    qsizetype between = p >= 0 && t_[p].isWord(u"between") ? p : -1;
    if (p >= 0 && t_[p].isWord(u"and") && betweenAnd(p))
        for (qsizetype k = p - 1; k >= b && between < 0; --k)
            if (t_[k].isWord(u"between"))
                between = k;
    if (between >= 0) {
        qsizetype operand = prevSig(between - 1, b);
        if (operand >= 0 && t_[operand].isWord(u"not"))
            operand = prevSig(operand - 1, b);
        return column(operand);
    }
    const qsizetype n = nextSig(i + 1, end);
    if (!isComparison(n))
        return false;
    const qsizetype m = nextSig(n + 1, end);
    const qsizetype after = m >= 0 ? nextSig(m + 1, end) : -1;
    return column(m) && !(after >= 0 && t_[after].isPunct(u"("));
}

// SQLite's group_concat(x [, separator]) is the server's string_agg of texts. With DISTINCT,
// SQLite keeps the first of equal values (equal in the column's collation, so a code column's
// "a" and "A" are one) in the order they come: the server's own DISTINCT would sort them.
QString Rewriter::callGroupConcat(qsizetype, qsizetype open, qsizetype close)
{
    const auto a = args(open, close);
    if (!pg_ || a.isEmpty() || a.size() > 2)
        return {};
    const QString separator = a.size() == 2 ? scope(a[1].first, a[1].second).trimmed() : u"','"_s;
    const qsizetype first = nextSig(a[0].first, a[0].second);
    if (first < 0 || !t_[first].isWord(u"distinct"))
        return u"string_agg(("_s + scope(a[0].first, a[0].second).trimmed() + u")::text, "_s + separator + u')';
    // The count before it keeps the call an aggregate of its own level to a reader of the text.
    const QString value = scope(first + 1, a[0].second).trimmed();
    return u"CASE WHEN count("_s + value + u") = 0 THEN NULL ELSE (SELECT string_agg(v, "_s + separator
           + u" ORDER BY k) FROM (SELECT (array_agg(x::text ORDER BY n))[1] AS v, min(n) AS k FROM unnest(array_agg("_s
           + value + u")) WITH ORDINALITY AS u(x, n) WHERE x IS NOT NULL GROUP BY x) AS distinct_values) END"_s;
}

} // namespace platform::data::detail

namespace platform::data::detail {

using namespace sql;
using namespace Qt::StringLiterals;

// The select item "*" or "q.*" that starts at i: the index of its "*", or -1.
qsizetype Rewriter::starItem(qsizetype i, qsizetype b, qsizetype end) const
{
    qsizetype star = i;
    if (t_[i].kind == Tok::Name || t_[i].kind == Tok::Quoted) {
        const qsizetype dot = nextSig(i + 1, end);
        star = dot >= 0 && t_[dot].isPunct(u".") ? nextSig(dot + 1, end) : -1;
    }
    if (star < 0 || !t_[star].isPunct(u"*"))
        return -1;
    if (const qsizetype n = nextSig(star + 1, end); n >= 0 && !t_[n].isPunct(u",") && !t_[n].isWord(u"from"))
        return -1;
    const qsizetype p = prevSig(i - 1, b);
    if (p >= 0 && t_[p].isPunct(u",")) {
        // A later item: the comma is one of a select list.
        static const QSet<QString> clauses = {u"select"_s, u"from"_s,  u"where"_s,  u"group"_s, u"order"_s,
                                              u"having"_s, u"set"_s,   u"values"_s, u"on"_s,    u"limit"_s,
                                              u"returning"_s, u"using"_s, u"by"_s};
        int depth = 0;
        for (qsizetype k = p - 1; k >= b; --k) {
            depth += t_[k].isPunct(u")") ? 1 : t_[k].isPunct(u"(") ? -1 : 0;
            if (depth < 0)
                return -1;
            if (depth == 0 && t_[k].kind == Tok::Name && clauses.contains(t_[k].text.toLower()))
                return t_[k].isWord(u"select") ? star : -1;
        }
        return -1;
    }
    // The first item: after SELECT [DISTINCT | ALL] [TOP n [PERCENT] [WITH TIES]].
    for (qsizetype k = p; k >= b; k = prevSig(k - 1, b)) {
        const Token& w = t_[k];
        if (w.isWord(u"select"))
            return star;
        if (!(w.isWord(u"distinct") || w.isWord(u"all") || w.isWord(u"top") || w.isWord(u"percent")
              || w.isWord(u"with") || w.isWord(u"ties") || w.kind == Tok::Number || w.isPunct(u"(") || w.isPunct(u")")))
            return -1;
        if (k == b)
            break;
    }
    return -1;
}

// The server's tables carry their rowid as a column, which the files' "*" does not bring: a
// table's "*" (or "q.*") is written as the columns db/ gives it, so a text reads the same columns
// on both stores (a join's too, and DISTINCT compares the same values). A view carries its rowid
// on both stores and keeps its "*". Null where no table is read, or one source cannot be named.
QString Rewriter::star(qsizetype item, qsizetype star, qsizetype end) const
{
    int depth = 0;
    qsizetype from = -1;
    for (qsizetype k = star + 1; k < end && from < 0; ++k) {
        depth += t_[k].isPunct(u"(") ? 1 : t_[k].isPunct(u")") ? -1 : 0;
        if (depth < 0)
            return {};
        if (depth == 0 && t_[k].isWord(u"from"))
            from = k;
    }
    if (from < 0)
        return {};
    static const QSet<QString> ends = {u"where"_s, u"group"_s, u"order"_s,     u"having"_s, u"limit"_s, u"offset"_s,
                                       u"union"_s, u"except"_s, u"intersect"_s, u"window"_s};
    static const QSet<QString> joins = {u"join"_s,  u"left"_s,    u"right"_s, u"inner"_s, u"outer"_s,
                                        u"cross"_s, u"full"_s,    u"natural"_s, u"on"_s,  u"using"_s};
    const auto word = [&](qsizetype k, const QSet<QString>& words) {
        return t_[k].kind == Tok::Name && words.contains(t_[k].text.toLower());
    };
    struct Source {
        QString table;     // db/'s name, or empty for a subquery
        QString name;      // what the text calls it (its alias, else its name), for "q.*"
        QString qualifier; // as the server is given it; empty for an unnamed subquery
    };
    QList<Source> sources;
    for (qsizetype k = nextSig(from + 1, end); k >= 0;) {
        Source src;
        if (t_[k].isPunct(u"(")) {
            const qsizetype close = matchingParen(t_, k);
            if (close < 0 || close >= end)
                return {};
            k = nextSig(close + 1, end);
        } else if (t_[k].kind == Tok::Name || t_[k].kind == Tok::Quoted) {
            qsizetype last = k;
            for (qsizetype dot = nextSig(last + 1, end); dot >= 0 && t_[dot].isPunct(u".");
                 dot = nextSig(last + 1, end))
                last = nextSig(dot + 1, end);
            if (last < 0)
                return {};
            src.table = src.name = t_[last].name();
            src.qualifier = nameText(last, last + 1);
            k = nextSig(last + 1, end);
        } else {
            return {};
        }
        if (k >= 0 && t_[k].isWord(u"as"))
            k = nextSig(k + 1, end);
        if (k >= 0 && (t_[k].kind == Tok::Quoted || (t_[k].kind == Tok::Name && !word(k, ends) && !word(k, joins)))) {
            src.name = t_[k].name();
            src.qualifier = nameText(k, k + 1);
            k = nextSig(k + 1, end);
        }
        sources << src;
        // On to the next source, past a join's condition.
        for (int level = 0; k >= 0; k = nextSig(k + 1, end)) {
            level += t_[k].isPunct(u"(") ? 1 : t_[k].isPunct(u")") ? -1 : 0;
            if (level == 0 && (t_[k].isPunct(u",") || t_[k].isWord(u"join"))) {
                k = nextSig(k + 1, end);
                break;
            }
            if (level < 0 || (level == 0 && word(k, ends))) {
                k = -1;
                break;
            }
        }
    }
    const QString wanted = item == star ? QString() : t_[item].name();
    QString out;
    bool table = false;
    for (const Source& src : sources) {
        if (!wanted.isEmpty() && wanted.compare(src.name, Qt::CaseInsensitive) != 0)
            continue;
        const QStringList columns = src.table.isEmpty() ? QStringList() : tableColumns(src.table);
        if (src.qualifier.isEmpty())
            return {};
        for (const QString& c : columns)
            out += (out.isEmpty() ? QString() : u", "_s) + src.qualifier + u'.' + quoteIdent(c, SqlTarget::Postgres);
        if (columns.isEmpty())
            out += (out.isEmpty() ? QString() : u", "_s) + src.qualifier + u".*"_s;
        table = table || !columns.isEmpty();
    }
    return table ? out : QString();
}

} // namespace platform::data::detail
