/*
 * Reads the column names of both stores' tables and views out of the SQL scripts in the resources,
 * working on tokens. The scripts are read once, at the first call of definitions or tableColumns,
 * and the result is kept for the life of the process. Tables give their names from the CREATE
 * TABLE parentheses, views from the select list of their first SELECT. Views that select "*" are
 * only noted while reading; bringStars fills them in afterwards, when the names of their sources
 * are known.
 */
#include "platform/data/defined_columns.h"
#include "platform/data/sql_text.h"

#include <QSet>

#include <functional>

namespace platform::data::detail {

using namespace sql;
using namespace Qt::StringLiterals;

namespace {

// The first spelling of a name stays; a later one that differs only in case is ignored.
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
    // Table constraints stand in the same comma list as columns, so an item that begins with one
    // of these words is not a column.
    static const QSet<QString> constraints = {u"primary"_s, u"unique"_s, u"check"_s, u"foreign"_s,
                                              u"constraint"_s};
    QStringList out;
    qsizetype open = 0;
    while (open < t.size() && !t[open].isPunct(u"("))
        ++open;
    // Without an opening parenthesis close is -1, so the loop below does not run and the list is
    // empty.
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
            // Only the first significant token after a top-level comma can name a column. "(a
            // INTEGER DEFAULT (1), b TEXT, UNIQUE (a, b))" gives a and b: the comma within
            // UNIQUE's parentheses is at depth 1 and starts no new item.
            first = false;
            if ((t[k].kind == Tok::Name || t[k].kind == Tok::Quoted) && !constraints.contains(t[k].text.toLower()))
                out << t[k].name();
        }
    }
    return out;
}

// A view whose list holds "*" gives the columns of what it reads under their names there.
using Stars = QHash<QString, QStringList>; // view -> the sources its "*" brings

void read(const QString& path, QHash<QString, Spellings>& into, Tables& tables, Stars& stars)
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
                    // Aliases go in first and plain columns over them, so where both have the same
                    // lower-case name the column's spelling is kept.
                    names = list.aliases;
                    for (auto it = list.columns.cbegin(); it != list.columns.cend(); ++it)
                        names.insert(it.key(), it.value());
                    if (list.star)
                        stars.insert(created.name.toLower(), sourceNames(t, k));
                    // Later SELECTs are not looked at: in a UNION the first branch names the
                    // result's columns.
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
        // A search index keeps its names in `into` but gets no ordered list, so tableColumns
        // returns empty for it. The entry is removed only here because `ordered` refers to it
        // during the loop.
        if (search)
            tables.columns.remove(created.name.toLower());
    }
}

// The names "*" brings into each view of `stars`, from a view of the store or of `under` (the
// store the side store reads through), a view over a view too.
void bringStars(QHash<QString, Spellings>& into, const Stars& stars, const QHash<QString, Spellings>* under)
{
    QSet<QString> done;
    std::function<void(const QString&)> bring = [&](const QString& view) {
        if (done.contains(view))
            return;
        done.insert(view); // before the sources: a view that reads itself ends here
        for (const QString& source : stars.value(view)) {
            // The source's own "*" is filled in first, so with a view A over a view B over a
            // table, B holds the table's names before A copies them.
            bring(source);
            const auto own = into.constFind(source);
            const Spellings* names = own != into.cend() ? &own.value() : nullptr;
            // A name in the view's own store hides the same name in the store beneath.
            if (!names && under && under->contains(source))
                names = &under->find(source).value();
            if (!names)
                continue;
            // Copied because into[view] may insert and rehash, which would leave `names` pointing
            // at moved data; for a view that reads itself it is also the very hash being added to.
            const Spellings copy = *names;
            for (auto it = copy.cbegin(); it != copy.cend(); ++it)
                add(into[view], it.value());
        }
    };
    for (auto it = stars.cbegin(); it != stars.cend(); ++it)
        bring(it.key());
}

struct Read {
    Definitions definitions;
    Tables tables;
};

const Read& schema()
{
    // A static local is initialised once even when several threads arrive together, and is const
    // afterwards, so callers may keep references into it.
    static const Read r = [] {
        Read out;
        Stars mainStars, sideStars;
        read(u":/db/main/tables.sql"_s, out.definitions.main, out.tables, mainStars);
        read(u":/db/main/views.sql"_s, out.definitions.main, out.tables, mainStars);
        read(u":/db/side/tables.sql"_s, out.definitions.side, out.tables, sideStars);
        read(u":/db/side/views.sql"_s, out.definitions.side, out.tables, sideStars);
        bringStars(out.definitions.main, mainStars, nullptr);
        // The main store's stars must be done before this, since side views copy names from main's
        // finished entries.
        bringStars(out.definitions.side, sideStars, &out.definitions.main);
        return out;
    }();
    return r;
}

} // namespace

// Works in two passes: the first finds where the select list ends, the second gathers the token
// positions of each item and lets `close` sort it into aliases, columns or star.
ListNames listNames(const Tokens& t, qsizetype select)
{
    ListNames out;
    qsizetype end = t.size();
    int depth = 0;
    for (qsizetype k = select + 1; k < t.size(); ++k) {
        if (t[k].isPunct(u"("))
            ++depth;
        else if (t[k].isPunct(u")")) {
            // A parenthesis closing below the starting depth belongs to the query around a
            // subselect, so the list ends there even without a FROM.
            if (--depth < 0) {
                end = k;
                break;
            }
        } else if (depth == 0 && t[k].isWord(u"from")) {
            end = k;
            break;
        }
    }
    // END is excluded so that a CASE expression without an alias gives no name.
    const auto isName = [&](qsizetype k) {
        return k >= 0 && (t[k].kind == Tok::Quoted || (t[k].kind == Tok::Name && !t[k].isWord(u"distinct")
                                                         && !t[k].isWord(u"all") && !t[k].isWord(u"end")));
    };
    // One item: its significant tokens at its own level.
    QList<qsizetype> item;
    bool nested = false;
    // A name, or names joined by dots: a column, its table's and its schema's names before it.
    const auto dotted = [&] {
        // Names must stand at even positions and dots at odd ones: "dbo.Produce.pro_name" is five
        // tokens and passes, while "d.x AS y" fails at AS and counts as an alias.
        for (qsizetype i = 0; i < item.size(); ++i)
            if (i % 2 == 0 ? !isName(item[i]) : !t[item[i]].isPunct(u"."))
                return false;
        return item.size() % 2 == 1;
    };
    // Takes the item's name from its last token. In "sum(x) AS Total, d.Name, p.*" the first item
    // has parentheses, so Total is an alias; d.Name gives the column Name; p.* is three tokens
    // with a dot in the middle and sets star.
    const auto close = [&] {
        if (!item.isEmpty() && isName(item.last())) {
            add(!nested && dotted() ? out.columns : out.aliases, t[item.last()].name());
        } else if (!item.isEmpty() && !nested && t[item.last()].isPunct(u"*")
                   && (item.size() == 1 || (item.size() == 3 && t[item[1]].isPunct(u".")))) {
            out.star = true;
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
            // The closing parenthesis is kept so that "count(x)" without an alias ends in ")" and
            // gives no name, instead of passing for a column called count.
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
    // The last item has no comma after it to close it.
    close();
    return out;
}

// Scans to the end of the text without tracking depth, so the FROM of a subquery adds its sources
// as well.
QStringList sourceNames(const Tokens& t, qsizetype select)
{
    QStringList out;
    for (qsizetype k = select; k < t.size(); ++k) {
        if (!(t[k].isWord(u"from") || t[k].isWord(u"join")))
            continue;
        qsizetype n = nextSignificant(t, k + 1);
        while (n >= 0 && t[n].isPunct(u"("))
            n = nextSignificant(t, n + 1);
        if (n >= 0 && t[n].name().compare(u"dbo", Qt::CaseInsensitive) == 0 && n + 1 < t.size() && t[n + 1].isPunct(u"."))
            n = nextSignificant(t, n + 2);
        // After "FROM (" a SELECT may follow instead of a name; it is passed over, and its own
        // FROM is met later in the scan.
        if (n >= 0 && (t[n].kind == Tok::Name || t[n].kind == Tok::Quoted) && !t[n].isWord(u"select"))
            out << t[n].name().toLower();
    }
    return out;
}

const Definitions& definitions() { return schema().definitions; }

QStringList tableColumns(const QString& table) { return schema().tables.columns.value(table.toLower()); }

} // namespace platform::data::detail
