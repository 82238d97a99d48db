/*
 * Builds the controls of report sections, turns field values into printable text and draws bar
 * charts as images. The Section add methods share one template that places a control, links it to
 * its section, registers it with the report if there is one, and takes ownership; callers get a
 * reference for further settings. A field stores its value and its printed text together, both
 * renewed on each set. A chart needs its row count first, then a selected row before a label or
 * value is written, and rendering draws the rows as they stand.
 */
#include "platform/report/layout.h"
#include "platform/report/report.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QValueAxis>

#include <cmath>

namespace platform::report {

Control& Control::setGeometry(double l, double t, double w, double h)
{
    left = l;
    top = t;
    width = w;
    height = h;
    return *this;
}

// Bold is overwritten on each call, so passing just a size turns it off; an empty family keeps the
// current one.
TextControl& TextControl::setFont(double pointSize, bool bold, const QString& family)
{
    font.pointSize = pointSize;
    font.bold = bold;
    if (!family.isEmpty())
        font.family = family;
    return *this;
}


QString formatValue(const QVariant& v, const QString& format)
{
    if (!v.isValid() || v.isNull())
        return QString();
    bool numeric = false;
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::Short:
        d = v.toDouble(&numeric);
        break;
    case QMetaType::QString:
        // Text is tried as a number only when a format is given, so "007" without one keeps its
        // zeros. With a format, "12" is formatted as 12, while "12 kg" fails to parse and prints
        // as it is.
        if (!format.isEmpty())
            d = v.toString().trimmed().toDouble(&numeric);
        break;
    default:
        break;
    }
    if (!numeric)
        return vb::CStr(v);
    if (format.isEmpty())
        return vb::CStr(d);
    return vb::Format(d, format);
}

// The value becomes the same string, and outputFormat is not applied.
void Field::setText(const QString& t)
{
    text_ = t;
    value_ = t;
}

void Field::setValue(const QVariant& v)
{
    value_ = v;
    // The format is applied now, so a later change of outputFormat shows only after the value is
    // set again.
    text_ = formatValue(v, outputFormat);
}

Field& Field::setSummary(SummaryType t, SummaryFunc f, SummaryRunning r, const QString& group)
{
    summaryType = t;
    summaryFunc = f;
    summaryRunning = r;
    summaryGroup = group;
    return *this;
}

Line& Line::setPoints(double ax1, double ay1, double ax2, double ay2)
{
    x1 = ax1;
    y1 = ay1;
    x2 = ax2;
    y2 = ay2;
    // The box is the bounds of the two points: (300, 50) to (100, 50) gives left 100, width 200,
    // height 0. The direction survives only in x1 to y2.
    setGeometry(std::min(ax1, ax2), std::min(ay1, ay2), std::abs(ax2 - ax1), std::abs(ay2 - ay1));
    return *this;
}

// Growing adds empty labels and zeros, shrinking drops the last rows, and a negative count becomes
// 0. The selected row is not moved, so it may lie out of range afterwards.
void Chart::setRowCount(int n)
{
    n = std::max(0, n);
    labels_.resize(n);
    values_.resize(n);
}

void Chart::setRowLabel(const QString& label)
{
    // setRow accepts any number, so the 1-based range is checked here, at the write.
    if (row_ < 1 || row_ > labels_.size())
        throw Failure(QStringLiteral("Chart: row %1 out of range").arg(row_));
    labels_[row_ - 1] = label;
}

void Chart::setData(const QString& value)
{
    if (row_ < 1 || row_ > values_.size())
        throw Failure(QStringLiteral("Chart: row %1 out of range").arg(row_));
    values_[row_ - 1] = vb::Val(value);
}

// At 150 dpi, 2880 by 1440 twips become 300 by 150 pixels. Each side is at least one pixel,
// because a painter cannot draw on an empty image.
QImage Chart::render(double widthTwips, double heightTwips) const
{
    // 150 dpi is enough for print and keeps a per-row chart cheap.
    const QSize px(std::max(1, int(widthTwips * 150 / kTwipsPerInch)), std::max(1, int(heightTwips * 150 / kTwipsPerInch)));
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    img.setDotsPerMeterX(int(150 / 0.0254));
    img.setDotsPerMeterY(int(150 / 0.0254));

    auto* set = new QBarSet(title);
    QStringList cats;
    // Qt Charts does not mirror for right to left: the first row goes to the right.
    for (int i = int(labels_.size()) - 1; i >= 0; --i) {
        *set << values_[i];
        cats << labels_[i];
    }
    QChart chart;
    auto* series = new QBarSeries;
    // The series takes over the set, and the chart takes over the series and axes, so they are all
    // freed with the chart.
    series->append(set);
    chart.addSeries(series);
    auto* ax = new QBarCategoryAxis;
    ax->append(cats);
    // An axis must belong to the chart before a series can attach to it.
    chart.addAxis(ax, Qt::AlignBottom);
    series->attachAxis(ax);
    auto* ay = new QValueAxis;
    chart.addAxis(ay, Qt::AlignRight);
    series->attachAxis(ay);
    ay->setLabelFormat(QStringLiteral("%d"));
    chart.legend()->hide();
    // The scene is rendered once, so an animation would be caught partway.
    chart.setAnimationOptions(QChart::NoAnimation);
    chart.setBackgroundVisible(false);
    chart.resize(QSizeF(px));
    QGraphicsScene scene;
    scene.addItem(&chart);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    scene.render(&p, QRectF(QPointF(0, 0), QSizeF(px)), QRectF(QPointF(0, 0), QSizeF(px)));
    p.end();
    // A scene deletes the items it still holds, and this one is destroyed before the chart, which
    // lives on the stack. Without the removal the chart would be destroyed twice.
    scene.removeItem(&chart);
    return img;
}

// The template is defined in this source file, so a new control type needs its add method here
// too.
template <class T>
T& Section::add(std::unique_ptr<T> c, double l, double t, double w, double h)
{
    c->setGeometry(l, t, w, h);
    c->section_ = this;
    // Taken before the move, which leaves c null. The control itself stays at its address when the
    // vector grows.
    T& ref = *c;
    if (report_)
        report_->registerControl(&ref);
    controls_.push_back(std::move(c));
    return ref;
}

Label& Section::addLabel(const QString& name, double l, double t, double w, double h, const QString& caption)
{
    Label& lb = add(std::make_unique<Label>(name), l, t, w, h);
    lb.caption = caption;
    return lb;
}

Field& Section::addField(const QString& name, double l, double t, double w, double h, const QString& dataField)
{
    Field& f = add(std::make_unique<Field>(name), l, t, w, h);
    f.dataField = dataField;
    return f;
}

CheckBox& Section::addCheckBox(const QString& name, double l, double t, double w, double h, const QString& dataField)
{
    CheckBox& c = add(std::make_unique<CheckBox>(name), l, t, w, h);
    c.dataField = dataField;
    return c;
}

Line& Section::addLine(const QString& name, double x1, double y1, double x2, double y2)
{
    // The control is registered with zero geometry; setPoints then fills in both the ends and the
    // box.
    Line& ln = add(std::make_unique<Line>(name), 0, 0, 0, 0);
    ln.setPoints(x1, y1, x2, y2);
    return ln;
}

Shape& Section::addShape(const QString& name, double l, double t, double w, double h)
{
    return add(std::make_unique<Shape>(name), l, t, w, h);
}

Picture& Section::addPicture(const QString& name, double l, double t, double w, double h, const QImage& image)
{
    Picture& p = add(std::make_unique<Picture>(name), l, t, w, h);
    p.image = image;
    return p;
}

SubReport& Section::addSubReport(const QString& name, double l, double t, double w, double h)
{
    // The child report is still null here and must be supplied through setReport.
    return add(std::make_unique<SubReport>(name), l, t, w, h);
}

Chart& Section::addChart(const QString& name, double l, double t, double w, double h)
{
    return add(std::make_unique<Chart>(name), l, t, w, h);
}

} // namespace platform::report
