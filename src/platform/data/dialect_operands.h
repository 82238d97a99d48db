#pragma once
#include "platform/data/sql_tokens.h"

#include <QList>
#include <QPair>

// What the forms check reads of a statement's tokens (dialect_check.cpp).
namespace platform::data::detail::forms {

using Range = QPair<qsizetype, qsizetype>; // first and last significant token, both included

// The top-level parts of first..last split at commas.
QList<Range> parts(const sql::Tokens& t, qsizetype first, qsizetype last);

} // namespace platform::data::detail::forms
