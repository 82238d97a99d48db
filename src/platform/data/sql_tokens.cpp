/*
 * Cuts SQL text into tokens in one pass from left to right and answers questions about the list.
 * The order of the tests in tokenize matters, as the first that fits takes the text. An unclosed
 * string, quoted name or block comment runs to the end of the text and raises no error.
 * splitStatements, createdObject and indexedTable each tokenize their own input, so a word or
 * semicolon inside a string or comment is not taken for SQL. Nothing is kept between calls.
 */
#include "platform/data/sql_tokens.h"

#include <sqlite3.h>

namespace platform::data::sql {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QString Token::name() const
{
    // The size test keeps a lone "[" at the end of the text, a token of one character, as it
    // stands.
    if (kind == Tok::Quoted && text.size() >= 2)
        return text.mid(1, text.size() - 2);
    return text;
}

QString Token::stringValue() const
{
    // For String tokens only: the text starts at its quote, as tokenize has dropped an N, so
    // 'O''Neil' gives O'Neil.
    QString s = text.mid(1, text.size() - 2);
    s.replace(QLatin1String("''"), QLatin1String("'"));
    return s;
}

Tokens tokenize(QStringView s)
{
    Tokens out;
    out.reserve(s.size() / 3 + 4);
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto push = [&](Tok kind, qsizetype from, qsizetype to, bool nPrefix = false) {
        // toString copies the characters, so tokens outlive the text the view points into.
        out.push_back(Token{kind, nPrefix, s.mid(from, to - from).toString()});
    };
    while (i < n) {
        const qsizetype start = i;
        const QChar c = s[i];
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            push(Tok::Space, start, i);
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // The line break is left for the next Space token, so a comment still ends where it
            // did when the tokens are joined.
            while (i < n && s[i] != u'\n')
                ++i;
            push(Tok::Comment, start, i);
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            i += 2;
            while (i < n && !(s[i] == u'*' && i + 1 < n && s[i + 1] == u'/'))
                ++i;
            i = qMin(n, i + 2);
            push(Tok::Comment, start, i);
        } else if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'')) {
            // This test stands before the one for names, or the N of N'abc' would become a Name of
            // its own.
            const bool nPrefix = c != u'\'';
            if (nPrefix)
                ++i;
            const qsizetype quote = i++;
            while (i < n) {
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // The N is dropped from the text: SQLite reads '...' as the same Unicode text.
            push(Tok::String, quote, i, nPrefix);
        } else if (c == u'[' || c == u'"' || c == u'`') {
            const QChar close = c == u'[' ? u']' : c;
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    // "a""b" is one token, while a bracketed name ends at its first "]".
                    if (close != u']' && i + 1 < n && s[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(Tok::Quoted, start, i);
        } else if (isNameStart(c)) {
            while (i < n && isNameChar(s[i]))
                ++i;
            push(Tok::Name, start, i);
        } else if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(s[i + 1]))) {
            while (i < n && (isDigit(s[i]) || s[i] == u'.'))
                ++i;
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                // The exponent is taken only when a digit follows: 1e+5 is one Number, but 2em
                // gives the Number 2 and the Name em.
                qsizetype j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                if (j < n && isDigit(s[j])) {
                    i = j;
                    while (i < n && isDigit(s[i]))
                        ++i;
                }
            }
            push(Tok::Number, start, i);
        } else if ((c == u'@' || c == u':' || c == u'$') && i + 1 < n
                   && (isNameStart(s[i + 1]) || (c == u'@' && s[i + 1] == u'@'))) {
            ++i;
            while (i < n && (isNameChar(s[i]) || s[i] == u'@'))
                ++i;
            push(Tok::Param, start, i);
        } else if (c == u'?') {
            ++i;
            while (i < n && isDigit(s[i]))
                ++i;
            push(Tok::Param, start, i);
        } else {
            static const char* const two[] = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
            // An unlisted character becomes a token of length 1, so the loop moves on whatever the
            // input.
            qsizetype len = 1;
            if (i + 1 < n) {
                const QString pair = s.mid(i, 2).toString();
                for (const char* t : two)
                    if (pair == QLatin1String(t))
                        len = 2;
            }
            i += len;
            push(Tok::Punct, start, i);
        }
    }
    return out;
}

QString join(const Tokens& tokens, qsizetype from, qsizetype to)
{
    if (to < 0 || to > tokens.size())
        to = tokens.size();
    QString out;
    for (qsizetype i = from; i < to; ++i)
        out += tokens[i].text;
    return out;
}

qsizetype nextSignificant(const Tokens& t, qsizetype from)
{
    // Starts at from itself, so a caller moves on by passing i + 1; a negative from starts at 0.
    for (qsizetype i = qMax<qsizetype>(from, 0); i < t.size(); ++i)
        if (t[i].significant())
            return i;
    return -1;
}

qsizetype prevSignificant(const Tokens& t, qsizetype from)
{
    for (qsizetype i = qMin(from, t.size() - 1); i >= 0; --i)
        if (t[i].significant())
            return i;
    return -1;
}

qsizetype matchingParen(const Tokens& t, qsizetype open)
{
    // Given the first "(" of "(a(b))", depth goes 1, 2, 1, 0 and the last ")" is returned.
    int depth = 0;
    for (qsizetype i = open; i < t.size(); ++i) {
        if (t[i].isPunct(u"("))
            ++depth;
        else if (t[i].isPunct(u")") && --depth == 0)
            return i;
    }
    return -1;
}

QStringList splitStatements(const QString& script)
{
    QStringList out;
    const Tokens t = tokenize(script);
    QString current;
    bool meaningful = false;
    for (const Token& tok : t) {
        // Blanks and comments are kept too, so a comment ahead of a statement stays with it.
        current += tok.text;
        if (tok.significant() && !tok.isPunct(u";"))
            meaningful = true;
        // A ';' inside a trigger body does not end the statement; sqlite3_complete knows.
        if (tok.isPunct(u";") && sqlite3_complete(current.toUtf8().constData())) {
            if (meaningful)
                out << current.trimmed();
            current.clear();
            meaningful = false;
        }
    }
    // The last statement may lack its semicolon.
    if (meaningful)
        out << current.trimmed();
    return out;
}

Created createdObject(const QString& statement)
{
    const Tokens t = tokenize(statement);
    // These point into t, which must stay unchanged while s is used.
    QList<const Token*> s;
    for (const Token& tok : t)
        if (tok.significant())
            s << &tok;
    if (s.isEmpty() || !s[0]->isWord(u"create"))
        return {};
    qsizetype i = 1;
    while (i < s.size()
           && (s[i]->isWord(u"temp") || s[i]->isWord(u"temporary") || s[i]->isWord(u"unique")
               || s[i]->isWord(u"virtual")))
        ++i;
    if (i >= s.size())
        return {};
    const QString type = s[i]->text.toLower();
    if (type != u"table" && type != u"view" && type != u"index" && type != u"trigger")
        return {};
    ++i;
    if (i + 2 < s.size() && s[i]->isWord(u"if") && s[i + 1]->isWord(u"not") && s[i + 2]->isWord(u"exists"))
        i += 3;
    if (i >= s.size())
        return {};
    QString name = s[i]->name();
    // In "CREATE TABLE main.t" the name after the point is wanted, so t is returned without its
    // schema.
    if (i + 2 < s.size() && s[i + 1]->isPunct(u"."))
        name = s[i + 2]->name();
    return {type, name};
}

QString indexedTable(const QString& statement)
{
    const Tokens t = tokenize(statement);
    // The first unquoted ON is the one before the table: "CREATE INDEX i ON t(a)" gives t.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].isWord(u"on"))
            if (const qsizetype n = nextSignificant(t, i + 1); n >= 0)
                return t[n].name();
    return {};
}

} // namespace platform::data::sql
