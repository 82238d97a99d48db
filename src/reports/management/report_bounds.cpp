#include "reports/management/report_bounds.h"
#include "shell/module1.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/prompter.h"

#include <QRegularExpression>

namespace management {

using namespace platform::report;

FilterRow FilterRowReader::read() const
{
    FilterRow b;
    try {
        platform::data::Recordset rs;
        rs.Open(QStringLiteral("select * from Filter"), shell::Sql_Conn());
        if (!rs.Eof()) {
            auto text = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).Value().toString(); };
            b = {text("date1"), text("date2"), text("kandid1"), text("kandid2"), text("order1"),
                 text("order2"), text("pro1"),  text("pro2"),   text("bar1"),    text("bar2")};
        }
    } catch (const platform::Failure&) {
    }
    return b;
}

QString fullYearDate(const QString& answer)
{
    static const QRegularExpression shortYear(QStringLiteral("^[0-9][0-9]/"));
    const QString typed = vb::asciiDigits(answer);
    if (typed == filters::kLowDate || typed == filters::kHighDate || !shortYear.match(typed).hasMatch())
        return typed;
    return QStringLiteral("13") + typed;
}

QString StatReport::firstValue(const QString& sql, const QString& fallback)
{
    try {
        platform::data::Recordset rs;
        rs.Open(sql, shell::Sql_Conn());
        if (rs.Eof())
            return fallback;
        const QVariant v = rs.Fields(0).Value();
        return v.isNull() ? fallback : v.toString();
    } catch (const platform::Failure&) {
        return fallback;
    }
}

double StatReport::captioned(Section& s, double right, double top, double height, const QString& labelName,
                             const QString& caption, double captionWidth, const QString& fieldName,
                             const QString& dataField, double fieldWidth)
{
    s.addLabel(labelName, right - captionWidth, top, captionWidth, height, caption).setFont(10, true);
    s.addField(fieldName, right - captionWidth - fieldWidth, top, fieldWidth, height, dataField).setFont(10);
    return right - captionWidth - fieldWidth;
}

} // namespace management
