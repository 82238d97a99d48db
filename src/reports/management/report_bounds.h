#pragma once
#include "shell/report_base.h"

#include <QString>

namespace management {

// The bounds the report filter window stored in the `Filter` row before it showed its report
// (its empty boxes already given their open values).
struct FilterRow {
    QString date1, date2, kandid1, kandid2, order1, order2, pro1, pro2, bar1, bar2;
};

// Reads the `Filter` row once, at a report's start. No row (or a store that cannot be read)
// gives empty bounds, which select nothing.
class FilterRowReader : public shell::FilterReader<FilterRow> {
public:
    FilterRow read() const override;
};

// Report_Base for the statistics reports and letters: opening the data says the store's
// message when the store refuses the SQL text, rather than printing an empty page that reads
// as "nothing found".
class StatReport : public shell::Report_Base {
public:
    using Report_Base::Report_Base;
    using Column = shell::Report_Base::Column;

protected:
    // Data1 on Sql_ConnStr with this text, refreshed; false (after the notice) when refused.
    bool openOrTell(const QString& sql);
    // The first column of the first row of `sql` on the main store as text; `fallback` when the
    // statement finds no row or fails.
    static QString firstValue(const QString& sql, const QString& fallback);
    // A caption label, then (to its left) a field; right edge at `right`. Returns the left
    // edge of the field.
    static double captioned(platform::report::Section& s, double right, double top, double height,
                            const QString& labelName, const QString& caption, double captionWidth,
                            const QString& fieldName, const QString& dataField, double fieldWidth);
    // The sum of the columns' widths.
    static double widthOf(const QList<Column>& columns);
};

} // namespace management
