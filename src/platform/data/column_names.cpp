/*
 * Gives a server result's lower-case column names back the spelling the files use. The program's
 * text is tokenized, and each name is looked up in its select list and in the stored definitions
 * of the sources it reads.
 */
#include "platform/data/column_names.h"
#include "platform/data/defined_columns.h"
#include "platform/data/sql_tokens.h"

namespace platform::data {

using namespace sql;
using namespace Qt::StringLiterals;

using detail::ListNames;
using detail::Spellings;

QStringList filesColumnNames(const QString& sql, const QStringList& serverNames, Store store, const QString& asRun)
{
    const Tokens t = tokenize(sql);
    qsizetype select = -1;
    for (qsizetype k = 0; k < t.size() && select < 0; ++k)
        if (t[k].isWord(u"select"))
            select = k;
    // The second call passes no asRun, so a text with no SELECT in either form ends there with the
    // server's names.
    if (select < 0)
        return asRun.isEmpty() ? serverNames : filesColumnNames(asRun, serverNames, store);
    const ListNames own = detail::listNames(t, select);
    // The tables and views the text reads, in the order it names them.
    QList<const Spellings*> sources;
    const detail::Definitions& d = detail::definitions();
    for (const QString& name : detail::sourceNames(t, select)) {
        const auto side = d.side.constFind(name);
        const auto main = d.main.constFind(name);
        // A side store's own definition wins; a name it lacks falls back to the main one.
        if (store == Store::Side && side != d.side.cend())
            sources << &side.value();
        else if (main != d.main.cend())
            sources << &main.value();
    }
    QStringList out;
    for (const QString& name : serverNames) {
        const QString key = name.toLower();
        // Keys are lower case. An alias goes first, then the first source that knows the name,
        // then the select list's plain columns.
        QString spelled = own.aliases.value(key);
        for (qsizetype s = 0; spelled.isEmpty() && s < sources.size(); ++s)
            spelled = sources[s]->value(key);
        if (spelled.isEmpty())
            spelled = own.columns.value(key);
        out << (spelled.isEmpty() ? name : spelled);
    }
    return out;
}

} // namespace platform::data
