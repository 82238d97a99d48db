#pragma once
#include <QList>
#include <QString>
#include <span>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// How the filter windows lay out their ranges: one row per range, the "from" label and box on
// the right, the "to" label and box on the left.
namespace filters {

class BoundDateBox;

// A date box that can hold the open bounds, and a caption at the side of a box; both 315
// twips high.
BoundDateBox* boundDateBox(QWidget* body, const QString& name, int left, int top, int width);
QLabel* caption(QWidget* body, const QString& name, const QString& text, int left, int top, int width);

// The window's `boxes`, Text1.. under `body`, two to a row from `top`, one for each caption;
// the first `dateBoxes` are date boxes that can hold the open bounds, the others plain text
// boxes. Labels are Label1.. beside them.
void rangeRows(QWidget* body, std::span<QLineEdit*> boxes, const QStringList& captions, int dateBoxes, int top);

// A box's text as the filter windows read it: a date box's Text(), where an open bound shows
// as it is; and the setter that lets a date box hold one.
QString boxText(const QLineEdit* box);
void setBoxText(QLineEdit* box, const QString& text);
// Whether the box holds nothing typed: a date box's "    /  /  ", a text box's "".
bool nothingTyped(const QLineEdit* box);
// Each box with nothing typed takes its open bound; a box that cannot take it is skipped.
void openEmptyBoxes(const QList<QLineEdit*>& boxes, const QStringList& open);

// A button of the filter windows, 1440 by 435 twips unless given.
QPushButton* filterButton(QWidget* body, const QString& name, const QString& caption, int left, int top,
                          int width = 1440, int height = 435);

} // namespace filters
