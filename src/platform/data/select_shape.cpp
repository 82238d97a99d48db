#include "platform/data/select_shape.h"

#include <QSet>
#include <QStringList>

#include <sqlite3.h>

namespace platform::data::detail {

using namespace Qt::StringLiterals;

Shape shapeOf(const sql::Tokens& t)
{
    Shape s;
    const qsizetype select = sql::nextSignificant(t, 0);
    if (select < 0 || !t[select].isWord(u"select"))
        return s;
    s.end = t.size();
    if (const qsizetype last = sql::prevSignificant(t, t.size() - 1); last >= 0 && t[last].isPunct(u";"))
        s.end = last;
    qsizetype i = select + 1;
    const qsizetype q = sql::nextSignificant(t, i);
    if (q >= 0 && t[q].isWord(u"distinct"))
        return s;
    if (q >= 0 && t[q].isWord(u"all"))
        i = q + 1;
    s.afterSelect = i;

    static const QStringList aggregates = {u"count"_s, u"sum"_s,   u"min"_s, u"max"_s,
                                           u"avg"_s,   u"total"_s, u"group_concat"_s, u"string_agg"_s};
    // An aggregate inside a call ("coalesce(max(x), 0)") groups the rows as well; one inside a
    // subquery of the list does not.
    int depth = 0;
    int subquery = -1; // the depth a subquery of the list opened at, or -1
    for (; i < s.end; ++i) {
        const sql::Token& tok = t[i];
        if (tok.isPunct(u"(")) {
            ++depth;
            const qsizetype inner = sql::nextSignificant(t, i + 1);
            if (subquery < 0 && inner >= 0 && t[inner].isWord(u"select"))
                subquery = depth;
        } else if (tok.isPunct(u")")) {
            if (depth == subquery)
                subquery = -1;
            --depth;
        } else if (depth == 0 && tok.isWord(u"from"))
            break;
        else if (subquery < 0 && tok.kind == sql::Tok::Name && aggregates.contains(tok.text.toLower())) {
            const qsizetype open = sql::nextSignificant(t, i + 1);
            if (open >= 0 && t[open].isPunct(u"("))
                return s;
        }
    }
    if (i >= s.end)
        return s;
    s.listEnd = i;

    // FROM name [. name] [[AS] alias]
    qsizetype k = sql::nextSignificant(t, i + 1);
    if (k < 0 || !(t[k].kind == sql::Tok::Name || t[k].kind == sql::Tok::Quoted))
        return s;
    const qsizetype sourceStart = k;
    s.name = t[k].name();
    qsizetype tableEnd = k + 1;
    if (k + 2 < s.end && t[k + 1].isPunct(u".")
        && (t[k + 2].kind == sql::Tok::Name || t[k + 2].kind == sql::Tok::Quoted)) {
        s.schema = s.name;
        s.name = t[k + 2].name();
        tableEnd = k + 3;
    }
    s.table = sql::join(t, sourceStart, tableEnd);
    s.qualifier = s.table;
    static const QStringList clauseWords = {u"where"_s, u"order"_s, u"limit"_s};
    // Words that end a source rather than name it.
    static const QStringList notAlias = {u"where"_s,  u"order"_s, u"limit"_s,   u"group"_s,     u"having"_s,
                                         u"union"_s,  u"intersect"_s, u"except"_s, u"window"_s, u"offset"_s,
                                         u"inner"_s,  u"left"_s,  u"right"_s,   u"full"_s,      u"cross"_s,
                                         u"natural"_s, u"join"_s, u"on"_s,      u"using"_s};
    qsizetype next = sql::nextSignificant(t, tableEnd);
    qsizetype sourceEnd = tableEnd;
    if (next >= 0 && next < s.end && t[next].isWord(u"as"))
        next = sql::nextSignificant(t, next + 1);
    if (next >= 0 && next < s.end && (t[next].kind == sql::Tok::Name || t[next].kind == sql::Tok::Quoted)
        && !(t[next].kind == sql::Tok::Name && notAlias.contains(t[next].text.toLower()))) {
        s.qualifier = t[next].text;
        sourceEnd = next + 1;
        next = sql::nextSignificant(t, next + 1);
    }
    // Anything but a clause after the source joins another to it.
    const bool joined = next >= 0 && next < s.end && !clauseWords.contains(t[next].text.toLower());
    s.sourceText = sql::join(t, sourceStart, sourceEnd);

    depth = 0;
    for (qsizetype j = sourceEnd; j < s.end; ++j) {
        const sql::Token& tok = t[j];
        if (tok.isPunct(u"("))
            ++depth;
        else if (tok.isPunct(u")"))
            --depth;
        else if (depth != 0 || tok.kind != sql::Tok::Name)
            continue;
        else if (tok.isWord(u"group") || tok.isWord(u"having") || tok.isWord(u"union")
                 || tok.isWord(u"intersect") || tok.isWord(u"except") || tok.isWord(u"window"))
            return s;
        else if (tok.isWord(u"where") && s.where < 0)
            s.where = j;
        else if (tok.isWord(u"order") && s.orderBy < 0)
            s.orderBy = j;
        else if (tok.isWord(u"limit") && s.limit < 0)
            s.limit = j;
    }
    s.rows = true;
    s.single = !joined;
    return s;
}

namespace {

// The top-level ORDER BY with each term that names a column by its place moved one place on, for
// a select list that gains a column in front.
QString orderAfterOneMore(const sql::Tokens& t, const Shape& shape)
{
    if (shape.orderBy < 0)
        return sql::join(t, shape.listEnd, t.size());
    sql::Tokens moved = t;
    const qsizetype end = shape.limit >= 0 ? shape.limit : shape.end;
    int depth = 0;
    for (qsizetype k = shape.orderBy; k < end; ++k) {
        if (moved[k].isPunct(u"("))
            ++depth;
        else if (moved[k].isPunct(u")"))
            --depth;
        if (depth != 0 || moved[k].kind != sql::Tok::Number)
            continue;
        const qsizetype before = sql::prevSignificant(t, k - 1), after = sql::nextSignificant(t, k + 1);
        const bool termStart = before >= 0 && (t[before].isWord(u"by") || t[before].isPunct(u","));
        const bool termEnd = after < 0 || after >= end || t[after].isPunct(u",") || t[after].isWord(u"asc")
                             || t[after].isWord(u"desc") || t[after].isWord(u"nulls") || t[after].isPunct(u";");
        bool whole = false;
        const int place = moved[k].text.toInt(&whole);
        if (termStart && termEnd && whole)
            moved[k].text = QString::number(place + 1);
    }
    return sql::join(moved, shape.listEnd, moved.size());
}

} // namespace

RowidQuery rowidQuery(const sql::Tokens& t, const Shape& shape)
{
    const QString list = sql::join(t, shape.afterSelect, shape.listEnd).trimmed();
    QString out = sql::join(t, 0, shape.afterSelect) + u' ' + shape.qualifier + u".rowid, "_s + list + u' ';
    out += orderAfterOneMore(t, shape);
    const sql::Tokens withRowid = sql::tokenize(out);
    return {inRowidOrder(withRowid, shapeOf(withRowid)), u"SELECT "_s + shape.qualifier + u".rowid, "_s + list + u" FROM "_s + shape.sourceText + u" WHERE "_s
                     + shape.qualifier + u".rowid = ?1"_s};
}

QString inRowidOrder(const sql::Tokens& t, const Shape& shape)
{
    if (shape.orderBy >= 0)
        return sql::join(t, 0);
    const qsizetype orderAt = shape.limit >= 0 ? shape.limit : shape.end;
    return sql::join(t, 0, orderAt).trimmed() + u" ORDER BY "_s + shape.qualifier + u".rowid "_s
           + sql::join(t, orderAt, t.size());
}

QString withRowKeyLast(const sql::Tokens& t, const Shape& shape, bool carriesRowKey)
{
    if (!shape.rows || shape.orderBy < 0 || !carriesRowKey)
        return sql::join(t, 0);
    qsizetype end = shape.limit >= 0 ? shape.limit : shape.end;
    while (end > shape.orderBy && !t[end - 1].significant())
        --end;
    // The way the last key goes, as an index that ends with the row key gives them read either
    // way (and as the files' indexes do). A key that is a row key already leaves nothing tied.
    bool down = false;
    int depth = 0;
    QStringList term;
    const auto rowKey = [&term] {
        return (term.size() == 1 && term[0] == u"rowid")
               || (term.size() == 3 && term[1] == u"." && term[2] == u"rowid");
    };
    for (qsizetype k = sql::nextSignificant(t, shape.orderBy + 1) + 1; k > 0 && k < end; ++k) {
        if (!t[k].significant())
            continue;
        depth += t[k].isPunct(u"(") ? 1 : t[k].isPunct(u")") ? -1 : 0;
        if (depth == 0 && t[k].isPunct(u",")) {
            if (rowKey())
                return sql::join(t, 0);
            down = false;
            term.clear();
        } else if (depth == 0 && t[k].isWord(u"desc")) {
            down = true;
        } else if (!(depth == 0 && (t[k].isWord(u"asc") || t[k].isWord(u"nulls") || t[k].isWord(u"first")
                                      || t[k].isWord(u"last")))) {
            term << t[k].name().toLower();
        }
    }
    if (rowKey())
        return sql::join(t, 0);
    return sql::join(t, 0, end) + u", "_s + shape.qualifier + u".rowid"_s + (down ? u" DESC"_s : QString())
           + sql::join(t, end);
}

QString withGroupKeysLast(const sql::Tokens& t)
{
    const QString same = sql::join(t, 0);
    const qsizetype select = sql::nextSignificant(t, 0);
    if (select < 0 || !t[select].isWord(u"select"))
        return same;
    if (const qsizetype q = sql::nextSignificant(t, select + 1); q >= 0 && t[q].isWord(u"distinct"))
        return same;
    qsizetype end = t.size();
    if (const qsizetype last = sql::prevSignificant(t, t.size() - 1); last >= 0 && t[last].isPunct(u";"))
        end = last;
    qsizetype group = -1, groupEnd = -1, order = -1, orderEnd = -1;
    int depth = 0;
    for (qsizetype k = select + 1; k < end; ++k) {
        const sql::Token& tok = t[k];
        depth += tok.isPunct(u"(") ? 1 : tok.isPunct(u")") ? -1 : 0;
        if (depth != 0 || tok.kind != sql::Tok::Name)
            continue;
        const qsizetype next = sql::nextSignificant(t, k + 1);
        const bool by = next >= 0 && t[next].isWord(u"by");
        if (tok.isWord(u"union") || tok.isWord(u"intersect") || tok.isWord(u"except"))
            return same;
        if (group >= 0 && groupEnd < 0 && (tok.isWord(u"having") || tok.isWord(u"window") || tok.isWord(u"order")
                                           || tok.isWord(u"limit")))
            groupEnd = k;
        if (order >= 0 && orderEnd < 0 && (tok.isWord(u"limit") || tok.isWord(u"offset")))
            orderEnd = k;
        if (tok.isWord(u"group") && by && group < 0)
            group = next + 1;
        else if (tok.isWord(u"order") && by && order < 0)
            order = next + 1;
    }
    if (group < 0 || order < 0)
        return same;
    if (groupEnd < 0)
        groupEnd = end;
    if (orderEnd < 0)
        orderEnd = end;
    while (orderEnd > order && !t[orderEnd - 1].significant())
        --orderEnd;
    // The terms between `from` and `to`, split at their commas: each as written and as compared.
    struct Term {
        QString text, key;
    };
    const auto terms = [&t](qsizetype from, qsizetype to, bool* down) {
        QList<Term> out{{}};
        int d = 0;
        for (qsizetype k = from; k < to; ++k) {
            d += t[k].isPunct(u"(") ? 1 : t[k].isPunct(u")") ? -1 : 0;
            if (d == 0 && t[k].isPunct(u",")) {
                out << Term{};
                if (down)
                    *down = false;
                continue;
            }
            if (d == 0 && down && (t[k].isWord(u"asc") || t[k].isWord(u"desc") || t[k].isWord(u"nulls")
                                   || t[k].isWord(u"first") || t[k].isWord(u"last"))) {
                *down = *down || t[k].isWord(u"desc");
                continue;
            }
            out.back().text += t[k].text;
            if (t[k].significant())
                out.back().key += t[k].text.toLower();
        }
        return out;
    };
    bool down = false;
    QStringList ordered;
    for (const Term& o : terms(order, orderEnd, &down))
        ordered << o.key;
    QString added;
    for (const Term& g : terms(group, groupEnd, nullptr))
        if (!g.key.isEmpty() && !ordered.contains(g.key))
            added += u", "_s + g.text.trimmed() + (down ? u" DESC"_s : QString());
    return added.isEmpty() ? same : sql::join(t, 0, orderEnd) + added + sql::join(t, orderEnd);
}

bool namesRowid(const sql::Tokens& t, const Shape& shape)
{
    for (qsizetype k = shape.afterSelect; k >= 0 && k < shape.listEnd; ++k)
        if (t[k].isWord(u"rowid"))
            return true;
    return false;
}

// A view read with no order of its own gives its rows on the files in the rowid order of the
// table it reads from first (lines in the order they were entered); the server's scan gives
// them as they lie, and a changed row lies last. A view over one leading table carries that
// table's rowid as its last column, "rowid", which a reader that gives no order of its own
// orders by, a sort ends with, and "*" leaves unshown; one that counts pays nothing for it.
QString withLeadingRowid(const QString& createView, const std::function<bool(const QString&)>& carries)
{
    using sql::Tok;
    const sql::Tokens t = sql::tokenize(createView);
    qsizetype i = 0;
    for (; i < t.size() && !t[i].isWord(u"as"); ++i) {
    }
    const qsizetype select = sql::nextSignificant(t, i + 1);
    if (select < 0 || !t[select].isWord(u"select"))
        return {};
    qsizetype end = t.size();
    if (const qsizetype last = sql::prevSignificant(t, t.size() - 1); last >= 0 && t[last].isPunct(u";"))
        end = last;
    if (const qsizetype q = sql::nextSignificant(t, select + 1); q >= 0 && t[q].isWord(u"distinct"))
        return {};
    static const QSet<QString> stops = {u"group"_s, u"having"_s, u"order"_s, u"limit"_s, u"union"_s,
                                        u"except"_s, u"intersect"_s, u"window"_s, u"offset"_s};
    static const QSet<QString> notAlias = {u"where"_s, u"left"_s, u"right"_s, u"inner"_s, u"join"_s, u"cross"_s,
                                           u"full"_s, u"natural"_s, u"on"_s};
    QString qualifier;
    qsizetype from = -1;
    int depth = 0;
    for (qsizetype k = select + 1; k < end; ++k) {
        if (t[k].isPunct(u"("))
            ++depth;
        else if (t[k].isPunct(u")"))
            --depth;
        else if (depth == 0 && from < 0 && t[k].isPunct(u"*"))
            return {}; // "*" brings the source's own columns, its row key too where it carries one
        else if (depth != 0 || t[k].kind != Tok::Name)
            continue;
        else if (stops.contains(t[k].text.toLower()))
            return {};
        else if (qualifier.isEmpty() && t[k].isWord(u"from")) {
            from = k;
            const qsizetype source = sql::nextSignificant(t, k + 1);
            if (source < 0 || t[source].kind != Tok::Name)
                return {};
            if (carries && !carries(t[source].text))
                return {};
            qualifier = t[source].text;
            qsizetype alias = sql::nextSignificant(t, source + 1);
            if (alias >= 0 && t[alias].isWord(u"as"))
                alias = sql::nextSignificant(t, alias + 1);
            if (alias >= 0 && alias < end && t[alias].kind == Tok::Name && !notAlias.contains(t[alias].text.toLower()))
                qualifier = t[alias].text;
        }
    }
    if (qualifier.isEmpty())
        return {};
    QString list = sql::join(t, 0, from);
    while (!list.isEmpty() && list.back().isSpace())
        list.chop(1);
    return list + u", "_s + qualifier + u".rowid AS rowid\n"_s + sql::join(t, from);
}

QString rereadWhere(const sql::Tokens& t, const Shape& shape, const QString& where)
{
    return u"SELECT "_s + sql::join(t, shape.afterSelect, shape.listEnd).trimmed() + u" FROM "_s + shape.sourceText
           + u" WHERE "_s + where;
}

// A bracketed join is read by SQLite as a subquery, and a column name it holds twice there
// ("b.Doc_No" beside "d.doc_no") comes out as "Doc_No:1"; the field keeps the column's own
// name, as the server gives it, so a report bound to "doc_no" still finds it.
QString resultName(sqlite3_stmt* s, int column)
{
    const QString name = QString::fromUtf8(sqlite3_column_name(s, column));
    const qsizetype colon = name.lastIndexOf(u':');
    if (colon <= 0 || colon == name.size() - 1)
        return name;
    for (qsizetype i = colon + 1; i < name.size(); ++i)
        if (!name[i].isDigit())
            return name;
    const QString base = name.left(colon);
    const char* origin = sqlite3_column_origin_name(s, column);
    if (!origin || base.compare(QString::fromUtf8(origin), Qt::CaseInsensitive) != 0)
        return name;
    return base;
}

} // namespace platform::data::detail
