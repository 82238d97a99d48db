/*
 * Decides whether a name before a parenthesis is a function call, and what may be done with that
 * function on the two stores. The check asks isCall first and looks the name up with function only
 * when the answer is yes, so keywords, column lists and named subqueries never reach the list. The
 * entry found then settles the matter by its reach and its bounds on the argument count; a name
 * without an entry is refused.
 */
#include "platform/data/dialect_rewrite.h"

#include <QSet>

// The one list of the functions the system's texts may call (db/README.md says it in words);
// the check that holds a statement to it is in dialect_check.cpp.
namespace platform::data {

using namespace sql;
using namespace Qt::StringLiterals;

namespace detail {

// The lookup ignores case and returns a pointer into a static table, which stays valid and must
// not be deleted; null means the list does not hold the name.
const SqlFunction* Rewriter::function(QStringView name)
{
    // An upper bound of 1048576 arguments, which in practice sets no limit.
    constexpr int any = 1 << 20;
    // Each row gives the name, the reach, the least and greatest argument count, the rewriting
    // method and a text. Only Rewritten rows carry a method. A Refused row needs its text, since
    // the check puts it in the message as the reason; a Same row's text is added when the count is
    // wrong. So min(a, b) has 2 arguments against a greatest of 1 and is refused with the advice
    // to write CASE.
    static const SqlFunction list[] = {
        // T-SQL's and Jet's own, written for each store.
        {"convert", Reach::Rewritten, 2, 3, &Rewriter::callConvert, "CAST(x AS type)"},
        {"isnull", Reach::Rewritten, 1, 2, &Rewriter::callIsnull, "ifnull(a, b) or (x IS NULL)"},
        {"left", Reach::Rewritten, 2, 2, &Rewriter::callLeftRight, "vb_left"},
        {"right", Reach::Rewritten, 2, 2, &Rewriter::callLeftRight, "vb_right"},
        // SQLite's, which the server has otherwise.
        {"iif", Reach::Rewritten, 3, 3, &Rewriter::callIif, "CASE WHEN c THEN a ELSE b END"},
        {"group_concat", Reach::Rewritten, 1, 2, &Rewriter::callGroupConcat, "string_agg of texts"},
        {"instr", Reach::Rewritten, 2, 2, &Rewriter::callInstr, "strpos of texts"},
        {"total", Reach::Rewritten, 1, 1, &Rewriter::callTotal, "CAST(COALESCE(sum(x), 0) AS double precision)"},
        // VB's and SQLite's that every file connection registers and the server's schemas hold.
        {"val", Reach::Same, 1, 1, nullptr, nullptr},
        {"len", Reach::Same, 1, 1, nullptr, nullptr},
        {"mid", Reach::Same, 2, 3, nullptr, nullptr},
        {"vb_left", Reach::Same, 2, 2, nullptr, nullptr},
        {"vb_right", Reach::Same, 2, 2, nullptr, nullptr},
        {"ifnull", Reach::Same, 2, 2, nullptr, nullptr},
        {"typeof", Reach::Same, 1, 1, nullptr, nullptr},
        // Standard SQL both stores read alike.
        {"count", Reach::Same, 1, 1, nullptr, nullptr},
        {"sum", Reach::Same, 1, 1, nullptr, nullptr},
        {"min", Reach::Same, 1, 1, nullptr, "an aggregate of one column; of two values write CASE"},
        {"max", Reach::Same, 1, 1, nullptr, "an aggregate of one column; of two values write CASE"},
        {"coalesce", Reach::Same, 2, any, nullptr, nullptr},
        {"nullif", Reach::Same, 2, 2, nullptr, nullptr},
        {"abs", Reach::Same, 1, 1, nullptr, nullptr},
        {"lower", Reach::Same, 1, 1, nullptr, nullptr},
        {"upper", Reach::Same, 1, 1, nullptr, nullptr},
        {"trim", Reach::Same, 1, 1, nullptr, "of blanks only"},
        {"replace", Reach::Same, 3, 3, nullptr, nullptr},
        {"row_number", Reach::Same, 0, 0, nullptr, nullptr},
        // Refused: the server has none of them, or reads them otherwise.
        {"strftime", Reach::Refused, 0, any, nullptr,
         "dates are Persian texts (yyyy/mm/dd) that neither store reads as a date; cut them with left, mid, right"},
        {"date", Reach::Refused, 0, any, nullptr, "dates are Persian texts; the stores' date functions read none"},
        {"time", Reach::Refused, 0, any, nullptr, "dates are Persian texts; the stores' date functions read none"},
        {"datetime", Reach::Refused, 0, any, nullptr, "dates are Persian texts; the stores' date functions read none"},
        {"julianday", Reach::Refused, 0, any, nullptr, "dates are Persian texts; the stores' date functions read none"},
        {"length", Reach::Refused, 0, any, nullptr, "the server takes only a text; write len(x)"},
        {"substr", Reach::Refused, 0, any, nullptr, "a start from the end is the files' only; write mid(x, start, n)"},
        {"round", Reach::Refused, 0, any, nullptr, "the server rounds a half otherwise and a fraction to places not at all"},
        {"avg", Reach::Refused, 0, any, nullptr, "the server's average of whole numbers is a decimal; write sum(x) and count(x)"},
        {"printf", Reach::Refused, 0, any, nullptr, "the server has no printf; join texts with +"},
        {"format", Reach::Refused, 0, any, nullptr, "the server's format reads its pattern otherwise; join texts with +"},
    };
    // The first match wins, so a second row with the same name would never be reached.
    for (const SqlFunction& f : list)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    // The check turns this null into a refusal, so a new function needs a row above before a text
    // may call it.
    return nullptr;
}

// Takes any index, even one outside the tokens, and looks at what stands before the name and after
// its closing parenthesis.
bool Rewriter::isCall(const Tokens& t, qsizetype i)
{
    // Words a "(" may follow that name no function.
    static const QSet<QString> words = {
        u"in"_s,     u"exists"_s, u"not"_s,    u"and"_s,     u"or"_s,      u"as"_s,     u"on"_s,     u"using"_s,
        u"values"_s, u"select"_s, u"from"_s,   u"where"_s,   u"when"_s,    u"then"_s,   u"else"_s,   u"case"_s,
        u"over"_s,   u"filter"_s, u"by"_s,     u"into"_s,    u"table"_s,   u"view"_s,   u"index"_s,  u"join"_s,
        u"is"_s,     u"like"_s,   u"glob"_s,   u"between"_s, u"all"_s,     u"any"_s,    u"some"_s,   u"union"_s,
        u"with"_s,   u"key"_s,    u"check"_s,  u"default"_s, u"unique"_s,  u"set"_s,    u"limit"_s,  u"offset"_s,
        u"having"_s, u"distinct"_s, u"end"_s,  u"cast"_s,    u"except"_s,  u"intersect"_s, u"top"_s, u"percent"_s,
        u"references"_s, u"returning"_s, u"conflict"_s, u"partition"_s, u"window"_s, u"escape"_s, u"collate"_s,
        u"null"_s};
    // The set holds lower-case words, hence toLower. A quoted name is never a call, as only
    // Tok::Name passes.
    if (i < 0 || i >= t.size() || !t[i].is(Tok::Name) || words.contains(t[i].text.toLower()))
        return false;
    const qsizetype open = nextSignificant(t, i + 1);
    if (open < 0 || !t[open].isPunct(u"("))
        return false;
    // A table's column list after INTO (its schema's dot too), a named subquery's columns. A
    // function after a schema's dot (dbo.strftime) is a call, which the rewriter makes one
    // without the schema.
    qsizetype p = prevSignificant(t, i - 1);
    // With a schema, p moves to the token before it, so the tests below see what precedes the
    // whole name. In "INSERT INTO dbo.t (a, b)" that token is INTO and t is no call; in "SELECT
    // dbo.strftime(x)" it is SELECT and the search goes on.
    if (p >= 0 && t[p].isPunct(u".")) {
        const qsizetype schema = prevSignificant(t, p - 1);
        if (schema < 0 || !(t[schema].is(Tok::Name) || t[schema].is(Tok::Quoted)))
            return false;
        const qsizetype before = prevSignificant(t, schema - 1);
        if (before >= 0
            && (t[before].isWord(u"into") || t[before].isWord(u"table") || t[before].isWord(u"exists")
                || t[before].isWord(u"references") || t[before].isWord(u"view")))
            return false;
        p = before;
    }
    if (p >= 0 && (t[p].isWord(u"into") || t[p].isWord(u"as") || t[p].isWord(u"table")))
        return false;
    // A named subquery needs all three signs: WITH, RECURSIVE or a comma before the name, AS after
    // the parenthesis, and another "(" after AS. "WITH c(a) AS (SELECT 1)" has them, so c is no
    // call; "SELECT a, len(b) AS n" has the comma and AS but no second "(", so len is one. A
    // missing closing parenthesis leaves body at -1, and the name still counts as a call.
    const qsizetype close = matchingParen(t, open);
    const qsizetype as = close >= 0 ? nextSignificant(t, close + 1) : -1;
    const qsizetype body = as >= 0 ? nextSignificant(t, as + 1) : -1;
    return !(body >= 0 && t[as].isWord(u"as") && t[body].isPunct(u"(") && p >= 0
             && (t[p].isWord(u"with") || t[p].isWord(u"recursive") || t[p].isPunct(u",")));
}

} // namespace detail

} // namespace platform::data
