#include "platform/core/failure.h"
#include "platform/data/defined_columns.h"
#include "platform/data/dialect_rewrite.h"

#include <QRegularExpression>
#include <QSet>

// The check that holds a statement to the forms both stores read alike (db/README.md): a call
// of a function the list does not hold, and each form the files forgive and the server refuses
// or reads otherwise, refused on the files as on the server, naming what to write instead.
namespace platform::data {

using namespace sql;
using namespace Qt::StringLiterals;

namespace detail {

bool heldToCommonForms(const Tokens& t)
{
    // Statements that make or keep the stores (db/'s scripts, transactions) are each store's own.
    static const QSet<QString> own = {u"create"_s, u"drop"_s,    u"alter"_s,   u"pragma"_s,  u"begin"_s,
                                      u"commit"_s, u"rollback"_s, u"end"_s,    u"savepoint"_s, u"release"_s,
                                      u"attach"_s, u"detach"_s,  u"vacuum"_s,  u"analyze"_s, u"reindex"_s,
                                      u"explain"_s, u"set"_s,    u"show"_s,    u"reset"_s,   u"lock"_s,
                                      u"grant"_s,  u"revoke"_s,  u"comment"_s, u"do"_s,      u"truncate"_s};
    const qsizetype first = nextSignificant(t, 0);
    return first >= 0 && !(t[first].is(Tok::Name) && own.contains(t[first].text.toLower()));
}

namespace {

using Range = QPair<qsizetype, qsizetype>; // first and last significant token, both included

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

// ---- the forms ------------------------------------------------------------------------------

// A call of a function the list does not hold, refuses, or holds with another count of arguments.
QString call(const Tokens& t, qsizetype i)
{
    if (!Rewriter::isCall(t, i))
        return {};
    const QString name = t[i].text;
    const SqlFunction* f = Rewriter::function(name);
    if (!f)
        return u"The SQL function %1() is neither written for each store nor one both stores read "
               u"alike (db/README.md lists them)."_s.arg(name);
    if (f->reach == Reach::Refused)
        return u"The SQL function %1() does not mean the same on both stores: %2."_s.arg(name, QString::fromUtf8(f->why));
    const qsizetype open = nextSignificant(t, i + 1);
    const qsizetype close = matchingParen(t, open);
    if (close < 0)
        return {};
    const auto args = qsizetype(parts(t, open + 1, close - 1).size());
    if (args < f->minArgs || args > f->maxArgs)
        return u"The SQL function %1() with %2 arguments does not mean the same on both stores%3."_s.arg(
            name, QString::number(args),
            f->why && f->reach == Reach::Same ? u": "_s + QString::fromUtf8(f->why) : QString());
    // What the files add up as numbers the server will not: a sum of codes.
    static const QSet<QString> sums = {u"sum"_s, u"total"_s, u"abs"_s};
    if (sums.contains(name.toLower()))
        if (const QString text = textIn(t, {nextSignificant(t, open + 1), prevSignificant(t, close - 1)}); !text.isEmpty())
            return u"%1() of a text: %2, which the server does not add up (write %1(val(…)))."_s.arg(name, asText(text));
    return {};
}

// Arithmetic on a text column (order_no + 1, max(doc_no) + 1): the files add to its leading
// number, the server to nothing. '+' beside a string literal joins texts instead.
QString arithmeticOnText(const Tokens& t, qsizetype i)
{
    static const QSet<QString> operators = {u"+"_s, u"-"_s, u"*"_s, u"/"_s, u"%"_s};
    if (!t[i].is(Tok::Punct) || !operators.contains(t[i].text))
        return {};
    const qsizetype p = prevSignificant(t, i - 1);
    const qsizetype n = nextSignificant(t, i + 1);
    if (p < 0 || n < 0 || t[p].is(Tok::String) || t[n].is(Tok::String))
        return {};
    for (const Range& r : {operandEndingAt(t, p), operandStartingAt(t, n)})
        if (const QString text = textIn(t, r); !text.isEmpty())
            return u"%1: the server does no arithmetic on a text (write val(%2))."_s.arg(asText(text), text);
    return {};
}

// A literal beside a column whose type the server holds it to: a number compared with, listed
// beside (IN) or matched against (CASE x WHEN) a text, and a text that reads as no whole number
// beside a number column (SET Price = ''). A whole number compared with a column alone is one the
// rewriter hands the server untyped, read in the column's type as the files read it.
QString literalBesideColumn(const Tokens& t, qsizetype i)
{
    if (!t[i].is(Tok::Number) && !t[i].is(Tok::String))
        return {};
    qsizetype s = i;
    if (const qsizetype sign = prevSignificant(t, i - 1);
        t[i].is(Tok::Number) && sign >= 0 && (t[sign].isPunct(u"-") || t[sign].isPunct(u"+"))) {
        const qsizetype before = prevSignificant(t, sign - 1);
        if (before < 0 || !endsOperand(t[before]))
            s = sign;
    }
    const qsizetype p = prevSignificant(t, s - 1);
    const qsizetype n = nextSignificant(t, i + 1);
    Range partner{-1, -1};
    bool compared = false; // the rewriter's untyped literal serves: a comparison or a BETWEEN bound
    if (p >= 0 && isComparison(t[p])) {
        partner = operandEndingAt(t, prevSignificant(t, p - 1));
        compared = true;
    } else if (n >= 0 && isComparison(t[n])) {
        partner = operandStartingAt(t, nextSignificant(t, n + 1));
        compared = true;
    } else if (p >= 0 && (t[p].isWord(u"between") || t[p].isWord(u"and"))) {
        int depth = 0;
        for (qsizetype k = p; k >= 0; --k) {
            depth += t[k].isPunct(u")") ? 1 : t[k].isPunct(u"(") ? -1 : 0;
            static const QSet<QString> stops = {u"and"_s,  u"or"_s,     u"where"_s,  u"on"_s,   u"when"_s, u"then"_s,
                                                u"else"_s, u"having"_s, u"select"_s, u"case"_s, u"set"_s};
            if (depth < 0 || (depth == 0 && k < p && (t[k].isPunct(u",") || (t[k].is(Tok::Name) && stops.contains(t[k].text.toLower())))))
                break;
            if (depth == 0 && t[k].isWord(u"between")) {
                qsizetype operand = prevSignificant(t, k - 1);
                if (operand >= 0 && t[operand].isWord(u"not"))
                    operand = prevSignificant(t, operand - 1);
                partner = operandEndingAt(t, operand);
                compared = true;
                break;
            }
        }
    } else if (p >= 0 && t[p].isWord(u"when") && n >= 0 && t[n].isWord(u"then")) {
        // CASE operand WHEN literal THEN
        int depth = 0, ends = 0;
        for (qsizetype k = p - 1; k >= 0; --k) {
            depth += t[k].isPunct(u")") ? 1 : t[k].isPunct(u"(") ? -1 : 0;
            if (depth < 0)
                break;
            if (depth == 0 && t[k].isWord(u"end"))
                ++ends;
            else if (depth == 0 && t[k].isWord(u"case") && ends-- == 0) {
                const qsizetype first = nextSignificant(t, k + 1);
                qsizetype when = first;
                for (int d = 0; when >= 0 && !(d == 0 && t[when].isWord(u"when")); when = nextSignificant(t, when + 1))
                    d += t[when].isPunct(u"(") ? 1 : t[when].isPunct(u")") ? -1 : 0;
                if (first >= 0 && when > first)
                    partner = {first, prevSignificant(t, when - 1)};
                break;
            }
        }
    } else if (p >= 0 && (t[p].isPunct(u"(") || t[p].isPunct(u",")) && n >= 0
               && (t[n].isPunct(u")") || t[n].isPunct(u","))) {
        // an item of "x [NOT] IN (…)"
        const qsizetype open = t[p].isPunct(u"(") ? p : enclosingParen(t, p);
        qsizetype in = open >= 0 && !opensSubquery(t, open) ? prevSignificant(t, open - 1) : -1;
        if (in >= 0 && t[in].isWord(u"in")) {
            qsizetype operand = prevSignificant(t, in - 1);
            if (operand >= 0 && t[operand].isWord(u"not"))
                operand = prevSignificant(t, operand - 1);
            partner = operandEndingAt(t, operand);
        }
    }
    if (partner.first < 0)
        return {};
    const QString literal = join(t, s, i + 1).simplified().remove(u' ');
    if (t[i].is(Tok::Number)) {
        const QString text = textIn(t, partner);
        static const QRegularExpression digits(u"^[0-9]+$"_s);
        const bool untyped = compared && s == i && bareColumn(t, partner) >= 0 && digits.match(t[i].text).hasMatch();
        if (text.isEmpty() || untyped)
            return {};
        return u"%1: the server compares no number with a text (write '%2')."_s.arg(asText(text), literal);
    }
    const qsizetype column = bareColumn(t, partner);
    static const QRegularExpression whole(u"^\\s*[-+]?[0-9]+\\s*$"_s);
    if (column < 0 || columnHolds(t[column].name()) != Holds::Number || whole.match(t[i].stringValue()).hasMatch())
        return {};
    return u"%1 is a number column: the server reads no number in %2 (write a number, or NULL)."_s.arg(
        t[column].name(), t[i].text);
}

// COLLATE NOCASE (or any collation): the server has none of SQLite's.
QString collation(const Tokens& t, qsizetype i)
{
    if (!t[i].isWord(u"collate"))
        return {};
    const qsizetype name = nextSignificant(t, i + 1);
    return u"COLLATE %1: the server has no collation of SQLite's; a code column compares without regard to "
           u"case on both stores already."_s.arg(name >= 0 ? t[name].name() : QString());
}

// LIMIT -1 (no limit on the files), a negative OFFSET: the server refuses both.
QString negativeLimit(const Tokens& t, qsizetype i)
{
    if (!t[i].isWord(u"limit") && !t[i].isWord(u"offset"))
        return {};
    const qsizetype sign = nextSignificant(t, i + 1);
    const qsizetype number = sign >= 0 ? nextSignificant(t, sign + 1) : -1;
    if (number < 0 || !t[sign].isPunct(u"-"))
        return {};
    return u"%1 -%2: the server takes no negative %1 (leave it out)."_s.arg(t[i].text.toUpper(), t[number].text);
}

// INSERT OR IGNORE, INSERT OR REPLACE, UPDATE OR …, REPLACE INTO: SQLite's conflict clauses,
// which the server has not; no key is unique here, so they would not do what they say either.
QString conflictClause(const Tokens& t, qsizetype i)
{
    const qsizetype n = nextSignificant(t, i + 1);
    if (n < 0)
        return {};
    if ((t[i].isWord(u"insert") || t[i].isWord(u"update")) && t[n].isWord(u"or")) {
        const qsizetype what = nextSignificant(t, n + 1);
        return u"%1 OR %2: the server has no conflict clause (look the row up first)."_s.arg(
            t[i].text.toUpper(), what >= 0 ? t[what].text.toUpper() : QString());
    }
    if (t[i].isWord(u"replace") && t[n].isWord(u"into"))
        return u"REPLACE INTO: the server has no conflict clause (look the row up first, then UPDATE or INSERT)."_s;
    return {};
}

// ---- a SELECT's own clauses -------------------------------------------------------------------

struct Select {
    qsizetype list = -1, listLast = -1;         // the select list
    qsizetype where = -1, group = -1, having = -1; // each clause's first word, or -1
    qsizetype end = -1;                         // the token after the SELECT's last one
};

Select clausesOf(const Tokens& t, qsizetype select)
{
    Select s;
    s.list = select + 1;
    qsizetype listEnd = -1;
    int depth = 0;
    qsizetype k = select + 1;
    for (; k < t.size(); ++k) {
        if (t[k].isPunct(u"("))
            ++depth;
        else if (t[k].isPunct(u")") && --depth < 0)
            break;
        if (depth != 0 || !t[k].is(Tok::Name))
            continue;
        if (t[k].isWord(u"union") || t[k].isWord(u"except") || t[k].isWord(u"intersect"))
            break;
        static const QSet<QString> clauses = {u"from"_s,  u"where"_s, u"group"_s, u"having"_s,
                                              u"order"_s, u"limit"_s, u"window"_s};
        if (!clauses.contains(t[k].text.toLower()))
            continue;
        if (listEnd < 0)
            listEnd = k;
        qsizetype& clause = t[k].isWord(u"where") ? s.where : t[k].isWord(u"group") ? s.group
                            : t[k].isWord(u"having") ? s.having : listEnd;
        if (clause < 0)
            clause = k;
    }
    s.end = k;
    s.listLast = prevSignificant(t, (listEnd >= 0 ? listEnd : s.end) - 1);
    return s;
}

// The clause that starts at the word `at` runs to the next of this SELECT's clauses.
qsizetype clauseLast(const Tokens& t, qsizetype at, const Select& s)
{
    int depth = 0;
    for (qsizetype k = nextSignificant(t, at + 1); k >= 0 && k < s.end; k = nextSignificant(t, k + 1)) {
        depth += t[k].isPunct(u"(") ? 1 : t[k].isPunct(u")") ? -1 : 0;
        static const QSet<QString> next = {u"where"_s, u"group"_s, u"having"_s, u"order"_s, u"limit"_s, u"window"_s};
        if (depth == 0 && t[k].is(Tok::Name) && next.contains(t[k].text.toLower()))
            return prevSignificant(t, k - 1);
    }
    return prevSignificant(t, s.end - 1);
}

// The items of a select list: each expression and the name it is given, if any.
struct Item {
    Range expr;
    QString alias;
};

QList<Item> itemsOf(const Tokens& t, const Select& s)
{
    QList<Item> out;
    // DISTINCT, ALL and a TOP clause are no item.
    qsizetype first = nextSignificant(t, s.list);
    if (first >= 0 && (t[first].isWord(u"distinct") || t[first].isWord(u"all")))
        first = nextSignificant(t, first + 1);
    if (first >= 0 && t[first].isWord(u"top")) {
        first = nextSignificant(t, first + 1);
        if (first >= 0 && t[first].isPunct(u"("))
            first = matchingParen(t, first);
        first = first >= 0 ? nextSignificant(t, first + 1) : -1;
        for (const char16_t* word : {u"percent", u"with", u"ties"})
            if (first >= 0 && t[first].isWord(word))
                first = nextSignificant(t, first + 1);
    }
    for (const Range& part : parts(t, first, s.listLast)) {
        Item item{part, {}};
        const qsizetype before = prevSignificant(t, part.second - 1);
        if (part.first < part.second && isName(t[part.second]) && !isWordOfSql(t[part.second]) && before >= part.first) {
            if (t[before].isWord(u"as"))
                item = {{part.first, prevSignificant(t, before - 1)}, t[part.second].name()};
            else if (!t[before].isPunct(u".") && endsOperand(t[before]) && !t[before].is(Tok::Number))
                item = {{part.first, before}, t[part.second].name()};
        }
        out << item;
    }
    return out;
}

QString normalized(const Tokens& t, Range r)
{
    QString out;
    for (qsizetype k = r.first; k >= 0 && k <= r.second; ++k)
        if (t[k].significant())
            out += (isName(t[k]) ? t[k].name() : t[k].text).toLower() + u' ';
    return out;
}

bool isAggregate(const Tokens& t, qsizetype k)
{
    static const QSet<QString> aggregates = {u"count"_s, u"sum"_s, u"total"_s, u"min"_s, u"max"_s,
                                             u"group_concat"_s, u"avg"_s};
    if (!t[k].is(Tok::Name) || !aggregates.contains(t[k].text.toLower()) || !Rewriter::isCall(t, k))
        return false;
    const qsizetype close = matchingParen(t, nextSignificant(t, k + 1));
    const qsizetype over = close >= 0 ? nextSignificant(t, close + 1) : -1;
    return !(over >= 0 && t[over].isWord(u"over"));
}

// The columns an expression reads outside aggregates and subqueries.
QList<qsizetype> columnsOutsideAggregates(const Tokens& t, Range r)
{
    QList<qsizetype> out;
    for (qsizetype k = r.first; k >= 0 && k <= r.second; ++k) {
        if (t[k].isPunct(u"(") && opensSubquery(t, k)) {
            k = matchingParen(t, k);
            if (k < 0)
                break;
            continue;
        }
        if (isAggregate(t, k)) {
            k = matchingParen(t, nextSignificant(t, k + 1));
            if (k < 0)
                break;
            continue;
        }
        if (t[k].isPunct(u"*") && r.first == r.second)
            out << k;
        if (!isName(t[k]) || isWordOfSql(t[k]))
            continue;
        const qsizetype p = prevSignificant(t, k - 1);
        const qsizetype n = nextSignificant(t, k + 1);
        if ((n >= 0 && (t[n].isPunct(u"(") || t[n].isPunct(u"."))) || (p >= 0 && t[p].isWord(u"as")))
            continue;
        // convert's type
        if (const qsizetype f = p >= 0 && t[p].isPunct(u"(") ? prevSignificant(t, p - 1) : -1; f >= 0 && t[f].isWord(u"convert"))
            continue;
        out << k;
    }
    return out;
}

// A column beside GROUP BY (or an aggregate) that is neither grouped nor aggregated: the files
// give some row's value, the server refuses the statement.
QString bareColumnBesideGroupBy(const Tokens& t, qsizetype i)
{
    if (!t[i].isWord(u"select"))
        return {};
    const Select s = clausesOf(t, i);
    const QList<Item> items = itemsOf(t, s);
    bool grouped = s.group >= 0;
    for (qsizetype k = s.list; !grouped && k >= 0 && k <= s.listLast; ++k) {
        if (t[k].isPunct(u"(") && opensSubquery(t, k))
            k = matchingParen(t, k);
        else
            grouped = isAggregate(t, k);
    }
    if (!grouped)
        return {};
    QSet<QString> terms, columns;
    if (s.group >= 0) {
        const qsizetype by = nextSignificant(t, s.group + 1);
        for (const Range& term : parts(t, nextSignificant(t, by + 1), clauseLast(t, by, s))) {
            terms << normalized(t, term);
            for (qsizetype k = term.first; k <= term.second; ++k)
                if (isName(t[k]) && !isWordOfSql(t[k]))
                    columns << t[k].name().toLower();
        }
    }
    for (const Item& item : items) {
        if (terms.contains(normalized(t, item.expr)) || terms.contains(item.alias.toLower() + u' '))
            continue;
        for (const qsizetype k : columnsOutsideAggregates(t, item.expr))
            if (!columns.contains(t[k].name().toLower()))
                return u"%1 beside GROUP BY (or an aggregate) is neither grouped nor in an aggregate: the server "
                       u"refuses it (write min(%1), or group by it)."_s.arg(t[k].name());
    }
    return {};
}

// A name the select list gives, read in WHERE or HAVING: the files find it, the server does not.
QString aliasInCondition(const Tokens& t, qsizetype i)
{
    if (!t[i].isWord(u"select"))
        return {};
    const Select s = clausesOf(t, i);
    QSet<QString> aliases;
    for (const Item& item : itemsOf(t, s))
        if (!item.alias.isEmpty() && !definedColumn(item.alias))
            aliases << item.alias.toLower();
    if (aliases.isEmpty())
        return {};
    // A name another SELECT of the statement gives (a subquery in FROM) is a column here.
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (k == i || !t[k].isWord(u"select"))
            continue;
        for (const Item& item : itemsOf(t, clausesOf(t, k)))
            aliases.remove(item.alias.toLower());
    }
    for (const qsizetype clause : {s.where, s.having}) {
        if (clause < 0)
            continue;
        for (qsizetype k = clause + 1; k <= clauseLast(t, clause, s); ++k) {
            if (t[k].isPunct(u"(") && opensSubquery(t, k)) {
                k = matchingParen(t, k);
                if (k < 0)
                    break;
                continue;
            }
            const qsizetype p = prevSignificant(t, k - 1);
            const qsizetype n = nextSignificant(t, k + 1);
            if (isName(t[k]) && aliases.contains(t[k].name().toLower()) && !(p >= 0 && t[p].isPunct(u"."))
                && !(n >= 0 && (t[n].isPunct(u".") || t[n].isPunct(u"("))))
                return u"%1 is a name the select list gives, read in %2: the server's %2 does not see it "
                       u"(write its expression again)."_s.arg(t[k].name(), t[clause].text.toUpper());
        }
    }
    return {};
}

} // namespace

void checkCommonForms(const Tokens& t)
{
    if (!heldToCommonForms(t))
        return;
    using Form = QString (*)(const Tokens&, qsizetype);
    static const Form forms[] = {call,           arithmeticOnText, literalBesideColumn,     collation,
                                 negativeLimit,  conflictClause,   bareColumnBesideGroupBy, aliasInCondition};
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!t[i].significant())
            continue;
        for (const Form form : forms)
            if (const QString refused = form(t, i); !refused.isEmpty())
                throw Failure(refused);
    }
}

} // namespace detail

void checkCommonForms(const QString& sql) { detail::checkCommonForms(tokenize(sql)); }

} // namespace platform::data
