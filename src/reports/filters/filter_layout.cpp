/*
 * Places the filter windows' controls in twips and hides the difference between plain text boxes
 * and date boxes. rangeRows builds the from/to pairs; the text helpers then read and fill them
 * through QLineEdit pointers, casting to BoundDateBox where a held bound matters. openEmptyBoxes
 * rests on those helpers, so callers need not know which kind of box they hold.
 */
#include "reports/filters/filter_layout.h"
#include "reports/filters/filter_kit.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/steps.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace filters {

using namespace platform::toolkit;

namespace {
// The widths must fit the column edges: a "to" box at 600 plus 1440, a gap of 60 and a 1080 label
// ends at 3180, short of the "from" box at 3480.
constexpr int kRowStep = 480;
constexpr int kBoxWidth = 1440;
constexpr int kLabelWidth = 1080;
constexpr int kHeight = 315;
// Left edges of the two columns' boxes; each label stands to the right of its box.
constexpr int kFromBox = 3480, kToBox = 600;
} // namespace

BoundDateBox* boundDateBox(QWidget* body, const QString& name, int left, int top, int width)
{
    auto* box = new BoundDateBox(body);
    box->setObjectName(name);
    applyControlDefaults(box);
    place(box, left, top, width, kHeight);
    return box;
}

QLabel* caption(QWidget* body, const QString& name, const QString& text, int left, int top, int width)
{
    auto* label = control<QLabel>(body, name);
    label->setText(text);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    place(label, left, top, width, kHeight);
    return label;
}

// Captions alternate from, to, and boxes needs at least as many slots as there are captions. Index
// 3 falls in the second row, so Text4 stands at left 600, top + 480, with Label4 at 2100.
void rangeRows(QWidget* body, std::span<QLineEdit*> boxes, const QStringList& captions, int dateBoxes, int top)
{
    for (int i = 0; i < captions.size(); ++i) {
        const int y = top + (i / 2) * kRowStep;
        const int left = i % 2 == 0 ? kFromBox : kToBox;
        const QString name = QStringLiteral("Text%1").arg(i + 1);
        QLineEdit* box = nullptr;
        if (i < dateBoxes) {
            box = boundDateBox(body, name, left, y, kBoxWidth);
        } else {
            box = control<QLineEdit>(body, name);
            place(box, left, y, kBoxWidth, kHeight);
        }
        caption(body, QStringLiteral("Label%1").arg(i + 1), captions[i], left + kBoxWidth + 60, y, kLabelWidth);
        boxes[size_t(i)] = box;
    }
}

QString boxText(const QLineEdit* box)
{
    if (auto* date = qobject_cast<const BoundDateBox*>(box))
        return date->Text();
    return box->text();
}

// QLineEdit::setText is not virtual, so calling it through the base pointer would bypass the date
// box's own setter and lose a bound the mask refuses.
void setBoxText(QLineEdit* box, const QString& text)
{
    if (auto* date = qobject_cast<BoundDateBox*>(box))
        date->setText(text);
    else
        box->setText(text);
}

// A held open bound counts as typed, so filling the boxes a second time leaves it as it is.
bool nothingTyped(const QLineEdit* box)
{
    return boxText(box) == (qobject_cast<const BoundDateBox*>(box) ? kEmptyDate : QString());
}

// The two lists run in parallel, so open needs an entry for each box. A partly typed date is not
// empty and stays untouched.
void openEmptyBoxes(const QList<QLineEdit*>& boxes, const QStringList& open)
{
    for (int i = 0; i < boxes.size(); ++i)
        attempt([&] {
            if (nothingTyped(boxes[i]))
                setBoxText(boxes[i], open[i]);
        });
}

QPushButton* filterButton(QWidget* body, const QString& name, const QString& caption, int left, int top, int width,
                          int height)
{
    auto* b = control<QPushButton>(body, name);
    b->setText(caption);
    place(b, left, top, width, height);
    return b;
}

} // namespace filters
