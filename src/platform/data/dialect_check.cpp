#include "platform/core/failure.h"
#include "platform/data/dialect_operands.h"
#include "platform/data/dialect_rewrite.h"

#include <QSet>

// The check that holds a statement to the forms both stores read alike (db/README.md): a call
// of a function the list does not hold, refused on the files as on the server, naming what to
// write instead; and what the server refuses only when it runs a text (a negative LIMIT). What it
// refuses when it prepares one, the test servers prepare: every text the files' tests send.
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
    return {};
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

} // namespace


void checkCommonForms(const Tokens& t)
{
    using namespace forms;
    if (!heldToCommonForms(t))
        return;
    using Form = QString (*)(const Tokens&, qsizetype);
    static const Form forms[] = {call, negativeLimit};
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
