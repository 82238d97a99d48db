#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

namespace platform::report {

// Twips: 1440 to the inch, 20 to the point.
constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

struct FontSpec {
    QString family = QStringLiteral("Noto Naskh Arabic");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    QFont toQFont() const;
    bool operator==(const FontSpec&) const = default;
};

// Which sides of a text box carry a border line.
enum BorderSide { NoBorder = 0, BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8, BorderAll = 15 };

// One positioned thing on a page; all geometry is in twips from the paper's top-left corner.
struct PageItem {
    enum class Kind { Text, Line, Rect, Ellipse, Picture, CheckBox };
    Kind kind = Kind::Text;
    QString name;    // the control that produced it
    QString section; // the section it was laid out in
    QRectF rect;

    // Text and check boxes.
    QString text;
    FontSpec font;
    Qt::Alignment align = Qt::AlignRight | Qt::AlignTop; // absolute: Right means the paper's right
    bool wordWrap = true;
    QColor foreColor = Qt::black;
    QColor backColor = Qt::transparent;
    int borderSides = NoBorder;
    double padding = 0; // left and right inner space of text
    bool checked = false;

    // Lines, rectangles and borders; weight in twips.
    QLineF line;
    double lineWeight = 15.0;
    Qt::PenStyle penStyle = Qt::SolidLine;

    QImage image;
};

struct Page {
    QSizeF size; // twips
    QVector<PageItem> items;

    QVector<const PageItem*> find(const QString& name) const;
    // Text of the first item of that control, "" when the page has none.
    QString text(const QString& name) const;
    QStringList texts(const QString& name) const;
};

struct PageModel {
    QVector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // Every text of one control in page order.
    QStringList texts(const QString& name) const;
};

} // namespace platform::report
