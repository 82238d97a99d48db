/*
 * Prepares query texts for either store: adaptRead() changes the dialect, readText() adds order,
 * row key and narrowing, and countRows() wraps the result in a count. What differs between stores
 * is asked through virtual methods, and statements run through driver().
 */
#include "platform/data/backend_reading.h"
#include "platform/data/select_shape.h"
#include "platform/data/server_texts.h"
#include "platform/data/sql_text.h"

// What both backends' readings do alike; each store's own is in backend_files.cpp and
// backend_server.cpp.
namespace platform::data::detail {

using namespace Qt::StringLiterals;

AdaptedStatement ReadingPolicy::adaptRead(const QString& sql, bool* crosstab)
{
    Driver& store = driver();
    AdaptedStatement st;
    QVariantList pivots;
    // The callback fetches the pivot values that become columns; an empty result means the text is
    // no crosstab. `pivots` outlives the call so that the recording below can reuse the values
    // without a second query.
    st.sql = adaptCrosstab(
        sql,
        [&](const QString& text) {
            store.query(text, {}, [&](const QVariantList& row) { pivots << row.value(0); });
            return pivots;
        },
        store.target());
    const bool pivot = !st.sql.isEmpty();
    if (crosstab)
        *crosstab = pivot;
    if (!pivot) {
        st = adaptStatement(sql, store.target());
        noteServerRead(store, sql, st.sql);
    } else if (recordingServerTexts()) {
        // The server reads the same pivot values first.
        noteAdaptedServerText(store, adaptCrosstab(sql, [&](const QString& text) {
            noteAdaptedServerText(store, text);
            return pivots;
        }, SqlTarget::Postgres));
    }
    return st;
}

ReadingPolicy::ReadText ReadingPolicy::readText(const QString& sql, bool recordsetOrder)
{
    ReadText r;
    bool crosstab = false;
    r.st = adaptRead(sql, &crosstab);
    r.st.sql = statementBody(r.st.sql);
    if (recordsetOrder && !crosstab) {
        r.st.sql = withTotalOrder(r.st.sql, &r.carried);
        // Tokenized again because withTotalOrder() may have changed the text, and the old
        // positions would no longer fit it.
        const sql::Tokens t = sql::tokenize(r.st.sql);
        const Shape shape = shapeOf(t);
        const QString carrier = shape.single ? rowidCarrier(shape) : QString();
        // A table's key is added only when no values are bound, a view's in either case. hidden =
        // 1 tells the cursor to skip that first column.
        if (carrier == u"v" || ((carrier == u"r" || carrier == u"p") && r.st.params.isEmpty())) {
            r.st.sql = rowidQuery(t, shape).sql;
            r.hidden = 1;
        }
    }
    r.st.sql = narrowed(r.st.sql);
    return r;
}

qint64 ReadingPolicy::countRows(const QString& sql)
{
    const AdaptedStatement a = readText(sql, false).st;
    // The line break keeps a trailing -- comment in the text from swallowing the closing
    // parenthesis. The text is read without record set order, which a count has no use for.
    return driver().scalar(u"SELECT count(*) FROM ("_s + a.sql + u"\n) AS counted"_s, a.params).toLongLong();
}

} // namespace platform::data::detail
