#pragma once
#include "reports/filters/date_doc_filter.h"
#include "reports/filters/report_filter.h"
#include "shell/module1.h"
#include "shell/report_base.h"

#include "platform/data/sql_text.h"

#include <QHash>
#include <QString>

namespace management {

// The report engine's words, the quoting helper and the toolkit, as every report here uses them.
using namespace platform::report;
using platform::data::sqlText;
namespace tk = platform::toolkit;

// The filter windows' bounds, read through their own readers.
using shell::Bounds;
using filters::ReportBounds;
using filters::ReportFilterReader;
using filters::DateDocBounds;
using filters::DateDocReader;
using filters::Spelling;
using filters::textRange;

// The right edge the portrait reports lay out from: A4's print width within the default
// margins, less the inset; and a table row's height.
constexpr double kRight = 11282;
constexpr double kRow = 400;

// The waybill lists' dealer, waybill, date and order ranges, in that order, joined by "and".
QString waybillRanges(const ReportBounds& bounds);

// The management reports' base: Report_Base whose data step says so when the store refuses
// the report's SQL text, rather than showing an empty page that reads as "no rows".
class ManagementReport : public shell::Report_Base {
public:
    using Report_Base::Report_Base;
    using Column = shell::Report_Base::Column;

    void ActiveReport_ReportStart() override;
    void GroupFooter1_Format() override { restartRows(1); }
    void GroupFooter2_Format() override { restartRows(2); }

protected:
    // The start of the list reports: company title, the rows of `sql` (a text the store refuses
    // is said), the print date, counters at "0".
    void openWithPrintDate(const QString& sql);
    // The start of the statistics reports: the rows of `sql`, counters at "0", the session's
    // date in `dateField` and the company title in `companyLabel`.
    void openWithToday(const QString& sql, const QString& dateField = QStringLiteral("Field7"),
                       const QString& companyLabel = QStringLiteral("Label1"));
    // Rows numbered from 1 in each group of that level: its footer sets `rowCounter` back to "0".
    void numberRowsPerGroup(int level, const QString& rowCounter);
    // A group per dealer: "نماينده" with the dealer's code and name over the headings of
    // `columns`, the rows in Detail under them.
    Section& addDealerGroup(const QList<Column>& columns, const QString& code = QStringLiteral("kandid_code"),
                            const QString& name = QStringLiteral("kandid_name"));
    // The page header's "from date / to date" pair the filter window fills (Field9, Field10),
    // with their captions, right edge at `right`.
    void addDateRange(double right, double top, const QString& fromCaption = QStringLiteral(":از تاريخ"),
                      const QString& toCaption = QStringLiteral(":تا تاريخ"));
    // The statistics page header: the company title over the report title at the right, the
    // printed date range under them, and at the left ":تاريخ تهيه گزارش" with `dateField` over
    // ":صفحه" with `pageField`.
    void addDatedHeader(double height, const QString& companyLabel, const QString& titleLabel, const QString& title,
                        const QString& dateField, const QString& pageField);
    // A letter's foot from the installation's particulars: the signatory's line "مدير عامل" with
    // Manager_Name, the head office's address line and its telephone and fax line; a particular
    // that is not set prints blank.
    void fillLetterFoot(const QString& signatory, const QString& address, const QString& telFax);

    // Sets each field over its run of blanks in a sentence label (the first field over the first
    // run of two or more blanks from the sentence's start, and so on), measured in the label's
    // printing font, so that what the field prints stands between the words around its gap. The
    // sentence is one line, laid from the label's right edge.
    void placeInGaps(const QString& sentenceLabel, const QStringList& fields);

    // The plate's number in the right half of its Detail cell, its series (pelak_serial) in a
    // new field `serialField` in the left half, `height` high.
    platform::report::Field& splitPlate(const QString& plateField, const QString& serialField, double height);

    // One heading over two columns: `heading` widened over the column at its left, whose own
    // heading `covered` is hidden.
    void spanHeading(const QString& heading, const QString& covered);

    static double tableWidth(const QList<Column>& columns);
    // The same column table with the sums of one footer named anew: bound column -> sum field.
    static QList<Column> sumsNamed(QList<Column> columns, const QHash<QString, QString>& names);
    // A money or count value as it came from the store, not as its field prints it ("1,000").
    static double wholeValue(const platform::report::Field& f);

private:
    void restartRows(int level);
    int rowsPerGroup_ = 0;
    QString groupRowCounter_;
};

} // namespace management
