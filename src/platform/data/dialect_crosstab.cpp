/*
 * Turns a TRANSFORM statement into one SELECT by finding its top-level clauses among the tokens
 * and joining the pieces anew. The column values come from a fixed IN list or, without one, from a
 * query given to distinctValues, which therefore runs before the final text is built. Each text
 * built here is adapted to the target as a whole, so its pieces stay as the statement wrote them.
 */
#include "platform/core/failure.h"
#include "platform/data/dialect.h"
#include "platform/data/dialect_rewrite.h"
#include "platform/data/sql_tokens.h"

// Jet's crosstab (TRANSFORM ... PIVOT) written as one SELECT with a column per pivot value.
namespace platform::data {

using namespace sql;
using namespace Qt::StringLiterals;
using detail::literal;
using detail::quoteIdent;

// An empty result means the text is no crosstab; a crosstab that lacks a needed clause throws
// Failure instead.
QString adaptCrosstab(const QString& sql,
                      const std::function<QVariantList(const QString& adaptedSql)>& distinctValues,
                      SqlTarget target)
{
    // Every Open asks; only a text that begins with TRANSFORM is worth taking apart.
    if (!QStringView(sql).trimmed().startsWith(u"transform", Qt::CaseInsensitive))
        return {};
    const Tokens t = tokenize(sql);
    const qsizetype first = nextSignificant(t, 0);
    if (first < 0 || !t[first].isWord(u"transform"))
        return {};

    // Top-level positions of SELECT, FROM, GROUP BY / ORDER BY and PIVOT.
    qsizetype select = -1, from = -1, tail = -1, pivot = -1;
    int depth = 0;
    // Words inside parentheses are passed over, so a subquery's FROM or GROUP BY is not taken for
    // the statement's own.
    for (qsizetype i = first + 1; i < t.size(); ++i) {
        const Token& tok = t[i];
        if (tok.isPunct(u"("))
            ++depth;
        else if (tok.isPunct(u")"))
            --depth;
        else if (depth != 0)
            continue;
        else if (select < 0 && tok.isWord(u"select"))
            select = i;
        else if (select >= 0 && from < 0 && tok.isWord(u"from"))
            from = i;
        else if (from >= 0 && tail < 0 && (tok.isWord(u"group") || tok.isWord(u"order")))
            tail = i;
        else if (tok.isWord(u"pivot"))
            pivot = i;
    }
    if (select < 0 || from < 0 || pivot < 0)
        throw Failure(QStringLiteral("Syntax error in TRANSFORM statement."));
    // Without GROUP BY or ORDER BY before PIVOT, the FROM and WHERE text runs up to PIVOT itself.
    if (tail < 0 || tail > pivot)
        tail = pivot;

    // The aggregate: name ( argument ) [AS alias]
    const qsizetype aggName = nextSignificant(t, first + 1);
    const qsizetype aggOpen = nextSignificant(t, aggName + 1);
    if (aggName < 0 || aggOpen < 0 || !t[aggOpen].isPunct(u"(") || aggOpen > select)
        throw Failure(QStringLiteral("Syntax error in TRANSFORM statement."));
    const qsizetype aggClose = matchingParen(t, aggOpen);
    if (aggClose < 0 || aggClose > select)
        throw Failure(QStringLiteral("Syntax error in TRANSFORM statement."));
    const QString aggregate = t[aggName].text;
    const QString argument = join(t, aggOpen + 1, aggClose).trimmed();

    // The pivot expression, with an optional fixed IN (...) list of column values.
    qsizetype pivotEnd = t.size();
    // A closing semicolon would otherwise end up inside the conditions built from the expression.
    while (pivotEnd > pivot + 1 && (!t[pivotEnd - 1].significant() || t[pivotEnd - 1].isPunct(u";")))
        --pivotEnd;
    QVariantList values;
    bool fixedValues = false;
    depth = 0;
    for (qsizetype i = pivot + 1; i < pivotEnd; ++i) {
        if (t[i].isPunct(u"("))
            ++depth;
        else if (t[i].isPunct(u")"))
            --depth;
        else if (depth == 0 && t[i].isWord(u"in")) {
            const qsizetype open = nextSignificant(t, i + 1);
            const qsizetype close = open >= 0 ? matchingParen(t, open) : -1;
            if (close < 0)
                break;
            for (qsizetype k = open + 1; k < close; ++k) {
                if (t[k].kind == Tok::String)
                    values << t[k].stringValue();
                else if (t[k].kind == Tok::Number)
                    values << t[k].text.toDouble();
            }
            // Set even when the list yields no value, so a fixed list always keeps the distinct
            // query from running; its order becomes the column order.
            fixedValues = true;
            pivotEnd = i;
            break;
        }
    }
    const QString pivotExpr = join(t, pivot + 1, pivotEnd).trimmed();
    const QString fromWhere = join(t, from, tail);

    // ORDER BY 1 sorts the values and with them the new columns.
    if (!fixedValues)
        values = distinctValues(adaptSql(u"SELECT DISTINCT "_s + pivotExpr + u' ' + fromWhere.trimmed()
                                         + u" ORDER BY 1"_s, target));

    // One column per pivot value; a cell without rows stays empty (NULL), as Jet leaves it.
    QStringList cells;
    // The outer CASE matters for Count, which gives 0 over no rows where the cell must be NULL.
    // For pivot value 3, a group with no matching row sums its ones to 0, fails the > 0 test and
    // yields NULL; with two matching rows the sum is 2 and the aggregate runs over those two
    // alone.
    for (const QVariant& v : values) {
        // IS compares with NULL as well; the server spells it out.
        const QString cond = u"("_s + pivotExpr
                             + (target == SqlTarget::Postgres ? u") IS NOT DISTINCT FROM "_s : u") IS "_s) + literal(v);
        // Count(*) has no operand to put after THEN, so a 1 stands for each matching row.
        const QString inner = argument == u"*" ? u"1"_s : u"("_s + argument + u')';
        const QString name = v.isNull() ? u"<>"_s : v.toString();
        cells << u"CASE WHEN SUM(CASE WHEN "_s + cond + u" THEN 1 ELSE 0 END) > 0 THEN "_s
                     + aggregate + u"(CASE WHEN "_s + cond + u" THEN "_s + inner
                     + u" END) END AS "_s + quoteIdent(name, target);
    }
    QString selectList = join(t, select + 1, from).trimmed();
    if (!cells.isEmpty())
        selectList += u", "_s + cells.join(u", "_s);
    // The statement's own GROUP BY and ORDER BY come along here; the text from PIVOT on is
    // dropped.
    return adaptSql(u"SELECT "_s + selectList + u' ' + join(t, from, pivot).trimmed(), target);
}

} // namespace platform::data
