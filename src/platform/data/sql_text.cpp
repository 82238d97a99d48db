/*
 * Builds and trims the text that SQL statements are put together from: values and names are
 * quoted, typed numbers checked, files read whole.
 */
#include "platform/data/sql_text.h"

#include <QFile>
#include <QRegularExpression>

namespace platform::data {

QString sqlText(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'\'';
    for (const QChar c : value) {
        // SQLite ends the statement at a NUL: what follows would be read as SQL.
        if (c.isNull())
            continue;
        out += c;
        if (c == u'\'')
            out += u'\'';
    }
    out += u'\'';
    return out;
}

QString sqlNumber(const QString& typed)
{
    // Takes "1.", ".5" and "-2e3"; a lone ".", "1e" or "1,5" fails and gives an empty string.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = typed.trimmed();
    return number.match(t).hasMatch() ? t : QString();
}

QString quotedName(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString fileText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString statementBody(const QString& sql)
{
    QString body = sql.trimmed();
    // Blanks are trimmed after each cut, so "SELECT 1; ;" loses both semicolons.
    while (body.endsWith(u';'))
        body = body.chopped(1).trimmed();
    return body;
}

} // namespace platform::data
