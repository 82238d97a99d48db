#pragma once
#include "platform/data/sql_tokens.h"

#include <QList>
#include <QPair>
#include <QString>

// What the forms check reads of a statement's tokens: operands, parenthesised parts and the
// texts they hold (dialect_check.cpp and dialect_select_check.cpp).
namespace platform::data::detail::forms {

using Range = QPair<qsizetype, qsizetype>; // first and last significant token, both included

bool isName(const sql::Token& t);
bool isWordOfSql(const sql::Token& t);
bool endsOperand(const sql::Token& t);
bool isComparison(const sql::Token& t);
qsizetype openingParen(const sql::Tokens& t, qsizetype close);
qsizetype enclosingParen(const sql::Tokens& t, qsizetype k);
bool opensSubquery(const sql::Tokens& t, qsizetype open);
Range operandEndingAt(const sql::Tokens& t, qsizetype e);
Range operandStartingAt(const sql::Tokens& t, qsizetype s);
qsizetype bareColumn(const sql::Tokens& t, Range r);
QList<Range> parts(const sql::Tokens& t, qsizetype first, qsizetype last);
QString textIn(const sql::Tokens& t, Range r);
QString asText(const QString& text);

} // namespace platform::data::detail::forms
