/*
 * Holds the steps the management reports share: opening their data, numbering rows within groups,
 * and placing header, letter and table parts. Constructors call the layout helpers, which add
 * sections, labels and fields or move existing ones by name; the start handlers call one of the
 * two open functions, which load the rows and set the counters to "0". The numbering has two
 * halves: numberRowsPerGroup records a level and a counter at construction, and the group footer
 * events act on them through restartRows.
 */
#include "reports/management/management_kit.h"
#include "shell/particulars.h"

#include "platform/core/rtl_text.h"
#include "platform/core/vb.h"
#include "platform/report/render.h"
#include "platform/toolkit/prompter.h"

#include <QRegularExpression>
#include <cmath>

namespace management {

// The column names carry no table prefix, so the query this text goes into must offer kandid_code,
// bar_no, bar_date and order_no unambiguously.
QString waybillRanges(const ReportBounds& b)
{
    // The trailing underscore is needed because "and" is an operator word in C++ and cannot name a
    // variable.
    const QString and_ = QStringLiteral(" and ");
    return textRange(QStringLiteral("kandid_code"), b.kandid1, b.kandid2, Spelling::Tight) + and_ +
           textRange(QStringLiteral("bar_no"), b.bar1, b.bar2, Spelling::Tight) + and_ +
           textRange(QStringLiteral("bar_date"), b.date1, b.date2, Spelling::Tight) + and_ +
           textRange(QStringLiteral("order_no"), b.order1, b.order2, Spelling::Tight);
}

void ManagementReport::ActiveReport_ReportStart() { openWithPrintDate(reportSql()); }

void ManagementReport::openWithPrintDate(const QString& sql)
{
    setCompanyTitle();
    openDataOrSay(sql);
    setPrintDate();
    resetCounters();
}

void ManagementReport::openWithToday(const QString& sql, const QString& dateField, const QString& companyLabel)
{
    openDataOrSay(sql);
    resetCounters();
    field(dateField).setText(shell::Today_Date);
    label(companyLabel).setCaption(shell::Company_Title);
}

// Only one level and one counter are remembered, so a second call replaces the first.
void ManagementReport::numberRowsPerGroup(int level, const QString& rowCounter)
{
    rowsPerGroup_ = level;
    groupRowCounter_ = rowCounter;
}

void ManagementReport::restartRows(int level)
{
    // The initial level 0 matches neither footer, so nothing restarts until a level is chosen.
    // After a group of three rows numbered 1 to 3 the counter goes back to "0", and the next
    // group's first row counts up to 1. A report that overrides a footer event without calling the
    // base loses this.
    if (level == rowsPerGroup_)
        field(groupRowCounter_).setText(QStringLiteral("0"));
}

ManagementReport::Section& ManagementReport::addDealerGroup(const QList<Column>& columns, const QString& code,
                                                            const QString& name)
{
    Section& dealer = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), code);
    dealer.setHeight(2 * kRow + 80);
    captioned(dealer, kRight, 20, 340, QStringLiteral("Label30"), QStringLiteral("نماينده"), 900, QStringLiteral("Field30"),
              code, 900);
    // Ends at kRight - 1800, the room taken by the caption and the code at 900 each.
    dealer.addField(QStringLiteral("Field31"), kRight - 5000, 20, 3200, kRow, name);
    addTable(dealer, kRow + 60, kRight, kRow, columns);
    return dealer;
}

void ManagementReport::placeInGaps(const QString& sentenceLabel, const QStringList& fields)
{
    // Two blanks or more make a gap; a single one is an ordinary space between words.
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    const Label& sentence = label(sentenceLabel);
    // Positions are measured leftwards from the inner right edge, where the sentence begins. With
    // that edge at 6950, 1200 of text before the gap and a gap of 800, the field runs from 4950 to
    // 5750.
    const double start = sentence.left + sentence.width - sentence.padding;
    const QString caption = platform::rightToLeftOrder(sentence.caption);
    auto run = blanks.globalMatch(caption);
    for (const QString& name : fields) {
        if (!run.hasNext())
            return;
        const QRegularExpressionMatch gap = run.next();
        const double before = textWidth(caption.left(gap.capturedStart()), sentence.font);
        const double width = textWidth(gap.captured(), sentence.font);
        Field& f = field(name);
        f.setGeometry(start - before - width, sentence.top, width, f.height);
        // The field is exactly as wide as the blanks, so padding would take away room for its
        // text.
        f.padding = 0;
    }
}

void ManagementReport::fillLetterFoot(const QString& signatory, const QString& address, const QString& telFax)
{
    label(signatory).setCaption(QStringLiteral("مدير عامل ") + shell::Manager_Name);
    label(address).setCaption(shell::particular(QStringLiteral("address_line")));
    label(telFax).setCaption(shell::particular(QStringLiteral("tel_fax")));
}

void ManagementReport::addDateRange(double right, double top, const QString& fromCaption, const QString& toCaption)
{
    auto& ph = PageHeader();
    captioned(ph, right, top, 340, QStringLiteral("LabelFrom"), fromCaption, 850, QStringLiteral("Field9"), {}, 1300);
    // The first pair takes 850 + 1300 = 2150, so a step of 2300 leaves 150 between the two.
    captioned(ph, right - 2300, top, 340, QStringLiteral("LabelTo"), toCaption, 850, QStringLiteral("Field10"), {}, 1300);
}

void ManagementReport::addDatedHeader(double height, const QString& companyLabel, const QString& titleLabel,
                                      const QString& title, const QString& dateField, const QString& pageField)
{
    constexpr double right = kRight;
    setTitle(title);
    auto& ph = PageHeader();
    ph.setHeight(height);
    ph.addLabel(companyLabel, right - 4500, 0, 4500, 500).setFont(14, true).setAlignment(Align::Center);
    ph.addLabel(titleLabel, right - 6000, 500, 6000, 450, title).setFont(12, true).setAlignment(Align::Center);
    // The range occupies 1000 to 1340 below the title, so the caller's height must be at least
    // that.
    addDateRange(right - 500, 1000);
    captioned(ph, 3000, 100, 340, QStringLiteral("LabelDate"), QStringLiteral(":تاريخ تهيه گزارش"), 1600, dateField, {},
                 1300);
    captioned(ph, 3000, 500, 340, QStringLiteral("LabelPage"), QStringLiteral(":صفحه"), 1600, pageField, {}, 1300);
}

Field& ManagementReport::splitPlate(const QString& plateField, const QString& serialField, double height)
{
    Field& plate = field(plateField);
    // The width is halved before it is used to shift the field. A cell from 2000 to 3200 gives the
    // number 2600 to 3200 and the series 2000 to 2600. A second call on the same field would halve
    // it again.
    plate.width /= 2;
    plate.left += plate.width;
    return Detail().addField(serialField, plate.left - plate.width, 0, plate.width, height, QStringLiteral("pelak_serial"));
}

void ManagementReport::spanHeading(const QString& heading, const QString& covered)
{
    Label& over = label(covered);
    Label& h = label(heading);
    // The two columns must be adjacent, with the covered one at the left. Widths of 900 and 2200
    // give one heading of 3100 that starts where the covered heading did.
    h.width += over.width;
    h.left -= over.width;
    over.setVisible(false);
}

double ManagementReport::tableWidth(const QList<Column>& columns)
{
    double w = 0;
    for (const Column& c : columns)
        w += c.width;
    return w;
}

// The list is taken by value, so the caller's columns stay as they were. A column missing from
// `names` gets an empty sumField, which also clears any earlier name.
QList<ManagementReport::Column> ManagementReport::sumsNamed(QList<Column> columns, const QHash<QString, QString>& names)
{
    for (Column& c : columns)
        c.sumField = names.value(c.dataField);
    return columns;
}

double ManagementReport::wholeValue(const Field& f)
{
    // Numeric types are used directly; other types are read from their text, and the field's
    // printed text serves only when there is no value at all. floor rounds down, so 12.7 gives 12
    // and -2.5 gives -3.
    const QVariant v = f.value();
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double:
        return std::floor(v.toDouble());
    default:
        return std::floor(vb::Val(v.isValid() ? v.toString() : f.text()));
    }
}

} // namespace management
