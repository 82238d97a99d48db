#pragma once
#include "shell/report_base.h"

#include <QHash>
#include <QString>

namespace management {

// What the report filter window holds when its report starts: the bounds it stored in the
// `Filter` row (the empty boxes already given their open values) and its "no permit" tick.
struct ReportBounds {
    QString date1, date2, kandid1, kandid2, order1, order2, pro1, pro2, bar1, bar2;
    bool noPermit = false;
};

// What the production filter window holds: dates, document bounds and its sort choice
// (1 engine number, 2 frame number, 3 document number).
struct ProductionBounds {
    QString date1, date2, doc1, doc2;
    int sort = 3;
};

// Reads the `Filter` row the filter window has just written, and its tick.
class ReportFilter : public shell::FilterReader<ReportBounds> {
public:
    ReportBounds read() const override;
};

// Reads the `Filter` row the production filter window has just written, and its sort option.
class ProductionFilter : public shell::FilterReader<ProductionBounds> {
public:
    ProductionBounds read() const override;
};

// The management reports' base: Report_Base whose data step says so when the store refuses
// the report's SQL text, rather than showing an empty page that reads as "no rows".
class ManagementReport : public shell::Report_Base {
public:
    using Report_Base::Report_Base;
    using Column = shell::Report_Base::Column;

    void ActiveReport_ReportStart() override;

protected:
    // Data1 on Sql_ConnStr with this text, refreshed; a refused text shows the store's message.
    void openDataOrSay(const QString& sql);
    // The page header's "from date / to date" pair the filter window fills (Field9, Field10),
    // with their captions, right edge at `right`.
    void addDateRange(double right, double top, const QString& fromCaption = QStringLiteral(":از تاريخ"),
                      const QString& toCaption = QStringLiteral(":تا تاريخ"));
    // A caption and a bound field side by side, right to left, from `right`.
    void addCaptioned(platform::report::Section& s, double right, double top, const QString& labelName,
                      const QString& caption, double captionWidth, const QString& fieldName,
                      const QString& dataField, double fieldWidth);

    static double tableWidth(const QList<Column>& columns);
    // The same column table with the sums of one footer named anew: bound column -> sum field.
    static QList<Column> sumsNamed(QList<Column> columns, const QHash<QString, QString>& names);
    // A money or count value as it came from the store, not as its field prints it ("1,000").
    static double wholeValue(const platform::report::Field& f);
};

} // namespace management
