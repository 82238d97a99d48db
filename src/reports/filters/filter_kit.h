#pragma once
#include "shell/filter_row.h"
#include "platform/toolkit/house.h"
#include "platform/toolkit/masked_box.h"

#include <QList>
#include <QString>
#include <functional>
#include <span>
#include <utility>

namespace platform::data {
class Recordset;
}

// What the filter windows share: the open bounds, the date box that can hold them, the write
// of the one Filter row, and the hand-over of texts to the report they open.
namespace filters {

// The open date bounds: below and above every date text.
inline const QString kLowDate = QStringLiteral("00/00/00");
inline const QString kHighDate = QStringLiteral("99/99/99");

// A date box ("####/##/##") that can also hold a text the mask does not take, such as the open
// bounds "00/00/00" and "99/99/99": Text() then gives that text as it is, and the box shows it in
// its places where it fits them. The mask always stays: the first key that edits the box starts
// a date afresh from its first place, and only digits are taken.
class BoundDateBox : public platform::toolkit::MaskedBox {
    Q_OBJECT
public:
    explicit BoundDateBox(QWidget* parent = nullptr);
    // Any text: one that fits the mask is shown through it, any other is held beside it. The
    // same through a MaskedBox*, as generic code sets it.
    void setText(const QString& text) override;
    QString Text() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void dropHeld();
    QString held_; // the text the mask does not take; empty when the box holds what it shows
};

// False, after the incomplete-date notice and with the focus in it, when a date box among
// `boxes` holds part of a date: a report over it would select nothing and say nothing.
bool datesWhole(std::span<QLineEdit* const> boxes);

// Column := text pairs, in the order a writer assigns them.
using Assignments = QList<std::pair<QString, QString>>;

using platform::toolkit::house::cancelAndClose;
// The filter windows' write of the Filter row through their record set, `times` over, the set
// reset (cancelAndClose) before each; every step that fails is skipped.
void writeFilter(platform::data::Recordset& rs, const Assignments& values, int times);

// A report about to be shown, with what the filter window sets on it first.
struct Opening {
    QString report;
    Assignments fields;   // field := text
    Assignments labels;   // label caption := text
    QString source;       // Data1's SQL text; empty: left alone
    Assignments bindings; // field := the data column it shows
};

// Sets the members on the report's instance (made if needed), then shows it: a report not built
// yet shows its placeholder. Each step that fails is skipped.
void openReport(const Opening& opening);

// How a range condition is written: "c>=lo and c<=hi", "c >= lo AND c <= hi" or "c >= lo And
// c <= hi". The store reads them alike; a report keeps the text its export hands over.
enum class Spelling { Tight, Spaced, SpacedMixed };

// "column >= lo AND column <= hi" over two SQL terms as given (numbers, quoted texts).
QString range(const QString& column, const QString& lo, const QString& hi, Spelling spelling = Spelling::Spaced);
// The same with the bounds as quoted texts, so open bounds compare as the texts they are stored
// as and nothing typed changes the statement.
QString textRange(const QString& column, const QString& lo, const QString& hi, Spelling spelling = Spelling::Spaced);

} // namespace filters
