#pragma once
#include "platform/data/sql_tokens.h"

#include <QList>
#include <QString>

#include <functional>

// The LIKEs of a SELECT that a store may narrow through an index of its own (trigram_search.cpp
// on the files, server_narrowing.cpp on the server): each a whole condition of the outermost WHERE,
// a column against a literal pattern.
namespace platform::data::detail {

struct LikeTerm {
    qsizetype from = -1, to = -1; // the tokens of "column LIKE 'pattern' [ESCAPE 'e']", both included
    QString columnRef;            // the column as written ("d.motor_No")
    QString like;                 // the whole condition as written
    QString op;                   // LIKE or ILIKE, as written
    QString pattern;              // what follows LIKE: the pattern and its ESCAPE as written
    QString value;                // the pattern's value
    QString escape;               // the escape character, or empty
};

// The SELECT's FROM clause as written and its LIKEs; empty terms for a compound SELECT, one with
// no WHERE, or any text that is no SELECT. `ilike` takes ILIKE (the server's) as a LIKE too.
struct LikeTerms {
    QString fromText;
    QList<LikeTerm> terms;
};
LikeTerms likeTerms(const sql::Tokens& t, bool ilike = false);

// The text with each term's tokens replaced by what `replace` gives for it (itself where empty).
QString withTermsReplaced(const sql::Tokens& t, const QList<LikeTerm>& terms,
                          const std::function<QString(const LikeTerm&)>& replace);

} // namespace platform::data::detail
