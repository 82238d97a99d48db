#pragma once
#include <QString>

namespace platform::data {

// Every value a user typed reaches SQL through this: the text between single quotes, each
// quote doubled, so nothing typed can change the statement ("O'Neil" -> 'O''Neil'). A NUL is
// left out.
QString sqlText(const QString& value);

// A name between double quotes, each one in it doubled, for statements built from names.
QString quotedName(const QString& name);

// A file of definitions or a procedure body (db/, a resource) as text; empty when there is none.
QString fileText(const QString& path);

// A statement without its trailing ";"s and blanks, to stand inside another (a count, a window).
QString statementBody(const QString& sql);

} // namespace platform::data
