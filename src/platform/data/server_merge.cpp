#include "platform/data/backend_impl.h"
#include "platform/data/column_names.h"
#include "platform/data/file_tables.h"
#include "platform/data/server_snapshot.h"
#include "platform/data/session.h"
#include "platform/data/sql_text.h"
#include "platform/data/sqlite_file.h"

#include <sqlite3.h>

#include <utility>

// A received file's rows merged into the server's stores.
namespace platform::data::detail {

using namespace Qt::StringLiterals;

namespace {

// The first row (lowest row key) of a small table for each of its codes, as the row triggers
// look a name up; joined to the received rows by hashing, not looked up row by row.
QString firstOf(const QString& schema, const QString& table, const QString& code, const QString& taken)
{
    return u"(SELECT DISTINCT ON (x.%3) x.%3 AS code, x.%4 AS taken FROM %1.%2 AS x ORDER BY x.%3, x.rowid)"_s.arg(
        quotedName(schema), table, code, taken);
}

// The sort keys a table's row triggers give a row as it is added (db/pg/main_triggers.sql),
// computed for all the received rows at once, set as the columns `at` gives the rows it adds; the
// triggers keep keys given so. The buyer's are its document's first motorcycle's numbers and
// dealer: the store's, else the first of the motorcycles the merge adds (`adding`: their received
// rows and matches, when not yet written), whose buyers the register's triggers look over once
// they are in. False for a table whose rows take no keys.
bool giveKeys(MergePlace& g, const QString& schema, const QString& table, const MergePlace* adding)
{
    if (table.compare("daily_make"_L1, Qt::CaseInsensitive) == 0) {
        g.given = QStringList{u"sort_pro_name"_s, u"sort_color_name"_s, u"sort_design_name"_s,
                                u"sort_kandid_code"_s, u"sort_kandid_name"_s};
        g.givenValues = QStringList{u"p.taken"_s, u"c.taken"_s, u"d.taken"_s, u"o.taken"_s, u"k.taken"_s};
        for (const char* flag : {"completed_sanad", "completed_sanad_empty", "sodor_kart", "kart_kandid",
                                 "bime_kandid", "kart_oil"}) {
            g.given << u"sort_"_s + QLatin1String(flag);
            g.givenValues << u"coalesce(f.%1, 0)"_s.arg(QLatin1String(flag));
        }
        g.joined = u"LEFT JOIN %1 AS p ON p.code = r.pro_code LEFT JOIN %2 AS c ON c.code = r.color "
                   "LEFT JOIN %3 AS d ON d.code = r.design LEFT JOIN %4 AS o ON o.code = r.order_no "
                   "LEFT JOIN %5 AS k ON k.code = o.taken LEFT JOIN LATERAL (SELECT x.completed_sanad, "
                   "x.completed_sanad_empty, x.sodor_kart, x.kart_kandid, x.bime_kandid, x.kart_oil FROM %6.buy AS x "
                   "WHERE x.doc_no = r.doc_no ORDER BY x.rowid LIMIT 1) AS f ON true"_s
                       .arg(firstOf(schema, u"produce"_s, u"pro_code"_s, u"pro_name"_s),
                            firstOf(schema, u"color"_s, u"color_code"_s, u"color_name"_s),
                            firstOf(schema, u"design"_s, u"design_code"_s, u"design_name"_s),
                            firstOf(schema, u"orderr"_s, u"order_no"_s, u"kandid_code"_s),
                            firstOf(schema, u"kandid"_s, u"kandid_code"_s, u"kandid_name"_s), quotedName(schema));
        return true;
    }
    if (table.compare("buy"_L1, Qt::CaseInsensitive) == 0) {
        const QStringList numbers{u"order_no"_s, u"pelak_serial"_s, u"pelak"_s, u"cover_no"_s, u"motor_no"_s};
        g.joined = u"LEFT JOIN LATERAL (SELECT true AS here, %1, x.sort_kandid_code FROM %2.daily_make AS x "
                   "WHERE x.doc_no = r.doc_no ORDER BY x.rowid LIMIT 1) AS s ON true"_s
                       .arg(columnList(numbers, u"x."_s), quotedName(schema));
        for (const QString& n : numbers + QStringList{u"sort_kandid_code"_s}) {
            g.given << (n.startsWith("sort_"_L1) ? n : u"sort_"_s + n);
            g.givenValues << (adding ? u"CASE WHEN s.here THEN s.%1 ELSE n.%1 END"_s : u"s.%1"_s).arg(n);
        }
        if (adding)
            g.joined += u" LEFT JOIN (SELECT DISTINCT ON (a.doc_no) a.doc_no, %1, o.taken AS sort_kandid_code FROM %2 "
                        "AS a JOIN %3 AS am ON am.theirs = a.theirs LEFT JOIN %4 AS o ON o.code = a.order_no WHERE "
                        "am.ours IS NULL ORDER BY a.doc_no, a.theirs) AS n ON n.doc_no = r.doc_no"_s
                            .arg(columnList(numbers, u"a."_s), adding->theirs, adding->matches,
                                 firstOf(schema, u"orderr"_s, u"order_no"_s, u"kandid_code"_s));
        return true;
    }
    return false;
}

// Gives settings these values for the rest of the transaction; the step returned puts back
// what they were.
std::function<void()> settingsForNow(ServerSession& server, const QList<std::pair<QString, QString>>& wanted)
{
    QVariantList before;
    for (const auto& [name, value] : wanted) {
        before << server.scalar(u"SELECT current_setting($1, true)"_s, {name});
        server.exec(u"SELECT set_config($1, $2, true)"_s, {name, value});
    }
    return [&server, wanted, before] {
        for (qsizetype i = 0; i < wanted.size(); ++i)
            server.exec(u"SELECT set_config($1, $2, true)"_s, {wanted[i].first, before[i]});
    };
}

// The received rows go over into temporary tables of the session first (COPY) and pair up
// with the store's rows, every table's before any is written, so that the rows one table adds
// are given their keys from what the others add.
class UploadedSource final : public FileSource {
public:
    UploadedSource(ServerSession& server, sqlite3* file) : server_(server), file_(file) {}

    std::vector<int> merge(const std::vector<ReceivedRows>& parts) override
    {
        std::vector<Staged> staged(parts.size());
        for (size_t n = 0; n < parts.size(); ++n)
            stage(parts[n], int(n), staged[n]);
        std::vector<int> chosen;
        for (size_t n = 0; n < staged.size(); ++n) {
            // The motorcycles a later part adds, which a buyer added now takes its keys from.
            const MergePlace* adding = nullptr;
            for (size_t later = n + 1; later < staged.size(); ++later)
                if (!staged[later].at.columns.isEmpty() &&
                    staged[later].table.compare("daily_make"_L1, Qt::CaseInsensitive) == 0)
                    adding = &staged[later].at;
            write(staged[n], adding);
            chosen.push_back(staged[n].chosen);
        }
        for (const Staged& s : staged)
            if (!s.at.columns.isEmpty())
                server_.exec(u"DROP TABLE "_s + s.at.theirs);
        return chosen;
    }

private:
    struct Staged {
        QString table;
        QString schema;
        MergePlace at;
        int chosen = 0;
    };

    void stage(const ReceivedRows& part, int n, Staged& s)
    {
        s.table = part.table;
        s.schema = serverSchemaOf(server_, part.table);
        MergePlace& at = s.at;
        at.ours = quotedName(s.schema) + u'.' + quotedName(part.table.toLower());
        at.theirs = u"pg_temp.transfer_rows_%1"_s.arg(n);
        at.order = u"theirs"_s;
        at.matches = u"pg_temp.transfer_match_%1"_s.arg(n);
        const QStringList ours = serverColumnsOf(server_, s.schema, part.table);
        at.columns = sharedColumns(ours, columnsOf(file_, part.table));
        at.exec = [this](const QString& sql, const QVariantList& values) { return server_.exec(sql, values); };
        if (at.columns.isEmpty())
            return;

        // Every column of the store's, so that what the added rows are given can be read from
        // them: one the file lacks is empty here, as it is written.
        at.exec(u"DROP TABLE IF EXISTS "_s + at.theirs, {});
        at.exec(u"CREATE TEMP TABLE %1 AS SELECT 0::bigint AS theirs, %2 FROM %3 WITH NO DATA"_s.arg(
                    at.theirs.mid(8), columnList(ours), at.ours),
                {});
        Statement rows(file_, u"SELECT rowid, %1 FROM %2%3 ORDER BY rowid"_s.arg(columnList(at.columns),
                                                                                 quotedName(part.table), part.where));
        rows.bindAll(part.params);
        const int width = int(at.columns.size()) + 1;
        const int received =
            server_.copyIn(u"COPY %1 (theirs, %2) FROM STDIN"_s.arg(at.theirs, columnList(at.columns)), [&](CopyRows& out) {
                for (int r = 0; r < 500; ++r) {
                    if (!rows.step())
                        return false;
                    for (int c = 0; c < width; ++c)
                        out.add(rows.value(c));
                    out.endRow();
                }
                return true;
            });
        QStringList keyed;
        for (const QString& key : part.keys)
            keyed << key.toLower();
        // Temporary tables get no figures of their own: without them the server guesses a few
        // hundred rows and pairs them by sorting the whole register. The count is what it needs
        // (the figures of the keys' texts take longer to gather than the pairing).
        at.exec(u"ANALYZE %1 (theirs)"_s.arg(at.theirs), {});

        at.exec(u"DROP TABLE IF EXISTS "_s + at.matches, {});
        // Of received rows with one key, the last.
        const QString chosen =
            u"r.theirs IN (SELECT max(theirs) FROM %1 GROUP BY %2)"_s.arg(at.theirs, columnList(keyed));
        const QString matches = at.matches.mid(8);
        std::function<void()> back;
        QString pairing;
        if (fewAgainst(received, at.ours)) {
            pairing = u"CREATE TEMP TABLE %1 AS SELECT r.theirs, (SELECT rowid FROM (%2) AS first LIMIT 1) AS ours "
                      "FROM %3 AS r WHERE %4"_s.arg(matches, lookUps(at.ours, keyed), at.theirs, chosen);
        } else {
            // A key matches as IS does: equal, or both empty. The server hashes the received rows
            // on the filled-in values and reads the store past them once; left to itself it sorts
            // the whole store instead, having no figures for the filled-in values.
            QStringList match;
            for (const QString& key : keyed)
                match << u"coalesce(t.%1, '') = coalesce(r.%1, '') AND (t.%1 IS NULL) = (r.%1 IS NULL)"_s.arg(
                    quotedName(key));
            back = settingsForNow(server_, {{u"enable_mergejoin"_s, u"off"_s}});
            pairing = u"CREATE TEMP TABLE %1 AS SELECT DISTINCT ON (r.theirs) r.theirs, t.rowid AS ours FROM %2 AS r "
                      "LEFT JOIN %3 AS t ON %4 WHERE %5 ORDER BY r.theirs, t.rowid"_s.arg(
                          matches, at.theirs, at.ours, match.join(u" AND "_s), chosen);
        }
        s.chosen = at.exec(pairing, {});
        if (back)
            back();
        // How many received rows the store adds, for the plan that gives them their keys: a
        // table just made has no figures, and taken for a few hundred rows, the rows a table adds
        // were paired with the other's by reading all of those once for each.
        at.exec(u"ANALYZE "_s + at.matches, {});
    }

    // The rows found written over and the others added, given their keys where the table's
    // triggers take them so: the triggers are told for this statement, and every look-up of it
    // goes through the store's indexes, whatever the server knows of the tables' sizes (rows
    // added a moment ago are not in its figures).
    void write(const Staged& s, const MergePlace* adding)
    {
        if (s.at.columns.isEmpty())
            return;
        MergePlace at = s.at;
        std::function<void()> back;
        if (giveKeys(at, s.schema, s.table, adding))
            at.adding = [&](bool before) {
                if (before)
                    back = settingsForNow(server_, {{u"velmar.keys_given"_s, u"on"_s}, {u"enable_seqscan"_s, u"off"_s}});
                else
                    back();
            };
        writeRows(at);
    }

    // Whether looking each received row up through the store's indexes costs less than one
    // pass over the store: a look-up costs about what reading eight of its rows does (at a
    // million rows 50,000 look-ups took 0.7 s, a hashed pass 1.5 s). A store the server has
    // no figures of yet is looked into, which never reads it whole.
    bool fewAgainst(int received, const QString& ours)
    {
        const double rows =
            server_.scalar(u"SELECT reltuples FROM pg_class WHERE oid = to_regclass($1)"_s, {ours}).toDouble();
        return rows < 0 || received * 8.0 < rows;
    }

    // The store's first row (lowest row key) with a received row's keys, each equal or both
    // empty: a look-up for each way the received keys can be empty, that the store's indexes
    // answer; only the one for the row's own runs.
    static QString lookUps(const QString& ours, const QStringList& keys)
    {
        const int ways = 1 << keys.size();
        QStringList each;
        for (int empty = 0; empty < ways; ++empty) {
            QStringList held, match;
            for (int i = 0; i < keys.size(); ++i) {
                const QString k = quotedName(keys[i]);
                const bool none = empty & (1 << i);
                held << (none ? QStringLiteral("r.%1 IS NULL") : QStringLiteral("r.%1 IS NOT NULL")).arg(k);
                match << (none ? QStringLiteral("t.%1 IS NULL") : QStringLiteral("t.%1 = r.%1")).arg(k);
            }
            // With every key empty no index hands the rows over in key order of itself; led by
            // the first key, empty in all of them, its own does.
            const QString order =
                empty == ways - 1 ? QStringLiteral("t.%1 NULLS FIRST, ").arg(quotedName(keys.value(0))) : QString();
            each << QStringLiteral("(SELECT t.rowid FROM %1 AS t WHERE %2 AND %3 ORDER BY %4t.rowid LIMIT 1)")
                        .arg(ours, held.join(QStringLiteral(" AND ")), match.join(QStringLiteral(" AND ")), order);
        }
        return each.join(QStringLiteral(" UNION ALL "));
    }

    ServerSession& server_;
    sqlite3* file_;
};

} // namespace

std::unique_ptr<FileSource> uploadedSource(ServerSession& server, sqlite3* file)
{
    return std::make_unique<UploadedSource>(server, file);
}

} // namespace platform::data::detail
