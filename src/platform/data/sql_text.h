#pragma once
#include <QString>

namespace platform::data {

// Every value a user typed reaches SQL through this: the text between single quotes, each
// quote doubled, so nothing typed can change the statement ("O'Neil" -> 'O''Neil'). A NUL is
// left out.
QString sqlText(const QString& value);

// A value typed to compare with a number column: the number as an SQL literal when the text is
// one as the store files read it (blanks around, a sign, a decimal point, an exponent), else
// empty. The files find no row for a text that is no number; the server refuses it.
QString sqlNumber(const QString& typed);

// A name between double quotes, each one in it doubled, for statements built from names.
QString quotedName(const QString& name);

// A file of definitions or a procedure body (db/, a resource) as text; empty when there is none.
QString fileText(const QString& path);

// A statement without its trailing ";"s and blanks, to stand inside another (a count, a window).
QString statementBody(const QString& sql);

} // namespace platform::data
