#include "platform/data/backend.h"
#include "platform/core/failure.h"
#include "platform/data/session.h"
#include "platform/data/sql_text.h"

// What both backends do alike; each store's own is in backend_files.cpp and backend_server.cpp.
namespace platform::data::detail {

using namespace Qt::StringLiterals;

QString Backend::mark(int i) const { return (target() == SqlTarget::Postgres ? u'$' : u'?') + QString::number(i); }

QString Backend::sameAs(const QString& column, int i) const
{
    return column + (target() == SqlTarget::Postgres ? u" IS NOT DISTINCT FROM "_s : u" IS "_s) + mark(i);
}

AdaptedStatement Backend::adaptRead(const QString& sql, bool* crosstab)
{
    AdaptedStatement st;
    st.sql = adaptCrosstab(
        sql,
        [this](const QString& text) {
            QVariantList values;
            query(text, {}, [&](const QVariantList& row) { values << row.value(0); });
            return values;
        },
        target());
    const bool pivot = !st.sql.isEmpty();
    if (crosstab)
        *crosstab = pivot;
    if (!pivot)
        st = adaptStatement(sql, target());
    return st;
}

Backend::ReadText Backend::readText(const QString& sql, bool recordsetOrder)
{
    ReadText r;
    bool crosstab = false;
    r.st = adaptRead(sql, &crosstab);
    r.st.sql = statementBody(r.st.sql);
    if (recordsetOrder && !crosstab) {
        r.st.sql = withTotalOrder(r.st.sql, &r.carried);
        const sql::Tokens t = sql::tokenize(r.st.sql);
        const Shape shape = shapeOf(t);
        const QString carrier = shape.single ? rowidCarrier(shape) : QString();
        if (carrier == u"v" || ((carrier == u"r" || carrier == u"p") && r.st.params.isEmpty())) {
            r.st.sql = rowidQuery(t, shape).sql;
            r.hidden = 1;
        }
    }
    r.st.sql = narrowed(r.st.sql);
    return r;
}

qint64 Backend::countRows(const QString& sql)
{
    const AdaptedStatement a = readText(sql, false).st;
    return scalar(u"SELECT count(*) FROM ("_s + a.sql + u"\n) AS counted"_s, a.params).toLongLong();
}

Backend& backendOf(const Session* session)
{
    if (!session || !session->backend)
        throw Failure(u"Operation is not allowed when the object is closed."_s);
    return *session->backend;
}

} // namespace platform::data::detail
