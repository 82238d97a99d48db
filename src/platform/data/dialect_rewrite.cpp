#include "platform/data/dialect_rewrite.h"
#include "platform/data/sql_text.h"

#include <QSet>

// The rewriter's walk over a statement and the rules both stores share: TOP, convert, isnull,
// dbo., True/False, string '+', left/right. The server's own rules are in dialect_postgres.cpp.
namespace platform::data::detail {

using namespace sql;
using namespace Qt::StringLiterals;

bool Rewriter::isKeyword(const Token& t)
{
    static const QSet<QString> words = {u"end"_s, u"null"_s, u"then"_s, u"else"_s, u"and"_s, u"or"_s,
                                        u"not"_s, u"when"_s, u"where"_s, u"on"_s, u"having"_s};
    return words.contains(t.text.toLower());
}

qsizetype Rewriter::nextSig(qsizetype i, qsizetype e) const
{
    for (; i < e; ++i)
        if (t_[i].significant())
            return i;
    return -1;
}

qsizetype Rewriter::prevSig(qsizetype i, qsizetype b) const
{
    for (; i >= b; --i)
        if (t_[i].significant())
            return i;
    return -1;
}

// Top-level commas of the argument list between open and close.
QList<QPair<qsizetype, qsizetype>> Rewriter::args(qsizetype open, qsizetype close) const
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
qsizetype Rewriter::orderBy(qsizetype from, qsizetype end) const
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
QString Rewriter::scope(qsizetype b, qsizetype e)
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
        if (const qsizetype star = stars_ ? starItem(i, b, end) : -1; star >= 0) {
            if (const QString columns = this->star(i, star, end); !columns.isNull()) {
                out += columns;
                i = star;
                continue;
            }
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
            // A call the list of functions gives a rule.
            if (isCall(t_, i)) {
                const qsizetype open = nextSig(i + 1, end);
                const qsizetype close = matchingParen(t_, open);
                const SqlFunction* f = function(tok.text);
                if (f && f->rule && close >= 0 && close < end) {
                    if (const QString call = (this->*f->rule)(i, open, close); !call.isNull()) {
                        out += call;
                        i = close;
                        break;
                    }
                }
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
                    // GLOB tells the cases apart, and a code column's own ~ would not: a pattern
                    // with a letter of two cases takes the catalog's, which compares as text.
                    const QString v = t_[p].stringValue();
                    const QString op = g == i ? u"~"_s : u"!~"_s;
                    out += (v.toLower() == v.toUpper() ? op : u"OPERATOR(pg_catalog."_s + op + u')') + u' '
                           + sqlText(globPattern(v));
                    i = p;
                    break;
                }
            }
            if (const qsizetype last = pg_ ? bareName(i, end) : -1; last >= 0) {
                out += u'(' + nameText(i, last + 1) + u" <> 0)"_s;
                i = last;
                break;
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
            if (const qsizetype last = pg_ ? bareName(i, end) : -1; last >= 0) {
                out += u'(' + nameText(i, last + 1) + u" <> 0)"_s;
                i = last;
                break;
            }
            // A collation is named letter case and all (COLLATE "C").
            if (const qsizetype p = prevSignificant(t_, i - 1); p >= 0 && t_[p].isWord(u"collate")) {
                out += tok.text;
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

// Adds words to a text before the blanks it ends with.
void Rewriter::beforeBlanks(QString& out, const QString& words)
{
    qsizetype keep = out.size();
    while (keep > 0 && out[keep - 1].isSpace())
        --keep;
    out.insert(keep, words);
}

// A cast as the files' store makes it: to a whole number, SQLite takes a text's leading
// number or 0 and cuts a fraction, where the server fails or rounds; the server's schemas
// hold sqlite_int for it. SQLite's REAL is 8 bytes, the server's 4 (about 7 digits).
QString Rewriter::cast(const QString& value, const QString& type) const
{
    static const QSet<QString> whole = {u"integer"_s, u"int"_s, u"bigint"_s};
    if (pg_ && whole.contains(type.toLower()))
        return u"sqlite_int("_s + value + u')';
    if (pg_ && type.compare(u"real"_s, Qt::CaseInsensitive) == 0)
        return u"CAST("_s + value + u" AS double precision)"_s;
    return u"CAST("_s + value + u" AS "_s + type + u')';
}

// '+' joins texts when a string literal stands on either side and no number does: T-SQL
// reads 'a' + x as text, and a number beside it would make it arithmetic there as well.
bool Rewriter::isConcat(qsizetype i, qsizetype b, qsizetype end) const
{
    const qsizetype p = prevSig(i - 1, b);
    const qsizetype n = nextSig(i + 1, end);
    if (p < 0 || n < 0)
        return false;
    const bool textSide = t_[p].kind == Tok::String || t_[n].kind == Tok::String;
    const bool numberSide = t_[p].kind == Tok::Number || t_[n].kind == Tok::Number;
    return textSide && !numberSide;
}

// convert(type, x [, style]) -> CAST(x AS type)
QString Rewriter::callConvert(qsizetype, qsizetype open, qsizetype close)
{
    const auto a = args(open, close);
    if (a.size() < 2)
        return {};
    return cast(scope(a[1].first, a[1].second).trimmed(), scope(a[0].first, a[0].second).trimmed());
}

// T-SQL's isnull(a, b) is ifnull; Jet's isnull(x) a test.
QString Rewriter::callIsnull(qsizetype, qsizetype open, qsizetype close)
{
    const auto a = args(open, close);
    if (a.size() == 2)
        return (pg_ ? u"COALESCE("_s : u"ifnull("_s) + scope(a[0].first, a[0].second) + u','
               + scope(a[1].first, a[1].second) + u')';
    if (a.size() == 1)
        return u'(' + scope(a[0].first, a[0].second).trimmed() + u" IS NULL)"_s;
    return {};
}

// LEFT and RIGHT are join keywords to SQLite: the calls go to our functions.
QString Rewriter::callLeftRight(qsizetype i, qsizetype open, qsizetype close)
{
    return u"vb_"_s + t_[i].text.toLower() + u'(' + scope(open + 1, close) + u')';
}

// The text of b..e as a truth value: on the server a flag, a number or True/False standing
// alone is compared with 0, as the files read it.
QString Rewriter::condition(qsizetype b, qsizetype e)
{
    const qsizetype first = nextSig(b, e);
    if (pg_ && first >= 0) {
        qsizetype last = first;
        if (const qsizetype dot = nextSig(first + 1, e);
            dot >= 0 && t_[dot].isPunct(u".") && t_[first].kind != Tok::Number) {
            last = nextSig(dot + 1, e);
        }
        if (last >= 0 && nextSig(last + 1, e) < 0) {
            const Token& t = t_[first];
            if (first == last && (t.kind == Tok::Number || t.isWord(u"true") || t.isWord(u"false")))
                return (t.kind == Tok::Number ? t.text.toDouble() != 0 : t.isWord(u"true")) ? u"TRUE"_s : u"FALSE"_s;
            if ((t.kind == Tok::Name && !isKeyword(t)) || t.kind == Tok::Quoted)
                return u'(' + nameText(first, last + 1) + u" <> 0)"_s;
        }
    }
    return scope(b, e).trimmed();
}

// A name (or table.name) as the server is given it.
QString Rewriter::nameText(qsizetype from, qsizetype to) const
{
    QString out;
    for (qsizetype k = from; k < to; ++k)
        out += pg_ && t_[k].kind == Tok::Quoted ? quoteIdent(t_[k].name(), SqlTarget::Postgres) : t_[k].text;
    return out;
}

// SQLite's iif is CASE on the server, where its condition is a truth value.
QString Rewriter::callIif(qsizetype, qsizetype open, qsizetype close)
{
    const auto a = args(open, close);
    if (!pg_ || a.size() != 3)
        return {};
    return u"CASE WHEN "_s + condition(a[0].first, a[0].second) + u" THEN "_s + scope(a[1].first, a[1].second).trimmed()
           + u" ELSE "_s + scope(a[2].first, a[2].second).trimmed() + u" END"_s;
}

// SQLite's instr finds a text as it is written (a code column's case too): the server's strpos
// of the texts.
QString Rewriter::callInstr(qsizetype, qsizetype open, qsizetype close)
{
    const auto a = args(open, close);
    if (!pg_ || a.size() != 2)
        return {};
    return u"strpos(("_s + scope(a[0].first, a[0].second).trimmed() + u")::text, ("_s
           + scope(a[1].first, a[1].second).trimmed() + u")::text)"_s;
}

// SQLite's total: a sum as a fraction, 0 where there is nothing to add.
QString Rewriter::callTotal(qsizetype, qsizetype open, qsizetype close)
{
    if (!pg_)
        return {};
    return u"CAST(COALESCE(sum("_s + scope(open + 1, close) + u"), 0) AS double precision)"_s;
}

// SELECT [DISTINCT|ALL] TOP n [PERCENT] [WITH TIES]: writes "SELECT [DISTINCT]" to out,
// sets the LIMIT for the scope's end and returns the last token index of the clause.
qsizetype Rewriter::topClause(qsizetype select, qsizetype end, QString& out, QString& limit)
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

} // namespace platform::data::detail
