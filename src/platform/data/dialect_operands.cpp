#include "platform/data/dialect_operands.h"
#include "platform/data/defined_columns.h"
#include "platform/data/dialect_rewrite.h"

#include <QSet>

namespace platform::data::detail::forms {

using namespace sql;
using namespace Qt::StringLiterals;

bool isName(const Token& t) { return t.is(Tok::Name) || t.is(Tok::Quoted); }

// Words that stand where an expression's name could and name no column.
bool isWordOfSql(const Token& t)
{
    static const QSet<QString> words = {
        u"select"_s, u"from"_s,   u"where"_s, u"group"_s,  u"by"_s,      u"having"_s, u"order"_s, u"limit"_s,
        u"offset"_s, u"and"_s,    u"or"_s,    u"not"_s,    u"in"_s,      u"is"_s,     u"like"_s,  u"glob"_s,
        u"between"_s, u"case"_s,  u"when"_s,  u"then"_s,   u"else"_s,    u"end"_s,    u"as"_s,    u"on"_s,
        u"join"_s,   u"left"_s,   u"right"_s, u"inner"_s,  u"outer"_s,   u"cross"_s,  u"null"_s,  u"distinct"_s,
        u"all"_s,    u"exists"_s, u"true"_s,  u"false"_s,  u"asc"_s,     u"desc"_s,   u"set"_s,   u"values"_s,
        u"union"_s,  u"except"_s, u"intersect"_s, u"escape"_s, u"collate"_s, u"over"_s, u"partition"_s,
        u"cast"_s,   u"current_date"_s, u"current_timestamp"_s, u"top"_s, u"percent"_s, u"with"_s, u"ties"_s,
        u"nulls"_s,  u"first"_s,  u"last"_s,  u"using"_s,  u"window"_s,  u"filter"_s};
    return t.is(Tok::Name) && words.contains(t.text.toLower());
}

// A name that ends an operand: a column, a literal, a closing parenthesis.
bool endsOperand(const Token& t)
{
    return t.is(Tok::Number) || t.is(Tok::String) || t.is(Tok::Quoted) || t.is(Tok::Param) || t.isPunct(u")")
           || (t.is(Tok::Name) && (!isWordOfSql(t) || t.isWord(u"end") || t.isWord(u"null")));
}

bool isComparison(const Token& t)
{
    static const QSet<QString> comparisons = {u"="_s, u"=="_s, u"<>"_s, u"!="_s, u"<"_s, u">"_s, u"<="_s, u">="_s};
    return t.is(Tok::Punct) && comparisons.contains(t.text);
}

qsizetype openingParen(const Tokens& t, qsizetype close)
{
    int depth = 0;
    for (qsizetype k = close; k >= 0; --k) {
        if (t[k].isPunct(u")"))
            ++depth;
        else if (t[k].isPunct(u"(") && --depth == 0)
            return k;
    }
    return -1;
}

// The "(" around k, or -1.
qsizetype enclosingParen(const Tokens& t, qsizetype k)
{
    int depth = 0;
    for (--k; k >= 0; --k) {
        if (t[k].isPunct(u")"))
            ++depth;
        else if (t[k].isPunct(u"(") && depth-- == 0)
            return k;
    }
    return -1;
}

bool opensSubquery(const Tokens& t, qsizetype open)
{
    const qsizetype first = nextSignificant(t, open + 1);
    return first >= 0 && (t[first].isWord(u"select") || t[first].isWord(u"with"));
}

// The operand that ends at e: a column (table.column too), a call, a parenthesis, a literal.
Range operandEndingAt(const Tokens& t, qsizetype e)
{
    if (e < 0)
        return {-1, -1};
    if (t[e].isPunct(u")")) {
        const qsizetype open = openingParen(t, e);
        const qsizetype name = open >= 0 ? prevSignificant(t, open - 1) : -1;
        return {name >= 0 && t[name].is(Tok::Name) && Rewriter::isCall(t, name) ? name : open, e};
    }
    const qsizetype dot = prevSignificant(t, e - 1);
    if (isName(t[e]) && dot >= 0 && t[dot].isPunct(u"."))
        return {prevSignificant(t, dot - 1), e};
    return {e, e};
}

// The operand that starts at s.
Range operandStartingAt(const Tokens& t, qsizetype s)
{
    if (s < 0)
        return {-1, -1};
    if (t[s].isPunct(u"("))
        return {s, matchingParen(t, s)};
    qsizetype last = s;
    if (const qsizetype dot = nextSignificant(t, s + 1); isName(t[s]) && dot >= 0 && t[dot].isPunct(u"."))
        last = nextSignificant(t, dot + 1);
    if (const qsizetype open = last >= 0 ? nextSignificant(t, last + 1) : -1; open >= 0 && t[open].isPunct(u"("))
        return {s, matchingParen(t, open)};
    return {s, last};
}

// The column an operand is, when it is one alone (table.column too), or -1.
qsizetype bareColumn(const Tokens& t, Range r)
{
    if (r.first < 0 || r.second < 0 || !isName(t[r.second]) || isWordOfSql(t[r.second]))
        return -1;
    if (r.first == r.second)
        return r.second;
    const qsizetype dot = nextSignificant(t, r.first + 1);
    return dot >= 0 && t[dot].isPunct(u".") && nextSignificant(t, dot + 1) == r.second ? r.second : -1;
}

// The top-level parts of first..last split at commas.
QList<Range> parts(const Tokens& t, qsizetype first, qsizetype last)
{
    QList<Range> out;
    int depth = 0;
    qsizetype start = -1, end = -1;
    for (qsizetype k = first; k <= last && k >= 0; ++k) {
        if (!t[k].significant())
            continue;
        if (depth == 0 && t[k].isPunct(u",")) {
            if (start >= 0)
                out.append({start, end});
            start = -1;
            continue;
        }
        depth += t[k].isPunct(u"(") ? 1 : t[k].isPunct(u")") ? -1 : 0;
        if (start < 0)
            start = k;
        end = k;
    }
    if (start >= 0)
        out.append({start, end});
    return out;
}

// What makes an operand a text: the text column it is or reads (a code's min or max, a
// coalesce of it), or a function giving a text ("mid()"); empty for anything else.
QString textIn(const Tokens& t, Range r)
{
    static const QSet<QString> texts = {u"lower"_s, u"upper"_s,  u"trim"_s,  u"replace"_s, u"mid"_s,
                                        u"left"_s,  u"right"_s,  u"vb_left"_s, u"vb_right"_s, u"typeof"_s,
                                        u"group_concat"_s};
    static const QSet<QString> through = {u"min"_s, u"max"_s, u"ifnull"_s, u"isnull"_s, u"coalesce"_s, u"nullif"_s};
    if (r.first < 0 || r.second < r.first)
        return {};
    if (const qsizetype c = bareColumn(t, r); c >= 0)
        return columnHolds(t[c].name()) == Holds::Text ? t[c].name() : QString();
    if (t[r.first].isPunct(u"(") && matchingParen(t, r.first) == r.second) {
        const QList<Range> inner = parts(t, r.first + 1, r.second - 1);
        return inner.size() == 1 ? textIn(t, inner[0]) : QString();
    }
    const qsizetype open = nextSignificant(t, r.first + 1);
    if (!t[r.first].is(Tok::Name) || open < 0 || !t[open].isPunct(u"(") || matchingParen(t, open) != r.second)
        return {};
    const QString name = t[r.first].text.toLower();
    if (texts.contains(name))
        return name + u"()"_s;
    const QList<Range> args = parts(t, open + 1, r.second - 1);
    if (through.contains(name) && !(name == u"isnull" && args.size() != 2))
        for (const Range& a : args)
            if (const QString text = textIn(t, a); !text.isEmpty())
                return text;
    return {};
}

QString asText(const QString& text)
{
    return text.endsWith(u"()"_s) ? text + u" gives a text"_s : text + u" is a text column"_s;
}

} // namespace platform::data::detail::forms
