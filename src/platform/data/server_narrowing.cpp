#include "platform/core/failure.h"
#include "platform/data/backend_impl.h"
#include "platform/data/like_terms.h"
#include "platform/data/sql_text.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

// The server's LIKEs narrowed as the files' are (trigram_search.cpp) where a column only holds
// the values of a short list: a name the register copies from a code table. The pattern is tried
// on the list first, and the rows of the names it matches are read from the column's index in its
// order: a broad filter on a product's name reads its own rows, not the three quarters of the
// register that sort before them. (The server's trigram indexes serve the number searches by
// themselves.)
namespace platform::data::detail {

using namespace Qt::StringLiterals;

namespace {

QMutex& valuesGuard()
{
    static QMutex m;
    return m;
}
QHash<QString, QString>& valuesCache()
{
    static QHash<QString, QString> cache;
    return cache;
}

// The view of the values the column can hold ("<table>_values_<column>" beside its table, its
// column v), qualified, or empty: the column is found in the plan of a read of it alone, which
// must be a scan of one table giving that table's column as it is.
QString valuesOf(ServerSession& server, const QString& fromText, const QString& columnRef)
{
    QString json;
    server.stream(u"EXPLAIN (VERBOSE, FORMAT JSON) SELECT "_s + columnRef + u" FROM "_s + fromText, {},
                  [&json](const QVariantList& row) { json += row.value(0).toString(); });
    const QJsonObject plan = QJsonDocument::fromJson(json.toUtf8()).array().at(0).toObject().value(u"Plan").toObject();
    const QString table = plan.value(u"Relation Name").toString();
    const QString schema = plan.value(u"Schema").toString();
    const QJsonArray output = plan.value(u"Output").toArray();
    const QString prefix = plan.value(u"Alias").toString() + u'.';
    if (table.isEmpty() || output.size() != 1 || !output.at(0).toString().startsWith(prefix))
        return {};
    const QString column = output.at(0).toString().mid(prefix.size());
    if (column.isEmpty() || column.contains(u'(') || column.contains(u' '))
        return {};
    const QString values = quotedName(schema) + u'.' + quotedName(table + u"_values_"_s + column);
    return server.scalar(u"SELECT to_regclass($1)::text"_s, {values}).isNull() ? QString() : values;
}

} // namespace

QString ServerBackend::narrowed(const QString& sql)
{
    // A look-up that fails inside a transaction would end it: the writes' reads are left as they are.
    if (!sql.contains(u"like"_s, Qt::CaseInsensitive) || session_->inTransaction())
        return sql;
    const sql::Tokens t = sql::tokenize(sql);
    const LikeTerms found = likeTerms(t, true);
    QList<LikeTerm> narrowed;
    QStringList texts;
    for (const LikeTerm& term : found.terms) {
        const QString key = place() + u'\x1f' + found.fromText + u'\x1f' + term.columnRef;
        QString values;
        bool known = false;
        {
            QMutexLocker lock(&valuesGuard());
            const auto it = valuesCache().constFind(key);
            known = it != valuesCache().constEnd();
            values = known ? *it : QString();
        }
        if (!known) {
            try {
                values = valuesOf(*session_, found.fromText, term.columnRef);
            } catch (const Failure&) {
                values.clear(); // the statement itself will tell
            }
            QMutexLocker lock(&valuesGuard());
            if (valuesCache().size() >= 1024)
                valuesCache().clear();
            valuesCache().insert(key, values);
        }
        if (values.isEmpty())
            continue;
        // An array of the few names, so that the index gives the rows of each in its order.
        narrowed << term;
        texts << u"("_s + term.like + u" AND "_s + term.columnRef + u" = ANY (ARRAY(SELECT v FROM "_s + values + u" WHERE v "_s
                     + term.op + u' ' + term.pattern + u")))"_s;
    }
    if (narrowed.isEmpty())
        return sql;
    qsizetype k = 0;
    return withTermsReplaced(t, narrowed, [&](const LikeTerm&) { return texts[k++]; });
}

} // namespace platform::data::detail
