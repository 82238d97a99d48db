#pragma once
#include "platform/data/sql_tokens.h"

#include <QString>

// The forms of a SELECT's own clauses that the files forgive and the server refuses; each
// gives what to write instead, or an empty text.
namespace platform::data::detail::forms {

// A column beside GROUP BY (or an aggregate) that is neither grouped nor aggregated.
QString bareColumnBesideGroupBy(const sql::Tokens& t, qsizetype i);
// A name the select list gives, read in WHERE or HAVING.
QString aliasInCondition(const sql::Tokens& t, qsizetype i);

} // namespace platform::data::detail::forms
