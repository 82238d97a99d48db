#pragma once
#include <QList>
#include <QString>
#include <QStringView>

// The lexer every SQL rewrite here works on. Tokens cover the text exactly (blanks and comments
// included), so joining their texts gives the input back.
namespace platform::data::sql {

enum class Tok : unsigned char {
    Space,   // blanks and line breaks
    Comment, // -- ... or /* ... */
    String,  // '...' (text holds the quotes; nPrefix when written N'...')
    Quoted,  // [name], "name", `name`
    Name,    // keyword or identifier
    Number,
    Param,   // @p, :p, ?, ?7, $p
    Punct,   // operators and punctuation, multi-character ones (<=, <>, ||) as one token
};

struct Token {
    Tok kind;
    bool nPrefix = false;
    QString text;

    bool is(Tok k) const { return kind == k; }
    bool significant() const { return kind != Tok::Space && kind != Tok::Comment; }
    bool isWord(QStringView w) const
    {
        return kind == Tok::Name && text.compare(w, Qt::CaseInsensitive) == 0;
    }
    bool isPunct(QStringView p) const { return kind == Tok::Punct && text == p; }
    // The name a Name or Quoted token stands for, brackets and quotes removed.
    QString name() const;
    // The value of a String token: quotes removed, doubled quotes made single.
    QString stringValue() const;
};

using Tokens = QList<Token>;

Tokens tokenize(QStringView sql);
QString join(const Tokens& tokens, qsizetype from = 0, qsizetype to = -1);

// Index of the next / previous significant token, or -1.
qsizetype nextSignificant(const Tokens& t, qsizetype from);
qsizetype prevSignificant(const Tokens& t, qsizetype from);
// Index of the ")" that closes the "(" at open, or -1.
qsizetype matchingParen(const Tokens& t, qsizetype open);

// Splits a script into complete statements (triggers with inner ';' kept whole). Statements
// holding nothing but blanks and comments are left out.
QStringList splitStatements(const QString& script);

// The object a "CREATE ... TABLE|VIEW|INDEX|TRIGGER [IF NOT EXISTS] name" statement makes;
// empty for any other statement.
struct Created {
    QString type, name;
};
Created createdObject(const QString& statement);

// The table a "CREATE INDEX ... ON table" statement indexes.
QString indexedTable(const QString& statement);

} // namespace platform::data::sql
