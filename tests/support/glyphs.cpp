/*
 * Walks the window's labels, line edits, buttons and grids at any depth and collects the
 * characters their fonts cannot draw. Blanks are passed over, and a letter is listed as often as
 * it is met, so an empty list means that none was found missing.
 */
#include "support/glyphs.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace velmar_test {

QStringList missingGlyphs(const QWidget* window)
{
    QStringList missing;
    auto check = [&](const QFont& font, const QString& text) {
        const QFontMetrics metrics(font);
        for (QChar ch : text)
            if (!ch.isSpace() && !metrics.inFont(ch))
                missing << QString(ch);
    };
    for (const QLabel* l : window->findChildren<QLabel*>())
        check(l->font(), l->text());
    for (const QLineEdit* e : window->findChildren<QLineEdit*>())
        check(e->font(), e->text());
    for (const QPushButton* b : window->findChildren<QPushButton*>())
        check(b->font(), b->text());
    // A grid needs a model set. Of 500 rows the first ten are read, of three rows all three.
    for (const QTableView* g : window->findChildren<QTableView*>())
        for (int r = 0; r < std::min(g->model()->rowCount(), 10); ++r)
            for (int col = 0; col < g->model()->columnCount(); ++col) {
                check(g->font(), g->model()->index(r, col).data().toString());
                check(g->horizontalHeader()->font(), g->model()->headerData(col, Qt::Horizontal).toString());
            }
    return missing;
}

} // namespace velmar_test
