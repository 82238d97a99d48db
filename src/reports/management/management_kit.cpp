#include "reports/management/management_kit.h"
#include "shell/module1.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/data_control.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/prompter.h"

#include <QAbstractButton>
#include <QWidget>
#include <cmath>

namespace management {

namespace {

// The one row of bounds, read as the report's own data is: over Sql_ConnStr.
class FilterRow {
public:
    FilterRow()
    {
        dc_.setConnectionString(shell::Sql_ConnStr);
        dc_.setRecordSource(QStringLiteral("select * from Filter"));
        dc_.Refresh();
    }
    platform::data::Recordset& rs() { return dc_.Recordset(); }

private:
    platform::data::DataControl dc_;
};

QString filterText(platform::data::Recordset& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).Value().toString();
}

// The filter window's tick or option by name; false when the window is not loaded.
bool ticked(const QString& form, const QString& button)
{
    QWidget* w = platform::toolkit::forms::peek(form);
    auto* b = w ? w->findChild<QAbstractButton*>(button) : nullptr;
    return b && b->isChecked();
}

} // namespace

ReportBounds ReportFilter::read() const
{
    ReportBounds b;
    try {
        FilterRow row;
        auto& rs = row.rs();
        if (!rs.Eof()) {
            b = {filterText(rs, "date1"), filterText(rs, "date2"), filterText(rs, "kandid1"), filterText(rs, "kandid2"),
                 filterText(rs, "order1"), filterText(rs, "order2"), filterText(rs, "pro1"), filterText(rs, "pro2"),
                 filterText(rs, "bar1"), filterText(rs, "bar2")};
        }
    } catch (const platform::Failure&) {
        // No row to read: the bounds stay empty and the report lists what they admit.
    }
    b.noPermit = ticked(QStringLiteral("Form19"), QStringLiteral("Check1"));
    return b;
}

ProductionBounds ProductionFilter::read() const
{
    ProductionBounds b;
    try {
        FilterRow row;
        auto& rs = row.rs();
        if (!rs.Eof())
            b = {filterText(rs, "date1"), filterText(rs, "date2"), filterText(rs, "doc1"), filterText(rs, "doc2")};
    } catch (const platform::Failure&) {
    }
    // The window tests its options in this order; the last one set wins.
    b.sort = 3;
    if (ticked(QStringLiteral("Form20"), QStringLiteral("Option1")))
        b.sort = 1;
    if (ticked(QStringLiteral("Form20"), QStringLiteral("Option2")))
        b.sort = 2;
    if (ticked(QStringLiteral("Form20"), QStringLiteral("Option3")))
        b.sort = 3;
    return b;
}

void ManagementReport::ActiveReport_ReportStart()
{
    setCompanyTitle();
    openDataOrSay(reportSql());
    setPrintDate();
    resetCounters();
}

void ManagementReport::openDataOrSay(const QString& sql)
{
    Data1.setConnectionString(shell::Sql_ConnStr);
    Data1.setRecordSource(sql);
    if (sql.isEmpty())
        return;
    try {
        Data1.Refresh();
    } catch (const platform::Failure& f) {
        platform::toolkit::msgBox(f.message(), 0);
    }
}

void ManagementReport::addDateRange(double right, double top, const QString& fromCaption, const QString& toCaption)
{
    auto& ph = PageHeader();
    addCaptioned(ph, right, top, QStringLiteral("LabelFrom"), fromCaption, 850, QStringLiteral("Field9"), {}, 1300);
    addCaptioned(ph, right - 2300, top, QStringLiteral("LabelTo"), toCaption, 850, QStringLiteral("Field10"), {}, 1300);
}

void ManagementReport::addCaptioned(platform::report::Section& s, double right, double top, const QString& labelName,
                                    const QString& caption, double captionWidth, const QString& fieldName,
                                    const QString& dataField, double fieldWidth)
{
    s.addLabel(labelName, right - captionWidth, top, captionWidth, 340, caption).setFont(10, true);
    s.addField(fieldName, right - captionWidth - fieldWidth, top, fieldWidth, 340, dataField)
        .setAlignment(platform::report::Align::Right);
}

double ManagementReport::tableWidth(const QList<Column>& columns)
{
    double w = 0;
    for (const Column& c : columns)
        w += c.width;
    return w;
}

QList<ManagementReport::Column> ManagementReport::sumsNamed(QList<Column> columns, const QHash<QString, QString>& names)
{
    for (Column& c : columns)
        c.sumField = names.value(c.dataField);
    return columns;
}

double ManagementReport::wholeValue(const platform::report::Field& f)
{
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
