/*
 * Splits a run of tokens at its top-level commas, from which the check counts a call's arguments.
 */
#include "platform/data/dialect_operands.h"

namespace platform::data::detail::forms {

using namespace sql;

QList<Range> parts(const Tokens& t, qsizetype first, qsizetype last)
{
    QList<Range> out;
    int depth = 0;
    qsizetype start = -1, end = -1;
    for (qsizetype k = first; k <= last && k >= 0; ++k) {
        if (!t[k].significant())
            continue;
        if (depth == 0 && t[k].isPunct(u",")) {
            // An empty part is left out, so "()" gives 0 parts; "a, f(b, c)" gives 2, as the inner
            // comma lies at depth 1.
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

} // namespace platform::data::detail::forms
