/*
 * Reads the stored filter bounds and completes dates typed with a two-digit year.
 */
#include "reports/management/report_bounds.h"
#include "shell/filter_row.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"

#include <QRegularExpression>

namespace management {

Bounds FilterRowReader::read() const
{
    Bounds b;
    try {
        const QStringList t = shell::filter_row::read(
            shell::Sql_Conn(), {QStringLiteral("date1"), QStringLiteral("date2"), QStringLiteral("kandid1"),
                                QStringLiteral("kandid2"), QStringLiteral("order1"), QStringLiteral("order2"),
                                QStringLiteral("pro1"), QStringLiteral("pro2"), QStringLiteral("bar1"), QStringLiteral("bar2")});
        // The positions follow the column names requested above, so both lists must change
        // together. A failed read leaves b untouched and empty.
        b = {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9]};
    } catch (const platform::Failure&) {
    }
    return b;
}

QString fullYearDate(const QString& answer)
{
    static const QRegularExpression shortYear(QStringLiteral("^[0-9][0-9]/"));
    const QString typed = vb::asciiDigits(answer);
    // The open bounds also fit the short-year pattern, so they are tested first. A four-digit year
    // does not fit it and passes unchanged.
    if (typed == filters::kLowDate || typed == filters::kHighDate || !shortYear.match(typed).hasMatch())
        return typed;
    return QStringLiteral("13") + typed;
}

} // namespace management
