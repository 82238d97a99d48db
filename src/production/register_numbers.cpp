/*
 * Builds engine and frame numbers from prefix and typed text, and the SQL fragments that look for
 * duplicates. Both fragments start with a blank because they are appended to a statement.
 */
#include "production/register_numbers.h"
#include "platform/core/vb.h"
#include "platform/data/sql_text.h"

namespace production {

QString engineNumber(const QString& prefix, const QString& typed)
{
    const QString p = vb::Trim(prefix);
    return p.isEmpty() ? vb::Trim(typed) : p + vb::Trim(typed);
}

QString frameNumber(const QString& prefix, const QString& typed)
{
    const QString p = vb::Trim(prefix);
    return p.isEmpty() ? vb::Trim(typed) : p + QLatin1Char(' ') + vb::Trim(typed);
}

QString likeContaining(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        // The backslash is escaped too, being the ESCAPE character itself: A_1 becomes A\_1.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return QStringLiteral(" like ") + platform::data::sqlText(QLatin1Char('%') + escaped + QLatin1Char('%'))
           + QStringLiteral(" ESCAPE '\\'");
}

QString otherThanDocument(const QString& doc)
{
    if (doc.isEmpty())
        return {};
    // In SQL a null doc_no is neither equal nor unequal to a value, so those rows need their own
    // test.
    return QStringLiteral(" and (doc_no <> %1 or doc_no is null)").arg(platform::data::sqlText(doc));
}

bool allDigits(const QString& text)
{
    // Without this an empty text would pass the loop and count as a number.
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace production
