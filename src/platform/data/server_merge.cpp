#include "platform/data/backend_impl.h"
#include "platform/data/column_names.h"
#include "platform/data/file_tables.h"
#include "platform/data/server_snapshot.h"
#include "platform/data/sqlite_calls.h"
#include "platform/data/sql_text.h"
#include "platform/data/sqlite_file.h"

#include <sqlite3.h>

#include <utility>

// A received file's rows merged into the server's stores.
namespace platform::data::detail {

using namespace Qt::StringLiterals;

namespace {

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
            // The parts written after this one, whose added rows this one's may take keys from.
            std::vector<const Staged*> later;
            for (size_t next = n + 1; next < staged.size(); ++next)
                if (!staged[next].at.columns.isEmpty())
                    later.push_back(&staged[next]);
            write(staged[n], later);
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

    // The rows found written over and the others added, with the keys the store gives the rows a
    // table adds (its `<table>_added_keys`, db/pg/main_triggers.sql) computed for all of them at
    // once, which its triggers are told to keep for this statement.
    void write(const Staged& s, const std::vector<const Staged*>& later)
    {
        if (s.at.columns.isEmpty())
            return;
        MergePlace at = s.at;
        std::function<void()> back;
        if (giveKeys(at, s, later))
            at.adding = [&](bool before) {
                if (before)
                    back = settingsForNow(server_, {{u"velmar.keys_given"_s, u"on"_s}});
                else
                    back();
            };
        writeRows(at);
    }

    // The columns the store gives the rows the part adds, joined to the received rows `r` from
    // its function of them; false for a table whose rows take none.
    bool giveKeys(MergePlace& g, const Staged& s, const std::vector<const Staged*>& later)
    {
        const QString keys = quotedName(s.schema) + u'.' + quotedName(s.table.toLower() + u"_added_keys"_s);
        server_.stream(u"SELECT u.name FROM pg_proc p, unnest(p.proargnames, p.proargmodes) WITH ORDINALITY "
                       u"AS u(name, mode, n) WHERE p.oid = to_regproc($1) AND u.mode = 't' AND u.name <> $2 "
                       u"ORDER BY u.n"_s,
                       {keys, s.at.order}, [&](const QVariantList& row) {
                           g.given << row[0].toString();
                           g.givenValues << u"k."_s + quotedName(row[0].toString());
                       });
        if (g.given.isEmpty())
            return false;
        QStringList tables, received, matches;
        for (const Staged* l : later) {
            tables << sqlText(l->table.toLower());
            received << sqlText(l->at.theirs);
            matches << sqlText(l->at.matches);
        }
        g.joined = u"JOIN %1(%2, %3, ARRAY[%4]::text[], ARRAY[%5]::regclass[], ARRAY[%6]::regclass[]) AS k "
                   "ON k.%7 = r.%7"_s.arg(keys, sqlText(s.at.theirs), sqlText(s.at.matches), tables.join(u','),
                                        received.join(u','), matches.join(u','), s.at.order);
        return true;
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
