#pragma once
#include "platform/report/report.h"

#include <QList>
#include <QString>

namespace shell {

// What every report of the system does: company title, Persian print date, page and row
// counters kept by the report itself, Data1 on Sql_ConnStr, and the "To Excell" tool that hands
// the report's SQL text to the export window.
//
// A report derives from it, builds its layout in its constructor (the helpers below give the
// usual page header and ruled table) and either passes its SQL text to the constructor or
// overrides reportSql() / ActiveReport_ReportStart().
//
// A report is a short description: its column table (addList, addTable, and addSums from the
// same table), its SQL text as a pure function of its filter window's bounds (read once by
// that window's FilterReader) with a table test that runs no report, and VELMAR_REPORT(Name).
// Reports of one family share a file.
class Report_Base : public platform::report::Report {
public:
    using Report = platform::report::Report;
    using Section = platform::report::Section;
    using Tool = platform::report::Tool;
    using Align = platform::report::Align;

    // One column of a ruled table, as it reads from right to left.
    struct Column {
        QString heading;   // caption of the heading
        QString field;     // name of the Detail field under it
        QString dataField; // bound column; empty for a field set in code (the row counter)
        double width = 0;  // between the ruled lines
        Align align = Align::Center;
        QString format;    // number format of the field and of its sums ("#,##0")
        QString sumField;  // name of the sum field under the column in a footer; empty: no sum
    };

    // A list report's page: its title, section heights and column table. The print width is
    // the table's right edge plus a small inset.
    struct ListLayout {
        QString title;
        double printWidth = 0, pageHeader = 0, detail = 0, pageFooter = 0;
        QList<Column> columns;
    };

    explicit Report_Base(const QString& name, const QString& sql = {});

    // The skeleton's steps, in the order of the list reports: company title, Data1's connection
    // text, SQL text and refresh, print date, counters at "0". Not in the silent mode: the first
    // failing step ends it.
    void ActiveReport_ReportStart() override;
    // Page counter + 1.
    void PageHeader_Format() override;
    // Row counter + 1; rows are numbered across pages.
    void Detail_Format() override;
    // "To Excell": Export_Sql := the report's SQL text, then the export window (or the
    // installed export hook), whatever the text.
    void handOverToExcel(const QString& sql) override;

    // The report's own SQL text for ActiveReport_ReportStart.
    virtual QString reportSql() { return sql_; }

    // Persian date of today, as the print date shows it.
    static QString printDate();
    // A counter field: the text of its numeric value + 1.
    static void bump(platform::report::Field& counter);

    // A caption label in bold, `captionSize` points, then (to its left) a field, both `height`
    // high; right edge at `right`. Returns the field, its left edge where the next pair may start.
    static platform::report::Field& captioned(Section& s, double right, double top, double height, const QString& labelName,
                                              const QString& caption, double captionWidth, const QString& fieldName,
                                              const QString& dataField, double fieldWidth, double captionSize = 10);

protected:
    // The single steps, for reports that order them otherwise.
    void setCompanyTitle();              // Label1 := Company_Title
    // Data1 on Sql_ConnStr with this SQL text, refreshed; each name says what a text the store
    // refuses does. "" opens nothing in the last two.
    void openDataOrThrow(const QString& sql); // throws platform::Failure
    bool openDataOrSay(const QString& sql);   // the store's message; false
    void openDataSkipping(const QString& sql); // the report goes on without rows
    void setPrintDate();                 // date field := printDate()
    void resetCounters();                // page and row counters := "0"

    // Counter and date fields are Field8, Field1 and Field7 unless a report names others;
    // an empty name means the report has no such field.
    void setCounterFields(const QString& page, const QString& row);
    void setDateField(const QString& name) { dateField_ = name; }

    // The usual page header: company title Label1 and report title Label2 at the top, their
    // right edges at `right`; at the left edge "تاريخ گزارش" (Label4) with the date Field7 above
    // "صفحه" (Label3) with the page counter Field8.
    void addPageTitles(double right, const QString& title, double titleWidth, double companyWidth = 4961);

    // A ruled table: one boxed row of headings in `header` at `headTop`, and one boxed row of
    // fields per record in Detail, both `rowHeight` high (the records' rows `detailHeight` high
    // when given), columns laid from `right` leftwards. Heading labels are named from
    // `firstHeadingLabel` on (Label5, Label6, ...), ruled lines Line1, Line2, ...
    void addTable(Section& header, double headTop, double right, double rowHeight, const QList<Column>& columns,
                  int firstHeadingLabel = 5, double detailHeight = 0);

    // The list page: titles, and the column headings at the bottom of the page header,
    // repeated on every page, over one ruled row per record.
    void addList(const ListLayout& layout);

    // Sum fields in `footer`, `top` from its top, under the columns that name one, from the
    // same column table that drew the detail row: same places, widths, alignment and format.
    // `type` SubTotal sums the footer's group, GrandTotal every row.
    void addSums(Section& footer, double top, double right, double rowHeight, const QList<Column>& columns,
                 platform::report::SummaryType type);

private:
    QString sql_;
    QString pageCounter_ = QStringLiteral("Field8");
    QString rowCounter_ = QStringLiteral("Field1");
    QString dateField_ = QStringLiteral("Field7");
    int lines_ = 0;
};

// The bounds a filter window, or a report's own questions, hand to a report: from-to texts as
// typed, open ends already given, in the order the Filter row keeps them (dates, dealer codes,
// orders, products, waybills), then document numbers. A report reads the pairs its filter has;
// the others stay empty. A window's other choices (a sort, a tick) ride in a struct derived
// from this one.
struct Bounds {
    QString date1, date2, kandid1, kandid2, order1, order2, pro1, pro2, bar1, bar2, doc1, doc2;
    bool operator==(const Bounds&) const = default;
};

// Reads what a filter window holds, once, at a report's start: the bounds as a typed value.
// One reader per filter window keeps the widget access in one place; the report's SQL is then
// a pure function of the bounds, tested as a table without running the report.
template <class Bounds>
class FilterReader {
public:
    virtual ~FilterReader() = default;
    virtual Bounds read() const = 0;
};

} // namespace shell
