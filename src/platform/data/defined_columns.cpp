#include "platform/data/defined_columns.h"
#include "platform/data/sql_text.h"

#include <QSet>

namespace platform::data::detail {

using namespace sql;
using namespace Qt::StringLiterals;

namespace {

void add(Spellings& into, const QString& name)
{
    if (!name.isEmpty() && !into.contains(name.toLower()))
        into.insert(name.toLower(), name);
}

// What db/'s tables are made of: their columns in order.
struct Tables {
    QHash<QString, QStringList> columns; // by the lower-case table name
};

// One CREATE TABLE's column names.
QStringList tableDefinition(const Tokens& t)
{
    static const QSet<QString> constraints = {u"primary"_s, u"unique"_s, u"check"_s, u"foreign"_s,
                                              u"constraint"_s};
    QStringList out;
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
                out << t[k].name();
        }
    }
    return out;
}

void read(const QString& path, QHash<QString, Spellings>& into, Tables& tables)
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
        const qsizetype create = nextSignificant(t, 0);
        const qsizetype kind = nextSignificant(t, create + 1);
        const bool search = kind >= 0 && t[kind].isWord(u"virtual"); // a search index, no table
        QStringList& ordered = tables.columns[created.name.toLower()];
        for (const QString& name : tableDefinition(t)) {
            add(names, name);
            if (!search)
                ordered << name;
        }
        if (search)
            tables.columns.remove(created.name.toLower());
    }
}

struct Read {
    Definitions definitions;
    Tables tables;
};

const Read& schema()
{
    static const Read r = [] {
        Read out;
        read(u":/db/main/tables.sql"_s, out.definitions.main, out.tables);
        read(u":/db/main/views.sql"_s, out.definitions.main, out.tables);
        read(u":/db/side/tables.sql"_s, out.definitions.side, out.tables);
        read(u":/db/side/views.sql"_s, out.definitions.side, out.tables);
        return out;
    }();
    return r;
}

} // namespace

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

const Definitions& definitions() { return schema().definitions; }

QStringList tableColumns(const QString& table) { return schema().tables.columns.value(table.toLower()); }

} // namespace platform::data::detail
