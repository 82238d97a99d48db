#include "platform/data/select_shape.h"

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
    qsizetype next = sql::nextSignificant(t, tableEnd);
    qsizetype sourceEnd = tableEnd;
    if (next >= 0 && next < s.end && t[next].isWord(u"as"))
        next = sql::nextSignificant(t, next + 1);
    if (next >= 0 && next < s.end && (t[next].kind == sql::Tok::Name || t[next].kind == sql::Tok::Quoted)
        && !clauseWords.contains(t[next].text.toLower())) {
        s.qualifier = t[next].text;
        sourceEnd = next + 1;
        next = sql::nextSignificant(t, next + 1);
    }
    if (next >= 0 && next < s.end && !clauseWords.contains(t[next].text.toLower()))
        return s;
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
        else if (tok.isWord(u"order") && s.orderBy < 0)
            s.orderBy = j;
        else if (tok.isWord(u"limit") && s.limit < 0)
            s.limit = j;
    }
    s.single = true;
    return s;
}

RowidQuery rowidQuery(const sql::Tokens& t, const Shape& shape)
{
    const QString list = sql::join(t, shape.afterSelect, shape.listEnd).trimmed();
    QString out = sql::join(t, 0, shape.afterSelect) + u' ' + shape.qualifier + u".rowid, "_s + list + u' ';
    out += sql::join(t, shape.listEnd, t.size());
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
