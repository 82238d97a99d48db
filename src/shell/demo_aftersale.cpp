/*
 * Seeds demo invoices with two updates, one marking and dating rows, one numbering them.
 */
#include "shell/demo_aftersale.h"

#include "platform/data/connection.h"

namespace shell {

void seedInvoices(platform::data::Connection& mainDb)
{
    // The order is binding: the numbering reads the print and factor_date values the first update
    // sets. Rowids 3, 6 and 9 are passed over by the marking, and rows with equal dates are
    // numbered by rowid.
    const QString statements[] = {
        QStringLiteral("UPDATE daily_make SET print = 1, factor_date = (SELECT b.completed_date FROM buy b WHERE b.doc_no = "
                       "daily_make.doc_no ORDER BY b.rowid LIMIT 1) WHERE rowid IN (SELECT d.rowid FROM daily_make d JOIN buy b "
                       "ON b.doc_no = d.doc_no WHERE b.completed = 1 AND d.order_no IS NOT NULL AND d.rowid % 3 <> 0)"),
        QStringLiteral("UPDATE daily_make SET factor_no = 1000 + (SELECT n FROM (SELECT rowid AS r, ROW_NUMBER() OVER "
                       "(ORDER BY factor_date, rowid) AS n FROM daily_make WHERE print = 1) AS numbered WHERE r = daily_make.rowid) "
                       "WHERE print = 1"),
    };
    for (const QString& sql : statements)
        mainDb.execute(sql);
}

} // namespace shell
