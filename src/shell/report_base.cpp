/*
 * Gives reports their common run and their common layout. At the start the title, the data, the
 * print date and the counters are set in that order; after that the format events of the page
 * header and the detail rows advance the counters. The layout helpers place labels, fields and
 * ruled lines from a right edge leftwards, taking widths from one column table, so headings, rows
 * and sums line up. Fields and labels are found by name, so the names given by the layout must
 * match those the run steps use.
 */
#include "shell/report_base.h"
#include "shell/module1.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"
#include "platform/toolkit/forms.h"

#include <QDate>

namespace shell {

using namespace platform::report;

// The SQL text is only stored here. It is read through the virtual reportSql() when the report
// starts, so an override replaces it.
Report_Base::Report_Base(const QString& name, const QString& sql) : Report(name), sql_(sql)
{
    // One instance from first use to the end of the run: closing the viewer keeps it.
    setKeepInstance(true);
    // A plate, like a number, is never split: the motorcycle's plate and its series and the
    // vehicle's plate each print on one line, in smaller type where their box is narrow.
    setUnbrokenColumns({QStringLiteral("pelak"), QStringLiteral("pelak_serial"), QStringLiteral("trans_no")});
}

// A Failure from opening the data leaves before the date and the counters are set. The reset
// matters on each run because the instance is kept: without it, numbering would go on from the
// previous run.
void Report_Base::ActiveReport_ReportStart()
{
    setCompanyTitle();
    openDataOrThrow(reportSql());
    setPrintDate();
    resetCounters();
}

void Report_Base::PageHeader_Format()
{
    if (!pageCounter_.isEmpty())
        bump(field(pageCounter_));
}

void Report_Base::Detail_Format()
{
    if (!rowCounter_.isEmpty())
        bump(field(rowCounter_));
}

void Report_Base::handOverToExcel(const QString& sql)
{
    Export_Sql = sql;
    // An installed hook takes the hand-over; otherwise the export window runs it.
    if (const ExportHook& hook = exportHook())
        hook(Export_Sql);
    else
        forms::get(QStringLiteral("Form36")).Show();
}

QString Report_Base::printDate() { return Persian_Date(shortDate(QDate::currentDate())); }

// Val reads the leading number of the text and gives 0 for an empty one, so a blank counter
// becomes "1" and "9" becomes "10".
void Report_Base::bump(Field& counter) { counter.setText(vb::CStr(vb::Val(counter.text()) + 1)); }

void Report_Base::setCompanyTitle() { label(QStringLiteral("Label1")).setCaption(Company_Title); }

// Unlike the other two ways of opening, this one refreshes even with an empty text.
void Report_Base::openDataOrThrow(const QString& sql)
{
    Data1.setConnectionString(Sql_ConnStr);
    Data1.setRecordSource(sql);
    Data1.Refresh();
}

// The connection and SQL text are set even when the text is empty; only the refresh is left out,
// so no query runs.
bool Report_Base::openDataOrSay(const QString& sql)
{
    return platform::toolkit::readOrTell([&] {
        Data1.setConnectionString(Sql_ConnStr);
        Data1.setRecordSource(sql);
        if (!sql.isEmpty())
            Data1.Refresh();
    });
}

void Report_Base::openDataSkipping(const QString& sql)
{
    Data1.setConnectionString(Sql_ConnStr);
    Data1.setRecordSource(sql);
    if (!sql.isEmpty())
        platform::toolkit::attempt([this] { Data1.Refresh(); });
}

void Report_Base::setPrintDate() { field(dateField_).setText(printDate()); }

// Starting at "0" makes the first formatted page or row show 1, since the format events add one
// before printing.
void Report_Base::resetCounters()
{
    if (!pageCounter_.isEmpty())
        field(pageCounter_).setText(QStringLiteral("0"));
    if (!rowCounter_.isEmpty())
        field(rowCounter_).setText(QStringLiteral("0"));
}

// Both names are replaced together, so a report that changes only one must pass the other's usual
// name again; an empty name switches that counter off.
void Report_Base::setCounterFields(const QString& page, const QString& row)
{
    pageCounter_ = page;
    rowCounter_ = row;
}

void Report_Base::addPageTitles(double right, const QString& title, double titleWidth, double companyWidth)
{
    setTitle(title);
    Section& ph = PageHeader();
    ph.addLabel(QStringLiteral("Label1"), right - companyWidth, 0, companyWidth, 567)
        .setFont(14, true)
        .setAlignment(Align::Center);
    ph.addLabel(QStringLiteral("Label2"), right - titleWidth, 567, titleWidth, 425, title)
        .setFont(12, true)
        .setAlignment(Align::Center);
    // The pair fills the page's left corner exactly: the caption runs from 2835 down to 1559, and
    // the field of width 1559 from there to 0. The field is unbound because setPrintDate() fills
    // it.
    captioned(ph, 2835, 142, 425, QStringLiteral("Label4"), QStringLiteral("تاريخ گزارش"), 1276, QStringLiteral("Field7"), {}, 1559)
        .setAlignment(Align::Center);
    captioned(ph, 2835, 425, 425, QStringLiteral("Label3"), QStringLiteral("صفحه"), 1276, QStringLiteral("Field8"), {}, 1559)
        .setAlignment(Align::Center);
}

platform::report::Field& Report_Base::captioned(Section& s, double right, double top, double height,
                                                const QString& labelName, const QString& caption, double captionWidth,
                                                const QString& fieldName, const QString& dataField, double fieldWidth,
                                                double captionSize)
{
    s.addLabel(labelName, right - captionWidth, top, captionWidth, height, caption).setFont(captionSize, true);
    return s.addField(fieldName, right - captionWidth - fieldWidth, top, fieldWidth, height, dataField);
}

// Columns of widths 1000 and 500 with `right` at 3000 give left edges at 2000 and 1500, and
// horizontal lines from 1500 to 3000.
void Report_Base::addTable(Section& header, double headTop, double right, double rowHeight, const QList<Column>& columns,
                           int firstHeadingLabel, double detailHeight)
{
    const double row = detailHeight > 0 ? detailHeight : rowHeight;
    auto line = [this](Section& s, double x1, double y1, double x2, double y2) {
        // The line number belongs to the report, not to one table, so a second table goes on
        // counting and line names stay distinct.
        s.addLine(QStringLiteral("Line%1").arg(++lines_), x1, y1, x2, y2);
    };
    double total = 0;
    for (const Column& c : columns)
        total += c.width;
    const double left = right - total;
    Section& detail = Detail();

    line(header, left, headTop, right, headTop);
    line(header, left, headTop + rowHeight, right, headTop + rowHeight);
    // A detail row draws only its bottom line; its top is the heading's bottom line or the row
    // above.
    line(detail, left, row, right, row);
    // The right border is drawn once here and each column then adds its own left border, so
    // neighbouring columns share one line.
    double x = right;
    line(header, x, headTop, x, headTop + rowHeight);
    line(detail, x, 0, x, row);
    // The default start of 5 leaves Label1 to Label4 to addPageTitles(); a second table in the
    // same report needs its own start.
    int n = firstHeadingLabel;
    for (const Column& c : columns) {
        x -= c.width;
        auto& h = header.addLabel(QStringLiteral("Label%1").arg(n++), x, headTop, c.width, rowHeight, c.heading);
        h.setFont(10, true).setAlignment(Align::Center);
        h.verticalAlignment = platform::report::VAlign::Middle;
        auto& f = detail.addField(c.field, x, 0, c.width, row, c.dataField);
        f.setFormat(c.format).setAlignment(c.align);
        f.verticalAlignment = platform::report::VAlign::Middle;
        line(header, x, headTop, x, headTop + rowHeight);
        line(detail, x, 0, x, row);
    }
}

namespace {
// The table and the titles end this far inside the right edge of the print width.
constexpr double kRightInset = 24;
// Height of the heading row that addList() places at the bottom of the page header.
constexpr double kHeadingRow = 425;
} // namespace

void Report_Base::addList(const ListLayout& layout)
{
    PageHeader().setHeight(layout.pageHeader);
    Detail().setHeight(layout.detail);
    PageFooter().setHeight(layout.pageFooter);
    const double right = layout.printWidth - kRightInset;
    addPageTitles(right, layout.title, 4960, 4960);
    // The headings end 16 above the bottom of the page header: with a header of 1500 they run from
    // 1059 to 1484. The header must be tall enough to keep them clear of the titles.
    addTable(PageHeader(), layout.pageHeader - kHeadingRow - 16, right, kHeadingRow, layout.columns);
}

void Report_Base::addSums(Section& footer, double top, double right, double rowHeight, const QList<Column>& columns,
                          platform::report::SummaryType type)
{
    double x = right;
    for (const Column& c : columns) {
        // The position moves before the test for a sum, so a column without one still takes up its
        // width and later sums stay under their columns.
        x -= c.width;
        if (c.sumField.isEmpty())
            continue;
        auto& f = footer.addField(c.sumField, x, top, c.width, rowHeight, c.dataField);
        f.setSummary(type).setFormat(c.format).setAlignment(c.align);
        f.verticalAlignment = platform::report::VAlign::Middle;
    }
}

} // namespace shell
