/*
 * Works line by line, moving a leading run of periods and colons behind an Arabic-script line.
 */
#include "platform/core/rtl_text.h"

#include <QStringList>

namespace platform {

QString rightToLeftOrder(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        qsizetype n = 0;
        while (n < line.size() && (line[n] == u'.' || line[n] == u':'))
            ++n;
        if (n == 0)
            continue;
        qsizetype i = n;
        while (i < line.size() && line[i] == u' ')
            ++i;
        // Blanks after the marks are skipped for the test and dropped in the move; a line going on
        // with a Latin letter or digit stays unchanged.
        if (i < line.size() && line[i].direction() == QChar::DirAL)
            line = line.mid(i) + line.left(n);
    }
    return lines.join(u'\n');
}

} // namespace platform
