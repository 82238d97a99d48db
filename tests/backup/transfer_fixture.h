#pragma once
// The sending site's rows and the sorted dumps the transfer tests compare.
#include "backup_fixture.h"

namespace backup_test {

inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Production rows on three days, a row with no engine number, and buyers (one of a motorcycle
// made on none of those days).
inline void fillSendingSite(platform::data::Connection& conn)
{
    const struct {
        const char *doc, *date, *motor, *cover;
    } made[] = {
        {"0001", "1403/01/10", "M-1", "C-1"},
        {"0002", "1403/02/10", "M-2", "C-2"},
        {"0003", "1403/03/10", nullptr, "C-3"},
    };
    for (const auto& m : made) {
        fill(conn, QStringLiteral("daily_make"), 1, 7);
        run(conn,
            QStringLiteral("UPDATE daily_make SET doc_no=?1, make_date=?2, motor_No=?3, Cover_No=?4 "
                           "WHERE rowid = (SELECT max(rowid) FROM daily_make)"),
                           {QLatin1String(m.doc), QLatin1String(m.date),
                            m.motor ? QVariant(QLatin1String(m.motor)) : QVariant(), QLatin1String(m.cover)});
    }
    fill(conn, QStringLiteral("buy"), 2, 3);
    run(conn, QStringLiteral("UPDATE buy SET doc_no = CASE rowid WHEN 1 THEN '0002' ELSE '0777' END"));
}

} // namespace backup_test
