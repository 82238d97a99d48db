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

// The token at i is the whole condition of a WHERE, ON or HAVING.
bool Rewriter::wholeCondition(qsizetype i, qsizetype b, qsizetype end) const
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
bool Rewriter::comparedWithColumn(qsizetype i, qsizetype b, qsizetype end) const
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

} // namespace platform::data::detail
