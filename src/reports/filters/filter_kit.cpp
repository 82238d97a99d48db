/*
 * Gives the filter windows a date box, a check for half-typed dates, a way to open reports, and
 * the text of range conditions. The box keeps two states: what its mask shows, and in held_ a text
 * the mask refuses, which wins when the box is read. Every edit has to settle held_ first, so
 * setting, typing and input methods all pass through code here. Openings and the focus move run as
 * attempts, so one failure does not stop the steps after it.
 */
#include "reports/filters/filter_kit.h"

#include "platform/data/recordset.h"
#include "platform/data/sql_text.h"
#include "platform/report/report.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"
#include "shell/navigation.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace filters {

using platform::toolkit::attempt;

namespace {
const QString kDateMask = QStringLiteral("####/##/##");
} // namespace

BoundDateBox::BoundDateBox(QWidget* parent) : MaskedBox(parent, kDateMask)
{
    // A change that passes neither a key nor setText (the context menu's paste, QLineEdit's own
    // setText): what the box then shows stands. setText holds its bound after the change.
    connect(this, &QLineEdit::textChanged, this, [this] { held_.clear(); });
}

void BoundDateBox::setText(const QString& text)
{
    // Cleared by hand because a text equal to the one already shown emits no textChanged, and the
    // old bound would then survive.
    held_.clear();
    if (fits(text)) {
        MaskedBox::setText(text);
        return;
    }
    // "99/99/99" shows as "  99/99/99": the bound in the date's places, the mask kept.
    const QString shown = text.rightJustified(mask().size(), u' ');
    // A text longer than the mask is not cut by the padding; if it does not fit, the box shows
    // empty while held_ still keeps it whole.
    MaskedBox::setText(fits(shown) ? shown : QString());
    held_ = text;
}

QString BoundDateBox::Text() const { return held_.isEmpty() ? MaskedBox::Text() : held_; }

// Calls the base setter, since the override would treat the empty text as a new value to judge.
// held_ is cleared again for a box that already showed nothing and so signals no change.
void BoundDateBox::dropHeld()
{
    MaskedBox::setText(QString());
    held_.clear();
    setCursorPosition(0);
}

void BoundDateBox::keyPressEvent(QKeyEvent* event)
{
    // A bound is given up as a whole, never edited in place. Erasing keys end here with an empty
    // box; typing and paste empty it and then go on to the base class, so the key acts on a fresh
    // date. Arrows, Tab and the like leave the bound held.
    if (!held_.isEmpty()) {
        const bool erasing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                             event->matches(QKeySequence::Cut);
        const bool typing = !event->text().isEmpty() && event->text()[0].isPrint();
        if (erasing) {
            dropHeld();
            event->accept();
            return;
        }
        if (typing || event->matches(QKeySequence::Paste))
            dropHeld();
    }
    MaskedBox::keyPressEvent(event);
}

void BoundDateBox::inputMethodEvent(QInputMethodEvent* event)
{
    // Text still being composed leaves the bound alone; only committed text replaces it.
    if (!held_.isEmpty() && !event->commitString().isEmpty())
        dropHeld();
    MaskedBox::inputMethodEvent(event);
}

bool datesWhole(std::span<QLineEdit* const> boxes)
{
    for (QLineEdit* box : boxes) {
        auto* date = qobject_cast<platform::toolkit::MaskedBox*>(box);
        // Plain text boxes fail the cast and are passed over, so a caller may hand in its whole
        // row of boxes.
        if (!date || !date->partlyTyped())
            continue;
        platform::toolkit::msgBox(platform::toolkit::house::incompleteDate);
        attempt([date] { platform::toolkit::setFocusTo(date); });
        return false;
    }
    return true;
}

void openReport(const Opening& o)
{
    namespace reports = platform::report::reports;
    using platform::report::Report;
    // The report is looked up inside the returned step, not here, so a missing report throws
    // within attempt and costs only that step.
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

void writeFilter(platform::data::Recordset& rs, const Assignments& values, int times)
{
    shell::filter_row::writeSkipping(rs, [&rs] { cancelAndClose(rs); }, shell::filter_row::kSql, values, times);
}

// The three-argument arg() fills all places in one pass, so a "%1" inside a bound is not expanded
// again. Tight with d, 1 and 5 gives "d>=1 and d<=5".
QString range(const QString& column, const QString& lo, const QString& hi, Spelling spelling)
{
    switch (spelling) {
    case Spelling::Tight:
        return QStringLiteral("%1>=%2 and %1<=%3").arg(column, lo, hi);
    case Spelling::SpacedMixed:
        return QStringLiteral("%1 >= %2 And %1 <= %3").arg(column, lo, hi);
    case Spelling::Spaced:
        break;
    }
    return QStringLiteral("%1 >= %2 AND %1 <= %3").arg(column, lo, hi);
}

QString textRange(const QString& column, const QString& lo, const QString& hi, Spelling spelling)
{
    using platform::data::sqlText;
    return range(column, sqlText(lo), sqlText(hi), spelling);
}

} // namespace filters
