#include "backup/transfer_parts.h"

#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "platform/data/server_snapshot.h"
#include "platform/data/session.h"

#include <optional>

// A received transfer file merged into this site's stores, on the files or on the server.
namespace backup {

namespace data = platform::data;
namespace detail = platform::data::detail;
using platform::Failure;
using namespace transfer;

namespace {

// Where one table's merge runs: this site's table, the received rows (the attached file's table,
// or the server's copy of them) with their order in the file, and a runner of statements.
struct MergePlace {
    QString ours;
    QString theirs;
    QString order; // the received rows' place in the file
    QString matches; // the temporary table pairing received rows with this site's
    QStringList columns; // shared by both, in our spelling
    std::function<int(const QString&, const QVariantList&)> exec;
};

// Merges the received rows of one table into the stores: each chosen received row finds this
// site's first row with its key (`pairing` fills the matches table); the rows found are
// written over and the others added. Of received rows sharing a key the last one counts, as if
// each were merged in turn. Columns are matched by name; a column of the file this site lacks
// is left out, and a column the file lacks keeps this site's value. Returns the rows chosen.
int mergeRows(const MergePlace& at, const QString& pairing, const QVariantList& bound)
{
    QStringList sets;
    for (const QString& c : at.columns)
        sets << QStringLiteral("%1 = r.%1").arg(quotedName(c));
    const int rows = at.exec(pairing, bound);
    at.exec(QStringLiteral("UPDATE %1 AS t SET %2 FROM (SELECT ours, max(theirs) AS theirs FROM %3 WHERE ours IS NOT "
                           "NULL GROUP BY ours) AS m JOIN %4 AS r ON r.%5 = m.theirs WHERE t.rowid = m.ours")
                .arg(at.ours, sets.join(u','), at.matches, at.theirs, at.order),
            {});
    at.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 AS m JOIN %5 AS r ON r.%6 = m.theirs WHERE m.ours "
                           "IS NULL ORDER BY m.theirs")
                .arg(at.ours, columnList(at.columns), columnList(at.columns, QStringLiteral("r.")), at.matches,
                     at.theirs, at.order),
            {});
    at.exec(QStringLiteral("DROP TABLE ") + at.matches, {});
    return rows;
}

// The production rows of one date ("" for all): the file's condition.
QString dateCondition(const Phase& phase, const QString& date, const QString& place)
{
    return !date.isEmpty() && phase.table == QLatin1String("daily_make") ? QStringLiteral(" WHERE make_date = ") + place
                                                                           : QString();
}

// The boxes show the last row merged, read from the file itself.
void showLast(sqlite3* file, const Phase& phase, const QString& date, const ReceivedFile::RowShown& shown)
{
    if (!shown)
        return;
    const QString where = dateCondition(phase, date, QStringLiteral("?1"));
    const bool hasDate = columnsOf(file, phase.table).contains(QStringLiteral("make_date"), Qt::CaseInsensitive);
    detail::Statement last(file, QStringLiteral("SELECT %1, doc_no FROM %2%3 ORDER BY rowid DESC LIMIT 1")
                                     .arg(hasDate ? QStringLiteral("make_date") : QStringLiteral("NULL"),
                                          quotedName(phase.table), where));
    if (!where.isEmpty())
        last.bind(1, date);
    if (last.step())
        shown(last.value(0), last.value(1));
}

// The files: the received file attached to the connection, rows paired in one statement.
int mergeTable(sqlite3* db, const Phase& phase, const QString& date)
{
    MergePlace at;
    at.theirs = in(kFileSchema, phase.table);
    at.ours = in(schemaOf(db, phase.table), phase.table);
    at.order = QStringLiteral("rowid");
    at.matches = QStringLiteral("temp.transfer_match");
    at.columns = sharedColumns(columnsOf(db, phase.table), columnsOf(db, phase.table, QLatin1String(kFileSchema)));
    at.exec = [db](const QString& sql, const QVariantList& params) { return detail::exec(db, sql, params); };
    const QString where = dateCondition(phase, date, QStringLiteral("?1"));
    QStringList match;
    for (const QString& key : phase.keys)
        match << QStringLiteral("t.%1 IS r.%1").arg(quotedName(key));
    at.exec(QStringLiteral("DROP TABLE IF EXISTS temp.transfer_match; "
                           "CREATE TEMP TABLE transfer_match (theirs INTEGER PRIMARY KEY, ours INTEGER)"),
            {});
    return mergeRows(at,
                     QStringLiteral("INSERT INTO temp.transfer_match SELECT r.rowid, (SELECT t.rowid FROM %1 AS t WHERE "
                                    "%2 ORDER BY t.rowid LIMIT 1) FROM %3 AS r WHERE r.rowid IN (SELECT max(rowid) "
                                    "FROM %3%4 GROUP BY %5)")
                         .arg(at.ours, match.join(QStringLiteral(" AND ")), at.theirs, where, columnList(phase.keys)),
                     where.isEmpty() ? QVariantList{} : QVariantList{date});
}

// The server: the received rows go over into a temporary table of the session first, in
// batches of many rows a statement, then pair up with this site's rows in one join.
int mergeTable(data::ServerSession& server, sqlite3* file, const Phase& phase, const QString& date)
{
    const QString schema = data::serverSchemaOf(server, phase.table);
    MergePlace at;
    at.ours = quotedName(schema) + u'.' + quotedName(phase.table.toLower());
    at.theirs = QStringLiteral("pg_temp.transfer_rows");
    at.order = QStringLiteral("theirs");
    at.matches = QStringLiteral("pg_temp.transfer_match");
    at.columns = sharedColumns(data::serverColumnsOf(server, schema, phase.table), columnsOf(file, phase.table));
    at.exec = [&server](const QString& sql, const QVariantList& params) { return server.exec(sql, params); };
    if (at.columns.isEmpty())
        return 0;

    at.exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.transfer_rows"), {});
    at.exec(QStringLiteral("CREATE TEMP TABLE transfer_rows AS SELECT 0::bigint AS theirs, %1 FROM %2 WITH NO DATA")
                .arg(columnList(at.columns), at.ours),
            {});
    const int perStatement = qMax(1, 30000 / int(at.columns.size() + 1));
    const QString into = QStringLiteral("INSERT INTO pg_temp.transfer_rows (theirs, %1) VALUES ").arg(columnList(at.columns));
    QVariantList values;
    QStringList tuples;
    auto flush = [&] {
        if (tuples.isEmpty())
            return;
        at.exec(into + tuples.join(u','), values);
        values.clear();
        tuples.clear();
    };
    const QString where = dateCondition(phase, date, QStringLiteral("?1"));
    detail::Statement rows(file, QStringLiteral("SELECT rowid, %1 FROM %2%3 ORDER BY rowid")
                                     .arg(columnList(at.columns), quotedName(phase.table), where));
    if (!where.isEmpty())
        rows.bind(1, date);
    const int width = int(at.columns.size()) + 1;
    while (rows.step()) {
        QStringList places;
        for (int c = 0; c < width; ++c) {
            values << rows.value(c);
            places << u'$' + QString::number(values.size());
        }
        tuples << u'(' + places.join(u',') + u')';
        if (tuples.size() == perStatement)
            flush();
    }
    flush();

    // A key matches as IS does: equal, or both empty. The join on the filled-in values lets
    // the server hash this site's rows once instead of looking each received row up.
    QStringList match, keys;
    for (const QString& key : phase.keys) {
        const QString k = quotedName(key.toLower());
        match << QStringLiteral("coalesce(t.%1, '') = coalesce(r.%1, '') AND (t.%1 IS NULL) = (r.%1 IS NULL)").arg(k);
        keys << k;
    }
    at.exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.transfer_match"), {});
    const int chosen = mergeRows(
        at,
        QStringLiteral("CREATE TEMP TABLE transfer_match AS SELECT DISTINCT ON (r.theirs) r.theirs, t.rowid AS ours "
                       "FROM pg_temp.transfer_rows AS r LEFT JOIN %1 AS t ON %2 WHERE r.theirs IN (SELECT "
                       "max(theirs) FROM pg_temp.transfer_rows GROUP BY %3) ORDER BY r.theirs, t.rowid")
            .arg(at.ours, match.join(QStringLiteral(" AND ")), keys.join(u',')),
        {});
    at.exec(QStringLiteral("DROP TABLE pg_temp.transfer_rows"), {});
    return chosen;
}

} // namespace

Counts ReceivedFile::mergeInto(data::Connection& target, const QString& date, const RowShown& shown,
                               const Progress& production, const Progress& buyers)
{
    checkOpen(d_);
    data::ServerSession* server = data::detail::serverOf(target.session().get());
    sqlite3* db = server ? nullptr : target.handle();
    if (!server && !db)
        throw Failure(QStringLiteral("The connection is closed."));
    std::optional<Attached> file;
    if (db)
        file.emplace(db, path_, kFileSchema, true);
    data::Transaction tx(target);
    Counts counts;
    int* counted[] = {&counts.production, &counts.buyers};
    const Progress* told[] = {&production, &buyers};
    // The buyers go in first: a motorcycle added then takes its buyer's flags as it is written,
    // not written again for its buyer (on the server a new version in each of the register's indexes).
    int rows[2];
    for (int i = 1; i >= 0; --i)
        rows[i] = server ? mergeTable(*server, d_->db(), kPhases[i], date) : mergeTable(db, kPhases[i], date);
    for (int i = 0; i < 2; ++i) {
        showLast(d_->db(), kPhases[i], date, shown);
        if (*told[i])
            (*told[i])(rows[i], rows[i]);
        *counted[i] = rows[i];
    }
    tx.commit();
    return counts;
}

} // namespace backup
