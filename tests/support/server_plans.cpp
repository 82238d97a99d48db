/*
 * Counts the rows a statement's scans take from one table, by running it under EXPLAIN ANALYZE and
 * adding up the JSON plan tree.
 */
#include "support/server_plans.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmar_test {

namespace {

qint64 taken(const QJsonObject& node, const QString& table)
{
    qint64 rows = 0;
    // Row counts are averages per loop, so they are multiplied by the loops: 3 returned and 2
    // filtered out over 4 loops count 20. A key the node lacks reads as 0.
    if (node.value(u"Relation Name").toString() == table)
        rows += qint64((node.value(u"Actual Rows").toDouble() + node.value(u"Rows Removed by Filter").toDouble()
                        + node.value(u"Rows Removed by Index Recheck").toDouble())
                       * node.value(u"Actual Loops").toDouble());
    for (const QJsonValue& child : node.value(u"Plans").toArray())
        rows += taken(child.toObject(), table);
    return rows;
}

} // namespace

qint64 rowsTakenFrom(platform::data::ServerSession& server, const platform::data::AdaptedStatement& st,
                     const QString& table)
{
    QString json;
    server.stream(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) ") + st.sql, st.params,
                  [&](const QVariantList& row) { json += row.value(0).toString(); });
    return taken(QJsonDocument::fromJson(json.toUtf8()).array().at(0).toObject().value(u"Plan").toObject(), table);
}

} // namespace velmar_test
