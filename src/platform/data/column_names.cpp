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
    if (select < 0)
        return asRun.isEmpty() ? serverNames : filesColumnNames(asRun, serverNames, store);
    const ListNames own = detail::listNames(t, select);
    // The tables and views the text reads, in the order it names them.
    QList<const Spellings*> sources;
    const detail::Definitions& d = detail::definitions();
    for (qsizetype k = select; k < t.size(); ++k) {
        if (!(t[k].isWord(u"from") || t[k].isWord(u"join")))
            continue;
        qsizetype n = nextSignificant(t, k + 1);
        if (n >= 0 && (t[n].isWord(u"dbo") || t[n].name().compare(u"dbo", Qt::CaseInsensitive) == 0)
            && n + 1 < t.size() && t[n + 1].isPunct(u"."))
            n = nextSignificant(t, n + 2);
        if (n < 0 || !(t[n].kind == Tok::Name || t[n].kind == Tok::Quoted))
            continue;
        const QString name = t[n].name().toLower();
        const auto side = d.side.constFind(name);
        const auto main = d.main.constFind(name);
        if (store == Store::Side && side != d.side.cend())
            sources << &side.value();
        else if (main != d.main.cend())
            sources << &main.value();
    }
    QStringList out;
    for (const QString& name : serverNames) {
        const QString key = name.toLower();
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
