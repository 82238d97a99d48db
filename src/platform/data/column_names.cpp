#include "platform/data/column_names.h"
#include "platform/data/sql_text.h"
#include "platform/data/sql_tokens.h"

#include <QHash>
#include <QSet>

namespace platform::data {

using namespace sql;
using namespace Qt::StringLiterals;

namespace {

using Spellings = QHash<QString, QString>; // lower case -> as written

void add(Spellings& into, const QString& name)
{
    if (!name.isEmpty() && !into.contains(name.toLower()))
        into.insert(name.toLower(), name);
}

// The names the items of a select list give their columns: an alias as written; a plain column
// ("d.motor_No") its column's name, which the files give as the column's definition writes it,
// so the text's spelling is only the last resort there.
struct ListNames {
    Spellings aliases, columns;
};

ListNames listNames(const Tokens& t, qsizetype select)
{
    ListNames out;
    qsizetype end = t.size();
    int depth = 0;
    for (qsizetype k = select + 1; k < t.size(); ++k) {
        if (t[k].isPunct(u"("))
            ++depth;
        else if (t[k].isPunct(u")")) {
            if (--depth < 0) {
                end = k;
                break;
            }
        } else if (depth == 0 && t[k].isWord(u"from")) {
            end = k;
            break;
        }
    }
    const auto isName = [&](qsizetype k) {
        return k >= 0 && (t[k].kind == Tok::Quoted || (t[k].kind == Tok::Name && !t[k].isWord(u"distinct")
                                                         && !t[k].isWord(u"all") && !t[k].isWord(u"end")));
    };
    // One item: its significant tokens at its own level.
    QList<qsizetype> item;
    bool nested = false;
    const auto close = [&] {
        if (!item.isEmpty() && isName(item.last())) {
            const qsizetype last = item.last();
            const qsizetype before = item.size() > 1 ? item[item.size() - 2] : -1;
            const bool reference = !nested && (item.size() == 1 || (item.size() == 3 && t[before].isPunct(u".")));
            add(reference ? out.columns : out.aliases, t[last].name());
        }
        item.clear();
        nested = false;
    };
    depth = 0;
    for (qsizetype k = select + 1; k < end; ++k) {
        const Token& tok = t[k];
        if (!tok.significant())
            continue;
        if (tok.isPunct(u"(")) {
            ++depth;
            nested = true;
        } else if (tok.isPunct(u")")) {
            --depth;
            item << k;
            continue;
        }
        if (depth == 0 && tok.isPunct(u",")) {
            close();
            continue;
        }
        if (depth == 0)
            item << k;
    }
    close();
    return out;
}

// Every table's and view's column names as db/ writes them, per store, keyed by the lower-case
// name of the table or view.
struct Definitions {
    QHash<QString, Spellings> main, side;
};

void read(const QString& path, QHash<QString, Spellings>& into)
{
    for (const QString& statement : splitStatements(fileText(path))) {
        const Created created = createdObject(statement);
        if (created.type != u"table" && created.type != u"view")
            continue;
        const Tokens t = tokenize(statement);
        Spellings& names = into[created.name.toLower()];
        if (created.type == u"view") {
            for (qsizetype k = 0; k < t.size(); ++k)
                if (t[k].isWord(u"select")) {
                    const ListNames list = listNames(t, k);
                    names = list.aliases;
                    for (auto it = list.columns.cbegin(); it != list.columns.cend(); ++it)
                        names.insert(it.key(), it.value());
                    break;
                }
            continue;
        }
        static const QSet<QString> constraints = {u"primary"_s, u"unique"_s, u"check"_s, u"foreign"_s,
                                                  u"constraint"_s};
        qsizetype open = 0;
        while (open < t.size() && !t[open].isPunct(u"("))
            ++open;
        const qsizetype close = open < t.size() ? matchingParen(t, open) : -1;
        bool first = true;
        int depth = 0;
        for (qsizetype k = open + 1; k < close; ++k) {
            if (t[k].isPunct(u"("))
                ++depth;
            else if (t[k].isPunct(u")"))
                --depth;
            else if (depth == 0 && t[k].isPunct(u","))
                first = true;
            else if (first && t[k].significant()) {
                first = false;
                if ((t[k].kind == Tok::Name || t[k].kind == Tok::Quoted) && !constraints.contains(t[k].text.toLower()))
                    add(names, t[k].name());
            }
        }
    }
}

const Definitions& definitions()
{
    static const Definitions d = [] {
        Definitions out;
        read(u":/db/main/tables.sql"_s, out.main);
        read(u":/db/main/views.sql"_s, out.main);
        read(u":/db/side/tables.sql"_s, out.side);
        read(u":/db/side/views.sql"_s, out.side);
        return out;
    }();
    return d;
}

} // namespace

QStringList filesColumnNames(const QString& sql, const QStringList& serverNames, Store store, const QString& asRun)
{
    const Tokens t = tokenize(sql);
    qsizetype select = -1;
    for (qsizetype k = 0; k < t.size() && select < 0; ++k)
        if (t[k].isWord(u"select"))
            select = k;
    if (select < 0)
        return asRun.isEmpty() ? serverNames : filesColumnNames(asRun, serverNames, store);
    const ListNames own = listNames(t, select);
    // The tables and views the text reads, in the order it names them.
    QList<const Spellings*> sources;
    const Definitions& d = definitions();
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
