#include "reports/filters/filter_kit.h"

#include "platform/data/recordset.h"
#include "platform/data/sql_text.h"
#include "platform/report/report.h"
#include "platform/toolkit/steps.h"
#include "shell/navigation.h"

#include <QKeyEvent>

namespace filters {

using platform::toolkit::attempt;

namespace {
const QString kDateMask = QStringLiteral("####/##/##");
} // namespace

BoundDateBox::BoundDateBox(QWidget* parent) : MaskedBox(parent, kDateMask)
{
    // Emptied by hand, the box is a date box again with its blank places.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!unmasking_ && mask().isEmpty() && text.isEmpty())
            restoreMask();
    });
}

void BoundDateBox::setText(const QString& text)
{
    if (mask().isEmpty() && !text.isEmpty())
        restoreMask();
    if (fits(text)) {
        MaskedBox::setText(text);
        return;
    }
    unmasking_ = true;
    setMask(QString());
    unmasking_ = false;
    QLineEdit::setText(text);
}

void BoundDateBox::restoreMask()
{
    const QSignalBlocker block(this);
    setMask(kDateMask);
    QLineEdit::clear();
}

void BoundDateBox::keyPressEvent(QKeyEvent* event)
{
    // Typing over an open bound that is all selected starts a date afresh.
    const bool typing = !event->text().isEmpty() && event->text()[0].isPrint();
    if (mask().isEmpty() && typing && selectedText() == text())
        restoreMask();
    MaskedBox::keyPressEvent(event);
}

void writeFilter(platform::data::Recordset& rs, const std::function<void()>& reset, const QString& sql,
                 const Assignments& values, int times)
{
    for (int run = 0; run < times; ++run) {
        reset();
        attempt([&] { rs.Open(sql); });
        for (const auto& [column, value] : values)
            attempt([&] { rs.Fields(column) = value; });
        attempt([&] { rs.Update(); });
    }
}

void openReport(const Opening& o)
{
    namespace reports = platform::report::reports;
    using platform::report::Report;
    auto on = [&o](const std::function<void(Report&)>& set) {
        return [&o, set] {
            Report* r = reports::get(o.report);
            if (!r)
                throw platform::Failure(QStringLiteral("%1 is not built yet").arg(o.report));
            set(*r);
        };
    };
    if (!o.source.isEmpty())
        attempt(on([&o](Report& r) { r.Data1.setRecordSource(o.source); }));
    for (const auto& [name, text] : o.labels)
        attempt(on([&](Report& r) { r.label(name).setCaption(text); }));
    for (const auto& [name, column] : o.bindings)
        attempt(on([&](Report& r) { r.field(name).setDataField(column); }));
    for (const auto& [name, text] : o.fields)
        attempt(on([&](Report& r) { r.field(name).setText(text); }));
    attempt([&o] { shell::showReport(o.report); });
}

QString textRange(const QString& column, const QString& lo, const QString& hi)
{
    using platform::data::sqlText;
    return QStringLiteral("%1 >= %2 AND %1 <= %3").arg(column, sqlText(lo), sqlText(hi));
}

bool wholeNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace filters
