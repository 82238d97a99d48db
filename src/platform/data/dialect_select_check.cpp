/*
 * Finds two forms of SELECT that the files' store accepts and the server refuses. Each check is
 * given the tokens and the index of a word, and returns an empty text when that word is not SELECT
 * or nothing is wrong, else a message with the way to write it. Both cut the SELECT into clauses
 * by token index, then its list into expressions and aliases, and compare names in lower case.
 * There is no syntax tree: parenthesis depth and jumps over subqueries keep an inner SELECT's
 * words out of the outer one's.
 */
#include "platform/data/dialect_select_check.h"
#include "platform/data/defined_columns.h"
#include "platform/data/dialect_rewrite.h"
#include "platform/data/dialect_operands.h"

#include <QSet>

namespace platform::data::detail::forms {

using namespace sql;
using namespace Qt::StringLiterals;

namespace {

// ---- a SELECT's own clauses -------------------------------------------------------------------

struct Select {
    qsizetype list = -1, listLast = -1;         // the select list
    qsizetype where = -1, group = -1, having = -1; // each clause's first word, or -1
    qsizetype end = -1;                         // the token after the SELECT's last one
};

// Walks forward from SELECT and notes clause words at depth 0 only, so in "SELECT (SELECT a FROM t
// WHERE b) FROM u" the inner FROM and WHERE are passed over.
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
        // Whichever clause comes first ends the list, so "SELECT 1 WHERE x" needs no FROM.
        if (listEnd < 0)
            listEnd = k;
        // FROM, ORDER, LIMIT and WINDOW have no field: they fall to listEnd, which is set by now,
        // so the assignment below leaves it alone. The first WHERE, GROUP or HAVING found is the
        // one kept.
        qsizetype& clause = t[k].isWord(u"where") ? s.where : t[k].isWord(u"group") ? s.group
                            : t[k].isWord(u"having") ? s.having : listEnd;
        if (clause < 0)
            clause = k;
    }
    // Here k is the closing parenthesis, the UNION, EXCEPT or INTERSECT, or t.size(); end is
    // exclusive, while listLast is the index of a token in the list.
    s.end = k;
    s.listLast = prevSignificant(t, (listEnd >= 0 ? listEnd : s.end) - 1);
    return s;
}

// The clause that starts at the word `at` runs to the next of this SELECT's clauses.
qsizetype clauseLast(const Tokens& t, qsizetype at, const Select& s)
{
    // The result is inclusive. For GROUP BY the caller passes the index of BY, so that BY is not
    // taken for part of the first term.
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
    // For "TOP (5) PERCENT a" first moves from "(" to its ")", then to PERCENT, then to a. The
    // words after the count are each optional and tried in the order they are written.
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
        // "price AS p" gives the expression price and the alias p, and so does "price p". In
        // "t.price" the token before the last is a dot, so the name stays part of the expression;
        // a name right after a number is not split off either.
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

// Each significant token is followed by one blank, so spacing, letter case and quotes around a
// name do not matter: "T . A" and "t.a" both give "t . a ". Whoever compares a lone name with this
// text must add the blank at its end.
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
    // With OVER after it the call is a window function, which does not group the rows: sum(x) OVER
    // (...) is no aggregate here.
    const qsizetype over = close >= 0 ? nextSignificant(t, close + 1) : -1;
    return !(over >= 0 && t[over].isWord(u"over"));
}

// The columns an expression reads outside aggregates and subqueries.
QList<qsizetype> columnsOutsideAggregates(const Tokens& t, Range r)
{
    QList<qsizetype> out;
    for (qsizetype k = r.first; k >= 0 && k <= r.second; ++k) {
        // The jump lands on the closing parenthesis and the loop's step passes it. With no match
        // the walk stops and keeps what it has found.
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
        // Only an item that is a star and nothing else counts, so the star of a product is not
        // taken for columns.
        if (t[k].isPunct(u"*") && r.first == r.second)
            out << k;
        if (!isName(t[k]) || isWordOfSql(t[k]))
            continue;
        const qsizetype p = prevSignificant(t, k - 1);
        const qsizetype n = nextSignificant(t, k + 1);
        // A name before "(" is a function and one before "." a table, so "t.a" yields only a.
        // After AS stands a type, as in CAST(x AS integer).
        if ((n >= 0 && (t[n].isPunct(u"(") || t[n].isPunct(u"."))) || (p >= 0 && t[p].isWord(u"as")))
            continue;
        // convert's type
        if (const qsizetype f = p >= 0 && t[p].isPunct(u"(") ? prevSignificant(t, p - 1) : -1; f >= 0 && t[f].isWord(u"convert"))
            continue;
        out << k;
    }
    return out;
}

} // namespace

// A column beside GROUP BY (or an aggregate) that is neither grouped nor aggregated: the files
// give some row's value, the server refuses the statement.
QString bareColumnBesideGroupBy(const Tokens& t, qsizetype i)
{
    if (!t[i].isWord(u"select"))
        return {};
    const Select s = clausesOf(t, i);
    const QList<Item> items = itemsOf(t, s);
    // An aggregate in the list groups the rows even without GROUP BY: "SELECT count(*), name FROM
    // t" is checked too. One inside a subquery groups only that subquery.
    bool grouped = s.group >= 0;
    for (qsizetype k = s.list; !grouped && k >= 0 && k <= s.listLast; ++k) {
        if (t[k].isPunct(u"(") && opensSubquery(t, k))
            k = matchingParen(t, k);
        else
            grouped = isAggregate(t, k);
    }
    if (!grouped)
        return {};
    // terms holds whole GROUP BY expressions, columns the single names in them. With GROUP BY t.a,
    // a listed "a" differs from the term "t . a " but is found in columns.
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
        // An item passes whole when it repeats a term or when its alias is one: "year(d) AS y"
        // with GROUP BY y matches "y ".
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
    // An alias that definedColumn knows is left out, since in a condition the name can mean that
    // column.
    for (const Item& item : itemsOf(t, s))
        if (!item.alias.isEmpty() && !definedColumn(item.alias))
            aliases << item.alias.toLower();
    if (aliases.isEmpty())
        return {};
    // A name another SELECT of the statement gives (a subquery in FROM) is a column here.
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (k == i || !t[k].isWord(u"select"))
            continue;
        // In "SELECT x AS n FROM (SELECT y AS n FROM t) WHERE n > 1" the inner SELECT gives n as
        // well, so n is dropped and not reported.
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
            // With "price * 2 AS p", WHERE p > 10 is reported, but t.p is a column of t, and p
            // before a dot or a parenthesis is a table or a function.
            if (isName(t[k]) && aliases.contains(t[k].name().toLower()) && !(p >= 0 && t[p].isPunct(u"."))
                && !(n >= 0 && (t[n].isPunct(u".") || t[n].isPunct(u"("))))
                return u"%1 is a name the select list gives, read in %2: the server's %2 does not see it "
                       u"(write its expression again)."_s.arg(t[k].name(), t[clause].text.toUpper());
        }
    }
    return {};
}

} // namespace platform::data::detail::forms
