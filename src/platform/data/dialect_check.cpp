#include "platform/core/failure.h"
#include "platform/data/defined_columns.h"
#include "platform/data/dialect_operands.h"
#include "platform/data/dialect_rewrite.h"
#include "platform/data/dialect_select_check.h"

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

using namespace forms;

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

} // namespace


void checkCommonForms(const Tokens& t)
{
    using namespace forms;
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
