/*
 * Reaches the Filter row by two routes. writeSkipping works through the caller's record set, one
 * guarded step at a time, while writeFirst joins its columns into a single UPDATE and read opens a
 * record set of its own.
 */
#include "shell/filter_row.h"

#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"

namespace shell::filter_row {

using platform::toolkit::attempt;

void writeSkipping(platform::data::Recordset& rs, const std::function<void()>& reset, const QString& sql,
                   const Values& values, int times)
{
    for (int run = 0; run < times; ++run) {
        // The reset runs unguarded: one that may throw must catch its own failures, or the write
        // stops here.
        reset();
        attempt([&] { rs.Open(sql); });
        for (const auto& [column, value] : values)
            attempt([&] { rs.Fields(column) = value; });
        attempt([&] { rs.Update(); });
    }
}

void writeFirst(platform::data::Connection& conn, const Values& values)
{
    QStringList sets;
    for (const auto& [column, value] : values)
        sets << column + QLatin1Char('=') + platform::data::sqlText(value);
    attempt([&] {
        platform::data::Transaction tx(conn);
        // With no row, min(rowid) is NULL, the comparison matches nothing and no row changes.
        conn.execute(QStringLiteral("UPDATE Filter SET %1 WHERE rowid = (SELECT min(rowid) FROM Filter)")
                         .arg(sets.join(QStringLiteral(", "))));
        tx.commit();
    });
}

QStringList read(platform::data::Connection& conn, const QStringList& columns)
{
    platform::data::Recordset rs;
    rs.Open(kSql, conn);
    QStringList out;
    for (const QString& column : columns) {
        // Tested per column, so the result has one entry for each requested column, in the same
        // order.
        if (rs.Eof()) {
            out << QString();
            continue;
        }
        out << platform::toolkit::textOrEmpty(rs, column);
    }
    return out;
}

} // namespace shell::filter_row
