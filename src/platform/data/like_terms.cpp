/*
 * Picks the LIKE conditions out of a SELECT's outermost WHERE and lets a caller swap them for
 * other text. likeTerms goes over the tokens twice: first to bound the FROM and WHERE clauses,
 * then to walk the WHERE and record the token range of each LIKE that passes its checks. A LIKE
 * that fails one is passed over and stays as written. withTermsReplaced rebuilds the text from
 * those ranges, so it must be given the same token list that the terms were found in.
 */
#include "platform/data/like_terms.h"

#include <QHash>

namespace platform::data::detail {

using namespace Qt::StringLiterals;
using sql::Tok;
using sql::Token;

namespace {

bool isCompoundWord(const Token& t)
{
    return t.isWord(u"union") || t.isWord(u"intersect") || t.isWord(u"except");
}

bool endsWhere(const Token& t)
{
    return t.isWord(u"group") || t.isWord(u"order") || t.isWord(u"limit") || t.isWord(u"having")
           || t.isWord(u"window") || t.isPunct(u";") || isCompoundWord(t);
}

} // namespace

LikeTerms likeTerms(const sql::Tokens& t, bool ilike)
{
    LikeTerms out;
    const qsizetype first = sql::nextSignificant(t, 0);
    if (first < 0 || !t[first].isWord(u"select"))
        return out;

    // The FROM and WHERE of the outermost SELECT; a compound SELECT is left alone.
    qsizetype fromAt = -1, whereAt = -1, whereEnd = t.size();
    // Clause words count only at depth 0: in "select (select a from b) from c where d = 1" the
    // inner FROM is passed over and fromAt lands on the one before c.
    int depth = 0;
    for (qsizetype i = first; i < t.size(); ++i) {
        const Token& tok = t[i];
        if (!tok.significant())
            continue;
        if (tok.isPunct(u"("))
            ++depth;
        else if (tok.isPunct(u")"))
            --depth;
        else if (depth == 0) {
            // Both fields of the result are still empty here, since fromText is filled only once
            // the whole statement has been seen.
            if (isCompoundWord(tok))
                return out;
            if (tok.isWord(u"from") && fromAt < 0)
                fromAt = i;
            else if (tok.isWord(u"where") && fromAt >= 0 && whereAt < 0)
                whereAt = i;
            else if (whereAt >= 0 && whereEnd == t.size() && endsWhere(tok))
                whereEnd = i;
        }
    }
    if (fromAt < 0 || whereAt < 0)
        return out;
    out.fromText = sql::join(t, fromAt + 1, whereAt).trimmed();

    // Walk the WHERE clause outside any subquery; BETWEEN's AND is not a boundary.
    struct Level {
        // Inherited by nested parentheses, so a LIKE deeper inside a subquery's own brackets is
        // still passed over.
        bool subquery = false;
        // Kept per level, so an AND inside parentheses does not close a BETWEEN that was opened
        // outside them.
        bool betweenOpen = false;
    };
    QList<Level> levels{Level{}};
    QHash<qsizetype, bool> betweenAnd;
    for (qsizetype i = whereAt + 1; i < whereEnd; ++i) {
        const Token& tok = t[i];
        if (!tok.significant())
            continue;
        if (tok.isPunct(u"(")) {
            const qsizetype n = sql::nextSignificant(t, i + 1);
            levels << Level{levels.last().subquery || (n >= 0 && t[n].isWord(u"select")), false};
            continue;
        }
        if (tok.isPunct(u")")) {
            if (levels.size() > 1)
                levels.removeLast();
            continue;
        }
        if (tok.isWord(u"between"))
            levels.last().betweenOpen = true;
        else if (tok.isWord(u"and") && levels.last().betweenOpen) {
            levels.last().betweenOpen = false;
            // In "a between 1 and 2 and b like 'x'" the first AND is noted here and the second is
            // not, so only the second may stand before a condition.
            betweenAnd.insert(i, true);
        }
        if (!(tok.isWord(u"like") || (ilike && tok.isWord(u"ilike"))) || levels.last().subquery)
            continue;

        // column [ESCAPE] shape: <before> [q .] col [::text] LIKE 'pattern' [ESCAPE 'e'] <after>
        qsizetype colEnd = sql::prevSignificant(t, i - 1);
        // The cast the server's adapter writes after a column of codes ("motor_no::text").
        QString cast;
        for (qsizetype k = colEnd; k > whereAt && cast.size() < 8; k = sql::prevSignificant(t, k - 1)) {
            cast.prepend(t[k].text);
            if (cast.startsWith(u"::")) {
                colEnd = sql::prevSignificant(t, k - 1);
                break;
            }
        }
        // In "a not like 'x'" the token before LIKE is NOT, so the term is refused; "not a like
        // 'x'" passes, with NOT as its boundary.
        if (colEnd <= whereAt || !(t[colEnd].is(Tok::Name) || t[colEnd].is(Tok::Quoted)) || t[colEnd].isWord(u"not"))
            continue;
        qsizetype colStart = colEnd;
        const qsizetype dot = sql::prevSignificant(t, colEnd - 1);
        if (dot > whereAt && t[dot].isPunct(u".")) {
            const qsizetype q = sql::prevSignificant(t, dot - 1);
            if (q <= whereAt || !(t[q].is(Tok::Name) || t[q].is(Tok::Quoted)))
                continue;
            colStart = q;
        }
        const qsizetype before = sql::prevSignificant(t, colStart - 1);
        const Token& b = t[before];
        // What precedes the column must end another condition or open one. In "a || b like 'x'"
        // the left side is more than b, and in "s.t.c like 'x'" a dot still stands before t, so
        // both are left out.
        const bool boundaryBefore = before == whereAt || b.isWord(u"or") || b.isWord(u"not") || b.isPunct(u"(")
                                    || (b.isWord(u"and") && !betweenAnd.contains(before));
        if (!boundaryBefore)
            continue;
        const qsizetype lit = sql::nextSignificant(t, i + 1);
        if (lit < 0 || lit >= whereEnd || !t[lit].is(Tok::String))
            continue;
        LikeTerm term;
        qsizetype last = lit;
        qsizetype after = sql::nextSignificant(t, lit + 1);
        if (after >= 0 && after < whereEnd && t[after].isWord(u"escape")) {
            const qsizetype e = sql::nextSignificant(t, after + 1);
            if (e < 0 || e >= whereEnd || !t[e].is(Tok::String) || t[e].stringValue().size() != 1)
                continue;
            term.escape = t[e].stringValue();
            last = e;
            after = sql::nextSignificant(t, e + 1);
        }
        // A pattern that goes on after its literal, as in "a like 'x' || b", is refused, because
        // value would hold just a part of it.
        const bool boundaryAfter = after < 0 || after >= whereEnd || t[after].isWord(u"and") || t[after].isWord(u"or")
                                   || t[after].isPunct(u")");
        if (!boundaryAfter)
            continue;
        term.from = colStart;
        term.to = last;
        term.columnRef = sql::join(t, colStart, colEnd + 1).trimmed();
        term.like = sql::join(t, colStart, last + 1).trimmed();
        term.op = tok.text;
        term.pattern = sql::join(t, i + 1, last + 1).trimmed();
        term.value = t[lit].stringValue();
        out.terms << term;
    }
    return out;
}

// Copies the tokens between the terms as they are; `at` is the first token not yet written. With
// one term at tokens 10 to 14, it writes 0 to 9, the new text, then 15 onward. An empty
// replacement leaves `at` alone, so the term's own tokens go out with the next copy. The terms
// must be in ascending order without overlap.
QString withTermsReplaced(const sql::Tokens& t, const QList<LikeTerm>& terms,
                          const std::function<QString(const LikeTerm&)>& replace)
{
    QString out;
    qsizetype at = 0;
    for (const LikeTerm& term : terms) {
        const QString text = replace(term);
        if (text.isEmpty())
            continue;
        out += sql::join(t, at, term.from) + text;
        at = term.to + 1;
    }
    return out + sql::join(t, at, t.size());
}

} // namespace platform::data::detail
