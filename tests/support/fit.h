#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTableView;

// How much text a control shows without cutting it, in pixels of its own font, as the style
// lays it out: what a box, a button caption or a grid cell has room for.
namespace fit {

int room(const QLineEdit* box);
int room(const QPushButton* button);
int cellRoom(const QTableView* grid, int column);

// The value of `values` that is widest in `font`, and its width.
QString widest(const QFont& font, const QStringList& values);
qreal width(const QFont& font, const QString& text);

} // namespace fit
